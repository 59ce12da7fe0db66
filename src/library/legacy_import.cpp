/*
 * Brings the text rows of a legacy preset database into a PresetDatabase. ImportLegacyTables first
 * looks up every preset family's table and the scene table with their ID, NAME and data columns,
 * and refuses the whole input when any of them is absent. It then runs an Importer over each
 * table, in kPresetFamilies order and then scenes, inside one transaction. For each row the
 * Importer checks it, skips duplicates, renumbers taken IDs and inserts it, collecting report
 * lines and the paths of the scene files it wrote. A failed transaction deletes those files again.
 * ImportLegacyDatabase feeds it the tables an AccessFileReader reads, with the .mdb's own folder
 * as the scene folder.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <optional>

#include "library/legacy_database.h"
#include "library/preset_text.h"
#include "library/presets.h"
#include "library/scenes.h"
#include "model/scene_image.h"

namespace veldar {

namespace {

// Shares the "LegacyDatabase" translation context with the reader's messages, so one catalogue
// covers both files.
QString Tr(const char* text) {
    return QCoreApplication::translate("LegacyDatabase", text);
}

// Every report line with a reason has the form "label: reason".
QString Said(const QString& label, const QString& what) {
    return label + QStringLiteral(": ") + what;
}

// The first table whose name matches ignoring case wins; a later table of the same name is never
// read.
const LegacyTable* FindTable(const std::vector<LegacyTable>& tables, const QString& name) {
    for (const LegacyTable& t : tables)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

// The three columns every table of the old database has: ID, NAME and its data column.
struct Source {
    const LegacyTable* table = nullptr;
    // -1 marks a column not found. The import is refused before any row is read in that case, so
    // the Importer only sees real indexes.
    qsizetype id = -1, name = -1, data = -1;
};

// All three columns are looked up, even after one fails, so the refusal message lists every gap at
// once as "TABLE.COLUMN".
Source Columns(const LegacyTable* table, const QString& dataColumn, QStringList& missing) {
    Source s;
    s.table = table;
    const auto at = [&](const QString& column) {
        for (qsizetype i = 0; i < table->columns.size(); ++i)
            if (table->columns[i].compare(column, Qt::CaseInsensitive) == 0) return i;
        missing << table->name + u'.' + column;
        return qsizetype{-1};
    };
    s.id = at(QStringLiteral("ID"));
    s.name = at(QStringLiteral("NAME"));
    s.data = at(dataColumn);
    return s;
}

// Surrounding spaces are allowed, so " 7 " gives 7. "0", "-3", "7.5", empty text or anything above
// kLargestRowId gives nothing.
std::optional<qint64> RowId(const QString& text) {
    bool ok = false;
    const qint64 id = text.trimmed().toLongLong(&ok);
    if (!ok || id < 1 || id > kLargestRowId) return std::nullopt;
    return id;
}

// Rows in ID order, so that new IDs come out the same on every run.
std::vector<const QStringList*> ById(const Source& s) {
    std::vector<const QStringList*> rows;
    for (const QStringList& row : s.table->rows) rows.push_back(&row);
    std::stable_sort(rows.begin(), rows.end(), [&](const QStringList* a, const QStringList* b) {
        return RowId(a->value(s.id)).value_or(0) < RowId(b->value(s.id)).value_or(0);
    });
    return rows;
}

// Reads the first column of the first result row; a query that yields no row counts as 0.
Result<qint64> Count(PresetDatabase& db, const QString& sql, const QVariantList& values) {
    Result<QSqlQuery> q = db.Run(sql, values);
    if (!q) return Failure(q.error());
    return q.value().next() ? q.value().value(0).toLongLong() : 0;
}

// The file a Windows FILENAME names, looked for beside the database (any case).
QString BesideDatabase(const QString& folder, const QString& storedName) {
    QString name = storedName.trimmed();
    name.replace(u'\\', u'/');
    name = name.section(u'/', -1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return {};
    const QDir dir(folder);
    if (QFileInfo(dir.filePath(name)).isFile()) return dir.filePath(name);
    for (const QString& entry : dir.entryList(QDir::Files))
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    return {};
}

// Reads one byte past `limit`, so a file longer than the limit shows up as a size above it. A file
// that cannot be opened gives an empty array.
QByteArray ReadAll(const QString& path, qint64 limit) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.read(limit + 1);
}

class Importer {
public:
    Importer(PresetDatabase& db, QString sceneFolder) : db_(db), sceneFolder_(std::move(sceneFolder)) {}

    // Each row passes an ID check, a decode check, a duplicate check and an ID-taken check before
    // it is inserted. Row problems only add to `report.skipped`; a Failure is returned only for
    // database errors, which ends the whole transaction.
    Status Presets(PresetFamily family, const Source& s) {
        const PresetFamilyInfo& info = InfoOf(family);
        const QString table = db_.Quoted(QLatin1String(info.table));
        const QString data = db_.Quoted(QLatin1String(info.dataColumn));
        for (const QStringList* row : ById(s)) {
            const QString name = row->value(s.name);
            const QString text = row->value(s.data);
            const QString label = QStringLiteral("%1 %2 %3").arg(QLatin1String(info.table),
                                                                 row->value(s.id), name);
            const std::optional<qint64> id = RowId(row->value(s.id));
            if (!id) {
                report.skipped << Said(label, Tr("the ID is not a whole number above 0"));
                continue;
            }
            // The decoded values in `scratch` are thrown away. Decoding only tests that the text
            // fits the family, and its message becomes the skip reason.
            MixerState scratch;
            const std::optional<std::string> wrong =
                DecodePreset(family, text.toStdString(), scratch, 0);
            if (wrong) {
                report.skipped << Said(label, QString::fromStdString(*wrong));
                continue;
            }
            // A duplicate needs the same name and exactly the same data text; the same name with
            // other data is imported.
            Result<qint64> same = Count(
                db_, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE NAME = ? AND %2 = ?").arg(table, data),
                {name, text});
            if (!same) return Failure(same.error());
            if (same.value() > 0) {
                report.skipped << Said(label, Tr("already there"));
                continue;
            }
            Result<qint64> taken =
                Count(db_, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID = ?").arg(table), {*id});
            if (!taken) return Failure(taken.error());
            qint64 newId = *id;
            // A taken ID becomes one above the table's largest. With IDs 1 to 3 present, an
            // incoming 2 becomes 4. Rows inserted earlier in this transaction count, and ID order
            // keeps the numbering the same on every run.
            if (taken.value() > 0) {
                Result<qint64> largest = LargestId(db_, QLatin1String(info.table));
                if (!largest) return Failure(largest.error());
                if (largest.value() >= kLargestRowId) {
                    report.skipped << Said(label, Tr("no free ID"));
                    continue;
                }
                newId = largest.value() + 1;
            }
            Result<QSqlQuery> inserted = db_.Run(
                QStringLiteral("INSERT INTO %1 (ID, NAME, %2) VALUES (?, ?, ?)").arg(table, data),
                {newId, name, text});
            if (!inserted) return Failure(inserted.error());
            // Sorts the row into imported or renumbered by comparing its old ID with its new one.
            Note(label, *id, newId);
        }
        return {};
    }

    Status Scenes(const Source& s) {
        const QString table = db_.Quoted(QLatin1String(kSceneTable));
        for (const QStringList* row : ById(s)) {
            const QString name = row->value(s.name);
            const QString label = QStringLiteral("%1 %2 %3").arg(QLatin1String(kSceneTable),
                                                                 row->value(s.id), name);
            const std::optional<qint64> id = RowId(row->value(s.id));
            if (!id) {
                report.skipped << Said(label, Tr("the ID is not a whole number above 0"));
                continue;
            }
            const QString source = BesideDatabase(sceneFolder_, row->value(s.data));
            if (source.isEmpty()) {
                report.skipped << Said(label, Tr("its file %1 is not beside the database")
                                                  .arg(row->value(s.data).trimmed()));
                continue;
            }
            const QByteArray bytes = ReadAll(source, static_cast<qint64>(kSceneImageSize));
            // An empty or unreadable file, or one longer than kSceneImageSize, is not taken as a
            // scene.
            if (bytes.isEmpty() || bytes.size() > static_cast<qsizetype>(kSceneImageSize)) {
                report.skipped << Said(label, Tr("%1 is not a scene file")
                                                  .arg(QDir::toNativeSeparators(source)));
                continue;
            }
            // The same name with the same file is a scene imported before.
            Result<QSqlQuery> named = db_.Run(
                QStringLiteral("SELECT ID, FILENAME FROM %1 WHERE NAME = ?").arg(table), {name});
            if (!named) return Failure(named.error());
            bool same = false;
            // Compares the bytes against each stored scene of that name until one matches. A
            // stored file that cannot be read gives empty bytes, which never equal a non-empty
            // file.
            while (!same && named.value().next()) {
                const QString existing = SceneFileOf(db_, named.value().value(0).toLongLong(),
                                                     named.value().value(1).toString());
                same = ReadAll(existing, static_cast<qint64>(kSceneImageSize)) == bytes;
            }
            if (same) {
                report.skipped << Said(label, Tr("already there"));
                continue;
            }
            Result<qint64> taken =
                Count(db_, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID = ?").arg(table), {*id});
            if (!taken) return Failure(taken.error());
            qint64 newId = *id;
            // An ID above kMaxScenes is renumbered too. Gaps are not reused: with scenes 1 and 5
            // present, an incoming 1 becomes 6, and a result above kMaxScenes is skipped.
            if (taken.value() > 0 || *id > kMaxScenes) {
                Result<qint64> largest = LargestId(db_, QLatin1String(kSceneTable));
                if (!largest) return Failure(largest.error());
                newId = largest.value() + 1;
                if (newId > kMaxScenes) {
                    report.skipped << Said(label, Tr("no free scene ID (32 at most)"));
                    continue;
                }
            }
            // The row goes in before the file is written; if writing fails, the returned Failure
            // rolls that row back.
            const QString target = SceneFilePath(db_, newId);
            Result<QSqlQuery> inserted =
                db_.Run(QStringLiteral("INSERT INTO %1 (ID, NAME, FILENAME) VALUES (?, ?, ?)").arg(table),
                        {newId, name, QDir::toNativeSeparators(target)});
            if (!inserted) return Failure(inserted.error());
            // QSaveFile replaces the target only on commit, so a failed write leaves no partial
            // scene file.
            QSaveFile file(target);
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
                return Failure(QCoreApplication::translate("Scenes", "Cannot write %1: %2")
                                   .arg(QDir::toNativeSeparators(target), file.errorString()));
            }
            // Recorded only after the commit, so a later rollback removes just the files this
            // import wrote.
            written << target;
            Note(label, *id, newId);
        }
        return {};
    }

    void Note(const QString& label, qint64 id, qint64 newId) {
        if (newId == id) {
            report.imported << label;
        } else {
            report.renamed << Said(label, Tr("ID %1 was taken, now ID %2").arg(id).arg(newId));
        }
    }

    // Public so that ImportLegacyTables can read the report, and the written files, after the
    // transaction ends.
    LegacyImportReport report;
    QStringList written;

private:
    PresetDatabase& db_;
    QString sceneFolder_;
};

}  // namespace

Result<LegacyImportReport> ImportLegacyTables(PresetDatabase& db,
                                              const std::vector<LegacyTable>& tables,
                                              const QString& sceneFolder) {
    // Every table and column first: a file that lacks one is not the console's database.
    QStringList missing;
    // Filled in kPresetFamilies order, which is the order rows are imported in.
    std::vector<std::pair<PresetFamily, Source>> presets;
    for (PresetFamily family : kPresetFamilies) {
        const PresetFamilyInfo& info = InfoOf(family);
        const LegacyTable* table = FindTable(tables, QLatin1String(info.table));
        if (!table) {
            missing << QLatin1String(info.table);
            continue;
        }
        presets.emplace_back(family, Columns(table, QLatin1String(info.dataColumn), missing));
    }
    const LegacyTable* sceneTable = FindTable(tables, QLatin1String(kSceneTable));
    Source scenes;
    if (sceneTable) {
        scenes = Columns(sceneTable, QStringLiteral("FILENAME"), missing);
    } else {
        missing << QLatin1String(kSceneTable);
    }
    // Lists everything absent in one message, for example "REV, PEQ.NAME".
    if (!missing.isEmpty()) {
        return Failure(Tr("This is not the console's preset database: it lacks %1. Nothing "
                          "was imported.")
                           .arg(missing.join(QStringLiteral(", "))));
    }

    Importer importer(db, sceneFolder);
    // The first Failure ends the body; InTransaction then rolls back every row inserted so far.
    const Status done = db.InTransaction([&]() -> Status {
        for (const auto& [family, source] : presets) {
            Status step = importer.Presets(family, source);
            if (!step) return step;
        }
        return importer.Scenes(scenes);
    });
    if (!done) {
        // The rows went back; so do the files written for them.
        for (const QString& path : importer.written) QFile::remove(path);
        return Failure(Tr("Nothing was imported: %1").arg(done.error()));
    }
    return importer.report;
}

// With 2 imported, 0 renumbered and 1 skipped, this gives "Imported 2, renumbered 0, skipped 1.",
// then "Imported:" over two indented lines and "Skipped:" over one; a heading with no lines is
// left out.
QString LegacyReportText(const LegacyImportReport& report) {
    QString text = Tr("Imported %1, renumbered %2, skipped %3.")
                       .arg(report.imported.size())
                       .arg(report.renamed.size())
                       .arg(report.skipped.size());
    const auto section = [&](const QString& heading, const QStringList& lines) {
        if (lines.isEmpty()) return;
        text += u'\n' + heading;
        for (const QString& line : lines) text += QStringLiteral("\n  ") + line;
    };
    section(Tr("Imported:"), report.imported);
    section(Tr("Renumbered:"), report.renamed);
    section(Tr("Skipped:"), report.skipped);
    return text;
}

Result<LegacyImportReport> ImportLegacyDatabase(PresetDatabase& db, const QString& mdbPath,
                                                NameEncoding jet3Text) {
    AccessFileReader reader(mdbPath, jet3Text);
    Result<std::vector<LegacyTable>> tables = reader.ReadTables();
    if (!tables) return Failure(tables.error());
    // Scene files are looked for in the absolute folder of the .mdb file.
    return ImportLegacyTables(db, tables.value(), QFileInfo(mdbPath).absolutePath());
}

}  // namespace veldar
