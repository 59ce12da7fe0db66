// Whole-mixer scenes: a row of DeviceDATA per scene and its 19668-byte image in a file
// "SAVE<ID>.dat" in the data folder. Reads and writes MixerState only; the push that follows a
// recall is the console's.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "library/library_result.h"
#include "library/library_row.h"
#include "library/name_encoding.h"
#include "library/preset_database.h"
#include "model/mixer_state.h"

namespace veldar {

inline constexpr int kMaxScenes = 32;

// The scene buttons' texts, ID ":" NAME in ID order, at most 32; buttons past the list are
// hidden.
[[nodiscard]] Result<QStringList> FillSceneButtons(PresetDatabase& db);

// Saves the whole state as scene (largest ID + 1) named "SAVE<ID>". Nothing, and no error,
// when that ID would be above 32 (a row with a larger ID already there counts as full). The file is written completely before the row is kept: a
// failure at any point leaves the earlier scenes and the table as they were.
// Names go into the file in `names`.
[[nodiscard]] Result<std::optional<LibraryRow>> SaveScene(
    PresetDatabase& db, const MixerState& state, NameEncoding names = kDefaultNameEncoding);

// What a recall found in the file.
struct SceneFileReport {
    QString path;
    qint64 bytes = 0;  // read; less than a whole image when the file is short
};

// The scene file of a row: always in the data folder. A stored FILENAME (an imported Windows
// path, or anything else) gives only its file name, and only when that reads SAVE<digits>.dat;
// otherwise the row's own SAVE<ID>.dat.
QString SceneFileOf(const PresetDatabase& db, qint64 id, const QString& storedName);

// Loads the scene a button names into the state; the live link fields stay as they are. Only
// a regular file is read, at most one image long; an empty one is refused. A shorter file
// replaces only the bytes it holds (files from older consoles rely on that) and the report
// says how far it went. True when a scene was loaded; false when the text names none. A file
// that cannot be read is an error and changes nothing.
// Names are read in `names` (or as UTF-8, see DecodeName).
[[nodiscard]] Result<bool> RecallScene(PresetDatabase& db, const QString& buttonText,
                                       MixerState& state, SceneFileReport* report = nullptr,
                                       NameEncoding names = kDefaultNameEncoding);

// The file keeps its name.
[[nodiscard]] Status RenameScene(PresetDatabase& db, const QString& buttonText,
                                 const QString& newName);

// Moves the scene's file to the trash (removes it where there is no trash) and deletes the
// row. A file that is already gone does not keep the row; a file that can be neither moved
// nor removed keeps it, and the scene stays whole.
[[nodiscard]] Status DeleteScene(PresetDatabase& db, const QString& buttonText);

// Where a scene's file goes.
QString SceneFilePath(const PresetDatabase& db, qint64 id);

}  // namespace veldar
