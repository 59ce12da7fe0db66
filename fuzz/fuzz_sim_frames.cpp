// The virtual mixer's receive side: a stream (as fuzz_inbound reads it) through the frame
// reader, every frame applied to the device state. A refused frame changes no exchanged field.
// After accepted ones the device's dump is a valid frame the console takes and keeps inside
// the safety bounds; when every device field is inside the console's ranges (the device
// itself stores whatever number fits the field) the console reads back the same fields, apart
// from the switches it always forces (PEQ and graphic EQ on, filter types 2).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_stream.h"
#include "link/dump_bounds.h"
#include "link/field_frames.h"
#include "link/frame_codec.h"
#include "link/inbound.h"
#include "model/mixer_state.h"
#include "sim/device_codec.h"

namespace {

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "fuzz_sim_frames: %s\n", what.c_str());
    std::abort();
}

void CheckDumpReadsBack(const veldar::MixerState& device) {
    const std::string dump = veldar::sim::BuildStateDump(device);
    if (dump.size() > veldar::kMaxFrameLength || !veldar::FrameChecksumValid(dump)) Fail("the dump is no valid frame");
    veldar::MixerState console;
    veldar::ResetMixerState(console, veldar::Language::English);
    if (!veldar::ParseStateDump(dump, console)) Fail("the console refuses the device's dump");
    const std::string violation = veldar::DumpBoundsViolation(console);
    if (!violation.empty()) Fail("after the device's dump: " + violation);
    veldar::MixerState expected = device;
    for (auto& in : expected.inputs) {
        in.peqOn = 1;
        in.hpfType = 2;
        in.lpfType = 2;
    }
    for (auto& out : expected.outputs) out.geqOn = 1;
    if (!veldar::ClampFields(expected).empty()) return;
    const auto diff = veldar::sim::DiffExchangedFields(expected, console);
    if (!diff.empty()) Fail("the console reads back " + diff.front() + " differently");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const veldar::MixerState demo = veldar::sim::DemoDeviceState();
    const veldar::fuzz::StreamInput in = veldar::fuzz::ReadStreamInput(data, size);
    veldar::MixerState state = demo;
    bool changed = false;
    std::string remainder;
    for (std::string_view datagram : veldar::fuzz::Datagrams(in.text, in.datagramSize)) {
        veldar::ExtractFrames(datagram, remainder, [&](std::string_view frame) {
            const veldar::MixerState before = state;
            if (veldar::sim::ApplyConsoleFrame(frame, state)) {
                changed = true;
                return;
            }
            const auto diff = veldar::sim::DiffExchangedFields(before, state);
            if (!diff.empty()) Fail("a refused frame changed " + diff.front());
        });
    }
    if (changed) CheckDumpReadsBack(state);
    return 0;
}
