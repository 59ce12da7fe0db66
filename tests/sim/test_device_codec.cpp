/*
 * Tests the simulated device's codec against the console's link code. Dumps built by the simulator
 * must parse back into the same exchanged fields, and a dump with every field at 255 must be
 * clamped into range. Every command of a full push must apply on the simulated device, and single
 * console frames must either land on their fields or be rejected leaving the state unchanged.
 * Meter reports round-trip, and DiffExchangedFields must name exactly the fields a dump carries.
 * Seeded random states keep every run repeatable, and most checks compare through
 * DiffExchangedFields or SameStrips.
 */
#include "sim/device_codec.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "link/dump_bounds.h"
#include "link/field_frames.h"
#include "link/frame_codec.h"
#include "link/inbound.h"
#include "link/outbound.h"
#include "model/scene_image.h"

namespace veldar::sim {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// A fresh English default state, the starting point for states that receive frames or dumps.
MixerState ResetState() {
    MixerState s;
    ResetMixerState(s, Language::English);
    return s;
}


// Two states count as the same when their scene images serialize identically and their version
// texts match. Meters and other fields outside the scene image are ignored.
bool SameStrips(const MixerState& a, const MixerState& b) {
    return WriteSceneImage(a) == WriteSceneImage(b) && a.deviceVersionText == b.deviceVersionText;
}

TEST(DeviceCodec, StateDumpRoundTripsThroughTheConsoleParser) {
    // Twenty seeds give twenty different random states through the full build, parse and compare
    // cycle.
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        const MixerState device = RandomDeviceState(seed);
        const std::string dump = BuildStateDump(device);
        MixerState console = ResetState();
        EXPECT_TRUE(ParseStateDump(dump, console)) << dump;
        // An empty diff means every field the dump carries came back unchanged.
        EXPECT_THAT(DiffExchangedFields(device, console), IsEmpty());
    }
    // The demo mixer's state must be one the device can report, or the console shows other
    // values than the demo holds.
    const MixerState demo = DemoDeviceState();
    MixerState console = ResetState();
    EXPECT_TRUE(ParseStateDump(BuildStateDump(demo), console));
    EXPECT_THAT(DiffExchangedFields(demo, console), IsEmpty());
}

// A dump with a valid checksum whose every field is at 255 (a forged or damaged one): the
// console keeps every field inside its range.
TEST(DeviceCodec, AForgedDumpLeavesEveryFieldInItsRange) {
    MixerState wild;
    ResetMixerState(wild, Language::English);
    // ListFields hands out pointers into wild, so this writes 255 into every listed field before
    // the dump is built.
    for (FieldInfo& f : ListFields(wild)) *f.value = 255;
    MixerState console;
    ResetMixerState(console, Language::English);
    ASSERT_TRUE(ParseStateDump(BuildStateDump(wild), console));
    // DumpBoundsViolation reports the first field outside its dump bounds, and no report means the
    // parse left every field inside.
    EXPECT_EQ(DumpBoundsViolation(console), "");
    EXPECT_EQ(console.inputs[0].volume, 70) << "a fader at its top, not 195 dB";
    EXPECT_EQ(console.inputs[0].inputGain, PreampGainMaximum(0));
    EXPECT_EQ(console.inputs[8].inputGain, PreampGainMaximum(8));
    EXPECT_EQ(console.inputs[3].compRatio, 100);
    EXPECT_EQ(console.outputs[0].volume, 70);
    EXPECT_EQ(console.inputs[0].phantom, 1);
}

// The defaults are inside every range: putting a fresh state into range changes nothing.
TEST(FieldRanges, TheResetStateIsInsideThem) {
    // Both languages, since the reset defaults may differ between them.
    for (Language language : {Language::English, Language::Chinese}) {
        MixerState s;
        ResetMixerState(s, language);
        // ClampFields lists the fields it had to move. An empty list means the defaults already
        // sit inside every range.
        EXPECT_EQ(ClampFields(s), std::vector<std::string>{});
    }
}

TEST(DeviceCodec, DumpHasTheFrameShapeTheLinkAccepts) {
    // The largest values every field can hold give the longest dump.
    MixerState s = RandomDeviceState(3);
    // 65535 is the widest 16-bit value, making the longest dump the codec can build.
    for (InputStrip& in : s.inputs) in.lpfFrequency = in.hpfFrequency = 65535;
    const std::string dump = BuildStateDump(s);
    // The link rejects frames of kMaxFrameLength or more, so the longest dump must stay below it.
    EXPECT_LT(dump.size(), kMaxFrameLength);
    std::string remainder;
    std::vector<std::string> frames;
    // The link's frame extractor must see the whole dump as exactly one frame.
    ExtractFrames(dump, remainder, [&](std::string_view f) { frames.emplace_back(f); });
    ASSERT_THAT(frames, ElementsAre(dump));

    std::vector<std::string> segments;
    // Starts at 1 to skip the leading '%'. The text after the final comma, the checksum and
    // terminator, is never pushed, so only comma-ended segments are counted.
    std::size_t start = 1;
    for (std::size_t comma; (comma = dump.find(',', start)) != std::string::npos;
         start = comma + 1) {
        segments.push_back(dump.substr(start, comma - start));
    }
    ASSERT_EQ(segments.size(), 31u);
    EXPECT_EQ(segments[0], "Z");
    EXPECT_EQ(segments[1], "01");
    // Two characters per position, so 56 characters are 28 positions and offset 44 is position 22.
    EXPECT_EQ(segments[2].size(), 56u);
    EXPECT_EQ(segments[2].substr(44, 4), "0000") << "positions 22 and 23";
    EXPECT_EQ(segments[3].substr(22, 2), "00");
    EXPECT_EQ(segments[30], "13");
}

TEST(DeviceCodec, FullPushCarriesEverythingButTheEffectStripSends) {
    for (unsigned seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        // Seeded apart from the state seed, so the extra picks do not repeat the state's own
        // random sequence.
        std::mt19937 rng(seed + 100);
        const auto pick = [&rng](int32_t lo, int32_t hi) {
            return std::uniform_int_distribution<int32_t>(lo, hi)(rng);
        };
        MixerState console = RandomDeviceState(seed);
        // The push sends what the console holds, whatever a dump would force.
        for (InputStrip& in : console.inputs) {
            in.peqOn = pick(0, 1);
            in.lpfType = pick(0, 2);
            in.hpfType = pick(0, 2);
        }
        for (OutputStrip& out : console.outputs) out.geqOn = pick(0, 1);

        MixerState device = ResetState();
        // Each command becomes one console frame, and the frames are applied in order to the
        // simulated device.
        for (const OutboundCommand& command : FullStateSequence()) {
            const std::string frame = BuildOutboundFrame(console, command);
            const bool applied = ApplyConsoleFrame(frame, device);
            EXPECT_TRUE(applied) << frame;
            // Stops at the first rejected frame so that one failure does not bury the report under
            // follow-on diffs.
            if (!applied) break;
        }
        // J goes to the channels only, and the version is the device's own.
        EXPECT_THAT(DiffExchangedFields(console, device),
                    UnorderedElementsAre("inputs.12.sendDelay", "inputs.12.sendReverb",
                                         "inputs.13.sendDelay", "inputs.13.sendReverb",
                                         "deviceVersionText"))
            << "seed " << seed;
    }
}

TEST(DeviceCodec, ConsoleFramesReachTheirFields) {
    struct Case {
        const char* what;
        std::string frame;
        std::function<void(MixerState&)> expect;
    };
    const MixerState base = ResetState();
    const std::vector<Case> cases = {
        {"G reaches band 5",
         BuildFrame('G',
                    {Hex2(1), Hex2(2), Hex2(1), Hex2(5), Hex2(3), Hex4(9000), Hex2(0x4B), Hex2(9)}),
         [](MixerState& s) {
             s.inputs[1].peqOn = 1;
             s.inputs[1].peqBands[4].type = 2;
             s.inputs[1].peqBands[4].frequency = 9000;
             s.inputs[1].peqBands[4].gain = 150;
             s.inputs[1].peqBands[4].q = 9;
         }},
        {"O 16 reaches input 15",
         BuildFrame('O', {Hex2(1), Hex2(16), Hex2(1), Hex2(2), Hex2(0x81), Hex2(7)}),
         [](MixerState& s) {
             s.inputs[15].polarity = 1;
             s.inputs[15].source = 2;
             s.inputs[15].inputGain = 7;
             s.inputs[0].phantom = 1;
             s.inputs[7].phantom = 1;
         }},
        {"P reads its value in decimal", BuildFrame('P', {Hex2(1), Hex2(8), Dec2(12)}),
         [](MixerState& s) { s.outputs[9].pickupPoint = 12; }},
        {"L 15 sets both MAIN sides", BuildFrame('L', {Hex2(1), Hex2(15), Hex2(0x30)}),
         [](MixerState& s) { s.outputs[0].pan = s.outputs[1].pan = 0x30; }},
        {"Q is left to the caller", "%Q,01,01,B5E1#", [](MixerState&) {}},
        {"Z is left to the caller", "%Z,01,F143#", [](MixerState&) {}},
    };
    // Each case starts from the same reset state. The lambda edits a copy into the expected
    // result, which SameStrips compares after the frame is applied.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MixerState device = base;
        MixerState expected = base;
        c.expect(expected);
        // The Q and Z cases must still return true while changing nothing, since their handling is
        // left to the caller.
        EXPECT_TRUE(ApplyConsoleFrame(c.frame, device));
        EXPECT_TRUE(SameStrips(device, expected));
    }
}

TEST(DeviceCodec, MalformedConsoleFramesChangeNothing) {
    std::string badChecksum = "%A,01,03,01,46,752D#";
    // Changes one character of the checksum text, so the frame keeps its shape but fails the
    // checksum.
    badChecksum[16] = '3';
    const std::vector<std::pair<const char*, std::string>> frames = {
        {"bad checksum", badChecksum},
        {"search request", kSearchRequestFrame},
        {"unknown letter", BuildFrame('X', {Hex2(1), Hex2(1)})},
        {"short field", FinishFrame("%A,01,3,01,46,")},
        {"wide field", FinishFrame("%A,01,003,01,46,")},
        {"missing field", BuildFrame('A', {Hex2(1), Hex2(3), Hex2(1)})},
        {"extra field", BuildFrame('A', {Hex2(1), Hex2(3), Hex2(1), Hex2(2), Hex2(3)})},
        {"no comma before checksum", FinishFrame("%A,01,03,01,46")},
        {"not hex", FinishFrame("%A,01,03,0G,46,")},
        {"hex in the decimal field", FinishFrame("%P,01,01,0A,")},
        {"A 23", BuildFrame('A', {Hex2(1), Hex2(23), Hex2(1), Hex2(1)})},
        {"B 15", BuildFrame('B', {Hex2(1), Hex2(15), Hex2(1), Hex2(1), Hex2(1), Hex2(1)})},
        {"K 23", BuildFrame('K', {Hex2(1), Hex2(23), Hex2(1)})},
        {"L 16", BuildFrame('L', {Hex2(1), Hex2(16), Hex2(1)})},
        {"P wire 0", BuildFrame('P', {Hex2(1), Hex2(0), Dec2(1)})},
        {"P wire 9", BuildFrame('P', {Hex2(1), Hex2(9), Dec2(1)})},
        {"G band 6", BuildFrame('G', {Hex2(1), Hex2(1), Hex2(1), Hex2(6), Hex2(1), Hex4(100),
                                      Hex2(1), Hex2(1)})},
        {"G band 0", BuildFrame('G', {Hex2(1), Hex2(1), Hex2(1), Hex2(0), Hex2(1), Hex4(100),
                                      Hex2(1), Hex2(1)})},
        {"O 17", BuildFrame('O', {Hex2(1), Hex2(17), Hex2(1), Hex2(1), Hex2(0xFF), Hex2(1)})},
        {"Q 02", BuildFrame('Q', {Hex2(1), Hex2(2)})},
    };
    // A random state rather than the reset one, so a stray write of a default value would still
    // show.
    const MixerState before = RandomDeviceState(9);
    for (const auto& [what, frame] : frames) {
        MixerState device = before;
        // Every malformed frame must be refused and must leave the scene image and version text as
        // they were.
        EXPECT_FALSE(ApplyConsoleFrame(frame, device)) << what << ": " << frame;
        EXPECT_TRUE(SameStrips(device, before)) << what;
    }
}

TEST(DeviceCodec, MeterReportRoundTrips) {
    const MixerState device = RandomDeviceState(4);
    const std::string report = BuildMeterReport(device);
    // The "%Q,01" prefix checked next accounts for the 5 characters.
    EXPECT_EQ(report.size(), 5u + 52u + 6u);
    EXPECT_EQ(report.substr(0, 5), "%Q,01");
    MixerState console;
    ASSERT_TRUE(ParseMeterReport(report, console));
    // Only the exchanged inputs carry a meter in the report. The delay and reverb strips carry
    // their outMeter too.
    for (int i = 0; i < kExchangedInputs; ++i) {
        EXPECT_EQ(console.inputs[static_cast<size_t>(i)].meter,
                  device.inputs[static_cast<size_t>(i)].meter)
            << i;
    }
    for (int i : {kDelayStrip, kReverbStrip})
        EXPECT_EQ(console.inputs[static_cast<size_t>(i)].outMeter,
                  device.inputs[static_cast<size_t>(i)].outMeter);
    for (int o = 0; o < kOutputStripCount; ++o) {
        EXPECT_EQ(console.outputs[static_cast<size_t>(o)].meter,
                  device.outputs[static_cast<size_t>(o)].meter)
            << o;
    }
}

TEST(DiffExchangedFields, NamesWhatADumpCarriesAndNothingElse) {
    struct Case {
        std::function<void(MixerState&)> change;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {[](MixerState& s) { s.inputs[3].peqBands[2].gain += 2; }, {"inputs.3.peqBands.2.gain"}},
        {[](MixerState& s) { s.outputs[0].pan += 1; }, {"outputs.0.pan"}},
        {[](MixerState& s) { s.outputs[1].pan += 1; }, {"outputs.1.pan"}},
        {[](MixerState& s) { s.inputs[12].effectParams[kPreDelay1] += 1; },
         {"inputs.12.effectParams.0"}},
        {[](MixerState& s) { s.inputs[13].effectParams[kRevLpf] += 1; },
         {"inputs.13.effectParams.10"}},
        {[](MixerState& s) { s.inputs[7].phantom ^= 1; }, {"inputs.7.phantom"}},
        {[](MixerState& s) { s.inputs[13].sendDante[3] += 1; }, {"inputs.13.sendDante.3"}},
        {[](MixerState& s) { s.inputs[12].outMute ^= 1; }, {"inputs.12.outMute"}},
        {[](MixerState& s) { s.outputs[9].geqBands[30].gain += 2; },
         {"outputs.9.geqBands.30.gain"}},
        {[](MixerState& s) { s.outputs[2].pickupPoint += 1; }, {"outputs.2.pickupPoint"}},
        {[](MixerState& s) { s.deviceVersionText = "14"; }, {"deviceVersionText"}},
        {[](MixerState& s) {
             s.inputs[11].hpfSlope += 1;
             s.outputs[4].limiterGain += 1;
         },
         {"inputs.11.hpfSlope", "outputs.4.limiterGain"}},
        // Not carried by a dump:
        {[](MixerState& s) { s.inputs[3].peqBands[4].gain += 2; }, {}},
        {[](MixerState& s) { s.inputs[8].phantom ^= 1; }, {}},
        {[](MixerState& s) { s.inputs[0].outVolume += 1; }, {}},
        {[](MixerState& s) { s.inputs[12].gateOn ^= 1; }, {}},
        {[](MixerState& s) { s.inputs[14].volume += 1; }, {}},
        {[](MixerState& s) {
             s.outputs[0].solo ^= 1;
             s.outputs[1].pickupPoint += 1;
         },
         {}},
        {[](MixerState& s) {
             s.inputs[0].meter += 1;
             s.outputs[0].meter += 1;
             s.inputs[12].outMeter += 1;
         },
         {}},
        {[](MixerState& s) {
             s.inputs[0].gateKept += 1;
             s.outputs[0].geqBands[0].q += 1;
         },
         {}},
    };
    // One random base for every case, so each diff reflects only that case's edit.
    const MixerState base = RandomDeviceState(5);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        MixerState changed = base;
        cases[i].change(changed);
        // The vectors are compared in order, so a case that changes two fields must list them in
        // the order DiffExchangedFields reports them.
        EXPECT_EQ(DiffExchangedFields(base, changed), cases[i].names) << "case " << i;
    }
}

}  // namespace
}  // namespace veldar::sim
