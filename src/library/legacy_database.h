// The Windows console's Access preset database, brought into ours: a reader that gives its
// tables as rows of text (mdbtools behind it), and the import of the seven preset tables and
// the scene table from such rows.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "library/library_result.h"
#include "library/name_encoding.h"
#include "library/preset_database.h"

namespace veldar {

struct LegacyTable {
    QString name;
    QStringList columns;
    std::vector<QStringList> rows;  // one text per column, in column order
};

// The user tables of a legacy database, each read whole.
class LegacyDatabaseReader {
public:
    virtual ~LegacyDatabaseReader() = default;
    [[nodiscard]] virtual Result<std::vector<LegacyTable>> ReadTables() = 0;
};

// Reads an Access (.mdb) file with mdbtools. A file that is not one is refused with a message.
class AccessFileReader : public LegacyDatabaseReader {
public:
    // Access 97 (Jet 3) files hold text in the writer's code page: `jet3Text` names it (Jet 4
    // files are Unicode). MDB_JET3_CHARSET in the environment, when set, wins.
    explicit AccessFileReader(QString path, NameEncoding jet3Text = kDefaultNameEncoding)
        : path_(std::move(path)), jet3Text_(jet3Text) {}
    [[nodiscard]] Result<std::vector<LegacyTable>> ReadTables() override;

private:
    QString path_;
    NameEncoding jet3Text_;
};

// What an import did, one line per row: "REV 3 Vocal: ...".
struct LegacyImportReport {
    QStringList imported;  // kept their ID
    QStringList renamed;   // took a new ID because theirs was taken
    QStringList skipped;   // with the reason
};

// Adds the rows of REV, DELAY, NOISE, Compressor, PEQ, LIMIT, GEQ and DeviceDATA to `db`.
// IDs are kept where free; a row equal to one already there (same name and data, or for a
// scene the same name and file contents) is skipped, so importing twice adds nothing. A
// preset whose data text does not fit its family, and a scene whose file is not in
// `sceneFolder` (where the .mdb lies), are skipped with the reason. Scene files are copied into
// the data folder. A missing table or column refuses the whole import; all rows go in one
// transaction, and on any failure nothing is changed.
[[nodiscard]] Result<LegacyImportReport> ImportLegacyTables(PresetDatabase& db,
                                                            const std::vector<LegacyTable>& tables,
                                                            const QString& sceneFolder);

// The report as the operator reads it: counts, then each line under its heading.
QString LegacyReportText(const LegacyImportReport& report);

// Reads the file and imports it.
[[nodiscard]] Result<LegacyImportReport> ImportLegacyDatabase(
    PresetDatabase& db, const QString& mdbPath, NameEncoding jet3Text = kDefaultNameEncoding);

}  // namespace veldar
