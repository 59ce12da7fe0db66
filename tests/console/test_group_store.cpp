// The group set-up kept between runs, and what happens when its file is damaged.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>

#include "console/group_store.h"

namespace veldar {
namespace {

// Saves a changed mute-group and control-group name and reloads them into a fresh reset state. An
// empty directory path reports Missing.
TEST(GroupStore, ASavedSetUpComesBack) {
    QTemporaryDir dir;
    MixerState s;
    ResetMixerState(s, Language::English);
    s.muteGroups[1].inputs[4] = 1;
    SetNameText(s.controlGroups[2].name, "Drums");
    ASSERT_TRUE(SaveGroupTables(dir.path(), s));
    MixerState loaded;
    ResetMixerState(loaded, Language::English);
    EXPECT_EQ(LoadGroupTables(dir.path(), loaded), GroupFile::Loaded);
    EXPECT_EQ(loaded.muteGroups[1].inputs[4], 1);
    EXPECT_EQ(NameText(loaded.controlGroups[2].name), "Drums");
    EXPECT_EQ(LoadGroupTables(QString(), loaded), GroupFile::Missing);
}

// Each damaged file must load as Broken, with a message naming groups.json. It is renamed to
// groups.json.bad, and the state is left as it was.
TEST(GroupStore, ABrokenFileIsSetAsideAndSaid) {
    struct Row {
        const char* what;
        QByteArray bytes;
    };
    const Row rows[] = {
        {"not JSON", "{\"muteGroups\": [ oops"},
        {"JSON of another shape", "[1, 2, 3]"},
        {"an object without the tables", "{\"muteGroups\": 5}"},
        {"larger than 1 MiB", QByteArray(2 << 20, ' ')},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath("groups.json");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(row.bytes);
        file.close();
        MixerState s;
        ResetMixerState(s, Language::English);
        const MixerState before = s;
        QString problem;
        EXPECT_EQ(LoadGroupTables(dir.path(), s, &problem), GroupFile::Broken);
        EXPECT_TRUE(problem.contains("groups.json")) << problem.toStdString();
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_TRUE(QFile::exists(path + ".bad"));
        // A raw byte comparison of the mute-group tables only.
        EXPECT_EQ(std::memcmp(&s.muteGroups, &before.muteGroups, sizeof s.muteGroups), 0);
        // The next run starts clean.
        EXPECT_EQ(LoadGroupTables(dir.path(), s), GroupFile::Missing);
    }
}

}  // namespace
}  // namespace veldar
