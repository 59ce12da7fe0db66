// The Windows console's Access database: the mdbtools reader on a real file, and the import
// of its tables, tested on rows in memory.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "library/legacy_database.h"
#include "library/preset_text.h"
#include "library/presets.h"
#include "library/scenes.h"
#include "tests/library/library_fixture.h"

namespace veldar {
namespace {

// The path comes from the build's fixtures directory macro. Tests skip when the file is absent
// rather than fail.
QString SampleMdb() {
    return QStringLiteral(VELDAR_TEST_FIXTURES "/DateTestDatabase.mdb");
}

TEST(AccessFileReader, ReadsTheTablesOfAnAccessFileAsText) {
    if (!QFile::exists(SampleMdb())) GTEST_SKIP() << "no sample database";
    AccessFileReader reader(SampleMdb());
    const Result<std::vector<LegacyTable>> tables = reader.ReadTables();
    ASSERT_TRUE(tables) << tables.error().toStdString();
    // The sample holds exactly one table, with six columns in file order.
    ASSERT_EQ(tables.value().size(), 1u);
    const LegacyTable& t = tables.value()[0];
    EXPECT_EQ(t.name, "DateTest");
    EXPECT_EQ(t.columns, (QStringList{"IDCol", "DateTimeCol", "DateCol", "TimeCol", "LongTextCol",
                                      "ShortTextCol"}));
    ASSERT_GE(t.rows.size(), 4u);
    // Every value is returned as text whatever the column type, so the ID reads as "1".
    EXPECT_EQ(t.rows[0][0], "1");
    EXPECT_EQ(t.rows[0][4], "Hello") << "a memo column";
    EXPECT_EQ(t.rows[1][5], "Year 1999");
}

// The fixture builds, in memory, one empty table per preset family with ID, NAME and that family's
// data column, plus DeviceDATA for scenes. Tests only fill rows, and OldFolder stands for the
// folder beside the old database.
class LegacyImport : public test::LibraryFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(LibraryFixture::SetUp());
        ASSERT_TRUE(QDir().mkpath(OldFolder()));
        ResetMixerState(source, Language::English);
        for (PresetFamily f : kPresetFamilies) {
            const PresetFamilyInfo& info = InfoOf(f);
            // The order follows kPresetFamilies. The missing-table test relies on index 1 being
            // DELAY and index 6 being GEQ.
            tables.push_back({info.table, {"ID", "NAME", info.dataColumn}, {}});
        }
        tables.push_back({"DeviceDATA", {"ID", "NAME", "FILENAME"}, {}});
    }
    QString OldFolder() const { return TmpPath("old"); }
    LegacyTable& Table(const QString& name) {
        for (LegacyTable& t : tables)
            if (t.name == name) return t;
        // An unknown name throws, so a mistyped table name fails the test instead of silently
        // filling nothing.
        throw std::out_of_range("table");
    }
    // The text is the family's block of strip 0 of `source`, encoded as a preset row stores it.
    QString Text(PresetFamily f) { return QString::fromStdString(EncodePreset(f, source, 0)); }
    Result<LegacyImportReport> Import() { return ImportLegacyTables(db, tables, OldFolder()); }
    QStringList Rows(const QString& table) {
        return Column(QStringLiteral("SELECT ID || ':' || NAME FROM %1 ORDER BY ID").arg(db.Quoted(table)));
    }

    MixerState source;
    std::vector<LegacyTable> tables;
};

TEST_F(LegacyImport, PresetsAndScenesComeInWithTheirIdsAndTheReportSaysWhy) {
    source.inputs[0].compThreshold = 40;
    Table("REV").rows = {{"1", "Hall", Text(PresetFamily::Rev)}};
    Table("Compressor").rows = {{"2", "Vocal:warm", Text(PresetFamily::Compressor)}};
    // The data text does not decode as a preset, so this row is skipped.
    Table("PEQ").rows = {{"4", "Broken", "0102"}};
    // The ID is not a number, so this row is skipped.
    Table("NOISE").rows = {{"x", "NoId", Text(PresetFamily::Noise)}};
    Table("GEQ").rows = {{"7", "Room", Text(PresetFamily::Geq)}};
    // Ours already has a compressor preset 2 and scene 1.
    ASSERT_TRUE(SavePreset(db, PresetFamily::Compressor, state, 0));
    ASSERT_TRUE(SavePreset(db, PresetFamily::Compressor, state, 0));
    ASSERT_TRUE(SaveScene(db, state));

    source.inputs[3].volume = 9;
    const SceneImage image = WriteSceneImage(source);
    ASSERT_TRUE(WriteAll(QDir(OldFolder()).filePath("SAVE1.dat"), Bytes(image)));
    // The row for ID 4 names SAVE4.dat but the file is save4.dat, and it is still imported.
    // SAVE3.dat is never written.
    ASSERT_TRUE(WriteAll(QDir(OldFolder()).filePath("save4.dat"), Bytes(image)));
    // FILENAME holds a Windows path. The skip message shows that the file is looked for beside the
    // old database, not at that path.
    Table("DeviceDATA").rows = {{"1", "Show", "C:\\Orvane\\SAVE1.dat"},
                                {"3", "Gone", "C:\\Orvane\\SAVE3.dat"},
                                {"4", "Case", "C:\\Orvane\\SAVE4.dat"}};

    const Result<LegacyImportReport> report = Import();
    ASSERT_TRUE(report) << report.error().toStdString();
    EXPECT_EQ(report.value().imported,
              (QStringList{"REV 1 Hall", "GEQ 7 Room", "DeviceDATA 4 Case"}));
    // A taken ID moves to the next free one, and the report names both.
    EXPECT_EQ(report.value().renamed,
              (QStringList{"Compressor 2 Vocal:warm: ID 2 was taken, now ID 3",
                           "DeviceDATA 1 Show: ID 1 was taken, now ID 2"}));
    ASSERT_EQ(report.value().skipped.size(), 3);
    EXPECT_TRUE(report.value().skipped[0].startsWith("NOISE x NoId: the ID is not"));
    EXPECT_TRUE(report.value().skipped[1].startsWith("PEQ 4 Broken: "));
    EXPECT_EQ(report.value().skipped[2],
              "DeviceDATA 3 Gone: its file C:\\Orvane\\SAVE3.dat is not beside the database");

    EXPECT_EQ(Rows("REV"), QStringList{"1:Hall"});
    EXPECT_EQ(Rows("Compressor"), (QStringList{"1:SAVE1", "2:SAVE2", "3:Vocal:warm"}));
    EXPECT_EQ(Column("SELECT CompressorDATA FROM Compressor WHERE ID = 3"),
              QStringList{Text(PresetFamily::Compressor)});
    EXPECT_EQ(Rows("DeviceDATA"), (QStringList{"1:SAVE1", "2:Show", "4:Case"}));
    // The scene renamed to ID 2 gets its file copied into the data folder as SAVE2.dat, and ID 4
    // gets SAVE4.dat.
    EXPECT_EQ(ReadAll(QDir(DataDir()).filePath("SAVE2.dat")), Bytes(image));
    EXPECT_EQ(ReadAll(QDir(DataDir()).filePath("SAVE4.dat")), Bytes(image));
    MixerState recalled = state;
    ASSERT_TRUE(RecallScene(db, "2:Show", recalled).value());
    EXPECT_EQ(recalled.inputs[3].volume, 9);

    // Twice: nothing new.
    const Result<LegacyImportReport> again = Import();
    ASSERT_TRUE(again);
    EXPECT_TRUE(again.value().imported.isEmpty());
    EXPECT_TRUE(again.value().renamed.isEmpty());
    // Eight skips are the three earlier failures plus five rows that are now already there: REV,
    // Compressor, GEQ and both scenes.
    EXPECT_EQ(again.value().skipped.size(), 8);
    EXPECT_TRUE(again.value().skipped.contains("REV 1 Hall: already there"));
    EXPECT_TRUE(again.value().skipped.contains("DeviceDATA 1 Show: already there"));
    EXPECT_EQ(Rows("DeviceDATA").size(), 3);
}

TEST_F(LegacyImport, AMissingTableOrColumnOrAFailureChangesNothing) {
    Table("REV").rows = {{"1", "Hall", Text(PresetFamily::Rev)}};
    auto withoutGeq = tables;
    // Erasing index 6 removes GEQ, and renaming DELAY's data column leaves DELAY without the
    // column it needs. The error lists both.
    withoutGeq.erase(withoutGeq.begin() + 6);
    withoutGeq[1].columns[2] = "DELAYDATA";  // the old table spells it DELAYDTA
    Result<LegacyImportReport> refused = ImportLegacyTables(db, withoutGeq, OldFolder());
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().contains("lacks DELAY.DELAYDTA, GEQ")) << refused.error().toStdString();
    // The refusal comes before any row is written, so even the valid REV row is absent.
    EXPECT_TRUE(Rows("REV").isEmpty());

    // A scene file that cannot be written takes the presets of the same import back with it.
    ASSERT_TRUE(WriteAll(QDir(OldFolder()).filePath("SAVE1.dat"), Bytes(WriteSceneImage(source))));
    Table("DeviceDATA").rows = {{"1", "Show", "SAVE1.dat"}};
    // A directory at the destination path makes writing SAVE1.dat fail. This must undo the REV row
    // from the same import.
    ASSERT_TRUE(QDir().mkpath(QDir(DataDir()).filePath("SAVE1.dat")));
    refused = Import();
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().startsWith("Nothing was imported")) << refused.error().toStdString();
    EXPECT_TRUE(Rows("REV").isEmpty());
    EXPECT_TRUE(Rows("DeviceDATA").isEmpty());
}

TEST_F(LegacyImport, AFileThatIsNotTheConsolesDatabaseIsRefused) {
    const QString text = TmpPath("notes.mdb");
    // A plain text file is refused with a message naming it as not an Access database. A missing
    // file is refused as well.
    ASSERT_TRUE(WriteAll(text, "just some text, long enough to have a header"));
    Result<LegacyImportReport> refused = ImportLegacyDatabase(db, text);
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().endsWith("is not an Access database.")) << refused.error().toStdString();
    EXPECT_FALSE(ImportLegacyDatabase(db, TmpPath("missing.mdb")));

    if (!QFile::exists(SampleMdb())) GTEST_SKIP() << "no sample database";
    // The sample is a real Access file but lacks every expected table. The error lists all seven
    // families and then DeviceDATA.
    refused = ImportLegacyDatabase(db, SampleMdb());
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().contains("lacks REV, DELAY, NOISE, Compressor, PEQ, LIMIT, GEQ, DeviceDATA"))
        << refused.error().toStdString();
    for (PresetFamily f : kPresetFamilies) EXPECT_TRUE(Rows(InfoOf(f).table).isEmpty());
}

}  // namespace
}  // namespace veldar
