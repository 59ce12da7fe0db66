/*
 * Tests how inbound frames change a MixerState. ParseStateDump reads a checksummed "Z" dump whose
 * comma-separated segments each carry one kind of setting across the strips, and ParseMeterReport
 * reads a "Q" frame of meter bytes. Test frames are built as text and closed by FinishFrame, which
 * appends the checksum and "#". StateDumpTest first parses an empty dump, so any later difference
 * comes only from the segment under test. Whole states are compared through WriteSceneImage, and
 * DumpBoundsViolation checks that fuzzed dumps leave every field within its allowed range.
 */
#include "link/inbound.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "link/dump_bounds.h"
#include "link/frame_codec.h"
#include "model/scene_image.h"

namespace veldar {
namespace {


// A dump holding segments 2 .. count-1; those not given are empty.
std::string Dump(const std::map<int, std::string>& segments, int count = 31, char letter = 'Z') {
    // The "01" field takes position 1, so map keys number the segments after it from 2. For
    // example, Dump({{2, "10"}}, 4) gives "%Z,01,10,," before FinishFrame. A missing key still
    // gets its comma, so the positions of later segments do not shift.
    std::string body = std::string("%") + letter + ",01,";
    for (int i = 2; i < count; ++i) {
        const auto it = segments.find(i);
        if (it != segments.end()) body += it->second;
        body += ',';
    }
    return FinishFrame(body);
}

std::string Repeat(const std::string& unit, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += unit;
    return text;
}

// Formats v as two upper-case hex digits, for example 26 becomes "1A", matching the device's byte
// encoding.
std::string HexByte(int v) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(v));
    return hex;
}

// Every strip field and the version text; the link itself is the same object on both sides.
void ExpectSameState(const MixerState& actual, const MixerState& expected) {
    // The version text is compared on its own, and every other field is compared through the
    // serialised scene image.
    EXPECT_EQ(actual.deviceVersionText, expected.deviceVersionText);
    const SceneImage a = WriteSceneImage(actual);
    const SceneImage e = WriteSceneImage(expected);
    // Stops at the first differing byte, since one shifted field would report every offset after
    // it.
    for (std::size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], e[i]) << "scene image offset " << i;
}

class StateDumpTest : public ::testing::Test {
protected:
    // Resetting first gives a known baseline. The empty dump then applies whatever a parse always
    // forces, such as switching PEQ and GEQ on, so those effects are not credited to a test's
    // segment.
    void SetUp() override {
        ResetMixerState(state, Language::English);
        // An empty dump leaves the state as a parsed one looks, so any later change is the
        // segment's doing.
        ASSERT_TRUE(ParseStateDump(Dump({}), state));
        // A non-empty marker shows that a parse rewrites the version text, which becomes "" when
        // segment 30 is empty or absent.
        state.deviceVersionText = "12";
    }

    MixerState state;
};

TEST_F(StateDumpTest, LevelSegmentSetsEveryExchangedLevel) {
    // Starting every level at 1 makes each level the segment sets show up as a change, and shows
    // which levels it leaves at 1.
    for (auto& in : state.inputs) in.volume = in.outVolume = 1;
    for (auto& out : state.outputs) out.volume = 1;
    MixerState expected = state;
    for (int i = 0; i < kExchangedInputs; ++i) expected.inputs[static_cast<size_t>(i)].volume = 70;
    expected.inputs[kDelayStrip].outVolume = 70;
    expected.inputs[kReverbStrip].outVolume = 70;
    for (auto& out : expected.outputs) out.volume = 70;
    expected.deviceVersionText = "";

    // Twenty-eight bytes of 0x46, which is 70, set the levels of the exchanged inputs, both effect
    // strips' return levels and every output.
    ASSERT_TRUE(ParseStateDump(Dump({{2, Repeat("46", 28)}}), state));
    ExpectSameState(state, expected);
}

TEST_F(StateDumpTest, LevelAndMutePositionsMapToTheirStrips) {
    // Position p carries level p + 1 and a mute from a pattern with no period, so a shifted
    // position shows.
    const std::string pattern = "1101001110100011010011101000";
    std::string levels;
    std::string mutes;
    for (int p = 0; p < 28; ++p) {
        // Level p + 1 lets a failure name the wire position that landed on the wrong strip.
        levels += HexByte(p + 1);
        mutes += pattern[static_cast<size_t>(p)];
    }
    MixerState expected = state;
    expected.deviceVersionText = "";
    for (int p = 0; p < 28; ++p) {
        int32_t* volume = nullptr;
        int32_t* mute = nullptr;
        // Positions 0-11 are inputs and 12-21 are outputs 0-9. Positions 24 and 25 are the delay
        // strip's volume and return level, and 26 and 27 the reverb strip's, with even positions
        // the volume and odd ones the return.
        if (p < 12) {
            volume = &expected.inputs[static_cast<size_t>(p)].volume;
            mute = &expected.inputs[static_cast<size_t>(p)].mute;
        } else if (p < 22) {
            volume = &expected.outputs[static_cast<size_t>(p - 12)].volume;
            mute = &expected.outputs[static_cast<size_t>(p - 12)].mute;
        } else if (p >= 24) {
            auto& fx = expected.inputs[p < 26 ? kDelayStrip : kReverbStrip];
            volume = p % 2 == 0 ? &fx.volume : &fx.outVolume;
            mute = p % 2 == 0 ? &fx.mute : &fx.outMute;
        }
        if (volume == nullptr) continue;  // 22 and 23 address nothing
        *volume = p + 1;
        *mute = pattern[static_cast<size_t>(p)] - '0';
    }
    ASSERT_TRUE(ParseStateDump(Dump({{2, levels}, {3, mutes}}), state));
    ExpectSameState(state, expected);
}

TEST_F(StateDumpTest, PhantomByteSetsChannelsOneToEight) {
    // Starting all phantom flags at 1 shows which bits clear them and which strips the segment
    // never touches.
    for (auto& in : state.inputs) in.phantom = 1;
    // Segment 27 is one hex byte with bit i for channel i + 1. 0x05 sets bits 0 and 2, so channels
    // 1 and 3 are on and the others in range are off.
    ASSERT_TRUE(ParseStateDump(Dump({{27, "05"}}), state));
    for (int i = 0; i < kPhantomChannels; ++i) {
        EXPECT_EQ(state.inputs[static_cast<size_t>(i)].phantom, i == 0 || i == 2 ? 1 : 0) << i;
    }
    EXPECT_EQ(state.inputs[8].phantom, 1) << "channel 9 has no 48 V";
}

// Each group of ten digits is one band, for example "01" "0064" "4B" "0B". That gives type 0,
// frequency 100, gain 0x4B (75) stored as 150, and q 11. There are four bands for each exchanged
// input.
TEST_F(StateDumpTest, PeqSegmentLoadsFourBandsOfEachInput) {
    // Group: type byte, frequency word, gain byte, q byte.
    std::string text;
    for (int i = 0; i < kExchangedInputs; ++i) {
        for (int b = 1; b <= 4; ++b) {
            // Ten digits plus the terminator that snprintf writes.
            char group[11];
            std::snprintf(group, sizeof group, "01%04X4B%02X", static_cast<unsigned>(100 * b + i),
                          static_cast<unsigned>(10 + b));
            text += group;
        }
    }
    // A fifth band set beforehand must come through untouched, because the segment carries only
    // four bands.
    state.inputs[13].peqBands[4] = {7777, 42, 33, {}, 1};
    ASSERT_TRUE(ParseStateDump(Dump({{15, text}}), state));
    for (int i : {0, 13}) {
        const auto& in = state.inputs[static_cast<size_t>(i)];
        for (int b = 0; b < 4; ++b) {
            const PeqBand& band = in.peqBands[static_cast<size_t>(b)];
            EXPECT_EQ(band.frequency, 100 * (b + 1) + i) << i << "/" << b;
            EXPECT_EQ(band.gain, 150) << "stored at twice the wire value";
            EXPECT_EQ(band.type, 0) << "wire types count from 1";
            EXPECT_EQ(band.q, 11 + b);
        }
    }
    const PeqBand& fifth = state.inputs[13].peqBands[4];
    EXPECT_EQ(fifth.frequency, 7777) << "band 5 does not travel";
    EXPECT_EQ(fifth.gain, 42);
}

TEST_F(StateDumpTest, SegmentsLandInTheirFields) {
    struct Case {
        int segment;
        std::string text;
        std::function<void(const MixerState&)> check;
    };
    // Keeps a view of the fixture state, so cases can check that fields with no wire position keep
    // their value.
    const auto& s = state;
    const std::vector<Case> cases = {
        {4, "010",
         [](const MixerState& m) {
             EXPECT_EQ(m.inputs[0].gateOn, 0);
             EXPECT_EQ(m.inputs[1].gateOn, 1);
         }},
        {5, "0A0B1C0D0E1F",
         [](const MixerState& m) {
             // Segment 5 has three bytes per input: threshold, attack and release. "0A0B1C" gives
             // 10, 11 and 28 for input 0.
             EXPECT_EQ(m.inputs[0].gateThreshold, 10);
             EXPECT_EQ(m.inputs[0].gateRelease, 28);
             EXPECT_EQ(m.inputs[1].gateThreshold, 13);
             EXPECT_EQ(m.inputs[1].gateAttack, 14);
         }},
        {6, "000000000001", [](const MixerState& m) { EXPECT_EQ(m.inputs[11].compOn, 1); }},
        {7, "0B02031505",
         [](const MixerState& m) {
             const auto& in = m.inputs[0];
             EXPECT_EQ(in.compRatio, 11);
             EXPECT_EQ(in.compThreshold, 2);
             EXPECT_EQ(in.compAttack, 3);
             EXPECT_EQ(in.compRelease, 21);
             EXPECT_EQ(in.compGain, 5);
         }},
        {8, "0000000001", [](const MixerState& m) { EXPECT_EQ(m.outputs[9].limiterOn, 1); }},
        {9,
         "0B02030405"
         "0C07080910",
         [](const MixerState& m) {
             EXPECT_EQ(m.outputs[0].limiterRatio, 11);
             EXPECT_EQ(m.outputs[0].limiterGain, 5);
             EXPECT_EQ(m.outputs[1].limiterRatio, 12);
             EXPECT_EQ(m.outputs[1].limiterRelease, 9);
             EXPECT_EQ(m.outputs[1].limiterGain, 0x10);
         }},
        {10, "1", [](const MixerState& m) { EXPECT_EQ(m.inputs[0].lpfOn, 1); }},
        {11,
         "021F4004FF"
         "0203E80601",
         [](const MixerState& m) {
             // Each LPF group is five bytes with the frequency as a word, so 0x1F40 reads as 8000
             // and 0x03E8 as 1000.
             EXPECT_EQ(m.inputs[0].lpfFrequency, 8000);
             EXPECT_EQ(m.inputs[0].lpfSlope, 4);
             EXPECT_EQ(m.inputs[1].lpfFrequency, 1000);
             EXPECT_EQ(m.inputs[1].lpfSlope, 6);
         }},
        {12, "01", [](const MixerState& m) { EXPECT_EQ(m.inputs[1].hpfOn, 1); }},
        {13, "0200C80301",
         [](const MixerState& m) {
             EXPECT_EQ(m.inputs[0].hpfFrequency, 200);
             EXPECT_EQ(m.inputs[0].hpfSlope, 3);
         }},
        {17, Repeat("4B", 30) + "20" + "10",
         [](const MixerState& m) {
             // Each output has 31 graphic bands of one byte each, stored doubled: 0x4B gives 150
             // and 0x20 gives 64. Byte 31 therefore starts output 1, where 0x10 gives 32.
             EXPECT_EQ(m.outputs[0].geqBands[0].gain, 150);
             EXPECT_EQ(m.outputs[0].geqBands[30].gain, 64);
             EXPECT_EQ(m.outputs[1].geqBands[0].gain, 32);
         }},
        {18, Repeat("00", 13) + "45",
         [](const MixerState& m) { EXPECT_EQ(m.inputs[13].sendMain, 69); }},
        {19, "0102030405060708",
         [](const MixerState& m) {
             EXPECT_EQ(m.inputs[0].sendAux, (std::array<int32_t, 4>{1, 2, 3, 4}));
             EXPECT_EQ(m.inputs[0].sendDante, (std::array<int32_t, 4>{5, 6, 7, 8}));
         }},
        {20, Repeat("00", 26) + "1112",
         [](const MixerState& m) {
             EXPECT_EQ(m.inputs[13].sendDelay, 0x11);
             EXPECT_EQ(m.inputs[13].sendReverb, 0x12);
         }},
        {21, "1000000110000000000001",
         [&](const MixerState& m) {
             // The first eight digits are outputs 2-9 and the next fourteen are inputs 0-13. Digit
             // 7 is output 9, digit 8 is input 0 and digit 21 is input 13.
             EXPECT_EQ(m.outputs[2].solo, 1);
             EXPECT_EQ(m.outputs[3].solo, 0);
             EXPECT_EQ(m.outputs[9].solo, 1);
             EXPECT_EQ(m.inputs[0].solo, 1);
             EXPECT_EQ(m.inputs[1].solo, 0);
             EXPECT_EQ(m.inputs[13].solo, 1);
             EXPECT_EQ(m.outputs[0].solo, s.outputs[0].solo) << "MAIN has no solo";
         }},
        {22, Repeat("64", 13) + "20" + "30",
         [](const MixerState& m) {
             // Thirteen bytes of 0x64 and then 0x20 fill the fourteen input pans. The single byte
             // after them sets the pan of both outputs 0 and 1.
             EXPECT_EQ(m.inputs[0].pan, 100);
             EXPECT_EQ(m.inputs[13].pan, 0x20);
             EXPECT_EQ(m.outputs[0].pan, 0x30);
             EXPECT_EQ(m.outputs[1].pan, 0x30);
         }},
        {23, "03200384324E20",
         [](const MixerState& m) {
             // The delay segment holds two words, one byte and one word: 0x0320 is 800, 0x0384 is
             // 900, then 0x32, then 0x4E20 is 20000.
             const auto& fx = m.inputs[kDelayStrip].effectParams;
             EXPECT_EQ(fx[kPreDelay1], 800);
             EXPECT_EQ(fx[kPreDelay2], 900);
             EXPECT_EQ(fx[kFeedback], 0x32);
             EXPECT_EQ(fx[kDelayLpf], 20000);
         }},
        {24, "1F202122051F40",
         [](const MixerState& m) {
             // The reverb segment holds four delay bytes, a time byte and a word, so 0x1F40 gives
             // 8000.
             const auto& fx = m.inputs[kReverbStrip].effectParams;
             EXPECT_EQ(fx[kRevDelay1], 31);
             EXPECT_EQ(fx[kRevDelay4], 34);
             EXPECT_EQ(fx[kRevTime], 5);
             EXPECT_EQ(fx[kRevLpf], 8000);
         }},
        {25, "001",
         [](const MixerState& m) {
             EXPECT_EQ(m.inputs[2].polarity, 1);
             EXPECT_EQ(m.inputs[1].polarity, 0);
         }},
        {26, "23123123",
         [&](const MixerState& m) {
             // Pick-up points are one digit each for outputs 2-9: "23123123" puts 2 on output 2
             // and the final "3" on output 9.
             EXPECT_EQ(m.outputs[2].pickupPoint, 2);
             EXPECT_EQ(m.outputs[3].pickupPoint, 3);
             EXPECT_EQ(m.outputs[9].pickupPoint, 3);
             EXPECT_EQ(m.outputs[0].pickupPoint, s.outputs[0].pickupPoint) << "MAIN has none";
         }},
        {28, Repeat("00", 11) + "14",
         [](const MixerState& m) { EXPECT_EQ(m.inputs[11].inputGain, 20); }},
        {29, "0104",
         [](const MixerState& m) {
             // Segment 29 is one byte per input, so "0104" sets input 0 to 1 and input 1 to 4.
             EXPECT_EQ(m.inputs[0].source, 1);
             EXPECT_EQ(m.inputs[1].source, 4);
         }},
        {30, "13", [](const MixerState& m) { EXPECT_EQ(m.deviceVersionText, "13"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("segment " + std::to_string(c.segment));
        // Each case parses onto its own copy, so an earlier case's fields cannot satisfy a later
        // check.
        MixerState parsed = state;
        EXPECT_TRUE(ParseStateDump(Dump({{c.segment, c.text}}), parsed));
        c.check(parsed);
    }
}

TEST_F(StateDumpTest, LoadedValuesAreForcedIntoSafeRanges) {
    struct Case {
        const char* what;
        std::map<int, std::string> segments;
        std::function<void(const MixerState&)> check;
    };
    const std::vector<Case> cases = {
        {"hpf frequency 10, slope 9",
         {{13, "00000A0901"}},
         [](const MixerState& m) {
             // HPF frequency 10 is raised to 20 and slope 9 is lowered to 8.
             EXPECT_EQ(m.inputs[0].hpfFrequency, 20);
             EXPECT_EQ(m.inputs[0].hpfSlope, 8);
         }},
        {"lpf frequency 65535, slope 0, type 0",
         {{11, "00FFFF0001"}},
         [](const MixerState& m) {
             // LPF frequency 0xFFFF is lowered to 20000, and slope 0 and type 0 both become 2.
             EXPECT_EQ(m.inputs[0].lpfFrequency, 20000);
             EXPECT_EQ(m.inputs[0].lpfSlope, 2);
             EXPECT_EQ(m.inputs[0].lpfType, 2);
         }},
        {"band type 0 and 9, gain 255, q 0, frequency 5",
         {{15,
           "000005FF00"
           "09FFFF00FF"}},
         [](const MixerState& m) {
             // Wire type 0 gives 0 and type 9 gives 2. Frequencies 5 and 0xFFFF become 20 and
             // 20000. Gain 0xFF doubles to 510 and is cut to 300, and q is held between 1 and 200.
             const auto& b = m.inputs[0].peqBands;
             EXPECT_EQ(b[0].type, 0);
             EXPECT_EQ(b[0].frequency, 20);
             EXPECT_EQ(b[0].gain, 300);
             EXPECT_EQ(b[0].q, 1);
             EXPECT_EQ(b[1].type, 2);
             EXPECT_EQ(b[1].frequency, 20000);
             EXPECT_EQ(b[1].gain, 0);
             EXPECT_EQ(b[1].q, 200);
         }},
        {"peq and geq switched off",
         {{14, Repeat("0", 14)}, {16, Repeat("0", 10)}},
         [](const MixerState& m) {
             // All-zero on/off segments still read as switched on, for every exchanged input and
             // every output.
             for (int i = 0; i < kExchangedInputs; ++i)
                 EXPECT_EQ(m.inputs[static_cast<size_t>(i)].peqOn, 1) << i;
             for (const auto& out : m.outputs) EXPECT_EQ(out.geqOn, 1);
         }},
        {"graphic gain 400",
         {{17, "C8"}},
         [](const MixerState& m) { EXPECT_EQ(m.outputs[0].geqBands[0].gain, 300); }},
        {"source 9", {{29, "09"}}, [](const MixerState& m) { EXPECT_EQ(m.inputs[0].source, 4); }},
        {"every level at 255 reads as the top of the fader",
         {{2, Repeat("FF", 28)}},
         [](const MixerState& m) {
             EXPECT_EQ(m.inputs[0].volume, 70);
             EXPECT_EQ(m.outputs[0].volume, 70);
             EXPECT_EQ(m.inputs[kReverbStrip].outVolume, 70);
         }},
        {"preamp gain 255 stops at each channel's maximum",
         {{28, Repeat("FF", 12)}},
         [](const MixerState& m) {
             // The preamp limit differs per channel: 0xFF stops at 60 on channel 1 but at 20 on
             // channel 12.
             EXPECT_EQ(m.inputs[0].inputGain, 60);
             EXPECT_EQ(m.inputs[11].inputGain, 20);
         }},
        {"pick-up 0 and 7",
         {{26, "07"}},
         [](const MixerState& m) {
             // Pick-up 0 is raised to 1 and 7 is lowered to 3.
             EXPECT_EQ(m.outputs[2].pickupPoint, 1);
             EXPECT_EQ(m.outputs[3].pickupPoint, 3);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MixerState parsed = state;
        EXPECT_TRUE(ParseStateDump(Dump(c.segments), parsed));
        c.check(parsed);
    }
}

// Segments of one group per input fill strips from the first as far as they go: a device that
// sends 14 or 18 units keeps the effect strips' (and the display strips') values; segments
// that name the twelve channels stop there.
TEST_F(StateDumpTest, OneGroupPerInputSegmentsGoAsFarAsTheyReach) {
    // 12 units name only the channels, while 14 and 18 also reach the effect strips and beyond.
    for (int units : {12, 14, 18}) {
        SCOPED_TRACE(units);
        MixerState parsed = state;
        for (InputStrip& in : parsed.inputs) {
            // Zeroing these four fields on every strip makes each value the parse writes visible,
            // including on strips past the channels.
            in.source = 0;
            in.gateThreshold = 0;
            in.polarity = 0;
            in.gateOn = 0;
        }
        const std::map<int, std::string> segments = {
            {5, Repeat("2A1420", units)},  // gate threshold 42, attack 20, release 32
            {25, Repeat("1", units)},      // polarity
            {29, Repeat("03", units)},     // source
            {4, Repeat("1", units)},       // gateOn: the twelve channels only
        };
        ASSERT_TRUE(ParseStateDump(Dump(segments), parsed));
        for (int i = 0; i < kInputStripCount; ++i) {
            const InputStrip& in = parsed.inputs[static_cast<size_t>(i)];
            // Values reach strip i only while i is below the number of units sent.
            const bool carried = i < units;
            EXPECT_EQ(in.gateThreshold, carried ? 42 : 0) << "input " << i;
            EXPECT_EQ(in.polarity, carried ? 1 : 0) << "input " << i;
            // The gate on/off flags stop at kChannelCount however many flags arrive.
            EXPECT_EQ(in.gateOn, i < kChannelCount ? 1 : 0) << "input " << i;
            // Source is checked only on exchanged inputs, because only those have a wire position
            // for it.
            if (i < kExchangedInputs) EXPECT_EQ(in.source, carried ? 3 : 0) << "input " << i;
        }
    }
}

TEST_F(StateDumpTest, ShortDumpUpdatesOnlyItsSegments) {
    // Clearing these shows that a dump switches PEQ and GEQ back on even when their segments are
    // absent.
    state.inputs[4].peqOn = 0;  // as the console may hold it between dumps
    state.outputs[3].geqOn = 0;
    MixerState expected = state;
    expected.inputs[0].volume = 0x10;
    expected.inputs[0].mute = 1;
    expected.inputs[4].peqOn = 1;
    expected.outputs[3].geqOn = 1;
    expected.deviceVersionText = "";
    // A count of 5 sends only segments 2-4. The single level byte and single mute digit touch
    // input 0 alone, and the empty gate segment changes nothing.
    ASSERT_TRUE(ParseStateDump(Dump({{2, "10"}, {3, "1"}, {4, ""}}, 5), state));
    ExpectSameState(state, expected);
}

TEST_F(StateDumpTest, SurplusAndIncompleteUnitsAreDropped) {
    struct Case {
        const char* what;
        std::map<int, std::string> segments;
        std::function<void(MixerState&)> expect;
    };
    // Each case edits a copy of the fixture state to describe exactly what the parse may change.
    const std::vector<Case> cases = {
        {"more flags than channels",
         {{4, Repeat("1", 40)}},
         [](MixerState& m) {
             // Forty gate flags set only the kChannelCount channels, and the rest are ignored.
             for (int i = 0; i < kChannelCount; ++i) m.inputs[static_cast<size_t>(i)].gateOn = 1;
         }},
        {"more groups than exchanged inputs",
         {{20, Repeat("0102", 20)}},
         [](MixerState& m) {
             for (int i = 0; i < kExchangedInputs; ++i) {
                 m.inputs[static_cast<size_t>(i)].sendDelay = 1;
                 m.inputs[static_cast<size_t>(i)].sendReverb = 2;
             }
         }},
        {"a cut group keeps its whole units",
         {{5, "0A0B1C0D0"}},
         [](MixerState& m) {
             // "0A0B1C0D0" fills input 0 and input 1's threshold. The lone trailing "0" is not a
             // whole byte and is dropped.
             m.inputs[0].gateThreshold = 10;
             m.inputs[0].gateAttack = 11;
             m.inputs[0].gateRelease = 28;
             m.inputs[1].gateThreshold = 13;
         }},
        {"odd digit count", {{2, "123"}}, [](MixerState& m) { m.inputs[0].volume = 0x12; }},
        {"half a phantom byte", {{27, "F"}}, [](MixerState&) {}},
        {"half a word",
         {{23, "03200F"}},
         [](MixerState& m) { m.inputs[kDelayStrip].effectParams[kPreDelay1] = 800; }},
        {"effect segment with surplus",
         {{24,
           "1F20212205"
           "1F40"
           "FFFFFFFF"}},
         [](MixerState& m) {
             auto& fx = m.inputs[kReverbStrip].effectParams;
             fx[kRevDelay1] = 31;
             fx[kRevDelay2] = 32;
             fx[kRevDelay3] = 33;
             fx[kRevDelay4] = 34;
             fx[kRevTime] = 5;
             fx[kRevLpf] = 8000;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MixerState parsed = state;
        MixerState expected = state;
        c.expect(expected);
        // Applies the same version-text reset as a parse, since these dumps leave segment 30
        // empty.
        expected.deviceVersionText = "";
        EXPECT_TRUE(ParseStateDump(Dump(c.segments), parsed));
        ExpectSameState(parsed, expected);
    }
}

TEST_F(StateDumpTest, DumpWithHundredsOfSegmentsStillLoads) {
    std::map<int, std::string> segments;
    // Segments 2-199, with segment i holding 3 * i "F" digits, so the dump is tens of thousands of
    // characters long.
    for (int i = 2; i < 200; ++i) segments[i] = Repeat("F", 3 * i);
    segments[30] = "13";
    MixerState parsed = state;
    ASSERT_TRUE(ParseStateDump(Dump(segments, 200), parsed));
    EXPECT_EQ(parsed.deviceVersionText, "13");
    // Segment 2 starts with 0xFF, which the level limit brings down to 70.
    EXPECT_EQ(parsed.inputs[0].volume, 70) << "0xFF, put into the fader's range";
}

// Whatever a checksummed dump holds, it loads, and leaves every field in the range the editors
// rely on: the fuzz target checks the same bounds.
TEST_F(StateDumpTest, RandomTextNeverFailsAndStaysInSafeRanges) {
    std::mt19937 rng(7);
    // Lower-case letters, ",", "%" and "#" are included, so segment counts and digit runs vary and
    // junk lands inside segments.
    const std::string alphabet = "0123456789ABCDEFaz,%#";
    for (int round = 0; round < 2000; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        std::string body = "%Z,";
        const auto length = rng() % 3000;
        for (unsigned i = 0; i < length; ++i) body += alphabet[rng() % alphabet.size()];
        body += ',';
        MixerState parsed = state;
        // FinishFrame supplies a matching checksum, so the only question left is whether the body
        // is accepted.
        const bool accepted = ParseStateDump(FinishFrame(body), parsed);
        EXPECT_TRUE(accepted);
        if (accepted) {
            // An empty string means every bounded field is within range.
            EXPECT_EQ(DumpBoundsViolation(parsed), "");
        }
    }
}

TEST(DumpBoundsViolation, NamesTheFirstFieldOutOfRange) {
    MixerState state;
    ResetMixerState(state, Language::English);
    // A freshly parsed empty dump must break no bound, so each spoiled field below is the only
    // fault.
    ASSERT_TRUE(ParseStateDump(Dump({}), state));
    EXPECT_EQ(DumpBoundsViolation(state), "");
    struct Case {
        const char* field;
        std::function<void(MixerState&)> spoil;
    };
    // The report is a dotted path with array indices, then " = " and the value that was out of
    // range.
    const Case cases[] = {
        {"inputs.0.source = 5", [](MixerState& s) { s.inputs[0].source = 5; }},
        {"inputs.13.peqBands.3.gain = 301", [](MixerState& s) { s.inputs[13].peqBands[3].gain = 301; }},
        {"inputs.2.hpfSlope = 1", [](MixerState& s) { s.inputs[2].hpfSlope = 1; }},
        {"outputs.9.pickupPoint = 0", [](MixerState& s) { s.outputs[9].pickupPoint = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        MixerState spoiled = state;
        c.spoil(spoiled);
        EXPECT_EQ(DumpBoundsViolation(spoiled), c.field);
    }
    // Every other field with a range is checked too, on every strip.
    const Case others[] = {
        {"inputs.0.peqBands.4.gain = 999", [](MixerState& s) { s.inputs[0].peqBands[4].gain = 999; }},
        {"inputs.14.source = 99", [](MixerState& s) { s.inputs[kExchangedInputs].source = 99; }},
        {"inputs.3.volume = 71", [](MixerState& s) { s.inputs[3].volume = 71; }},
        {"outputs.1.limiterRatio = 9", [](MixerState& s) { s.outputs[1].limiterRatio = 9; }},
    };
    for (const Case& c : others) {
        SCOPED_TRACE(c.field);
        MixerState spoiled = state;
        c.spoil(spoiled);
        EXPECT_EQ(DumpBoundsViolation(spoiled), c.field);
    }
}

TEST_F(StateDumpTest, RejectsAFrameThatIsNotAValidDump) {
    const std::string good = Dump({{2, Repeat("10", 28)}, {30, "13"}});
    std::string badChecksum = good;
    // Flips one checksum digit between "0" and "1", which is sure to change it whatever digit it
    // was.
    badChecksum[badChecksum.size() - 2] = badChecksum[badChecksum.size() - 2] == '0' ? '1' : '0';
    const std::vector<std::pair<const char*, std::string>> frames = {
        {"bad checksum", badChecksum},
        {"wrong letter", Dump({{2, Repeat("10", 28)}}, 31, 'Q')},
        {"no closing #", good.substr(0, good.size() - 1)},
        {"too short", "%Z,#"},
    };
    // Every rejected frame must leave the whole state exactly as it was before.
    const MixerState before = state;
    for (const auto& [what, frame] : frames) {
        EXPECT_FALSE(ParseStateDump(frame, state)) << what;
        ExpectSameState(state, before);
    }
}

std::string MeterReport(const std::string& digits, char letter = 'Q') {
    // The meter bytes follow "01" with no comma between them, and the frame ends with a single
    // comma.
    return FinishFrame(std::string("%") + letter + ",01" + digits + ",");
}

TEST(ParseMeterReport, LoadsEveryPosition) {
    MixerState state;
    std::string digits;
    // Twenty-six bytes, 52 digits, with each value one more than its position.
    for (int p = 0; p < 26; ++p) digits += HexByte(p + 1);
    ASSERT_TRUE(ParseMeterReport(MeterReport(digits), state));
    // Positions 0-11 are inputs. Positions 12-15 are the delay meter, the delay return meter, the
    // reverb meter and the reverb return meter. Positions 16-25 are outputs 0-9.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(state.inputs[static_cast<size_t>(i)].meter, i + 1);
    EXPECT_EQ(state.inputs[kDelayStrip].meter, 13);
    EXPECT_EQ(state.inputs[kDelayStrip].outMeter, 14);
    EXPECT_EQ(state.inputs[kReverbStrip].meter, 15);
    EXPECT_EQ(state.inputs[kReverbStrip].outMeter, 16);
    for (int o = 0; o < 10; ++o) EXPECT_EQ(state.outputs[static_cast<size_t>(o)].meter, 17 + o);
    EXPECT_EQ(state.inputs[14].meter, 0);
}

TEST(ParseMeterReport, RejectsShortOrForeignFramesWhole) {
    const std::string full = Repeat("7F", 26);
    std::string badChecksum = MeterReport(full);
    badChecksum[badChecksum.size() - 2] = badChecksum[badChecksum.size() - 2] == '0' ? '1' : '0';
    // 51 digits is one short of a full report, and the switch echo has the right letter but far
    // too few digits. Each is rejected as a whole.
    const std::vector<std::pair<const char*, std::string>> frames = {
        {"51 digits", MeterReport(full.substr(0, 51))},
        {"switch echo", "%Q,01,01,B5E1#"},
        {"wrong letter", MeterReport(full, 'Z')},
        {"bad checksum", badChecksum},
    };
    for (const auto& [what, frame] : frames) {
        MixerState state;
        EXPECT_FALSE(ParseMeterReport(frame, state)) << what;
        // A rejected report writes no meter at all, not even the first.
        EXPECT_EQ(state.inputs[0].meter, 0) << what;
    }
}

}  // namespace
}  // namespace veldar
