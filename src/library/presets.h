// Named presets of one processing block, one table per family. These read and write the
// database and MixerState only; the frames that follow a recall are the console's.
#pragma once

#include <limits>

#include <QString>
#include <QStringList>

#include "library/library_result.h"
#include "library/library_row.h"
#include "library/preset_database.h"
#include "library/preset_text.h"
#include "model/mixer_state.h"

namespace veldar {

inline constexpr const char* kSavePresetRow = "SAVE PRESET";

// Largest ID in a table, 0 when it is empty.
[[nodiscard]] Result<qint64> LargestId(PresetDatabase& db, const QString& table);
// IDs stay below the largest 64-bit number, so the next one can always be computed.
inline constexpr qint64 kLargestRowId = std::numeric_limits<qint64>::max() - 1;

// "SAVE PRESET", then one row per preset in ID order.
[[nodiscard]] Result<QStringList> FillPresetList(PresetDatabase& db, PresetFamily family);

// Stores the strip's block as a new preset: ID = largest + 1, name "SAVE<ID>". The row is the
// one to append to the list; on failure nothing was stored.
[[nodiscard]] Result<LibraryRow> SavePreset(PresetDatabase& db, PresetFamily family,
                                            const MixerState& state, int strip);

// Loads the preset a row names into the strip. True when a preset was loaded; false when the
// row text names none (no ':' or no such ID) and nothing changed. A stored text that does not
// fit the family's layout is an error and changes nothing.
[[nodiscard]] Result<bool> RecallPreset(PresetDatabase& db, PresetFamily family,
                                        const QString& rowText, MixerState& state, int strip);

// The name is stored exactly as given; an empty name is allowed. A row text without ':' does
// nothing.
[[nodiscard]] Status RenamePreset(PresetDatabase& db, PresetFamily family, const QString& rowText,
                                  const QString& newName);
[[nodiscard]] Status DeletePreset(PresetDatabase& db, PresetFamily family, const QString& rowText);

}  // namespace veldar
