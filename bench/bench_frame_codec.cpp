/*
 * Measures the link's frame codec: pulling frames out of a fixed recorded stream that arrives cut
 * into arbitrary datagrams, the CRC over text of two lengths, and building a 26-field meter frame.
 * RecordedStream builds its stream once from seeded meter reports and state dumps and counts the
 * frames it wrote. BM_ExtractFrames then checks that the sink saw that many frames per pass.
 */
#include "link/frame_codec.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace veldar {
namespace {

// A meter report as the device sends it: "%Q,01," then 26 levels packed as 52 hex digits.
std::string MeterReport(std::mt19937& rng, std::vector<int>& levels) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string frame = "%Q,01,";
    for (int& level : levels) {
        // Random walk of ±10 per report, clamped to 0..255 so each level fits two hex digits; for
        // example 128 + 7 gives 135, written "87".
        level = std::clamp(level + static_cast<int>(rng() % 21) - 10, 0, 255);
        frame += kHex[level >> 4];
        frame += kHex[level & 0xF];
    }
    frame += ',';
    // The CRC covers everything up to and including the trailing comma and is appended as four hex
    // digits, most significant first.
    const uint16_t crc = FrameCrc16(frame);
    for (int shift = 12; shift >= 0; shift -= 4) frame += kHex[(crc >> shift) & 0xF];
    frame += '#';
    return frame;
}

std::string StateDump(std::mt19937& rng) {
    std::vector<FrameField> fields;
    // 500 to 999 fields; every third one carries 16 bits as Hex4, the rest the low byte as Hex2.
    const std::size_t count = 500 + rng() % 500;
    for (std::size_t i = 0; i < count; ++i) {
        const auto v = static_cast<int32_t>(rng() & 0xFFFF);
        fields.push_back(i % 3 == 0 ? Hex4(v) : Hex2(v & 0xFF));
    }
    return BuildFrame('Z', fields);
}

struct Capture {
    std::vector<std::string> datagrams;
    std::size_t bytes = 0;
    int frames = 0;
};

// About 1 MB of meter reports with a state dump every ~50 of them, cut into datagrams of
// 1..600 bytes at fixed-seed random points.
const Capture& RecordedStream() {
    static const Capture capture = [] {
        std::mt19937 rng(2024);
        std::vector<int> levels(26, 128);
        std::string stream;
        Capture c;
        // Stops once the stream reaches 1 MiB (1048576 bytes), so the last frame may run past it;
        // frames counts every frame appended.
        while (stream.size() < (1U << 20)) {
            stream += rng() % 50 == 0 ? StateDump(rng) : MeterReport(rng, levels);
            ++c.frames;
        }
        for (std::size_t pos = 0; pos < stream.size();) {
            // Chunks are 1 to 600 bytes; the min stops the last one at the stream's end.
            const std::size_t n = std::min<std::size_t>(1 + rng() % 600, stream.size() - pos);
            c.datagrams.push_back(stream.substr(pos, n));
            pos += n;
        }
        c.bytes = stream.size();
        return c;
    }();
    return capture;
}

void BM_ExtractFrames(benchmark::State& state) {
    const Capture& capture = RecordedStream();
    // Keeps a frame cut between datagrams until its rest arrives, across passes too.
    std::string remainder;
    int64_t delivered = 0;
    const FrameSink sink = [&delivered](std::string_view) { ++delivered; };
    for (auto _ : state) {
        for (const std::string& datagram : capture.datagrams)
            ExtractFrames(datagram, remainder, sink);
    }
    if (delivered != static_cast<int64_t>(capture.frames) * state.iterations()) {
        state.SkipWithError("frames lost or invented");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(capture.bytes));
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(delivered), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ExtractFrames);

void BM_FrameCrc16(benchmark::State& state) {
    std::string text(static_cast<std::size_t>(state.range(0)), 'A');
    // Cycles through 17 characters of the frame alphabet rather than hashing a run of one letter.
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = "0123456789ABCDEF,"[i % 17];
    for (auto _ : state) benchmark::DoNotOptimize(FrameCrc16(text));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameCrc16)->Arg(64)->Arg(4096);

void BM_BuildFrame(benchmark::State& state) {
    std::vector<FrameField> fields(26);
    int32_t level = 0;
    for (auto _ : state) {
        // level++ changes the fields every iteration.
        for (FrameField& f : fields) f = Hex2(level++ & 0xFF);
        benchmark::DoNotOptimize(BuildFrame('Q', fields));
    }
}
BENCHMARK(BM_BuildFrame);

}  // namespace
}  // namespace veldar
