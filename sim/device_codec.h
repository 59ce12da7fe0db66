// The device's side of the protocol, for the virtual mixer: it applies what the console sends
// and answers with the dump and meter frames the console parses.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/mixer_state.h"

namespace veldar::sim {

// Applies one console frame (A..Q) to the device's state, the inverse of BuildOutboundFrame.
// Q and Z are accepted without a state change (the caller answers them). False, and nothing
// changed, for a bad checksum, a malformed field list, a number out of range or another letter.
bool ApplyConsoleFrame(std::string_view frame, MixerState& state);

// The device's answer to Z, built from the state in the layout ParseStateDump reads.
std::string BuildStateDump(const MixerState& state);

// "%Q,01" + 26 meters as hex bytes + "," + CRC + "#".
std::string BuildMeterReport(const MixerState& state);

// Every exchanged field at a random value the device can hold, as a dump would read it back:
// PEQ and graphic EQ on, both filter types 2, one balance for both MAIN sides.
MixerState RandomDeviceState(unsigned seed);

// A mixer as a sound check leaves it: faders up around unity, pans spread, EQ and dynamics
// touched on some channels, nothing muted, every channel on its analogue input.
MixerState DemoDeviceState();

// Names of the fields a dump carries that differ between the two states, such as
// "inputs.3.peqBands.2.gain" or "outputs.0.pan"; indices count from 0. Meters are not compared.
std::vector<std::string> DiffExchangedFields(const MixerState& a, const MixerState& b);

}  // namespace veldar::sim
