// Scenes: DeviceDATA rows and their image files in a temporary data folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <random>

#include "library/scenes.h"
#include "sim/device_codec.h"
#include "tests/library/library_fixture.h"

#include <sys/stat.h>

#include <functional>
#include <limits>

#include "library/presets.h"

namespace veldar {
namespace {

// The helpers record a failed call as a test failure and return an empty value, so the test goes
// on and reports later checks too.
class SceneStore : public test::LibraryFixture {
protected:
    QStringList Buttons() {
        Result<QStringList> buttons = FillSceneButtons(db);
        EXPECT_TRUE(buttons) << buttons.error().toStdString();
        return buttons ? buttons.value() : QStringList{};
    }
    std::optional<LibraryRow> Save(const MixerState& s) {
        Result<std::optional<LibraryRow>> saved = SaveScene(db, s);
        EXPECT_TRUE(saved) << saved.error().toStdString();
        return saved ? saved.value() : std::nullopt;
    }
    // Builds SAVE<id>.dat in the data folder, the path the scene code is expected to use for that
    // ID.
    QString File(int id) const {
        return QDir(DataDir()).filePath(QStringLiteral("SAVE%1.dat").arg(id));
    }
};

TEST_F(SceneStore, TheFirstSaveWritesSave1WithTheWholeImage) {
    EXPECT_EQ(Buttons(), QStringList{});
    state.inputs[4].volume = 12;
    state.outputs[7].limiterRatio = 55;
    SetNameText(state.inputs[0].stripName, "Kick");
    ASSERT_EQ(Save(state), (LibraryRow{1, "SAVE1"}));
    EXPECT_EQ(Buttons(), QStringList{"1:SAVE1"});
    EXPECT_EQ(Column("SELECT FILENAME FROM DeviceDATA"), QStringList{File(1)});
    const QByteArray bytes = ReadAll(File(1));
    // 19668 is the full image size, and the file must equal WriteSceneImage's output exactly.
    EXPECT_EQ(bytes.size(), 19668);
    EXPECT_EQ(bytes, Bytes(WriteSceneImage(state)));
    // QDir::Hidden is included so that a hidden leftover from writing would also be listed.
    QStringList files = QDir(DataDir()).entryList(QDir::Files | QDir::Hidden);
    files.sort();
    EXPECT_EQ(files, (QStringList{"SAVE1.dat", kDatabaseFileName}))
        << "no temporary file is left behind";
}

TEST_F(SceneStore, ThirtyTwoScenesAtMostAndTheHighestIdDecides) {
    for (int id = 1; id <= 32; ++id)
        ASSERT_EQ(Save(state), (LibraryRow{id, QStringLiteral("SAVE%1").arg(id)}));
    EXPECT_EQ(Buttons().size(), 32);
    EXPECT_EQ(Buttons().last(), "32:SAVE32");

    // With 32 rows, the save returns nullopt and writes no SAVE33.dat.
    EXPECT_EQ(Save(state), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(File(33)));
    // Deleting ID 5 leaves 32 as the highest ID, and the highest decides the next one, so there is
    // still no room.
    ASSERT_TRUE(DeleteScene(db, "5:SAVE5"));
    EXPECT_EQ(Save(state), std::nullopt) << "a free lower ID does not make room";
    EXPECT_EQ(Buttons().size(), 31);

    // Removing 32 makes 31 the highest, so 32 is free to save again.
    ASSERT_TRUE(DeleteScene(db, "32:SAVE32"));
    EXPECT_EQ(Save(state), (LibraryRow{32, "SAVE32"}));
    EXPECT_TRUE(QFileInfo::exists(File(32)));
}

TEST_F(SceneStore, ARenamedSceneKeepsItsFile) {
    // Three saves with volumes 10, 11 and 12; scene 3 holds 12.
    for (int i = 0; i < 3; ++i) {
        state.inputs[0].volume = 10 + i;
        ASSERT_TRUE(Save(state));
    }
    ASSERT_TRUE(RenameScene(db, "3:SAVE3", "Live"));
    EXPECT_EQ(Buttons(), (QStringList{"1:SAVE1", "2:SAVE2", "3:Live"}));
    // The rename changes only NAME. FILENAME still names SAVE3.dat, and the recall reads volume 12
    // from it.
    EXPECT_EQ(Column("SELECT FILENAME FROM DeviceDATA WHERE ID = 3"), QStringList{File(3)});
    state.inputs[0].volume = 0;
    ASSERT_TRUE(RecallScene(db, "3:Live", state).value());
    EXPECT_EQ(state.inputs[0].volume, 12);
}

TEST_F(SceneStore, ADeletedSceneGoesToTheTrashAndItsRowGoes) {
    // The trash location must not exist beforehand, so the deletion has to create it.
    ASSERT_FALSE(QFileInfo::exists(XdgDataHome())) << "the case Qt 6.4 gets wrong";
    ASSERT_TRUE(Save(state));
    ASSERT_TRUE(Save(state));
    const QByteArray image = ReadAll(File(1));

    // The file moves into Trash/files under XdgDataHome with its content unchanged, and no files
    // folder appears under the working directory.
    const Status deleted = DeleteScene(db, "1:SAVE1");
    ASSERT_TRUE(deleted) << deleted.error().toStdString();
    EXPECT_EQ(Buttons(), QStringList{"2:SAVE2"});
    EXPECT_FALSE(QFileInfo::exists(File(1)));
    EXPECT_EQ(ReadAll(XdgDataHome() + "/Trash/files/SAVE1.dat"), image);
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath("files/SAVE1.dat")));

    // A scene whose file is already gone can still be deleted.
    ASSERT_TRUE(QFile::remove(File(2)));
    ASSERT_TRUE(DeleteScene(db, "2:SAVE2"));
    EXPECT_EQ(Buttons(), QStringList{});
}

TEST_F(SceneStore, AFailedSaveLeavesTheEarlierScenesAndTheTable) {
    state.inputs[1].pan = 20;
    ASSERT_TRUE(Save(state));
    const QByteArray first = ReadAll(File(1));
    // A folder where the file should go: the file cannot be written.
    ASSERT_TRUE(QDir().mkpath(File(2)));

    // The failed save names the file and adds no row, so ID 2 is still handed out once the folder
    // is removed.
    Result<std::optional<LibraryRow>> failed = SaveScene(db, state);
    ASSERT_FALSE(failed);
    EXPECT_TRUE(failed.error().contains("SAVE2.dat")) << failed.error().toStdString();
    EXPECT_EQ(Buttons(), QStringList{"1:SAVE1"});
    EXPECT_EQ(ReadAll(File(1)), first);

    ASSERT_TRUE(QDir(File(2)).removeRecursively());
    EXPECT_EQ(Save(state), (LibraryRow{2, "SAVE2"}));
}

TEST_F(SceneStore, ShortMissingAndForeignFiles) {
    MixerState saved = sim::RandomDeviceState(21);
    ASSERT_TRUE(Save(saved));
    ASSERT_TRUE(Save(saved));

    // A file cut inside input 1: input 0 comes from it, input 1 onwards keeps its values.
    ASSERT_TRUE(WriteAll(File(1), ReadAll(File(1)).left(4 + 508 + 100)));
    state.inputs[0].volume = 1;
    state.inputs[1].volume = 1;
    // A short file is not an error: the fields it covers are read, and the rest of the state keeps
    // its values.
    ASSERT_TRUE(RecallScene(db, "1:SAVE1", state).value());
    EXPECT_EQ(state.inputs[0].volume, saved.inputs[0].volume);
    EXPECT_EQ(state.inputs[1].volume, 1);

    // A missing file is an error naming the file, and the state is left untouched.
    ASSERT_TRUE(QFile::remove(File(2)));
    const SceneImage before = WriteSceneImage(state);
    Result<bool> missing = RecallScene(db, "2:SAVE2", state);
    ASSERT_FALSE(missing);
    EXPECT_TRUE(missing.error().contains("SAVE2.dat")) << missing.error().toStdString();
    EXPECT_EQ(WriteSceneImage(state), before);

    // An unknown ID or a text without a colon returns false rather than an error.
    EXPECT_FALSE(RecallScene(db, "7:SAVE7", state).value()) << "no such scene";
    EXPECT_FALSE(RecallScene(db, "SAVE1", state).value()) << "no colon";
    EXPECT_EQ(WriteSceneImage(state), before);
}

TEST_F(SceneStore, AFileWithReservedBytesIsRecalledAndSavedBackByteForByte) {
    // Every byte random, reserved areas included; only the live link bytes match this
    // console, since a save writes its own online flag and times there.
    std::mt19937 rng(77);
    SceneImage file;
    for (auto& b : file) b = static_cast<uint8_t>(rng());
    const SceneImage live = WriteSceneImage(state);
    file[kOnlineFlagOffset] = live[kOnlineFlagOffset];
    // The copied range runs from kAttemptTimeOffset to 16 bytes past kLastHeardTimeOffset.
    for (std::size_t i = kAttemptTimeOffset; i < kLastHeardTimeOffset + 16; ++i) file[i] = live[i];
    // Names are text: a name field holds its bytes, then NULs.
    const auto name = [&](std::size_t at, std::size_t k) {
        // The field is zeroed over 16 bytes and then given "Strip k", so it decodes as text and
        // re-encodes to the same bytes.
        std::fill_n(file.begin() + static_cast<std::ptrdiff_t>(at), 16, 0);
        const std::string text = "Strip " + std::to_string(k);
        std::copy(text.begin(), text.end(), file.begin() + static_cast<std::ptrdiff_t>(at));
    };
    // 18 input records and 10 output records each get a name at their record's name offset.
    for (std::size_t k = 0; k < 18; ++k) name(kInputRecordOffset + kInputRecordSize * k + 488, k);
    for (std::size_t k = 0; k < 10; ++k) name(kOutputRecordOffset + kOutputRecordSize * k + 812, k);
    // Both asserts make sure the chosen bytes are non-zero, so keeping non-zero data there is
    // really tested.
    ASSERT_NE(file[0], 0);
    ASSERT_NE(file[9148 + 500], 0);

    // Row 1 is created, then its file is replaced by the random image, recalled, and saved as ID
    // 2, which must equal it exactly.
    ASSERT_TRUE(Save(state));
    ASSERT_TRUE(WriteAll(File(1), Bytes(file)));
    ASSERT_TRUE(RecallScene(db, "1:SAVE1", state).value());
    ASSERT_TRUE(Save(state));
    EXPECT_EQ(ReadAll(File(2)), Bytes(file));
}

// What may stand where a scene file should: only a regular, non-empty file is read, and
// nothing else changes the state.
TEST_F(SceneStore, OnlyARegularNonEmptyFileIsRecalled) {
    ASSERT_TRUE(Save(state));
    struct Row {
        const char* what;
        std::function<bool(const QString& path)> make;  // false: could not set up here
    };
    const Row rows[] = {
        {"an empty file", [](const QString& p) { return WriteAll(p, {}); }},
        {"a directory", [](const QString& p) { return QDir().mkpath(p); }},
        {"a link to /dev/zero", [](const QString& p) { return QFile::link("/dev/zero", p); }},
        {"a pipe", [](const QString& p) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Both removals run every time because the previous case may have left a file or a
        // directory.
        QFile::remove(File(1));
        QDir(File(1)).removeRecursively();
        // A case that cannot be set up on this file system is skipped.
        if (!row.make(File(1))) continue;
        const SceneImage before = WriteSceneImage(state);
        Result<bool> recalled = RecallScene(db, "1:SAVE1", state);
        EXPECT_FALSE(recalled);
        // The !recalled check guards error(), so an unexpected success fails only the checks and
        // does not read an absent error.
        EXPECT_TRUE(!recalled && recalled.error().contains("SAVE1.dat")) << recalled.error().toStdString();
        EXPECT_EQ(WriteSceneImage(state), before);
    }
    QFile::remove(File(1));
    QDir(File(1)).removeRecursively();

    // A six-byte text file is read as far as it goes, and the report says so.
    ASSERT_TRUE(WriteAll(File(1), "hello\n"));
    SceneFileReport report;
    EXPECT_TRUE(RecallScene(db, "1:SAVE1", state, &report).value());
    // report.bytes counts the bytes actually read: 6 here.
    EXPECT_EQ(report.bytes, 6);
}

// FILENAME names a file elsewhere (a tampered or imported row): only its file name counts, in
// the data folder, and only when it is a scene file's name.
TEST_F(SceneStore, AStoredFileNameNeverLeavesTheDataFolder) {
    MixerState saved = sim::RandomDeviceState(4);
    ASSERT_TRUE(Save(saved));
    const QString outside = TmpPath(QStringLiteral("elsewhere.dat"));
    ASSERT_TRUE(WriteAll(outside, QByteArray(19668, '\x7f')));
    struct Row {
        const char* stored;
        QString expected;  // the file the row stands for
    };
    // Only the last path component counts. When it is not a scene file's name, the path falls back
    // to SAVE<id>.dat for the row's ID, and SAVE1.DAT keeps its case.
    const Row rows[] = {
        {"C:\\Program Files\\Orvane\\SAVE1.dat", File(1)},
        {"/tmp/elsewhere.dat", File(1)},
        {"../../etc/passwd", File(1)},
        {"SAVE1.DAT", QDir(DataDir()).filePath("SAVE1.DAT")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stored);
        EXPECT_EQ(SceneFileOf(db, 1, QString::fromUtf8(row.stored)), row.expected);
    }
    // Points row 1 at a full-size file of 0x7f bytes outside the folder. The recall must still
    // read SAVE1.dat, and the delete must remove SAVE1.dat and leave the outside file alone.
    ASSERT_TRUE(db.Run(QStringLiteral("UPDATE DeviceDATA SET FILENAME = ? WHERE ID = 1"), {outside}));
    MixerState recalled = state;
    ASSERT_TRUE(RecallScene(db, "1:SAVE1", recalled).value());
    EXPECT_EQ(recalled.inputs[0].volume, saved.inputs[0].volume) << "read from SAVE1.dat";
    ASSERT_TRUE(DeleteScene(db, "1:SAVE1"));
    EXPECT_TRUE(QFile::exists(outside)) << "the file named in the row is left alone";
    EXPECT_FALSE(QFile::exists(File(1)));
}

// A row with the largest ID there is: no overflow, no save past it.
TEST_F(SceneStore, TheLargestIdLeavesNoNextOne) {
    // With the largest qint64 stored, no next ID exists. The scene save returns an empty optional
    // without error, while the preset save fails with a message quoting the ID.
    ASSERT_TRUE(db.Run(QStringLiteral("INSERT INTO DeviceDATA (ID, NAME, FILENAME) VALUES (?, 'x', 'x')"),
                       {std::numeric_limits<qint64>::max()}));
    Result<std::optional<LibraryRow>> scene = SaveScene(db, state);
    ASSERT_TRUE(scene);
    EXPECT_FALSE(scene.value().has_value());
    ASSERT_TRUE(db.Run(QStringLiteral("INSERT INTO PEQ (ID, NAME, PEQDATA) VALUES (?, 'x', '')"),
                       {std::numeric_limits<qint64>::max()}));
    Result<LibraryRow> preset = SavePreset(db, PresetFamily::Peq, state, 0);
    ASSERT_FALSE(preset);
    EXPECT_TRUE(preset.error().contains("9223372036854775807")) << preset.error().toStdString();
}

}  // namespace
}  // namespace veldar
