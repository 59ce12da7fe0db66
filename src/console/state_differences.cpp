/*
 * Compares two mixer states field by field and groups the differing fields by strip, each with a
 * readable label and before and after text. ListFields gives both states' fields, which are paired
 * by position. Meter fields and paths with fewer than three parts are skipped, and each remaining
 * path is labelled by Describe and formatted by Shown using the field's scale. Name changes are
 * added separately, last within their strip's group, and the groups are then sorted into strip
 * order. DifferenceLine, DifferenceLines and DifferenceSummary turn the result into text.
 */
#include "console/state_differences.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <optional>

#include "link/field_frames.h"
#include "model/scales.h"

namespace veldar {

namespace {

// The context matches the QT_TRANSLATE_NOOP entries below, so labels stored untranslated in
// kLabels are translated when used.
QString Tr(const char* text) { return QCoreApplication::translate("StateDifferences", text); }

// A label with no scale shows its raw number unchanged.
struct Label {
    const char* name;
    const char* label;
    std::optional<Scale> scale;
};

// Row names as the field table spells them; band fields are looked up by their sub-name.
const Label kLabels[] = {
    {"frequency", QT_TRANSLATE_NOOP("StateDifferences", "frequency"), Scale::Frequency},
    {"gain", QT_TRANSLATE_NOOP("StateDifferences", "gain"), Scale::EqGain},
    {"q", QT_TRANSLATE_NOOP("StateDifferences", "Q"), Scale::Q},
    {"type", QT_TRANSLATE_NOOP("StateDifferences", "type"), std::nullopt},
    {"peqOn", QT_TRANSLATE_NOOP("StateDifferences", "EQ on"), Scale::Switch},
    {"hpfFrequency", QT_TRANSLATE_NOOP("StateDifferences", "high-pass frequency"), Scale::Frequency},
    {"hpfType", QT_TRANSLATE_NOOP("StateDifferences", "high-pass type"), std::nullopt},
    {"hpfSlope", QT_TRANSLATE_NOOP("StateDifferences", "high-pass slope"), Scale::Slope},
    {"hpfOn", QT_TRANSLATE_NOOP("StateDifferences", "high-pass on"), Scale::Switch},
    {"lpfFrequency", QT_TRANSLATE_NOOP("StateDifferences", "low-pass frequency"), Scale::Frequency},
    {"lpfType", QT_TRANSLATE_NOOP("StateDifferences", "low-pass type"), std::nullopt},
    {"lpfSlope", QT_TRANSLATE_NOOP("StateDifferences", "low-pass slope"), Scale::Slope},
    {"lpfOn", QT_TRANSLATE_NOOP("StateDifferences", "low-pass on"), Scale::Switch},
    {"mute", QT_TRANSLATE_NOOP("StateDifferences", "mute"), Scale::Switch},
    {"outMute", QT_TRANSLATE_NOOP("StateDifferences", "output mute"), Scale::Switch},
    {"pan", QT_TRANSLATE_NOOP("StateDifferences", "pan"), Scale::Pan},
    {"volume", QT_TRANSLATE_NOOP("StateDifferences", "level"), Scale::Level},
    {"outVolume", QT_TRANSLATE_NOOP("StateDifferences", "output level"), Scale::Level},
    {"solo", QT_TRANSLATE_NOOP("StateDifferences", "solo"), Scale::Switch},
    {"phantom", QT_TRANSLATE_NOOP("StateDifferences", "48 V"), Scale::Switch},
    {"polarity", QT_TRANSLATE_NOOP("StateDifferences", "polarity"), Scale::Switch},
    {"source", QT_TRANSLATE_NOOP("StateDifferences", "source"), std::nullopt},
    {"inputGain", QT_TRANSLATE_NOOP("StateDifferences", "preamp gain"), Scale::PreampGain},
    {"compOn", QT_TRANSLATE_NOOP("StateDifferences", "compressor on"), Scale::Switch},
    {"compThreshold", QT_TRANSLATE_NOOP("StateDifferences", "compressor threshold"), Scale::Threshold},
    {"compAttack", QT_TRANSLATE_NOOP("StateDifferences", "compressor attack"), Scale::Attack},
    {"compRelease", QT_TRANSLATE_NOOP("StateDifferences", "compressor release"), Scale::Release},
    {"compGain", QT_TRANSLATE_NOOP("StateDifferences", "compressor gain"), Scale::MakeupGain},
    {"compRatio", QT_TRANSLATE_NOOP("StateDifferences", "compressor ratio"), Scale::Ratio},
    {"gateOn", QT_TRANSLATE_NOOP("StateDifferences", "gate on"), Scale::Switch},
    {"gateThreshold", QT_TRANSLATE_NOOP("StateDifferences", "gate threshold"), Scale::Threshold},
    {"gateKept", QT_TRANSLATE_NOOP("StateDifferences", "gate editor value"), std::nullopt},
    {"gateAttack", QT_TRANSLATE_NOOP("StateDifferences", "gate attack"), Scale::Attack},
    {"gateRelease", QT_TRANSLATE_NOOP("StateDifferences", "gate release"), Scale::Release},
    {"sendMain", QT_TRANSLATE_NOOP("StateDifferences", "send MAIN"), Scale::Level},
    {"sendDelay", QT_TRANSLATE_NOOP("StateDifferences", "send DELAY"), Scale::Level},
    {"sendReverb", QT_TRANSLATE_NOOP("StateDifferences", "send Reverb"), Scale::Level},
    {"stripIndex", QT_TRANSLATE_NOOP("StateDifferences", "strip index"), std::nullopt},
    {"geqOn", QT_TRANSLATE_NOOP("StateDifferences", "graphic EQ on"), Scale::Switch},
    {"pickupPoint", QT_TRANSLATE_NOOP("StateDifferences", "pick-up point"), std::nullopt},
    {"limiterOn", QT_TRANSLATE_NOOP("StateDifferences", "limiter on"), Scale::Switch},
    {"limiterThreshold", QT_TRANSLATE_NOOP("StateDifferences", "limiter threshold"), Scale::Threshold},
    {"limiterAttack", QT_TRANSLATE_NOOP("StateDifferences", "limiter attack"), Scale::Attack},
    {"limiterRelease", QT_TRANSLATE_NOOP("StateDifferences", "limiter release"), Scale::LimiterRelease},
    {"limiterGain", QT_TRANSLATE_NOOP("StateDifferences", "limiter gain"), Scale::MakeupGain},
    {"limiterRatio", QT_TRANSLATE_NOOP("StateDifferences", "limiter ratio"), Scale::Ratio},
};

const Label* LabelOf(const QString& name) {
    for (const Label& l : kLabels) {
        if (name == QLatin1String(l.name)) return &l;
    }
    return nullptr;
}

// The effect parameters' meanings depend on the strip: the DELAY strip's first four, the
// Reverb strip's last six.
std::pair<QString, std::optional<Scale>> EffectParamLabel(int strip, int k) {
    // k indexes effectParams. On the DELAY strip only the four named indices get names, and any
    // other k falls through to the generic label.
    if (strip == kDelayStrip) {
        switch (k) {
            case kPreDelay1: return {Tr("delay time 1"), Scale::PreDelay};
            case kPreDelay2: return {Tr("delay time 2"), Scale::PreDelay};
            case kFeedback: return {Tr("feedback"), Scale::Feedback};
            case kDelayLpf: return {Tr("delay low-pass"), Scale::Frequency};
            default: break;
        }
    }
    // On the Reverb strip, the delays are numbered from 1: kRevDelay1 + 2 gives "reverb delay 3".
    // After kRevTime, any higher k is labelled "reverb low-pass".
    if (strip == kReverbStrip && k >= kRevDelay1) {
        if (k <= kRevDelay4) return {Tr("reverb delay %1").arg(k - kRevDelay1 + 1), Scale::DelayTime};
        if (k == kRevTime) return {Tr("reverb time"), Scale::ReverbTime};
        return {Tr("reverb low-pass"), Scale::Frequency};
    }
    // The generic label counts from 1, so k = 0 reads "effect parameter 1".
    return {Tr("effect parameter %1").arg(k + 1), std::nullopt};
}

QString Shown(std::optional<Scale> scale, int32_t raw) {
    if (!scale) return QString::number(raw);
    const double v = ToDisplay(*scale, raw);
    switch (*scale) {
        case Scale::Level:
        case Scale::Threshold:
        case Scale::EqGain:
        // The "+" flag always shows the sign, so a display value of 4 reads "+4.0 dB" and 0 reads
        // "+0.0 dB".
        case Scale::MakeupGain: return QString::asprintf("%+.1f dB", v);
        // These units show the raw step number rather than the converted display value.
        case Scale::PreampGain: return QStringLiteral("%1 dB").arg(raw);
        case Scale::Frequency: return QStringLiteral("%1 Hz").arg(raw);
        case Scale::Q: return QString::asprintf("%.1f", v);
        // The slope shows as -6 times the raw value, in 64-bit arithmetic, so raw 2 reads "-12
        // dB/Oct".
        case Scale::Slope: return QStringLiteral("%1 dB/Oct").arg(-6LL * raw);
        case Scale::Attack:
        case Scale::Release:
        case Scale::LimiterRelease:
        case Scale::DelayTime:
        case Scale::PreDelay: return QStringLiteral("%1 ms").arg(raw);
        case Scale::Ratio: return QString::asprintf("1:%.1f", v);
        case Scale::Pan: return QString::asprintf("%+.2f", v);
        case Scale::ReverbTime: return QString::asprintf("%.1f s", v);
        case Scale::Feedback: return QStringLiteral("%1 %").arg(raw);
        case Scale::Switch: return raw != 0 ? Tr("on") : Tr("off");
    }
    // This is reached only for a Scale value that the switch above does not list.
    return QString::number(raw);
}

// Outputs 0 and 1 have fixed labels, and later outputs use their English default name, which is
// not translated. Input labels count from 1, so index 0 reads "CH 1".
QString StripLabel(bool output, int index) {
    if (output) {
        if (index == 0) return QStringLiteral("MAIN");
        if (index == 1) return QStringLiteral("MAIN 2");
        return QString::fromStdString(DefaultOutputName(index, Language::English));
    }
    if (index < kChannelCount) return QStringLiteral("CH %1").arg(index + 1);
    if (index == kDelayStrip) return QStringLiteral("DELAY");
    if (index == kReverbStrip) return QStringLiteral("Reverb");
    return Tr("input strip %1").arg(index + 1);
}

// Label and scale of one field path ("inputs.2.peqBands.1.gain").
std::pair<QString, std::optional<Scale>> Describe(const QStringList& parts) {
    const bool output = parts[0] == QLatin1String("outputs");
    const int strip = parts[1].toInt();
    const QString& row = parts[2];
    if (row == QLatin1String("peqBands") || row == QLatin1String("geqBands")) {
        const int band = parts[3].toInt();
        const Label* sub = LabelOf(parts[4]);
        const QString what = sub ? Tr(sub->label) : parts[4];
        // Output bands are named by kGeqBandLabels at the band index, while input bands are
        // numbered from 1.
        const QString name = output ? Tr("graphic EQ %1 %2").arg(QLatin1String(kGeqBandLabels[static_cast<std::size_t>(band)]), what)
                                    : Tr("EQ band %1 %2").arg(band + 1).arg(what);
        return {name, sub ? sub->scale : std::nullopt};
    }
    // AUX and Dante send arrays are numbered from 1 and always use the Level scale.
    if (row == QLatin1String("sendAux")) return {Tr("send AUX %1").arg(parts[3].toInt() + 1), Scale::Level};
    if (row == QLatin1String("sendDante")) return {Tr("send Dante %1").arg(parts[3].toInt() + 1), Scale::Level};
    if (row == QLatin1String("effectParams")) return EffectParamLabel(strip, parts[3].toInt());
    const Label* label = LabelOf(row);
    // An unknown row name is shown as written, with its raw value.
    return {label ? Tr(label->label) : row, label ? label->scale : std::nullopt};
}

template <class Strip>
void AddName(StripDifferences& group, const char* top, int index, const Strip& a, const Strip& b) {
    // Names are compared as whole fixed arrays, so any byte difference, including bytes after the
    // text, counts as a change even when the decoded text looks the same.
    if (a.stripName == b.stripName) return;
    FieldDifference d;
    d.path = std::string(top) + "." + std::to_string(index) + ".stripName";
    d.label = Tr("name");
    d.beforeText = QStringLiteral("\"%1\"").arg(QString::fromStdString(NameText(a.stripName)));
    d.afterText = QStringLiteral("\"%1\"").arg(QString::fromStdString(NameText(b.stripName)));
    group.fields.push_back(std::move(d));
}

}  // namespace

std::vector<StripDifferences> StateDifferences(const MixerState& a, const MixerState& b) {
    // ListFields needs states it can point into, so both inputs are copied.
    MixerState left = a;
    MixerState right = b;
    const std::vector<FieldInfo> before = ListFields(left);
    const std::vector<FieldInfo> after = ListFields(right);
    std::vector<StripDifferences> out;
    // Fields are paired by position and the loop stops at the shorter list; both lists come from
    // the same state type.
    for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) {
        const FieldInfo& f = before[i];
        const QStringList parts = QString::fromStdString(f.path).split(u'.');
        if (parts.size() < 3 || parts[2] == QLatin1String("meter") || parts[2] == QLatin1String("outMeter")) continue;
        if (*f.value == *after[i].value) continue;
        const bool output = parts[0] == QLatin1String("outputs");
        const QString strip = StripLabel(output, parts[1].toInt());
        // A new group starts whenever the strip label differs from the last group's, so
        // consecutive fields of one strip share a group.
        if (out.empty() || out.back().strip != strip) out.push_back({strip, {}});
        const auto [label, scale] = Describe(parts);
        out.back().fields.push_back({f.path, label, *f.value, *after[i].value, Shown(scale, *f.value),
                                     Shown(scale, *after[i].value)});
    }
    // Names last within their strip's group; a strip whose only change is its name gets a group.
    auto groupOf = [&](const QString& strip) -> StripDifferences& {
        for (StripDifferences& g : out) {
            if (g.strip == strip) return g;
        }
        out.push_back({strip, {}});
        return out.back();
    };
    for (int i = 0; i < kInputStripCount; ++i) {
        const auto s = static_cast<std::size_t>(i);
        if (a.inputs[s].stripName != b.inputs[s].stripName)
            AddName(groupOf(StripLabel(false, i)), "inputs", i, a.inputs[s], b.inputs[s]);
    }
    for (int o = 0; o < kOutputStripCount; ++o) {
        const auto s = static_cast<std::size_t>(o);
        if (a.outputs[s].stripName != b.outputs[s].stripName)
            AddName(groupOf(StripLabel(true, o)), "outputs", o, a.outputs[s], b.outputs[s]);
    }
    // Back into strip order: inputs by index, then outputs.
    auto rank = [](const StripDifferences& g) {
        const std::string& path = g.fields.front().path;
        const bool output = path.starts_with("outputs");
        // std::stoi reads the digits after the first dot and stops at the next dot.
        const int index = std::stoi(path.substr(path.find('.') + 1));
        return (output ? kInputStripCount : 0) + index;
    };
    // The stable sort keeps each strip's groups, and the fields inside them, in their existing
    // order.
    std::stable_sort(out.begin(), out.end(), [&](const auto& x, const auto& y) { return rank(x) < rank(y); });
    return out;
}

QString DifferenceLine(const StripDifferences& strip, const FieldDifference& field) {
    // The result has the form "CH 3 mute: off -> on".
    return QStringLiteral("%1 %2: %3 -> %4").arg(strip.strip, field.label, field.beforeText, field.afterText);
}

QStringList DifferenceLines(const std::vector<StripDifferences>& differences) {
    QStringList lines;
    for (const StripDifferences& strip : differences) {
        for (const FieldDifference& field : strip.fields) lines << DifferenceLine(strip, field);
    }
    return lines;
}

QString DifferenceSummary(const std::vector<StripDifferences>& differences) {
    const QStringList lines = DifferenceLines(differences);
    if (lines.isEmpty()) return {};
    if (lines.size() == 1) return lines.front();
    // Three lines give the first line followed by "; 2 more".
    return Tr("%1; %2 more").arg(lines.front()).arg(lines.size() - 1);
}

}  // namespace veldar
