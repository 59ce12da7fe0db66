// Preset data texts and list row texts, without a database.
#include <gtest/gtest.h>

#include <QString>
#include <string>

#include "library/library_row.h"
#include "library/preset_text.h"
#include "model/scene_image.h"
#include "sim/device_codec.h"

namespace veldar {
namespace {

// A reset state gives each test a known start, so only the fields a test sets differ.
MixerState Defaults() {
    MixerState s;
    ResetMixerState(s, Language::English);
    return s;
}

TEST(PresetText, EachFamilyWritesItsFieldsInTheStoredOrder) {
    MixerState s = Defaults();
    InputStrip& peq = s.inputs[2];
    peq.peqBands[0] = {100, 150, 7, {}, 1};
    peq.peqBands[1] = {1000, 180, 14, {}, 0};
    peq.peqBands[2] = {5000, 120, 20, {}, 0};
    peq.peqBands[3] = {12000, 300, 10, {}, 2};
    peq.peqBands[4] = {777, 1, 1, {}, 1};  // the fifth band is not stored
    peq.hpfOn = 1, peq.hpfType = 2, peq.hpfSlope = 4, peq.hpfFrequency = 80;
    peq.lpfOn = 0, peq.lpfType = 2, peq.lpfSlope = 2, peq.lpfFrequency = 18000;

    InputStrip& rev = s.inputs[kReverbStrip];
    rev.effectParams[kRevDelay1] = 30, rev.effectParams[kRevDelay2] = 45;
    rev.effectParams[kRevDelay3] = 60, rev.effectParams[kRevDelay4] = 100;
    rev.effectParams[kRevTime] = 25, rev.effectParams[kRevLpf] = 8000;
    rev.peqBands[0] = {200, 150, 10, {}, 0};
    rev.peqBands[1] = {800, 160, 20, {}, 1};
    rev.peqBands[2] = {3000, 170, 30, {}, 2};
    rev.peqBands[3] = {9000, 180, 40, {}, 0};

    auto& delay = s.inputs[kDelayStrip].effectParams;
    delay[kPreDelay1] = 500, delay[kPreDelay2] = 10, delay[kFeedback] = 50,
    delay[kDelayLpf] = 20000;

    InputStrip& dyn = s.inputs[4];
    dyn.compOn = 1, dyn.compThreshold = 40, dyn.compRatio = 30;
    dyn.compAttack = 10, dyn.compRelease = 100, dyn.compGain = 0;
    dyn.gateOn = 1, dyn.gateThreshold = 40, dyn.gateAttack = 10, dyn.gateRelease = 100;

    OutputStrip& out = s.outputs[3];
    out.limiterOn = 1, out.limiterThreshold = 30, out.limiterRatio = 40;
    out.limiterAttack = 5, out.limiterRelease = 100, out.limiterGain = 12;
    for (std::size_t b = 0; b < out.geqBands.size(); ++b)
        out.geqBands[b].gain = static_cast<int32_t>(b * 10);

    // Worked: on 1, threshold 40, ratio 30, attack 10, release 100 and gain 0 become the two-digit
    // hex fields 01 28 1E 0A 64 00, in that order.
    EXPECT_EQ(EncodePreset(PresetFamily::Compressor, s, 4), "01281E0A6400");
    // Gate on 1, threshold 40, attack 10 and release 100 give 01 28 0A 64.
    EXPECT_EQ(EncodePreset(PresetFamily::Noise, s, 4), "01280A64");
    // Delay fields mix widths: 500 becomes 01F4 and 10 becomes 000A in four digits, feedback 50
    // becomes 32 in two, and 20000 becomes 4E20.
    EXPECT_EQ(EncodePreset(PresetFamily::Delay, s, 0), "01F4000A324E20");
    // On 1, threshold 30, ratio 40, attack 5, release 100 and gain 12 give 01 1E 28 05 64 0C.
    EXPECT_EQ(EncodePreset(PresetFamily::Limit, s, 3), "011E2805640C");
    // Each stored band writes its last field in two digits, then its third, second and first in
    // four digits each. So {100, 150, 7, {}, 1} becomes 01 0007 0096 0064. The two comma groups
    // hold HPF then LPF: on and type in two digits, slope and frequency in four. Four bands of 14,
    // two commas and two groups of 12 give 82.
    EXPECT_EQ(EncodePreset(PresetFamily::Peq, s, 2),
              "0100070096006400000E00B403E80000140078138802000A012C2EE0,010200040050,000200024650");
    // Four delays take two digits each (1E 2D 3C 64), time 25 becomes 19, LPF 8000 becomes 1F40,
    // and then the four bands follow in the PEQ layout.
    EXPECT_EQ(EncodePreset(PresetFamily::Rev, s, 0),
              "1E2D3C64191F4000000A009600C801001400A0032002001E00AA0BB800002800B42328");
    // Gains are written in band order, four digits each, so 0, 10, 20 open the text. The tail at
    // 120 is 012C, which is 300, meaning 31 bands and 124 characters.
    const std::string geq = EncodePreset(PresetFamily::Geq, s, 3);
    EXPECT_EQ(geq.substr(0, 12), "0000000A0014");
    EXPECT_EQ(geq.substr(120), "012C");

    // Every family's text length equals its textLength, the same length the decoder demands.
    for (PresetFamily family : kPresetFamilies) {
        EXPECT_EQ(EncodePreset(family, s, 1).size(), InfoOf(family).textLength)
            << InfoOf(family).table;
    }
}

// A text decoded into a different strip must encode back identically from that strip.
TEST(PresetText, ATextReadsBackIntoTheStripItNames) {
    const MixerState source = sim::RandomDeviceState(11);
    struct Case {
        PresetFamily family;
        int from;
        int to;
    };
    const Case cases[] = {
        {PresetFamily::Rev, 0, 0},         {PresetFamily::Delay, 0, 0}, {PresetFamily::Noise, 3, 9},
        {PresetFamily::Compressor, 0, 11}, {PresetFamily::Peq, 5, 16},  {PresetFamily::Limit, 2, 7},
        {PresetFamily::Geq, 9, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(InfoOf(c.family).table);
        const std::string text = EncodePreset(c.family, source, c.from);
        MixerState target = Defaults();
        const MixerState before = target;
        EXPECT_EQ(DecodePreset(c.family, text, target, c.to), std::nullopt);
        EXPECT_EQ(EncodePreset(c.family, target, c.to), text);
        // Only the block of the target strip moved: writing the old block back restores all.
        EXPECT_NE(WriteSceneImage(target), WriteSceneImage(before));
        // Decoding the target strip's own default text undoes the first decode. If the image then
        // equals the original, nothing outside that block was written.
        ASSERT_EQ(DecodePreset(c.family, EncodePreset(c.family, before, c.to), target, c.to), std::nullopt);
        EXPECT_EQ(WriteSceneImage(target), WriteSceneImage(before))
            << "something outside the block changed";
    }
}

// Decoding a Limit or GEQ text into output 0 also fills output 1, so output 1 then encodes the
// same text. Decoding into output 2 leaves output 1 at its default.
TEST(PresetText, LimiterAndGraphicEqOnMainAlsoSetTheSecondMainSide) {
    const MixerState source = sim::RandomDeviceState(3);
    for (PresetFamily family : {PresetFamily::Limit, PresetFamily::Geq}) {
        SCOPED_TRACE(InfoOf(family).table);
        const std::string text = EncodePreset(family, source, 5);
        MixerState s = Defaults();
        EXPECT_EQ(DecodePreset(family, text, s, 0), std::nullopt);
        EXPECT_EQ(EncodePreset(family, s, 1), text);

        MixerState other = Defaults();
        const std::string untouched = EncodePreset(family, other, 1);
        EXPECT_EQ(DecodePreset(family, text, other, 2), std::nullopt);
        EXPECT_EQ(EncodePreset(family, other, 1), untouched) << "only output 0 has a twin";
    }
}

TEST(PresetText, AMalformedTextIsRefusedWholeAndChangesNothing) {
    struct Case {
        PresetFamily family;
        std::string text;
        const char* why;
    };
    const std::string peq =
        "0100070096006400000E00B403E80000140078138802000A012C2EE0,010200040050,000200024650";
    // Index 69 is the second comma: 56 band digits, one comma, then 12 HPF digits.
    std::string peqNoComma = peq;
    peqNoComma[69] = '0';
    const Case cases[] = {
        {PresetFamily::Compressor, "01281E0A64", "short"},
        {PresetFamily::Compressor, "01281E0A640000", "long"},
        {PresetFamily::Compressor, "", "empty"},
        {PresetFamily::Compressor, "01281E0A64G0", "not hex at the end"},
        {PresetFamily::Compressor, "01 81E0A6400", "a blank"},
        {PresetFamily::Compressor, "-1281E0A6400", "a sign"},
        {PresetFamily::Peq, peqNoComma, "separator missing"},
        {PresetFamily::Peq, peq.substr(0, 81) + "Z", "last character"},
        {PresetFamily::Geq, std::string(124, 'F').replace(60, 1, "\xE4"), "a non-ASCII byte"},
    };
    MixerState s = sim::RandomDeviceState(5);
    const SceneImage before = WriteSceneImage(s);
    // The image is compared after every case, so a decoder that wrote fields before spotting the
    // error would fail here.
    for (const Case& c : cases) {
        const auto error = DecodePreset(c.family, c.text, s, 0);
        EXPECT_TRUE(error.has_value()) << c.why;
        EXPECT_EQ(WriteSceneImage(s), before) << c.why;
    }
    // Lower-case hex is accepted, and this decode does write: 1e sets the ratio to 30.
    EXPECT_EQ(DecodePreset(PresetFamily::Compressor, "01281e0a6400", s, 0), std::nullopt)
        << "lower-case digits are still hex";
    EXPECT_EQ(s.inputs[0].compRatio, 30);
    // The text is well formed, but output 10 does not exist, so it is refused.
    EXPECT_TRUE(DecodePreset(PresetFamily::Limit, "011E2805640C", s, 10).has_value())
        << "no output 10";
}

// Values too wide for their field are clamped: -1 becomes 00, 300 becomes FF in two digits, and
// 70000 becomes FFFF in four. Every field keeps its width, so later fields keep their positions.
TEST(PresetText, ValuesOutsideTheirWidthAreClampedSoTheLayoutHolds) {
    MixerState s = Defaults();
    s.inputs[0].compOn = -1;
    s.inputs[0].compThreshold = 300;
    s.inputs[kDelayStrip].effectParams[kPreDelay1] = 70000;
    EXPECT_EQ(EncodePreset(PresetFamily::Compressor, s, 0).substr(0, 4), "00FF");
    EXPECT_EQ(EncodePreset(PresetFamily::Delay, s, 0).substr(0, 4), "FFFF");
}

// Only digits before the first colon form the ID. An empty ID, a letter or a leading space gives
// nullopt, and later colons stay in the name.
TEST(RowText, SplitsAtTheFirstColon) {
    struct Case {
        const char* text;
        std::optional<LibraryRow> row;
    };
    const Case cases[] = {
        {"3:Vocal:warm", LibraryRow{3, "Vocal:warm"}},
        {"3:", LibraryRow{3, ""}},
        {"12:SAVE12", LibraryRow{12, "SAVE12"}},
        {"SAVE PRESET", std::nullopt},
        {":name", std::nullopt},
        {"x3:name", std::nullopt},
        {" 3:name", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseRowText(QString::fromUtf8(c.text)), c.row) << c.text;
    // Text() rebuilds the row text, so parsing and formatting round trip.
    EXPECT_EQ((LibraryRow{3, "Vocal:warm"}).Text(), "3:Vocal:warm");
}

}  // namespace
}  // namespace veldar
