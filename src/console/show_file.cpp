/*
 * Converts the mixer state or a scene image into a JSON show object and lays a show object back
 * over a base state. Build starts from the raw fields, adds a rounded shown value beside each
 * scaled field, adds stripNameHex where the image's name bytes differ from what the text
 * re-encodes to, and stores every byte that no field writes as "reserved" hex. ReadShow runs a
 * Reader over the document, which checks each key against the field table, writes accepted raw
 * values straight into the load's state, and defers shown-value checks until all raw values are
 * in. It gathers every problem instead of stopping; only when there are none does it write the
 * image, then overlay exact name bytes and reserved bytes.
 */
#include "console/show_file.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "console/state_paths.h"
#include "link/field_frames.h"
#include "model/scales.h"

namespace veldar {

namespace {

// A field whose scale gives a shown value, and the key suffix that value goes under.
struct Shown {
    const char* name;
    Scale scale;
    const char* suffix;
    int decimals;
};

// Shown values are rounded to `decimals` places: "gain" with 1 decimal and a display value of
// -3.25 gives round(-32.5)/10 = -3.3, because std::round rounds halves away from zero.
constexpr Shown kShown[] = {
    {"volume", Scale::Level, "Db", 0},
    {"outVolume", Scale::Level, "Db", 0},
    {"sendMain", Scale::Level, "Db", 0},
    {"sendAux", Scale::Level, "Db", 0},
    {"sendDante", Scale::Level, "Db", 0},
    {"sendDelay", Scale::Level, "Db", 0},
    {"sendReverb", Scale::Level, "Db", 0},
    {"compThreshold", Scale::Threshold, "Db", 0},
    {"gateThreshold", Scale::Threshold, "Db", 0},
    {"limiterThreshold", Scale::Threshold, "Db", 0},
    {"gain", Scale::EqGain, "Db", 1},
    {"compGain", Scale::MakeupGain, "Db", 1},
    {"limiterGain", Scale::MakeupGain, "Db", 1},
    {"q", Scale::Q, "Value", 1},
    {"compRatio", Scale::Ratio, "Value", 1},
    {"limiterRatio", Scale::Ratio, "Value", 1},
    {"pan", Scale::Pan, "Value", 2},
    {"hpfSlope", Scale::Slope, "DbPerOct", 0},
    {"lpfSlope", Scale::Slope, "DbPerOct", 0},
};

const Shown* ShownOf(const QString& name) {
    for (const Shown& s : kShown) {
        // Matches the raw field name exactly, for example "sendAux", and the first table entry
        // that matches wins.
        if (name == QLatin1String(s.name)) return &s;
    }
    return nullptr;
}

// The raw field a shown key stands beside ("volumeDb" -> volume), or nullptr.
const Shown* ShownKey(const QString& key) {
    for (const Shown& s : kShown) {
        // The shown key is name plus suffix, so "compGain" is matched by "compGainDb" and
        // "hpfSlope" by "hpfSlopeDbPerOct".
        if (key == QLatin1String(s.name) + QLatin1String(s.suffix)) return &s;
    }
    return nullptr;
}

double ShownValue(const Shown& s, int32_t raw) {
    const double scale = std::pow(10.0, s.decimals);
    return std::round(ToDisplay(s.scale, raw) * scale) / scale;
}

// Index of the last part that is a name and not an array index.
qsizetype LeafPart(const QStringList& parts) {
    // Scans from the end past parts that parse as integers. For "inputs.2.sendAux.3" the parts are
    // [inputs, 2, sendAux, 3], so index 2 is returned.
    for (qsizetype i = parts.size() - 1; i >= 0; --i) {
        bool number = false;
        parts[i].toInt(&number);
        if (!number) return i;
    }
    return -1;
}

// Which bytes of a scene image some named field (or a strip name) writes. The rest are
// carried as "reserved".
const std::array<bool, kSceneImageSize>& CoveredBytes() {
    // Built once on first use. One image is written from a default state and one from a state with
    // every listed field set to -1 and every name byte set to 0xff. A byte counts as covered only
    // when it differs between the two images; all other bytes are reserved.
    static const std::array<bool, kSceneImageSize> covered = [] {
        MixerState zero{};
        MixerState ones{};
        for (const FieldInfo& f : ListFields(ones)) *f.value = -1;
        for (InputStrip& in : ones.inputs) in.stripName.fill(static_cast<char>(0xff));
        for (OutputStrip& out : ones.outputs) out.stripName.fill(static_cast<char>(0xff));
        const SceneImage a = WriteSceneImage(zero);
        const SceneImage b = WriteSceneImage(ones);
        std::array<bool, kSceneImageSize> mask{};
        for (std::size_t i = 0; i < kSceneImageSize; ++i) mask[i] = a[i] != b[i];
        return mask;
    }();
    return covered;
}

qsizetype ReservedCount() {
    const auto& covered = CoveredBytes();
    // The number of reserved bytes; a show's "reserved" string must hold twice this many hex
    // digits.
    return std::count(covered.begin(), covered.end(), false);
}

QString ReservedHex(const SceneImage& image) {
    const auto& covered = CoveredBytes();
    QByteArray bytes;
    for (std::size_t i = 0; i < kSceneImageSize; ++i) {
        // Only uncovered bytes are appended, in image order, so PutReserved can put them back in
        // the same positions.
        if (!covered[i]) bytes.append(static_cast<char>(image[i]));
    }
    return QString::fromLatin1(bytes.toHex());
}

void PutReserved(SceneImage& image, const QByteArray& reserved) {
    const auto& covered = CoveredBytes();
    qsizetype at = 0;
    // This is the inverse of ReservedHex. `reserved` is read without a length check, so it must
    // hold ReservedCount() bytes; ReadShow checks the hex length before calling this.
    for (std::size_t i = 0; i < kSceneImageSize; ++i) {
        if (!covered[i]) image[i] = static_cast<uint8_t>(reserved[at++]);
    }
}

// Where a strip's 16 name bytes sit in a scene image.
std::size_t NameOffset(bool input, int index) {
    // The offset is the strip's record offset plus index times record size, plus a fixed offset of
    // the name within an input or output record.
    return input ? kInputRecordOffset + static_cast<std::size_t>(index) * kInputRecordSize + 488
                 : kOutputRecordOffset + static_cast<std::size_t>(index) * kOutputRecordSize + 812;
}

NameField NameFieldAt(const SceneImage& image, std::size_t at) {
    NameField field{};
    // Copies kStripNameBytes bytes starting at `at`, so the offset must leave that many bytes
    // inside the image.
    std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(at), kStripNameBytes, field.begin());
    return field;
}

bool IsHex(const QString& text) {
    // Accepts only an even number of hex digits in either case; an odd length or any other
    // character fails.
    static const QRegularExpression kHex(QStringLiteral("^([0-9a-fA-F]{2})*$"));
    return kHex.match(text).hasMatch();
}

QJsonObject Build(const MixerState& state, const SceneImage& image, const QString& programVersion,
                  const QDateTime& time, const NameCodec* names) {
    // StateToJson gives the raw fields. ListFields yields pointers into the state it is handed, so
    // it runs over a copy of the const input.
    QJsonObject fields = StateToJson(state);
    MixerState copy = state;
    for (const FieldInfo& f : ListFields(copy)) {
        QStringList parts = QString::fromStdString(f.path).split(u'.');
        const qsizetype leaf = LeafPart(parts);
        // The suffix goes onto the leaf name, so an array element "inputs.2.sendAux.3" gets its
        // shown value at "inputs.2.sendAuxDb.3", which makes sendAuxDb an array parallel to
        // sendAux.
        const Shown* shown = leaf >= 0 ? ShownOf(parts[leaf]) : nullptr;
        if (!shown) continue;
        parts[leaf] += QLatin1String(shown->suffix);
        InsertAtPath(fields, parts.join(u'.'), ShownValue(*shown, *f.value));
    }
    // The file's own name bytes where the text would not give them back (another encoding,
    // bytes after the end).
    const SceneImage fromText = WriteSceneImage(state, names);
    for (const auto& [top, count, input] : {std::tuple{"inputs", kInputStripCount, true},
                                            std::tuple{"outputs", kOutputStripCount, false}}) {
        for (int i = 0; i < count; ++i) {
            const std::size_t at = NameOffset(input, i);
            const NameField bytes = NameFieldAt(image, at);
            if (bytes != NameFieldAt(fromText, at)) {
                InsertAtPath(fields, QStringLiteral("%1.%2.stripNameHex").arg(QLatin1String(top)).arg(i),
                             QString::fromLatin1(QByteArray(bytes.data(), kStripNameBytes).toHex()));
            }
        }
    }
    QJsonObject show = fields;
    show.insert("schema", kShowSchemaVersion);
    show.insert("program", QStringLiteral("veldar"));
    show.insert("programVersion", programVersion);
    show.insert("time", time.toUTC().toString(Qt::ISODate));
    // Reserved bytes are taken from the image given, so a scene file's unmapped bytes pass into
    // the show unchanged.
    show.insert("reserved", ReservedHex(image));
    return show;
}

// Lays one show document over a state, collecting every problem.
class Reader {
public:
    Reader(ShowLoad& load, ShowRanges ranges, const NameCodec* names)
        : load_(load), ranges_(ranges), names_(names) {
        // fields_ maps each path to a FieldInfo whose value points into load_.state, so Set writes
        // straight into the load's state. For "inputs.2.peqBands.1.gain" the prefixes "inputs",
        // "inputs.2", "inputs.2.peqBands" and "inputs.2.peqBands.1" are added.
        for (const FieldInfo& f : ListFields(load_.state)) {
            fields_.emplace(f.path, f);
            // Every proper prefix names a record, strip or array the file may hold.
            for (std::size_t dot = f.path.find('.'); dot != std::string::npos; dot = f.path.find('.', dot + 1))
                prefixes_.insert(f.path.substr(0, dot));
        }
    }

    // Problems only accumulate; no single problem stops the reading, so one load reports every
    // fault it finds.
    void Problem(const QString& path, const QString& text) { load_.problems << path + QStringLiteral(": ") + text; }

    void Strips(const QJsonObject& show, const QString& top, int count) {
        // An absent list leaves all of the base's strips as they are. A list of the wrong length
        // is rejected whole, without walking any of its strips.
        if (!show.contains(top)) return;
        const QJsonValue value = show.value(top);
        if (!value.isArray() || value.toArray().size() != count) {
            Problem(top, QCoreApplication::translate("ShowFile", "must be a list of %1 strips").arg(count));
            return;
        }
        const QJsonArray strips = value.toArray();
        for (int i = 0; i < count; ++i) {
            const QString path = top + u'.' + QString::number(i);
            if (!strips[i].isObject()) {
                Problem(path, QCoreApplication::translate("ShowFile", "must be an object"));
                continue;
            }
            const bool input = top == QLatin1String("inputs");
            Strip(path, strips[i].toObject(),
                  input ? load_.state.inputs[static_cast<std::size_t>(i)].stripName
                        : load_.state.outputs[static_cast<std::size_t>(i)].stripName,
                  NameOffset(input, i));
        }
    }

    // This runs after every raw value has been set, so a shown value is compared with the raw
    // value from the same file, or with the base's raw value when the file leaves it out. Shown
    // values never change a field; a mismatch larger than 1e-6 is reported.
    void CheckShown() {
        for (const auto& [path, raw, shown, value] : shownChecks_) {
            const double expected = ShownValue(*shown, *fields_.at(raw).value);
            if (std::abs(value - expected) > 1e-6) {
                Problem(path, QCoreApplication::translate("ShowFile", "%1 does not match the raw value %2 (%3); change the raw value")
                                  .arg(value)
                                  .arg(*fields_.at(raw).value)
                                  .arg(expected));
            }
        }
    }

private:
    // A shown value waiting for its check: `path` is the shown key as written and `raw` is the
    // path of the field it stands beside.
    struct ShownCheck {
        QString path;
        std::string raw;
        const Shown* shown;
        double value;
    };

    void Strip(const QString& path, const QJsonObject& strip, FixedName& name, std::size_t offset) {
        const QJsonValue text = strip.value("stripName");
        const QJsonValue hex = strip.value("stripNameHex");
        // All keys other than the two name keys are walked first, so field problems are reported
        // even when the name is rejected.
        for (auto it = strip.begin(); it != strip.end(); ++it) {
            if (it.key() != QLatin1String("stripName") && it.key() != QLatin1String("stripNameHex"))
                Walk(path + u'.' + it.key(), it.value());
        }
        // stripNameHex takes precedence over stripName; when both are present, the text only has
        // to agree with the bytes.
        if (!hex.isUndefined()) {
            if (!hex.isString() || hex.toString().size() != 2 * kStripNameBytes || !IsHex(hex.toString())) {
                Problem(path + QStringLiteral(".stripNameHex"),
                        QCoreApplication::translate("ShowFile", "must be %1 bytes in hex").arg(kStripNameBytes));
                return;
            }
            const QByteArray bytes = QByteArray::fromHex(hex.toString().toLatin1());
            NameField exact{};
            std::copy(bytes.begin(), bytes.end(), exact.begin());
            // The state holds the text as a scene file of this encoding reads it.
            SceneImage probe{};
            std::copy(exact.begin(), exact.end(), probe.begin() + static_cast<std::ptrdiff_t>(NameOffset(true, 0)));
            MixerState read{};
            ReadSceneImage(probe, read, names_);
            if (!text.isUndefined() && text != QString::fromStdString(NameText(read.inputs[0].stripName))) {
                Problem(path + QStringLiteral(".stripName"), QCoreApplication::translate("ShowFile", "does not match stripNameHex"));
                return;
            }
            name = read.inputs[0].stripName;
            // The image offset is recorded so that ReadShow can put these exact bytes back after
            // writing the image from the state.
            load_.exactNames.push_back({offset, exact});
            return;
        }
        if (text.isUndefined()) return;
        if (!text.isString()) {
            Problem(path + QStringLiteral(".stripName"), QCoreApplication::translate("ShowFile", "must be text"));
            return;
        }
        const QByteArray utf8 = text.toString().toUtf8();
        // The UTF-8 form must be shorter than kStripNameBytes, so at most kStripNameBytes - 1
        // bytes, and it may hold no NUL byte.
        if (utf8.size() >= kStripNameBytes || utf8.contains('\0')) {
            Problem(path + QStringLiteral(".stripName"),
                    QCoreApplication::translate("ShowFile", "must be at most %1 bytes of UTF-8").arg(kStripNameBytes - 1));
            return;
        }
        SetNameText(name, utf8.toStdString());
    }

    // "inputs.2.sendAuxDb" -> "inputs.2.sendAux": where a list of shown values stands.
    static std::string RawPath(const QString& path) {
        // This is needed for arrays of shown values: "inputs.2.sendAuxDb" is not itself a prefix,
        // but the raw path it maps to is.
        QStringList parts = path.split(u'.');
        const qsizetype leaf = LeafPart(parts);
        const Shown* shown = leaf >= 0 ? ShownKey(parts[leaf]) : nullptr;
        if (!shown) return {};
        parts[leaf] = QLatin1String(shown->name);
        return parts.join(u'.').toStdString();
    }

    void Walk(const QString& path, const QJsonValue& value) {
        const std::string key = path.toStdString();
        const auto field = fields_.find(key);
        // A known leaf field must be a scalar. A container is accepted only at a known prefix,
        // directly or through RawPath, and each of its members is walked with its key or index
        // appended.
        if (value.isObject() || value.isArray()) {
            if (field != fields_.end()) {
                Problem(path, QCoreApplication::translate("ShowFile", "must be a whole number"));
            } else if (!prefixes_.contains(key) && !prefixes_.contains(RawPath(path))) {
                Problem(path, QCoreApplication::translate("ShowFile", "unknown field"));
            } else if (value.isObject()) {
                const QJsonObject object = value.toObject();
                for (auto it = object.begin(); it != object.end(); ++it) Walk(path + u'.' + it.key(), it.value());
            } else {
                const QJsonArray array = value.toArray();
                // Array length is not checked here. An element past the field's entries has a path
                // that is not in fields_ and is reported as an unknown field, while a shorter
                // array leaves the remaining entries at the base's values.
                for (qsizetype i = 0; i < array.size(); ++i) Walk(path + u'.' + QString::number(i), array[i]);
            }
            return;
        }
        if (field != fields_.end()) {
            Set(path, field->second, value);
            return;
        }
        QStringList parts = path.split(u'.');
        const qsizetype leaf = LeafPart(parts);
        const Shown* shown = leaf >= 0 ? ShownKey(parts[leaf]) : nullptr;
        // A shown key on a scalar, such as "inputs.2.sendAuxDb.0" standing for
        // "inputs.2.sendAux.0", only queues a check for CheckShown and never sets the field.
        if (shown) {
            parts[leaf] = QLatin1String(shown->name);
            const std::string raw = parts.join(u'.').toStdString();
            if (fields_.contains(raw)) {
                if (!value.isDouble()) {
                    Problem(path, QCoreApplication::translate("ShowFile", "must be a number"));
                } else {
                    shownChecks_.push_back({path, raw, shown, value.toDouble()});
                }
                return;
            }
        }
        Problem(path, QCoreApplication::translate("ShowFile", "unknown field"));
    }

    void Set(const QString& path, const FieldInfo& field, const QJsonValue& value) {
        const double number = value.toDouble();
        // JSON has no integer type, so 64 and 64.0 are both accepted, while 3.5, strings,
        // booleans, null and values beyond int32 are rejected.
        if (!value.isDouble() || !std::isfinite(number) || number != std::trunc(number) ||
            number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max()) {
            Problem(path, QCoreApplication::translate("ShowFile", "must be a whole number"));
            return;
        }
        const auto raw = static_cast<int32_t>(number);
        // With ShowRanges::Keep, any int32 value is stored, even one outside the field's range.
        if (ranges_ == ShowRanges::Check && (raw < field.range.min || raw > field.range.max)) {
            Problem(path, QCoreApplication::translate("ShowFile", "%1 is outside %2..%3").arg(raw).arg(field.range.min).arg(field.range.max));
            return;
        }
        *field.value = raw;
    }

    // The Reader writes into this load and keeps pointers into its state, so the load must outlive
    // the Reader.
    ShowLoad& load_;
    ShowRanges ranges_;
    const NameCodec* names_;
    std::unordered_map<std::string, FieldInfo> fields_;
    std::unordered_set<std::string> prefixes_;
    std::vector<ShownCheck> shownChecks_;
};

}  // namespace

QJsonObject ShowFromState(const MixerState& state, const QString& programVersion,
                          const QDateTime& time) {
    return Build(state, WriteSceneImage(state), programVersion, time, nullptr);
}

QJsonObject ShowFromSceneImage(std::span<const uint8_t> bytes, const QString& programVersion,
                               const QDateTime& time, const NameCodec* names) {
    // The image starts as one written from a default state. A short input overwrites only its own
    // length and keeps the default bytes after it, and anything beyond kSceneImageSize is ignored.
    SceneImage image = WriteSceneImage(MixerState{});
    std::copy_n(bytes.begin(), std::min(bytes.size(), kSceneImageSize), image.begin());
    MixerState state{};
    ReadSceneImage(image, state, names);
    return Build(state, image, programVersion, time, names);
}

ShowLoad ReadShow(const QJsonObject& show, const MixerState& base, ShowRanges ranges,
                  const NameCodec* names) {
    ShowLoad load;
    // Fields the show leaves out keep the base's values, because the Reader writes into this copy
    // of the base.
    load.state = base;
    Reader reader(load, ranges, names);
    static const QStringList kTop = {"schema", "program",   "programVersion", "time",
                                     "deviceVersionText", "inputs", "outputs", "reserved"};
    for (auto it = show.begin(); it != show.end(); ++it) {
        // Unknown top-level keys are reported, but reading goes on so that the other problems are
        // reported too.
        if (!kTop.contains(it.key())) reader.Problem(it.key(), QCoreApplication::translate("ShowFile", "unknown field"));
    }
    const QJsonValue schema = show.value("schema");
    if (schema.isUndefined()) {
        reader.Problem(QStringLiteral("schema"), QCoreApplication::translate("ShowFile", "missing"));
    } else if (!schema.isDouble() || schema.toDouble() != kShowSchemaVersion) {
        reader.Problem(QStringLiteral("schema"), QCoreApplication::translate("ShowFile", "must be %1").arg(kShowSchemaVersion));
    }
    // These keys are only checked for type; their values do not affect the load.
    for (const char* key : {"program", "programVersion", "time", "deviceVersionText"}) {
        if (show.contains(key) && !show.value(key).isString())
            reader.Problem(QLatin1String(key), QCoreApplication::translate("ShowFile", "must be text"));
    }
    reader.Strips(show, QStringLiteral("inputs"), kInputStripCount);
    reader.Strips(show, QStringLiteral("outputs"), kOutputStripCount);
    reader.CheckShown();

    QByteArray reserved;
    if (show.contains("reserved")) {
        const QJsonValue value = show.value("reserved");
        const qsizetype count = ReservedCount();
        // The hex must hold exactly ReservedCount() bytes, which is the precondition that
        // PutReserved relies on.
        if (!value.isString() || value.toString().size() != 2 * count || !IsHex(value.toString())) {
            reader.Problem(QStringLiteral("reserved"), QCoreApplication::translate("ShowFile", "must be %1 bytes in hex").arg(count));
        } else {
            reserved = QByteArray::fromHex(value.toString().toLatin1());
        }
    }
    // With any problem the function returns early and no image is written.
    if (!load.ok()) return load;
    // The image is written from the state with the codec, then the exact name bytes overwrite
    // those name fields.
    load.image = WriteSceneImage(load.state, names);
    for (const auto& [at, bytes] : load.exactNames) {
        std::copy(bytes.begin(), bytes.end(), load.image.begin() + static_cast<std::ptrdiff_t>(at));
    }
    // Without a "reserved" key this array stays empty, and the reserved bytes are whatever writing
    // the state produced.
    if (!reserved.isEmpty()) {
        PutReserved(load.image, reserved);
        // The strips' reserved words and the image's spare areas follow the file; the live
        // link does not.
        ReadSceneImage(load.image, load.state, names);
    }
    return load;
}

std::optional<QJsonObject> ParseShowDocument(const QByteArray& bytes, QString* error) {
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parse);
    if (parse.error != QJsonParseError::NoError) {
        // `error` may be null, in which case the complaint is simply dropped.
        if (error) *error = QCoreApplication::translate("ShowFile", "not JSON: %1 at byte %2").arg(parse.errorString()).arg(parse.offset);
        return std::nullopt;
    }
    if (!doc.isObject()) {
        if (error) *error = QCoreApplication::translate("ShowFile", "not a show file: the JSON is no object");
        return std::nullopt;
    }
    return doc.object();
}

bool LooksLikeShowFile(const QByteArray& bytes) {
    // Leading whitespace is ignored and nothing is parsed here; any bytes starting with '{' pass,
    // even if they are not valid JSON.
    return bytes.trimmed().startsWith('{');
}

}  // namespace veldar
