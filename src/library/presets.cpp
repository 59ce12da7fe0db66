/*
 * Implements the preset library over PresetDatabase. Each family's rows live in their own table
 * with ID, NAME and a data column holding the text from preset_text. Saving encodes the strip and
 * inserts the next ID inside a transaction. Recalling fetches the text by the ID parsed from a
 * list row and decodes it into a copy of the state. Rename and delete edit rows by that ID, and
 * table and column names always pass through Quoted before going into SQL.
 */
#include "library/presets.h"

#include <QCoreApplication>
#include <vector>

namespace veldar {

namespace {

// The unquoted name, used for LargestId, which quotes it itself, and for error messages.
QString TableName(PresetFamily family) {
    return QLatin1String(InfoOf(family).table);
}

QString Table(const PresetDatabase& db, PresetFamily family) {
    return db.Quoted(TableName(family));
}

QString DataColumn(const PresetDatabase& db, PresetFamily family) {
    return db.Quoted(QLatin1String(InfoOf(family).dataColumn));
}

LibraryError NoSuchStrip() {
    return Failure(QCoreApplication::translate("Presets", "There is no such strip."));
}

}  // namespace

// MAX over an empty table is NULL, so largest stays 0 and the first save gets ID 1.
Result<qint64> LargestId(PresetDatabase& db, const QString& table) {
    Result<QSqlQuery> found =
        db.Run(QStringLiteral("SELECT MAX(ID) FROM %1").arg(db.Quoted(table)));
    if (!found) return Failure(found.error());
    QSqlQuery& query = found.value();
    qint64 largest = 0;
    if (query.next() && !query.value(0).isNull()) largest = query.value(0).toLongLong();
    // Releases the result set before the caller runs its next statement in the same transaction.
    query.finish();
    return largest;
}

Result<QStringList> FillPresetList(PresetDatabase& db, PresetFamily family) {
    Result<QSqlQuery> found =
        db.Run(QStringLiteral("SELECT ID, NAME FROM %1 ORDER BY ID").arg(Table(db, family)));
    if (!found) return Failure(found.error());
    QSqlQuery& query = found.value();
    // The fixed first row comes before the presets, which follow in ascending ID.
    QStringList rows{QLatin1String(kSavePresetRow)};
    while (query.next()) {
        rows << LibraryRow{query.value(0).toLongLong(), query.value(1).toString()}.Text();
    }
    return rows;
}

Result<LibraryRow> SavePreset(PresetDatabase& db, PresetFamily family, const MixerState& state,
                              int strip) {
    // Checked before encoding, because EncodePreset requires a valid strip.
    if (!PresetStripValid(family, strip)) return NoSuchStrip();
    const QString data = QString::fromStdString(EncodePreset(family, state, strip));
    LibraryRow row;
    // Reading the largest ID and inserting the next one in one transaction keeps two saves
    // from taking the same ID.
    const Status saved = db.InTransaction([&]() -> Status {
        Result<qint64> largest = LargestId(db, TableName(family));
        if (!largest) return Failure(largest.error());
        // A row with the largest ID there is (an imported or edited database) leaves no next one.
        if (largest.value() >= kLargestRowId) {
            return Failure(QCoreApplication::translate("Presets", "No preset ID is left after %1.")
                               .arg(largest.value()));
        }
        // For example, a largest ID of 41 gives ID 42 named SAVE42. The row is returned only when
        // the transaction committed.
        row = {largest.value() + 1, QStringLiteral("SAVE%1").arg(largest.value() + 1)};
        Result<QSqlQuery> inserted =
            db.Run(QStringLiteral("INSERT INTO %1 (ID, NAME, %2) VALUES (?, ?, ?)")
                       .arg(Table(db, family), DataColumn(db, family)),
                   {row.id, row.name, data});
        if (!inserted) return Failure(inserted.error());
        return {};
    });
    if (!saved) return Failure(saved.error());
    return row;
}

Result<bool> RecallPreset(PresetDatabase& db, PresetFamily family, const QString& rowText,
                          MixerState& state, int strip) {
    const std::optional<LibraryRow> row = ParseRowText(rowText);
    if (!row) return false;
    if (!PresetStripValid(family, strip)) return NoSuchStrip();
    Result<QSqlQuery> found = db.Run(QStringLiteral("SELECT %2 FROM %1 WHERE ID = ?")
                                         .arg(Table(db, family), DataColumn(db, family)),
                                     {row->id});
    if (!found) return Failure(found.error());
    std::vector<std::string> texts;
    while (found.value().next()) texts.push_back(found.value().value(0).toString().toStdString());
    // No row with that ID means nothing to load, which is reported as false rather than as an
    // error.
    if (texts.empty()) return false;

    // Every stored text is checked before any of them touches the state.
    MixerState scratch = state;
    for (const std::string& text : texts) {
        if (std::optional<std::string> problem = DecodePreset(family, text, scratch, strip)) {
            return Failure(
                QCoreApplication::translate("Presets", "The %1 preset %2 cannot be used: %3.")
                    .arg(TableName(family))
                    .arg(row->id)
                    .arg(QString::fromStdString(*problem)));
        }
    }
    state = scratch;
    return true;
}

Status RenamePreset(PresetDatabase& db, PresetFamily family, const QString& rowText,
                    const QString& newName) {
    const std::optional<LibraryRow> row = ParseRowText(rowText);
    // A row text that does not parse is success with no statement run. An ID that matches no row
    // also succeeds and changes nothing.
    if (!row) return {};
    return db.InTransaction([&]() -> Status {
        Result<QSqlQuery> updated =
            db.Run(QStringLiteral("UPDATE %1 SET NAME = ? WHERE ID = ?").arg(Table(db, family)),
                   {newName, row->id});
        if (!updated) return Failure(updated.error());
        return {};
    });
}

Status DeletePreset(PresetDatabase& db, PresetFamily family, const QString& rowText) {
    const std::optional<LibraryRow> row = ParseRowText(rowText);
    // Same as rename: an unparsed row text, or an ID with no row, succeeds without deleting
    // anything.
    if (!row) return {};
    return db.InTransaction([&]() -> Status {
        Result<QSqlQuery> deleted =
            db.Run(QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(Table(db, family)), {row->id});
        if (!deleted) return Failure(deleted.error());
        return {};
    });
}

}  // namespace veldar
