// The one connection to the preset and scene database, kept small: open (creating the tables
// on first run), run a statement with bound values, group changes in a transaction. It knows
// nothing of what the tables mean. SQLite by default; any QtSql driver that takes the same
// plain statements can serve.
#pragma once

#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <functional>

#include "library/library_result.h"

namespace veldar {

inline constexpr const char* kDatabaseFileName = "presets.sqlite";
inline constexpr const char* kSceneTable = "DeviceDATA";

class PresetDatabase {
public:
    // `dataDir` holds the database file and the scene files. Nothing is opened yet.
    explicit PresetDatabase(QString dataDir, QString driver = QStringLiteral("QSQLITE"));
    ~PresetDatabase();
    PresetDatabase(const PresetDatabase&) = delete;
    PresetDatabase& operator=(const PresetDatabase&) = delete;

    // Creates the data folder and the tables that are missing (REV ... GEQ with ID, NAME and
    // their data column; DeviceDATA with ID, NAME, FILENAME). Opening an open database is a
    // no-op.
    [[nodiscard]] Status Open();
    // Safe whatever state the connection is in.
    void Close();
    bool IsOpen() const;

    const QString& DataDir() const { return dataDir_; }
    QString DatabasePath() const;
    QString ConnectionName() const { return connectionName_; }

    // Runs one statement with its values bound in order (opening the database first when it is
    // not open). The query is positioned before its first row. The error is the driver's text.
    [[nodiscard]] Result<QSqlQuery> Run(const QString& sql, const QVariantList& values = {});

    // A table or column name as the driver wants it quoted (LIMIT is also a keyword).
    QString Quoted(const QString& identifier) const;

    // Runs `body` in a transaction: committed when it succeeds, rolled back when it fails or
    // when the commit itself fails.
    [[nodiscard]] Status InTransaction(const std::function<Status()>& body);

private:
    [[nodiscard]] Status CreateSchema();

    QString dataDir_;
    QString driver_;
    QString connectionName_;
    bool added_ = false;
};

}  // namespace veldar
