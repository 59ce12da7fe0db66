// Presets in a real SQLite database in a temporary data folder.
#include <gtest/gtest.h>

#include <QFileInfo>

#include "library/presets.h"
#include "library/scenes.h"
#include "sim/device_codec.h"
#include "tests/library/library_fixture.h"

namespace veldar {
namespace {

using PresetStore = test::LibraryFixture;

// Returns the family's list rows, or an empty list after recording the failure, so a failed list
// is reported and the test goes on.
QStringList List(PresetDatabase& db, PresetFamily family) {
    Result<QStringList> rows = FillPresetList(db, family);
    EXPECT_TRUE(rows) << rows.error().toStdString();
    return rows ? rows.value() : QStringList{};
}

// Writes a row straight into the family's table with bound values. This bypasses SavePreset, so
// tests can pick IDs and store texts SavePreset would never write. The table name goes through
// Quoted because identifiers cannot be bound.
void Insert(PresetDatabase& db, PresetFamily family, int id, const QString& name,
            const QString& data) {
    const auto& info = InfoOf(family);
    Result<QSqlQuery> done =
        db.Run(QStringLiteral("INSERT INTO %1 VALUES (?, ?, ?)").arg(db.Quoted(info.table)),
               {id, name, data});
    ASSERT_TRUE(done) << done.error().toStdString();
}

TEST_F(PresetStore, AFirstRunCreatesTheLegacyTablesAndTheFirstSaveIsOne) {
    EXPECT_TRUE(QFileInfo::exists(db.DatabasePath()));
    EXPECT_EQ(QFileInfo(db.DatabasePath()).absolutePath(), QDir(DataDir()).absolutePath());
    for (const char* table :
         {"REV", "DELAY", "NOISE", "Compressor", "PEQ", "LIMIT", "GEQ", "DeviceDATA"}) {
        EXPECT_TRUE(Tables().contains(QLatin1String(table))) << table;
    }
    EXPECT_EQ(Column("SELECT DELAYDTA FROM DELAY"), QStringList{}) << "the legacy column name";

    // "SAVE PRESET" leads every list and has no colon, so it never resolves to a row.
    EXPECT_EQ(List(db, PresetFamily::Noise), QStringList{"SAVE PRESET"});
    state.inputs[6].gateThreshold = 33;
    Result<LibraryRow> saved = SavePreset(db, PresetFamily::Noise, state, 6);
    ASSERT_TRUE(saved) << saved.error().toStdString();
    // With no rows, the first ID is 1, and the default name is SAVE followed by the ID.
    EXPECT_EQ(saved.value(), (LibraryRow{1, "SAVE1"}));
    EXPECT_EQ(List(db, PresetFamily::Noise), (QStringList{"SAVE PRESET", "1:SAVE1"}));
    // The stored text is exactly EncodePreset's output for strip 6.
    EXPECT_EQ(Column("SELECT NOISEDATA FROM NOISE WHERE ID = 1"),
              QStringList{QString::fromStdString(EncodePreset(PresetFamily::Noise, state, 6))});

    // Reopening the same folder finds what was stored.
    PresetDatabase again(DataDir());
    EXPECT_EQ(List(again, PresetFamily::Noise), (QStringList{"SAVE PRESET", "1:SAVE1"}));
}

// The rows are inserted as 7, 1, 2 to show that the next ID is the largest plus one. It is neither
// the row count plus one nor the last insert plus one. The list comes back ordered by ID.
TEST_F(PresetStore, NewIdsFollowTheLargestAndADeletedLargestIsReused) {
    Insert(db, PresetFamily::Compressor, 7, "seven", "01281E0A6400");
    Insert(db, PresetFamily::Compressor, 1, "one", "01281E0A6400");
    Insert(db, PresetFamily::Compressor, 2, "two", "01281E0A6400");
    Result<LibraryRow> saved = SavePreset(db, PresetFamily::Compressor, state, 0);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved.value(), (LibraryRow{8, "SAVE8"}));
    EXPECT_EQ(List(db, PresetFamily::Compressor),
              (QStringList{"SAVE PRESET", "1:one", "2:two", "7:seven", "8:SAVE8"}));

    // Deleting 8 makes 7 the largest again, so 8 is handed out a second time. Deleting 2 leaves
    // the largest at 8, so the next ID is 9.
    ASSERT_TRUE(DeletePreset(db, PresetFamily::Compressor, "8:SAVE8"));
    EXPECT_EQ(SavePreset(db, PresetFamily::Compressor, state, 0).value(), (LibraryRow{8, "SAVE8"}));
    ASSERT_TRUE(DeletePreset(db, PresetFamily::Compressor, "2:two"));
    EXPECT_EQ(SavePreset(db, PresetFamily::Compressor, state, 0).value().id, 9)
        << "gaps are not filled";
    // Each family counts its own IDs.
    EXPECT_EQ(SavePreset(db, PresetFamily::Limit, state, 0).value().id, 1);
}

TEST_F(PresetStore, RowsAreFoundByTheIdBeforeTheFirstColon) {
    // Three saves give IDs 1 to 3 with thresholds 10, 20 and 30.
    for (int id = 1; id <= 3; ++id) {
        state.inputs[0].compThreshold = 10 * id;
        ASSERT_TRUE(SavePreset(db, PresetFamily::Compressor, state, 0));
    }
    // The new name holds a colon. Only the first colon separates the ID, so "3:Vocal:warm" still
    // resolves to ID 3.
    ASSERT_TRUE(RenamePreset(db, PresetFamily::Compressor, "3:SAVE3", "Vocal:warm"));
    EXPECT_EQ(List(db, PresetFamily::Compressor).last(), "3:Vocal:warm");

    // Row 3's threshold of 30 is loaded into strip 5, not the strip it was saved from.
    Result<bool> recalled = RecallPreset(db, PresetFamily::Compressor, "3:Vocal:warm", state, 5);
    ASSERT_TRUE(recalled);
    EXPECT_TRUE(recalled.value());
    EXPECT_EQ(state.inputs[5].compThreshold, 30);

    // An empty name is allowed. It leaves the row text "3:", which still parses to ID 3.
    ASSERT_TRUE(RenamePreset(db, PresetFamily::Compressor, "3:Vocal:warm", ""));
    EXPECT_EQ(List(db, PresetFamily::Compressor).last(), "3:");

    // Without a colon nothing happens at all.
    EXPECT_TRUE(RenamePreset(db, PresetFamily::Compressor, "SAVE PRESET", "x"));
    // "3" parses to no row, so the delete succeeds without touching anything, and the recall
    // returns false rather than an error.
    EXPECT_TRUE(DeletePreset(db, PresetFamily::Compressor, "3"));
    EXPECT_FALSE(RecallPreset(db, PresetFamily::Compressor, "3", state, 5).value());
    EXPECT_EQ(List(db, PresetFamily::Compressor),
              (QStringList{"SAVE PRESET", "1:SAVE1", "2:SAVE2", "3:"}));

    ASSERT_TRUE(DeletePreset(db, PresetFamily::Compressor, "3:"));
    EXPECT_EQ(List(db, PresetFamily::Compressor),
              (QStringList{"SAVE PRESET", "1:SAVE1", "2:SAVE2"}));
    Result<bool> gone = RecallPreset(db, PresetFamily::Compressor, "3:", state, 5);
    ASSERT_TRUE(gone);
    EXPECT_FALSE(gone.value()) << "a row that no longer exists loads nothing";
}

// Each name is bound as a value, so quotes, SQL text and the full-width colon are stored as typed.
// The row counts afterwards show that no statement was altered.
TEST_F(PresetStore, HostileNamesAreStoredAsTypedAndAlterNoStatement) {
    for (PresetFamily family : kPresetFamilies) ASSERT_TRUE(SavePreset(db, family, state, 0));
    ASSERT_TRUE(SaveScene(db, state).value());

    const QStringList names = {
        "O'Brien's mix",
        "'); drop table PEQ; --",
        "x' WHERE 1=1; DELETE FROM GEQ; --",
        "\"quoted\" \\ back",
        QString::fromUtf8("温暖的人声：主唱"),
        "a:b:c",
    };
    // Starts with the row from the first loop; each rename then appends the row text the list is
    // expected to show.
    QStringList expected{"SAVE PRESET", "1:SAVE1"};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        Result<LibraryRow> saved = SavePreset(db, PresetFamily::Peq, state, 0);
        EXPECT_TRUE(saved) << saved.error().toStdString();
        if (!saved) continue;
        EXPECT_TRUE(RenamePreset(db, PresetFamily::Peq, saved.value().Text(), name));
        expected << LibraryRow{saved.value().id, name}.Text();
    }
    EXPECT_EQ(List(db, PresetFamily::Peq), expected);
    ASSERT_TRUE(RenameScene(db, "1:SAVE1", names[1]));
    EXPECT_EQ(FillSceneButtons(db).value(), QStringList{"1:" + names[1]});

    for (PresetFamily family : kPresetFamilies) {
        // PEQ holds its first save plus one row per name; every other family holds only its first
        // save. The extra 1 is "SAVE PRESET".
        const qsizetype rows = family == PresetFamily::Peq ? 1 + names.size() : 1;
        EXPECT_EQ(List(db, family).size(), 1 + rows) << InfoOf(family).table;
    }
    // The names took IDs 2 to 7, because ID 1 was already saved, so the fifth name (index 4) is ID
    // 6.
    EXPECT_EQ(Column("SELECT NAME FROM PEQ WHERE ID = 6").value(0), names[4]);
    // The rows still work as rows.
    ASSERT_TRUE(DeletePreset(db, PresetFamily::Peq, expected[3]));
    EXPECT_EQ(List(db, PresetFamily::Peq).size(), expected.size() - 1);
}

TEST_F(PresetStore, AStoredTextThatDoesNotFitIsRefusedWithAClearMessage) {
    // PEQ texts must be 82 characters long, and this one has 10. Row 2 has the right length but
    // contains no hex digits, and the REV row holds a null string.
    Insert(db, PresetFamily::Peq, 1, "short", "0100070096");
    Insert(db, PresetFamily::Peq, 2, "bad", QString(82, QLatin1Char('G')));
    Insert(db, PresetFamily::Rev, 1, "null", QString());
    MixerState s = sim::RandomDeviceState(8);
    // The image is taken before the three recalls, so the last check proves that no refused text
    // wrote any field.
    const SceneImage before = WriteSceneImage(s);

    Result<bool> shortText = RecallPreset(db, PresetFamily::Peq, "1:short", s, 3);
    ASSERT_FALSE(shortText);
    EXPECT_TRUE(shortText.error().contains("PEQ preset 1")) << shortText.error().toStdString();
    EXPECT_TRUE(shortText.error().contains("10 characters where 82"))
        << shortText.error().toStdString();
    EXPECT_FALSE(RecallPreset(db, PresetFamily::Peq, "2:bad", s, 3));
    EXPECT_FALSE(RecallPreset(db, PresetFamily::Rev, "1:null", s, 0));
    EXPECT_EQ(WriteSceneImage(s), before);
}

TEST_F(PresetStore, DatabaseErrorsReachTheCallerWithTheDriversText) {
    ASSERT_TRUE(SavePreset(db, PresetFamily::Noise, state, 0));
    // A trigger that refuses every insert stands in for a full disk or a locked file.
    ASSERT_TRUE(
        db.Run("CREATE TRIGGER refuse BEFORE INSERT ON NOISE "
               "BEGIN SELECT RAISE(ABORT, 'disk says no'); END"));
    Result<LibraryRow> refused = SavePreset(db, PresetFamily::Noise, state, 0);
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().contains("disk says no")) << refused.error().toStdString();
    // The aborted insert added no row, so the list is unchanged.
    EXPECT_EQ(List(db, PresetFamily::Noise), (QStringList{"SAVE PRESET", "1:SAVE1"}))
        << "no row was added";

    // Once the table is gone, every call on that family fails with the driver's message, while
    // other families keep working.
    ASSERT_TRUE(db.Run("DROP TABLE GEQ"));
    Result<QStringList> list = FillPresetList(db, PresetFamily::Geq);
    ASSERT_FALSE(list);
    EXPECT_TRUE(list.error().contains("no such table")) << list.error().toStdString();
    EXPECT_FALSE(RecallPreset(db, PresetFamily::Geq, "1:x", state, 0));
    EXPECT_FALSE(RenamePreset(db, PresetFamily::Geq, "1:x", "y"));
    EXPECT_FALSE(DeletePreset(db, PresetFamily::Geq, "1:x"));
    EXPECT_TRUE(FillPresetList(db, PresetFamily::Noise)) << "other tables are unharmed";
}

TEST_F(PresetStore, AFolderThatCannotBeUsedFailsEveryOperationCleanly) {
    // A plain file stands where the data folder should be, so the database cannot be created
    // inside it. Each call listed then reports failure.
    ASSERT_TRUE(WriteAll(TmpPath("not-a-folder"), "x"));
    PresetDatabase broken(TmpPath("not-a-folder"));
    const Status opened = broken.Open();
    EXPECT_FALSE(opened);
    EXPECT_FALSE(opened.error().isEmpty());
    EXPECT_FALSE(FillPresetList(broken, PresetFamily::Rev));
    EXPECT_FALSE(SavePreset(broken, PresetFamily::Rev, state, 0));
    EXPECT_FALSE(FillSceneButtons(broken));
    EXPECT_FALSE(SaveScene(broken, state));
    broken.Close();
}

}  // namespace
}  // namespace veldar
