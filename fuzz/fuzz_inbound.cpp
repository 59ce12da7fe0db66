// Fuzzes the state-dump and meter-report parsers and the virtual mixer's frame reader with
// frames whose checksum is right, so the field walking itself is exercised.
#include <cstddef>
#include <cstdint>
#include <string>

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
    for (int i = 0; i < veldar::kExchangedInputs; ++i) {
        const auto& in = state.inputs[static_cast<std::size_t>(i)];
        if (in.source < 0 || in.source > 4 || in.hpfSlope < 2 || in.hpfSlope > 8 || in.peqOn != 1) __builtin_trap();
        for (int b = 0; b < 4; ++b) {
            const auto& band = in.peqBands[static_cast<std::size_t>(b)];
            if (band.frequency < 20 || band.frequency > 20000 || band.gain < 0 || band.gain > 300) __builtin_trap();
        }
    }
    return 0;
}
