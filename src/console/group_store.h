// The group tables kept between runs: members, link switches and names of the mute, control
// and view groups, in "groups.json" in the data directory. Engaged states are not kept.
#pragma once

#include <QString>

#include "model/mixer_state.h"

namespace veldar {

// False (tables unchanged) when there is no file or it cannot be read.
bool LoadGroupTables(const QString& dataDir, MixerState& state);
// Written atomically; false when the file could not be written.
bool SaveGroupTables(const QString& dataDir, const MixerState& state);

}  // namespace veldar
