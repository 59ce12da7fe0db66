/*
 * Holds one named Qt SQL connection to the preset database file in the data folder. Open creates
 * the folder, opens the file and creates a table for each preset family plus the scene table, each
 * with ID, NAME and one text column. Run and InTransaction open the connection themselves when it
 * is closed, so callers need not call Open first. Statements are prepared with positional binds
 * and read forward only. For SQLite, a transaction takes the write lock at its start.
 */
#include "library/preset_database.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>

#include "library/preset_text.h"

namespace veldar {

namespace {

// Gives each instance its own connection name. It is atomic, so instances built on different
// threads still get distinct numbers.
std::atomic<int> connectionCounter{0};

QString ErrorText(const QSqlError& error) {
    return error.text();
}

}  // namespace

PresetDatabase::PresetDatabase(QString dataDir, QString driver)
    : dataDir_(std::move(dataDir)),
      driver_(std::move(driver)),
      connectionName_(QStringLiteral("veldar-library-%1").arg(++connectionCounter)) {}

PresetDatabase::~PresetDatabase() {
    Close();
    // The connection is removed only if Open once added it.
    if (added_) QSqlDatabase::removeDatabase(connectionName_);
}

QString PresetDatabase::DatabasePath() const {
    return QDir(dataDir_).absoluteFilePath(QString::fromLatin1(kDatabaseFileName));
}

bool PresetDatabase::IsOpen() const {
    return added_ && QSqlDatabase::database(connectionName_, false).isOpen();
}

Status PresetDatabase::Open() {
    if (IsOpen()) return {};
    if (!QDir().mkpath(dataDir_)) {
        return Failure(QCoreApplication::translate("PresetDatabase", "Cannot create the folder %1.")
                           .arg(QDir::toNativeSeparators(dataDir_)));
    }
    // `added_` keeps addDatabase to one call per instance, even when Open runs again after a
    // Close.
    if (!added_) {
        QSqlDatabase::addDatabase(driver_, connectionName_);
        added_ = true;
    }
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    // The connection is invalid when the driver named in the constructor is not available.
    if (!db.isValid()) return Failure(ErrorText(db.lastError()));
    db.setDatabaseName(DatabasePath());
    // Another console process may be writing: wait for it a while instead of failing at once.
    if (driver_ == QLatin1String("QSQLITE")) db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) return Failure(ErrorText(db.lastError()));
    Status schema = CreateSchema();
    // Closing on a schema failure makes the next Run or InTransaction try Open again.
    if (!schema) db.close();
    return schema;
}

void PresetDatabase::Close() {
    if (!added_) return;
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    if (db.isOpen()) db.close();
}

QString PresetDatabase::Quoted(const QString& identifier) const {
    const QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    // Before any connection exists there is no driver, so the identifier is wrapped in double
    // quotes instead.
    if (db.driver() == nullptr) return QLatin1Char('"') + identifier + QLatin1Char('"');
    return db.driver()->escapeIdentifier(identifier, QSqlDriver::TableName);
}

Status PresetDatabase::CreateSchema() {
    // Open has already opened the file at this point, so InTransaction finds it open and does not
    // call Open again.
    return InTransaction([this]() -> Status {
        QStringList statements;
        for (PresetFamily family : kPresetFamilies) {
            const PresetFamilyInfo& info = InfoOf(family);
            statements
                << QStringLiteral(
                       "CREATE TABLE IF NOT EXISTS %1 (ID INTEGER PRIMARY KEY, NAME TEXT, %2 TEXT)")
                       .arg(Quoted(QLatin1String(info.table)),
                            Quoted(QLatin1String(info.dataColumn)));
        }
        statements << QStringLiteral(
                          "CREATE TABLE IF NOT EXISTS %1 (ID INTEGER PRIMARY KEY, NAME TEXT, "
                          "FILENAME TEXT)")
                          .arg(Quoted(QLatin1String(kSceneTable)));
        for (const QString& sql : statements) {
            Result<QSqlQuery> done = Run(sql);
            if (!done) return Failure(done.error());
        }
        return {};
    });
}

Result<QSqlQuery> PresetDatabase::Run(const QString& sql, const QVariantList& values) {
    if (!IsOpen()) {
        Status opened = Open();
        if (!opened) return Failure(opened.error());
    }
    QSqlQuery query(QSqlDatabase::database(connectionName_, false));
    // Results are only walked once with next(), so Qt need not cache rows.
    query.setForwardOnly(true);
    if (!query.prepare(sql)) return Failure(ErrorText(query.lastError()));
    // Values bind in order to the statement's "?" marks.
    for (const QVariant& value : values) query.addBindValue(value);
    if (!query.exec()) return Failure(ErrorText(query.lastError()));
    return query;
}

Status PresetDatabase::InTransaction(const std::function<Status()>& body) {
    if (!IsOpen()) {
        Status opened = Open();
        if (!opened) return opened;
    }
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    if (db.driverName() == QLatin1String("QSQLITE")) {
        // Take the write lock at the start: a deferred transaction that reads first and writes
        // later cannot wait for another writer and fails with "database is locked".
        QSqlQuery begin(db);
        if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE"))) return Failure(ErrorText(begin.lastError()));
    } else if (!db.transaction()) {
        return Failure(ErrorText(db.lastError()));
    }
    Status result = body();
    if (!result) {
        // The body's own message is returned after the rollback.
        db.rollback();
        return result;
    }
    // A commit failure is reported with the driver's message taken before the rollback, which may
    // overwrite it.
    if (!db.commit()) {
        const QString message = ErrorText(db.lastError());
        db.rollback();
        return Failure(message);
    }
    return {};
}

}  // namespace veldar
