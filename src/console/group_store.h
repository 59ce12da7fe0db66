// The group tables kept between runs: members, link switches and names of the mute, control
// and view groups, in "groups.json" in the data directory. Engaged states are not kept.
#pragma once

#include <QString>

#include "model/mixer_state.h"

namespace veldar {

enum class GroupFile { Missing, Loaded, Broken };
// Missing (tables unchanged) when there is no file. Broken when the file cannot be read, is
// larger than 1 MiB or is not the group file's JSON: the tables are then unchanged, the file
// is kept aside as "groups.json.bad" (replacing an older one) and `problem` says so.
GroupFile LoadGroupTables(const QString& dataDir, MixerState& state, QString* problem = nullptr);
// Written atomically; false when the file could not be written.
bool SaveGroupTables(const QString& dataDir, const MixerState& state);

}  // namespace veldar
