// The receive path without sockets: raw bytes go through the frame reader in datagrams, and
// every frame it hands over is dispatched to the state-dump and meter parsers as the link does.
// After each accepted dump every safety bound holds; a refused dump changes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_stream.h"
#include "link/dump_bounds.h"
#include "link/frame_codec.h"
#include "link/inbound.h"
#include "model/mixer_state.h"
#include "model/scene_image.h"

namespace {

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "fuzz_inbound: %s\n", what.c_str());
    std::abort();
}

// The link's dispatch, minus the socket and the status signals.
void Dispatch(std::string_view frame, veldar::MixerState& state) {
    if (frame.size() < 2) return;
    if (frame[1] == 'Z') {
        const auto before = veldar::WriteSceneImage(state);
        if (!veldar::ParseStateDump(frame, state)) {
            if (veldar::WriteSceneImage(state) != before) Fail("a refused dump changed the state");
            return;
        }
        const std::string violation = veldar::DumpBoundsViolation(state);
        if (!violation.empty()) Fail("after an accepted dump: " + violation);
    } else if (frame[1] == 'Q') {
        (void)veldar::ParseMeterReport(frame, state);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const veldar::fuzz::StreamInput in = veldar::fuzz::ReadStreamInput(data, size);
    veldar::MixerState state;
    veldar::ResetMixerState(state, veldar::Language::English);
    std::string remainder;
    for (std::string_view datagram : veldar::fuzz::Datagrams(in.text, in.datagramSize)) {
        veldar::ExtractFrames(datagram, remainder,
                              [&](std::string_view frame) { Dispatch(frame, state); });
    }
    return 0;
}
