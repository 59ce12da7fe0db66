// The RESET button's state change: the mixer's reset defaults, which are not the start-up
// defaults of ResetMixerState. Plain code on MixerState; the console pushes the result.
#pragma once

#include "model/mixer_state.h"

namespace veldar {

// Releases every group (mute groups off, control groups disengaged, memberships and switches
// cleared; names stay), writes the reset defaults into inputs 0-13 and outputs 0-9 with the
// names of `language`, sets the DELAY and Reverb faders to 0 and the last-heard time to
// `now`. Inputs 14-17 and everything the device does not hold keep their values.
void ApplyDeviceReset(MixerState& state, Language language, const SystemTime& now);

}  // namespace veldar
