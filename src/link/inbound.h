// What the device sends back: the state dump answering Z and the meter report while meters
// run. Both parsers take a whole frame as ExtractFrames hands it over.
#pragma once

#include <string_view>

#include "model/mixer_state.h"

namespace veldar {

// Loads the device's state dump (letter Z) into the state, then forces every loaded value into
// the range the console can show. False, and nothing changed, when the frame is not a valid Z
// frame. A dump cut short updates only the segments it holds.
[[nodiscard]] bool ParseStateDump(std::string_view frame, MixerState& state);

// Loads a meter report (letter Q) into the meter fields. False, and nothing changed, when the
// frame is not a valid Q frame or is too short to hold every meter.
[[nodiscard]] bool ParseMeterReport(std::string_view frame, MixerState& state);

}  // namespace veldar
