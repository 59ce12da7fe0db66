/*
 * Saves and loads the mute, control and view group tables of MixerState as one JSON object holding
 * the arrays muteGroups, controlGroups and viewGroups. Each member or switch word is stored as 0
 * or 1, and each name is stored as text. On load the flag arrays are read back index by index, and
 * the control and view member counts are recomputed from the flags rather than read from the file.
 * A file that cannot be read, is over 1 MiB or lacks the three arrays is renamed aside and
 * reported instead of loaded.
 */
#include "console/group_store.h"

#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace veldar {

namespace {

const char* const kFileName = "groups.json";

// Any non-zero word becomes 1, so a stored word of 5 comes back as 1.
template <std::size_t N>
QJsonArray Flags(const std::array<int32_t, N>& words) {
    QJsonArray array;
    for (int32_t w : words) array.append(w != 0 ? 1 : 0);
    return array;
}

// All N words are written every time. Entries missing from a short or absent array read as
// Undefined, whose toInt is 0, so those words become 0; entries past N are ignored.
template <std::size_t N>
void ReadFlags(const QJsonValue& value, std::array<int32_t, N>& words) {
    const QJsonArray array = value.toArray();
    for (std::size_t i = 0; i < N; ++i) words[i] = array.at(static_cast<qsizetype>(i)).toInt() != 0 ? 1 : 0;
}

QString Name(const FixedName& name) { return QString::fromStdString(NameText(name)); }

// Counts the non-zero words in [begin, end). Since the flags were just normalised to 0 or 1, this
// is the number of members.
int Count(const int32_t* begin, const int32_t* end) {
    int n = 0;
    for (const int32_t* p = begin; p != end; ++p) n += *p != 0;
    return n;
}

}  // namespace

bool SaveGroupTables(const QString& dataDir, const MixerState& state) {
    QJsonArray mute, control, view;
    for (const MuteGroup& g : state.muteGroups) {
        mute.append(QJsonObject{{"inputs", Flags(g.inputs)}, {"outputs", Flags(g.outputs)}, {"name", Name(g.name)}});
    }
    for (const ControlGroup& g : state.controlGroups) {
        control.append(QJsonObject{{"channels", Flags(g.channels)},
                                   {"outputs", Flags(g.outputs)},
                                   {"switches", Flags(g.switches)},
                                   {"name", Name(g.name)}});
    }
    for (const ViewGroup& g : state.viewGroups) {
        view.append(QJsonObject{{"members", Flags(g.members)}, {"name", Name(g.name)}});
    }
    const QJsonObject root{{"muteGroups", mute}, {"controlGroups", control}, {"viewGroups", view}};
    // The data directory is created if needed. QSaveFile writes to a temporary file and replaces
    // groups.json only on commit, so a failed write leaves the old file in place.
    QDir().mkpath(dataDir);
    QSaveFile file(QDir(dataDir).filePath(kFileName));
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(QJsonDocument(root).toJson());
    return file.commit();
}

GroupFile LoadGroupTables(const QString& dataDir, MixerState& state, QString* problem) {
    if (dataDir.isEmpty()) return GroupFile::Missing;
    const QString path = QDir(dataDir).filePath(kFileName);
    QFile file(path);
    if (!file.exists()) return GroupFile::Missing;
    // The file is closed first so the rename can move it, and an older .bad copy is removed so the
    // rename does not meet an existing name. The message adds the kept path only when the rename
    // succeeded.
    const auto broken = [&](const QString& why) {
        file.close();
        const QString aside = path + QStringLiteral(".bad");
        QFile::remove(aside);
        const bool kept = QFile::rename(path, aside);
        if (problem) {
            *problem = QCoreApplication::translate("GroupStore",
                                                   "The group set-up in %1 cannot be used (%2); the groups start empty.")
                           .arg(QDir::toNativeSeparators(path), why);
            if (kept) {
                *problem += QLatin1Char(' ') + QCoreApplication::translate("GroupStore", "The file is kept as %1.")
                                                   .arg(QDir::toNativeSeparators(aside));
            }
        }
        return GroupFile::Broken;
    };
    // 1 MiB. The size is checked after the file is opened, and the read is also capped at this
    // many bytes.
    constexpr qint64 kMaxBytes = 1 << 20;
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        return broken(QCoreApplication::translate("GroupStore", "it cannot be read"));
    }
    if (file.size() > kMaxBytes) return broken(QCoreApplication::translate("GroupStore", "it is too large"));
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.read(kMaxBytes), &error);
    const QJsonObject root = doc.object();
    // doc.object() is empty for a document that is not an object, so the array checks fail too.
    // Every check comes before the loop, so a broken file never touches the tables.
    if (error.error != QJsonParseError::NoError || !doc.isObject() || !root.value("muteGroups").isArray() ||
        !root.value("controlGroups").isArray() || !root.value("viewGroups").isArray()) {
        return broken(QCoreApplication::translate("GroupStore", "it is not a group file"));
    }
    const QJsonArray mute = root.value("muteGroups").toArray();
    const QJsonArray control = root.value("controlGroups").toArray();
    const QJsonArray view = root.value("viewGroups").toArray();
    // Every table entry from 0 to kGroupCount - 1 is overwritten. A file with fewer groups gives
    // empty objects for the rest, so their flags become zero and their names an empty string.
    for (int k = 0; k < kGroupCount; ++k) {
        const auto i = static_cast<std::size_t>(k);
        const QJsonObject m = mute.at(k).toObject();
        ReadFlags(m.value("inputs"), state.muteGroups[i].inputs);
        ReadFlags(m.value("outputs"), state.muteGroups[i].outputs);
        SetNameText(state.muteGroups[i].name, m.value("name").toString().toStdString());

        ControlGroup& c = state.controlGroups[i];
        const QJsonObject co = control.at(k).toObject();
        ReadFlags(co.value("channels"), c.channels);
        ReadFlags(co.value("outputs"), c.outputs);
        ReadFlags(co.value("switches"), c.switches);
        // memberCount is derived from the flags: 3 channel flags and 1 output flag give 4.
        c.memberCount = Count(c.channels.data(), c.channels.data() + c.channels.size()) +
                        Count(c.outputs.data(), c.outputs.data() + c.outputs.size());
        SetNameText(c.name, co.value("name").toString().toStdString());

        ViewGroup& v = state.viewGroups[i];
        const QJsonObject vo = view.at(k).toObject();
        ReadFlags(vo.value("members"), v.members);
        v.memberCount = Count(v.members.data(), v.members.data() + v.members.size());
        SetNameText(v.name, vo.value("name").toString().toStdString());
    }
    return GroupFile::Loaded;
}

}  // namespace veldar
