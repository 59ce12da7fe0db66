/*
 * Tests the mixer state's reset, the fixed-size name store with its UTF-8 truncation, the mapping
 * between device strip numbers and strip references, the lookup of level and mute fields for a
 * strip number, and the per-channel preamp gain maximum. The reset writes defaults field by field
 * and clears groups and names, but leaves some fields as they were; these tests pin down which
 * ones.
 */
#include <gtest/gtest.h>

#include "model/mixer_state.h"
#include "model/strip_numbers.h"

namespace veldar {
namespace {

TEST(ResetMixerState, WritesDefaultsAndKeepsUndefaultedFields) {
    // Fields are set before the reset to show which values it overwrites and which it keeps.
    MixerState s;
    s.inputs[3].mute = 1;
    s.inputs[3].pan = 77;
    // Reserved words of a band are set so the test can show that the reset clears the whole band,
    // not just its named fields.
    s.inputs[3].peqBands[3].reserved = {5, 6};
    s.muteGroups[1].inputs[2] = 1;
    s.engagedMuteGroup = 2;
    s.controlGroupEngaged[3] = 1;
    SetNameText(s.viewGroups[0].name, "stage");
    ResetMixerState(s, Language::English);

    const InputStrip& in = s.inputs[3];
    EXPECT_EQ(in.peqBands[3].frequency, 2000);
    EXPECT_EQ(in.peqBands[3].gain, 150);
    EXPECT_EQ(in.peqBands[3].q, 100);
    EXPECT_EQ(in.peqBands[3].type, 0);
    EXPECT_EQ(in.peqBands[3].reserved[0], 0) << "a band's other words are cleared";
    EXPECT_EQ(in.hpfFrequency, 20);
    EXPECT_EQ(in.lpfFrequency, 20000);
    EXPECT_EQ(in.hpfSlope, 2);
    EXPECT_EQ(in.volume, 70);
    EXPECT_EQ(in.compRatio, 10);
    EXPECT_EQ(in.gateKept, 20);
    EXPECT_EQ(in.gateRelease, 20);
    // Each strip stores its own index.
    EXPECT_EQ(in.stripIndex, 3);
    EXPECT_EQ(in.effectParams[kPreDelay1], 10);
    EXPECT_EQ(in.effectParams[kDelayLpf], 20);
    EXPECT_EQ(in.effectParams[kRevDelay4], 30);
    EXPECT_EQ(in.effectParams[kRevTime], 1);
    EXPECT_EQ(in.mute, 1) << "mute has no default";
    EXPECT_EQ(in.pan, 77) << "pan has no default";

    const OutputStrip& out = s.outputs[5];
    EXPECT_EQ(out.geqBands[17].frequency, 1000);
    EXPECT_EQ(out.geqBands[17].q, 25);
    EXPECT_EQ(out.geqBands[30].frequency, 20000);
    EXPECT_EQ(out.volume, 30);
    EXPECT_EQ(out.pickupPoint, 1);
    EXPECT_EQ(out.limiterRelease, 20);
    EXPECT_EQ(out.stripIndex, 5);

    EXPECT_EQ(s.muteGroups[1].inputs[2], 0);
    EXPECT_EQ(s.engagedMuteGroup, 0);
    EXPECT_EQ(s.controlGroupEngaged[3], 0);
    EXPECT_EQ(NameText(s.viewGroups[0].name), "");
}

TEST(ResetMixerState, NamesStripsInTheChosenLanguage) {
    struct Case {
        bool input;
        int index;
        const char* english;
        const char* chinese;
    };
    // Inputs 12 and 16 are DELAY and 13 and 17 are Reverb, while 14 and 15 are named as channels;
    // output 1 is a second MAIN, and it keeps the English text in Chinese.
    const Case cases[] = {
        {true, 0, "CH 1", "通道 1"},      {true, 11, "CH 12", "通道 12"},
        {true, 12, "DELAY", "延时"},      {true, 13, "Reverb", "混响"},
        {true, 14, "CH 15", "通道 15"},   {true, 15, "CH 16", "通道 16"},
        {true, 16, "DELAY", "延时"},      {true, 17, "Reverb", "混响"},
        {false, 0, "MAIN", "主音量"},     {false, 1, "MAIN", "MAIN"},
        {false, 2, "AUX 1", "辅助 1"},    {false, 5, "AUX 4", "辅助 4"},
        {false, 6, "DANTE 1", "DANTE 1"}, {false, 9, "DANTE 4", "DANTE 4"},
    };
    MixerState en, zh;
    ResetMixerState(en, Language::English);
    ResetMixerState(zh, Language::Chinese);
    for (const Case& c : cases) {
        const auto i = static_cast<size_t>(c.index);
        const auto& enName = c.input ? en.inputs[i].stripName : en.outputs[i].stripName;
        const auto& zhName = c.input ? zh.inputs[i].stripName : zh.outputs[i].stripName;
        EXPECT_EQ(NameText(enName), c.english) << c.index;
        EXPECT_EQ(NameText(zhName), c.chinese) << c.index;
    }
}

TEST(FixedName, KeepsItsRoomAndNeverSplitsACharacter) {
    FixedName name;
    // A long ASCII text is cut to kNameStoreBytes - 1 bytes, leaving room for the NUL.
    SetNameText(name, std::string(60, 'A'));
    EXPECT_EQ(NameText(name), std::string(kNameStoreBytes - 1, 'A'));
    // Sixteen three-byte characters: the sixteenth would end at byte 48.
    std::string wide;
    for (int i = 0; i < 16; ++i) wide += "一";
    SetNameText(name, wide);
    // 45 bytes hold 15 whole three-byte characters; the sixteenth would need bytes up to 48, so it
    // is dropped whole instead of split.
    EXPECT_EQ(NameText(name).size(), 45u);
    // With a limit of 17 bytes, five characters take 15 bytes and the sixth would end at 18, so
    // only five are kept.
    EXPECT_EQ(Utf8Prefix("一二三四五六", 17), "一二三四五");
    // A full store without NUL still reads safely.
    name.fill('x');
    // Without a NUL, reading stops at the end of the store and returns all kNameStoreBytes bytes.
    EXPECT_EQ(NameText(name).size(), static_cast<size_t>(kNameStoreBytes));
}

TEST(StripNumbers, MapBothWays) {
    struct Case {
        int number;
        std::optional<StripRef> ref;
    };
    // Numbers 1-12 map to inputs 0-11 and 13-22 to outputs 0-9; 25-28 are the DELAY and Reverb
    // strips, where the third field picks the output side (26, 28). Numbers 0, 23, 24, 29 and
    // negative numbers map to nothing.
    const Case cases[] = {
        {0, std::nullopt},
        {1, StripRef{StripKind::Input, 0}},
        {12, StripRef{StripKind::Input, 11}},
        {13, StripRef{StripKind::Output, 0}},
        {22, StripRef{StripKind::Output, 9}},
        {23, std::nullopt},
        {24, std::nullopt},
        {25, StripRef{StripKind::Input, kDelayStrip, false}},
        {26, StripRef{StripKind::Input, kDelayStrip, true}},
        {27, StripRef{StripKind::Input, kReverbStrip, false}},
        {28, StripRef{StripKind::Input, kReverbStrip, true}},
        {29, std::nullopt},
        {-1, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StripFromNumber(c.number), c.ref) << c.number;
        // The reverse mapping is checked only for numbers that have a strip.
        if (c.ref) {
            EXPECT_EQ(StripNumberOf(*c.ref), c.number);
        }
    }
    EXPECT_EQ(StripNumberOf({StripKind::Input, 14}), 0) << "inputs 14-17 reach no device strip";
}

TEST(StripNumbers, LevelPairPicksTheEffectOutputSide) {
    MixerState s;
    s.inputs[kDelayStrip].mute = 1;
    s.inputs[kDelayStrip].outVolume = 42;
    s.outputs[0].volume = 33;
    // 26 is the DELAY output side, so the pair points at outVolume and outMute. 25 is its input
    // side and reads mute, 13 reads MAIN's volume, and 29 gives an empty result.
    const auto delayOut = LevelPairOf(s, 26);
    ASSERT_TRUE(delayOut);
    EXPECT_EQ(*delayOut->volume, 42);
    EXPECT_EQ(delayOut->mute, &s.inputs[kDelayStrip].outMute);
    EXPECT_EQ(*LevelPairOf(s, 25)->mute, 1);
    EXPECT_EQ(*LevelPairOf(s, 13)->volume, 33);
    EXPECT_FALSE(LevelPairOf(s, 29));
}

TEST(PreampGain, MaximumDependsOnTheChannel) {
    // Inputs 0-5 allow up to 60, inputs 6-11 up to 20, and input 12 (DELAY) allows 0.
    EXPECT_EQ(PreampGainMaximum(0), 60);
    EXPECT_EQ(PreampGainMaximum(5), 60);
    EXPECT_EQ(PreampGainMaximum(6), 20);
    EXPECT_EQ(PreampGainMaximum(11), 20);
    EXPECT_EQ(PreampGainMaximum(12), 0);
}

}  // namespace
}  // namespace veldar
