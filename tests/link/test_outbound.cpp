/*
 * Tests how mixer state and an outbound command (a letter, a number, and a band for G) become a
 * checksummed text frame, and which commands yield no frame at all. It also checks the fixed
 * command order for a full-state push and the pause each letter imposes after sending. Each table
 * case starts from a reset state and sets only the fields its letter reads. It then builds the
 * frame and checks the checksum, the letter at index 1, and the comma-separated fields that
 * FieldsOf reads back.
 */
#include "link/outbound.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "link/frame_codec.h"

namespace veldar {
namespace {

using ::testing::ElementsAreArray;

// The fields between "%L," and the checksum, the unit number first.
std::vector<std::string> FieldsOf(const std::string& frame) {
    std::vector<std::string> fields;
    // Anything shorter than eight characters cannot hold the three-character head, one field and
    // the five-character checksum tail, so it yields no fields.
    if (frame.size() < 8) return fields;
    // Index 3 skips the percent sign, the letter and the comma after it.
    std::size_t start = 3;
    // end points at the first checksum character, and the last field ends at the comma just before
    // it. For "%Z,01,F143#" (size 11), end is 6: the loop takes "01" from 3 up to the comma at 5,
    // then start becomes 6 and the loop stops.
    const std::size_t end = frame.size() - 5;
    while (start < end) {
        const std::size_t comma = frame.find(',', start);
        fields.push_back(frame.substr(start, comma - start));
        start = comma + 1;
    }
    return fields;
}

// Every test starts from this reset state, so only the fields a case sets differ from the
// defaults.
MixerState ResetState() {
    MixerState s;
    ResetMixerState(s, Language::English);
    return s;
}

// Whole frames pin the encoding down to the checksum. The search-request constant must equal an R
// frame built from the two-digit fields 1 and 0.
TEST(BuildOutboundFrame, ReproducesKnownFrames) {
    MixerState s = ResetState();
    // Strip index 2 is the number 3 that the A command addresses. A volume of 70 appears as the
    // hex field 46.
    s.inputs[2].mute = 1;
    s.inputs[2].volume = 70;
    EXPECT_EQ(BuildOutboundFrame(s, {'A', 3}), "%A,01,03,01,46,752D#");
    EXPECT_EQ(BuildOutboundFrame(s, {'Q', 1}), "%Q,01,01,B5E1#");
    EXPECT_EQ(BuildOutboundFrame(s, {'Q', 0}), "%Q,01,00,25E0#");
    EXPECT_EQ(BuildOutboundFrame(s, {'Z'}), "%Z,01,F143#");
    EXPECT_EQ(kSearchRequestFrame, BuildFrame('R', {Hex2(1), Hex2(0)}));
}

TEST(BuildOutboundFrame, EachLetterCarriesItsFieldsInOrder) {
    struct Case {
        const char* what;
        OutboundCommand command;
        std::function<void(MixerState&)> set;
        std::vector<std::string> fields;
    };
    // The H case expects the unit, output 02 and the on flag, then one field per band. Each band
    // gain is set to 2b+1 and H halves it, so band b shows as b in hex; band 10, with gain 21,
    // shows as 0A.
    std::vector<std::string> geq = {"01", "02", "01"};
    for (int b = 0; b < kGeqBandCount; ++b) {
        char hex[3];
        // Upper-case two-digit hex matches the frame's own field format. The three-byte buffer
        // holds two digits plus the terminator.
        std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(b));
        geq.push_back(hex);
    }

    const std::vector<Case> cases = {
        {"A 26: DELAY's effect output pair",
         {'A', 26},
         [](MixerState& s) {
             // A 26 reads strip index 12's output mute and output volume. Its plain volume of 5
             // must not appear in the fields; 26 itself is the field 1A.
             s.inputs[12].outMute = 1;
             s.inputs[12].outVolume = 0x33;
             s.inputs[12].volume = 5;
         },
         {"01", "1A", "01", "33"}},
        {"A 13: MAIN",
         {'A', 13},
         [](MixerState& s) { s.outputs[0].volume = 0x20; },
         {"01", "0D", "00", "20"}},
        {"B",
         {'B', 2},
         [](MixerState& s) {
             auto& in = s.inputs[1];
             in.gateOn = 1;
             in.gateThreshold = 0x11;
             in.gateAttack = 0x12;
             in.gateRelease = 0x13;
         },
         {"01", "02", "01", "11", "12", "13"}},
        {"C on CH 12",
         {'C', 12},
         [](MixerState& s) {
             auto& in = s.inputs[11];
             in.compOn = 1;
             in.compRatio = 0x21;
             in.compThreshold = 0x22;
             in.compAttack = 0x23;
             in.compRelease = 0x24;
             in.compGain = 0x25;
         },
         {"01", "0C", "01", "21", "22", "23", "24", "25"}},
        {"D",
         {'D', 10},
         [](MixerState& s) {
             auto& out = s.outputs[9];
             out.limiterOn = 1;
             out.limiterRatio = 0x31;
             out.limiterThreshold = 0x32;
             out.limiterAttack = 0x33;
             out.limiterRelease = 0x34;
             out.limiterGain = 0x35;
         },
         {"01", "0A", "01", "31", "32", "33", "34", "35"}},
        {"E ends with the constant 01",
         {'E', 1},
         [](MixerState& s) {
             auto& in = s.inputs[0];
             in.lpfOn = 1;
             in.lpfType = 2;
             // A frequency of 20000 is written as a four-digit field, 4E20, unlike the two-digit
             // fields around it.
             in.lpfFrequency = 20000;
             in.lpfSlope = 4;
         },
         {"01", "01", "01", "02", "4E20", "04", "01"}},
        {"F ends with the constant 01",
         {'F', 12},
         [](MixerState& s) {
             auto& in = s.inputs[11];
             in.hpfOn = 0;
             in.hpfType = 1;
             in.hpfFrequency = 80;
             in.hpfSlope = 8;
         },
         {"01", "0C", "00", "01", "0050", "08", "01"}},
        {"G: type + 1, gain halved (151)",
         {'G', 3, 2},
         [](MixerState& s) {
             auto& in = s.inputs[2];
             in.peqOn = 1;
             // Band 2 is peqBands[1]. The last member 1 is sent as type 2, the gain 151 is halved
             // and truncated to 75 (4B), 1000 becomes 03E8, and the third member 0x40 is sent
             // last.
             in.peqBands[1] = {1000, 151, 0x40, {}, 1};
         },
         {"01", "03", "01", "02", "02", "03E8", "4B", "40"}},
        {"G: band 5, gain 300",
         {'G', 14, 5},
         [](MixerState& s) {
             // peqOn stays at its reset 0. The type 2 goes out as 03, the gain 300 halves to 150
             // (96), and 200 goes out as C8.
             s.inputs[13].peqBands[4] = {20000, 300, 200, {}, 2};
         },
         {"01", "0E", "00", "05", "03", "4E20", "96", "C8"}},
        {"H: 31 gains halved",
         {'H', 2},
         [](MixerState& s) {
             s.outputs[1].geqOn = 1;
             for (int b = 0; b < kGeqBandCount; ++b)
                 s.outputs[1].geqBands[static_cast<size_t>(b)].gain = 2 * b + 1;
         },
         geq},
        {"I",
         {'I', 13},
         [](MixerState& s) {
             auto& in = s.inputs[12];
             in.sendMain = 0x40;
             in.sendAux = {1, 2, 3, 4};
             in.sendDante = {5, 6, 7, 8};
         },
         {"01", "0D", "40", "01", "02", "03", "04", "05", "06", "07", "08"}},
        {"J",
         {'J', 12},
         [](MixerState& s) {
             s.inputs[11].sendDelay = 0x41;
             s.inputs[11].sendReverb = 0x42;
         },
         {"01", "0C", "41", "42"}},
        {"G 18: the last display-only strip has an EQ too",
         {'G', 18, 2},
         [](MixerState& s) { s.inputs[17].peqBands[1] = {1000, 160, 10, {}, 0}; },
         {"01", "12", "00", "02", "01", "03E8", "50", "0A"}},
        {"E 16: filters reach the first sixteen inputs",
         {'E', 16},
         [](MixerState& s) { s.inputs[15].lpfOn = 1; },
         {"01", "10", "01", "02", "4E20", "02", "01"}},
        {"K 1: AUX 1", {'K', 1}, [](MixerState& s) { s.outputs[2].solo = 1; }, {"01", "01", "01"}},
        {"K 8: DANTE 4",
         {'K', 8},
         [](MixerState& s) { s.outputs[9].solo = 1; },
         {"01", "08", "01"}},
        {"K 9: channel 1",
         {'K', 9},
         [](MixerState& s) { s.inputs[0].solo = 1; },
         {"01", "09", "01"}},
        {"K 22: Reverb",
         {'K', 22},
         [](MixerState& s) { s.inputs[13].solo = 1; },
         {"01", "16", "01"}},
        {"L 14: Reverb",
         {'L', 14},
         [](MixerState& s) { s.inputs[13].pan = 0x33; },
         {"01", "0E", "33"}},
        {"L 15: MAIN",
         {'L', 15},
         [](MixerState& s) { s.outputs[0].pan = 0x64; },
         {"01", "0F", "64"}},
        {"M",
         {'M'},
         [](MixerState& s) {
             auto& fx = s.inputs[13].effectParams;
             // M names no strip number: its fields, after the unit, are the reverb parameters of
             // strip index 13. The low-pass 8000 takes four digits (1F40).
             fx[kRevDelay1] = 1;
             fx[kRevDelay2] = 2;
             fx[kRevDelay3] = 3;
             fx[kRevDelay4] = 4;
             fx[kRevTime] = 5;
             fx[kRevLpf] = 8000;
         },
         {"01", "01", "02", "03", "04", "05", "1F40"}},
        {"N",
         {'N'},
         [](MixerState& s) {
             auto& fx = s.inputs[12].effectParams;
             // N reads the effect parameters of strip index 12. The two pre-delays take four
             // digits each (3000 is 0BB8), while the feedback takes two.
             fx[kPreDelay1] = 3000;
             fx[kPreDelay2] = 4000;
             fx[kFeedback] = 0x32;
             fx[kDelayLpf] = 20000;
         },
         {"01", "0BB8", "0FA0", "32", "4E20"}},
        {"O: phantom mask of channels 1 and 8",
         {'O', 5},
         [](MixerState& s) {
             // The mask field sets bit k for channel k+1 among the first eight channels, so
             // channels 1 and 8 give 81. Channel 9's flag is set here too but does not change that
             // byte. Polarity, source and gain come from the addressed strip, index 4.
             s.inputs[0].phantom = 1;
             s.inputs[7].phantom = 1;
             s.inputs[8].phantom = 1;
             s.inputs[4].polarity = 1;
             s.inputs[4].source = 3;
             s.inputs[4].inputGain = 0x3C;
         },
         {"01", "05", "01", "03", "81", "3C"}},
        {"O 16: same mask",
         {'O', 16},
         [](MixerState& s) {
             // The mask is the same whatever strip O names, while polarity, source and gain for O
             // 16 come from strip index 15 at their reset values.
             s.inputs[0].phantom = 1;
             s.inputs[7].phantom = 1;
         },
         {"01", "10", "00", "00", "81", "00"}},
        {"P 3: AUX 1 is wire 1",
         {'P', 3},
         [](MixerState& s) { s.outputs[2].pickupPoint = 2; },
         {"01", "01", "02"}},
        {"P 10: decimal field",
         {'P', 10},
         [](MixerState& s) { s.outputs[9].pickupPoint = 12; },
         {"01", "08", "12"}},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE labels any failure below with the case name.
        SCOPED_TRACE(c.what);
        // A fresh state per case keeps one case's settings out of the next.
        MixerState s = ResetState();
        c.set(s);
        const std::string frame = BuildOutboundFrame(s, c.command);
        EXPECT_TRUE(FrameChecksumValid(frame)) << frame;
        // This guards the frame[1] read: an empty frame counts as a failure and the rest of the
        // case is skipped.
        if (frame.size() < 2) {
            ADD_FAILURE() << "no frame";
            continue;
        }
        EXPECT_EQ(frame[1], c.command.letter);
        EXPECT_THAT(FieldsOf(frame), ElementsAreArray(c.fields)) << frame;
    }
}

TEST(BuildOutboundFrame, NumbersThatAddressNothingGiveNoFrame) {
    const MixerState s = ResetState();
    // The list probes each letter's edges: A 23 and 24 fall in the gap between 22 and 25, G bands
    // must be 1 to 5, Q takes only 0 and 1, R builds no frame through this path, and X is no known
    // letter.
    const std::vector<OutboundCommand> commands = {
        // Gate, compressor and effect sends exist on the twelve channels only.
        {'B', 13},   {'C', 14},    {'J', 13}, {'E', 17}, {'F', 17}, {'I', 15}, {'G', 19, 1},
        {'A', 0},    {'A', 23},    {'A', 24}, {'A', 29}, {'B', 0},  {'B', 15},
        {'J', 15},   {'O', 0},     {'O', 17}, {'D', 0},  {'H', 11}, {'K', 0},
        {'K', 23},   {'L', 0},     {'L', 16}, {'P', 2},  {'P', 11}, {'G', 1, 0},
        {'G', 1, 6}, {'Q', 2},  {'Q', -1}, {'R', 1},  {'X', 1},
    };
    for (const OutboundCommand& c : commands) {
        EXPECT_EQ(BuildOutboundFrame(s, c), "") << c.letter << " n=" << c.n << " band=" << c.band;
    }
}

TEST(FullStateSequence, HoldsTheWholePushInWireOrder) {
    const std::vector<OutboundCommand> seq = FullStateSequence();
    // The count is 237 = 1 + 44 + 4 + 72 + 20 + 70 + 15 + 8 + 3, matching the letter groups built
    // below.
    ASSERT_EQ(seq.size(), 237u);

    std::string letters;
    for (const auto& c : seq) letters += c.letter;
    std::string expected = "Q";
    for (int i = 0; i < 22; ++i) expected += "AK";
    expected += "AAAA";
    for (int i = 0; i < 12; ++i) expected += "BCEFJO";
    for (int i = 0; i < 10; ++i) expected += "DH";
    for (int i = 0; i < 14; ++i) expected += "GGGGI";
    expected += std::string(15, 'L') + std::string(8, 'P') + "MNQ";
    EXPECT_EQ(letters, expected);

    // The push opens and closes with Q 0, the meter stop.
    EXPECT_EQ(seq.front(), (OutboundCommand{'Q', 0}));
    EXPECT_EQ(seq.back(), (OutboundCommand{'Q', 0}));
    std::vector<int> levelNumbers;
    for (const auto& c : seq) {
        if (c.letter == 'A') levelNumbers.push_back(c.n);
    }
    std::vector<int> expectedLevels;
    for (int n = 1; n <= 22; ++n) expectedLevels.push_back(n);
    // The A numbers run 1 to 22 and then 25 to 28; 23 and 24 are never sent.
    for (int n = 25; n <= 28; ++n) expectedLevels.push_back(n);
    EXPECT_EQ(levelNumbers, expectedLevels);
    // Index 141 is the first G, reached after Q, 22 AK pairs, four A, twelve six-letter groups and
    // ten DH pairs.
    EXPECT_EQ(seq[1 + 44 + 4 + 72 + 20], (OutboundCommand{'G', 1, 1}));
    // Three commands on, strip 1 is still in use at band 4, so each GGGGI group sends bands 1 to 4
    // of one strip before its I.
    EXPECT_EQ(seq[1 + 44 + 4 + 72 + 20 + 3], (OutboundCommand{'G', 1, 4}));
    // Index 226 follows the 70 G/I commands and 15 L commands, and the first P there addresses 3,
    // not 1.
    EXPECT_EQ(seq[1 + 44 + 4 + 72 + 20 + 70 + 15], (OutboundCommand{'P', 3}));

    // Apart from the two meter stops, no command repeats, and every one builds.
    const MixerState s = ResetState();
    std::set<std::tuple<char, int, int>> seen;
    // The loop skips the first and last entries, the two Q 0 stops, which are the only allowed
    // repeat.
    for (std::size_t i = 1; i + 1 < seq.size(); ++i) {
        const auto& c = seq[i];
        EXPECT_TRUE(seen.insert({c.letter, c.n, c.band}).second) << c.letter << c.n;
    }
    for (const auto& c : seq) {
        // Every command in the push, including the Q stops, must build a frame with a valid
        // checksum from a reset state.
        EXPECT_TRUE(FrameChecksumValid(BuildOutboundFrame(s, c))) << c.letter << " n=" << c.n;
    }
}

TEST(PauseAfterMs, OnlyStateRequestAndPickUpWait) {
    // Z and P hold the next frame for 10 ms; the other letters listed send the next frame at once.
    for (char letter : {'Z', 'P'}) EXPECT_EQ(PauseAfterMs(letter), 10) << letter;
    for (char letter : {'A', 'G', 'H', 'O', 'Q', 'R'}) EXPECT_EQ(PauseAfterMs(letter), 0) << letter;
}

}  // namespace
}  // namespace veldar
