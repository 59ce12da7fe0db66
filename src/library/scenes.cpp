#include "library/scenes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <span>
#include <vector>

#include "library/presets.h"
#include "model/scene_image.h"

namespace veldar {

namespace {

QString SceneTable(const PresetDatabase& db) {
    return db.Quoted(QLatin1String(kSceneTable));
}

Result<QStringList> FileNamesOf(PresetDatabase& db, qint64 id) {
    Result<QSqlQuery> found =
        db.Run(QStringLiteral("SELECT FILENAME FROM %1 WHERE ID = ?").arg(SceneTable(db)), {id});
    if (!found) return Failure(found.error());
    QStringList paths;
    while (found.value().next()) paths << SceneFileOf(db, id, found.value().value(0).toString());
    return paths;
}

Status WriteSceneFile(const QString& path, const MixerState& state, NameEncoding names) {
    const NameCodec codec = SceneNameCodec(names);
    const SceneImage image = WriteSceneImage(state, &codec);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(image.data()),
                   static_cast<qint64>(image.size())) != static_cast<qint64>(image.size()) ||
        !file.commit()) {
        return Failure(QCoreApplication::translate("Scenes", "Cannot write %1: %2")
                           .arg(QDir::toNativeSeparators(path), file.errorString()));
    }
    return {};
}

// To the trash where there is one, else removed.
Status DiscardFile(const QString& path) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // Qt 6.4 reports success but puts the file under ./files of the working folder when the
    // XDG data folder does not exist yet; with the folder there it finds the real trash.
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!dataHome.isEmpty()) QDir().mkpath(dataHome);
#endif
    QString inTrash;
    if (QFile::moveToTrash(path, &inTrash)) {
        // Not in a trash after all: take it away as if there were none.
        if (!QFileInfo(inTrash).isAbsolute()) QFile::remove(inTrash);
        return {};
    }
    QFile file(path);
    if (file.remove()) return {};
    return Failure(QCoreApplication::translate("Scenes", "Cannot delete %1: %2")
                       .arg(QDir::toNativeSeparators(path), file.errorString()));
}

}  // namespace

QString SceneFilePath(const PresetDatabase& db, qint64 id) {
    return QDir(db.DataDir()).absoluteFilePath(QStringLiteral("SAVE%1.dat").arg(id));
}

QString SceneFileOf(const PresetDatabase& db, qint64 id, const QString& storedName) {
    // Windows paths use backslashes; only the last part counts.
    QString name = storedName;
    name.replace(u'\\', u'/');
    name = name.section(u'/', -1);
    static const QRegularExpression kSceneName(QStringLiteral("^SAVE[0-9]{1,19}\\.dat$"),
                                               QRegularExpression::CaseInsensitiveOption);
    if (!kSceneName.match(name).hasMatch()) return SceneFilePath(db, id);
    return QDir(db.DataDir()).absoluteFilePath(name);
}

Result<QStringList> FillSceneButtons(PresetDatabase& db) {
    Result<QSqlQuery> found =
        db.Run(QStringLiteral("SELECT ID, NAME FROM %1 ORDER BY ID").arg(SceneTable(db)));
    if (!found) return Failure(found.error());
    QStringList buttons;
    while (buttons.size() < kMaxScenes && found.value().next()) {
        buttons << LibraryRow{found.value().value(0).toLongLong(),
                              found.value().value(1).toString()}
                       .Text();
    }
    return buttons;
}

Result<std::optional<LibraryRow>> SaveScene(PresetDatabase& db, const MixerState& state,
                                            NameEncoding names) {
    std::optional<LibraryRow> row;
    QString path;
    bool fileWritten = false;
    // The row goes in first but is committed only once the file is complete on disk, so a
    // failure anywhere leaves the table as it was.
    const Status saved = db.InTransaction([&]() -> Status {
        Result<qint64> largest = LargestId(db, QLatin1String(kSceneTable));
        if (!largest) return Failure(largest.error());
        if (largest.value() >= kMaxScenes) return {};
        const qint64 id = largest.value() + 1;
        row = LibraryRow{id, QStringLiteral("SAVE%1").arg(id)};
        path = SceneFilePath(db, id);
        Result<QSqlQuery> inserted =
            db.Run(QStringLiteral("INSERT INTO %1 (ID, NAME, FILENAME) VALUES (?, ?, ?)")
                       .arg(SceneTable(db)),
                   {id, row->name, QDir::toNativeSeparators(path)});
        if (!inserted) return Failure(inserted.error());
        Status written = WriteSceneFile(path, state, names);
        if (!written) return written;
        fileWritten = true;
        return {};
    });
    if (!saved) {
        // A file without its row would only be overwritten by the next save of this ID.
        if (fileWritten) QFile::remove(path);
        return Failure(saved.error());
    }
    return row;
}

Result<bool> RecallScene(PresetDatabase& db, const QString& buttonText, MixerState& state,
                         SceneFileReport* report, NameEncoding names) {
    const std::optional<LibraryRow> row = ParseRowText(buttonText);
    if (!row) return false;
    Result<QStringList> paths = FileNamesOf(db, row->id);
    if (!paths) return Failure(paths.error());
    if (paths.value().isEmpty()) return false;

    // Every file is read before the state changes.
    std::vector<QByteArray> images;
    for (const QString& path : paths.value()) {
        // A directory, a device or a pipe is no scene (a pipe would also block the recall).
        const QFileInfo info(path);
        if (info.exists() && !info.isFile()) {
            return Failure(QCoreApplication::translate("Scenes", "%1 is not a scene file.")
                               .arg(QDir::toNativeSeparators(path)));
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            return Failure(QCoreApplication::translate("Scenes", "Cannot open %1: %2")
                               .arg(QDir::toNativeSeparators(path), file.errorString()));
        }
        QByteArray bytes = file.read(static_cast<qint64>(kSceneImageSize));
        if (file.error() != QFileDevice::NoError) {
            return Failure(QCoreApplication::translate("Scenes", "Cannot read %1: %2")
                               .arg(QDir::toNativeSeparators(path), file.errorString()));
        }
        if (bytes.isEmpty()) {
            return Failure(QCoreApplication::translate("Scenes", "The scene file %1 is empty.")
                               .arg(QDir::toNativeSeparators(path)));
        }
        if (report) *report = {path, bytes.size()};
        images.push_back(std::move(bytes));
    }
    const NameCodec codec = SceneNameCodec(names);
    for (const QByteArray& bytes : images) {
        ReadSceneImage(std::span(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                 static_cast<std::size_t>(bytes.size())),
                       state, &codec);
    }
    return true;
}

Status RenameScene(PresetDatabase& db, const QString& buttonText, const QString& newName) {
    const std::optional<LibraryRow> row = ParseRowText(buttonText);
    if (!row) return {};
    return db.InTransaction([&]() -> Status {
        Result<QSqlQuery> updated =
            db.Run(QStringLiteral("UPDATE %1 SET NAME = ? WHERE ID = ?").arg(SceneTable(db)),
                   {newName, row->id});
        if (!updated) return Failure(updated.error());
        return {};
    });
}

Status DeleteScene(PresetDatabase& db, const QString& buttonText) {
    const std::optional<LibraryRow> row = ParseRowText(buttonText);
    if (!row) return {};
    return db.InTransaction([&]() -> Status {
        Result<QStringList> paths = FileNamesOf(db, row->id);
        if (!paths) return Failure(paths.error());
        if (paths.value().isEmpty()) return {};
        Result<QSqlQuery> deleted =
            db.Run(QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(SceneTable(db)), {row->id});
        if (!deleted) return Failure(deleted.error());
        // The row goes only if the file does; a file already gone does not hold it back.
        const QString& path = paths.value().last();
        if (!path.isEmpty() && QFileInfo::exists(path)) return DiscardFile(path);
        return {};
    });
}

}  // namespace veldar
