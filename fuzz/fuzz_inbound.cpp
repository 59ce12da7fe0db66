// Fuzzes the state-dump and meter-report parsers and the virtual mixer's frame reader with
// frames whose checksum is right, so the field walking itself is exercised.
#include <cstddef>
#include <cstdint>
#include <string>

#include "link/dump_bounds.h"
#include "link/frame_codec.h"
#include "link/inbound.h"
#include "model/mixer_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte picks the letter; the rest is the frame's body between "%L," and the checksum.
    const char letter = "ZQGA"[data[0] % 4];
    std::string body = std::string("%") + letter + ",";
    body.append(reinterpret_cast<const char*>(data + 1), size - 1);
    body.push_back(',');
    const std::string frame = veldar::FinishFrame(body);

    veldar::MixerState state;
    veldar::ResetMixerState(state, veldar::Language::English);
    if (veldar::ParseMeterReport(frame, state)) return 0;  // a meter report is no dump
    if (!veldar::ParseStateDump(frame, state)) return 0;
    // Whatever a dump held, the safety bounds must hold after it.
    if (!veldar::DumpBoundsViolation(state).empty()) __builtin_trap();
    return 0;
}
