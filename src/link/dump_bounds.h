// The ranges every accepted state dump leaves the console in, whatever the dump held: the
// editors rely on them. Shared by the parser's tests and its fuzz target.
#pragma once

#include <string>

#include "model/mixer_state.h"

namespace veldar {

// The first field outside its safe range, as "inputs.3.peqBands.1.gain = 301"; empty when
// every field is inside.
std::string DumpBoundsViolation(const MixerState& state);

}  // namespace veldar
