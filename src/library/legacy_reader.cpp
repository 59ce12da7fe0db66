// mdbtools' C library, kept to this file.
#include <glib.h>
#include <mdbtools.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <memory>

#include "library/legacy_database.h"

namespace veldar {

namespace {

// These deleters make the unique_ptrs below free the mdbtools handle and table definitions on
// every return path.
struct HandleCloser {
    void operator()(MdbHandle* mdb) const { mdb_close(mdb); }
};
struct TableFreer {
    void operator()(MdbTableDef* table) const { mdb_free_tabledef(table); }
};

// Used both for files without a Jet signature and for files the parser cannot open or catalogue.
QString NotAccess(const QString& path) {
    return QCoreApplication::translate("LegacyDatabase", "%1 is not an Access database.")
        .arg(QDir::toNativeSeparators(path));
}

}  // namespace

Result<std::vector<LegacyTable>> AccessFileReader::ReadTables() {
    const QFileInfo info(path_);
    if (!info.isFile()) {
        return Failure(QCoreApplication::translate("LegacyDatabase", "Cannot open %1: no such file.")
                           .arg(QDir::toNativeSeparators(path_)));
    }
    // A Jet file starts with its signature; anything else is not handed to the parser at all.
    {
        QFile file(path_);
        if (!file.open(QIODevice::ReadOnly)) {
            return Failure(QCoreApplication::translate("LegacyDatabase", "Cannot open %1: %2")
                               .arg(QDir::toNativeSeparators(path_), file.errorString()));
        }
        // Bytes 4 to 18 must spell one of the two signatures. A file too short for that reads
        // fewer bytes and is refused.
        const QByteArray signature = file.read(19).mid(4);
        if (signature != "Standard Jet DB" && signature != "Standard ACE DB")
            return Failure(NotAccess(path_));
    }
    // mdbtools reads the Jet 3 code page from the environment when it opens a file.
    const char* const kCharsetVariable = "MDB_JET3_CHARSET";
    // The variable is set only when the user has not set it, and only around mdb_open.
    const bool charsetGiven = qEnvironmentVariableIsSet(kCharsetVariable);
    if (!charsetGiven) {
        qputenv(kCharsetVariable, jet3Text_ == NameEncoding::Gbk    ? "GBK"
                                  : jet3Text_ == NameEncoding::Utf8 ? "UTF-8"
                                                                    : "CP1252");
    }
    std::unique_ptr<MdbHandle, HandleCloser> mdb(
        mdb_open(QFile::encodeName(path_).constData(), MDB_NOFLAGS));
    // Removed right after the open, so the chosen code page does not stay in this process's
    // environment.
    if (!charsetGiven) qunsetenv(kCharsetVariable);
    if (!mdb) return Failure(NotAccess(path_));
    if (!mdb_read_catalog(mdb.get(), MDB_TABLE)) return Failure(NotAccess(path_));

    std::vector<LegacyTable> tables;
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        // Only user tables are read. A table whose definition cannot be read is left out without a
        // message.
        if (entry->object_type != MDB_TABLE || !mdb_is_user_table(entry)) continue;
        std::unique_ptr<MdbTableDef, TableFreer> table(mdb_read_table(entry));
        if (!table) continue;
        mdb_read_columns(table.get());
        LegacyTable out;
        out.name = QString::fromUtf8(entry->object_name);
        const unsigned columns = table->num_cols;
        // Each column gets its own zeroed buffer of MDB_BIND_SIZE bytes. Buffers are bound by
        // 1-based column number, and each mdb_fetch_row refills them together with `lengths`.
        std::vector<QByteArray> values(columns, QByteArray(MDB_BIND_SIZE, '\0'));
        std::vector<int> lengths(columns, 0);
        for (unsigned c = 0; c < columns; ++c) {
            auto* column = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, c));
            out.columns << QString::fromUtf8(column->name);
            mdb_bind_column(table.get(), static_cast<int>(c + 1), values[c].data(), &lengths[c]);
        }
        mdb_rewind_table(table.get());
        while (mdb_fetch_row(table.get())) {
            QStringList row;
            for (unsigned c = 0; c < columns; ++c) {
                // The reported length is clamped to the buffer, and the text ends at its first NUL
                // before it is read as UTF-8.
                const int n = std::clamp(lengths[c], 0, static_cast<int>(MDB_BIND_SIZE));
                row << QString::fromUtf8(values[c].constData(), qstrnlen(values[c].constData(), n));
            }
            out.rows.push_back(std::move(row));
        }
        tables.push_back(std::move(out));
    }
    return tables;
}

}  // namespace veldar
