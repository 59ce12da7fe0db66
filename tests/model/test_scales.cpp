/*
 * Tests the conversions between raw device words and what the user sees or types. FormatValue
 * produces the text for each Scale, FromTyped turns typed text into a clamped raw word, and
 * CheckTyped validates typed text, returning normalised text or nothing. The logarithmic frequency
 * knob and the smaller slider and drag helpers are checked as well. Typed text is meant to pass
 * CheckTyped first and then FromTyped, as the final check with "1k" shows.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "model/scales.h"

namespace veldar {
namespace {

TEST(Scales, FormatShowsEachScaleAsTheStripDoes) {
    struct Case {
        Scale scale;
        int32_t raw;
        const char* text;
    };
    // Worked scales: Level 60 is 0 dB at 1 dB a step; Pan 100 is centre at 0.01 a step; EqGain 150
    // is 0 dB at 0.1 dB a step; Q, Ratio, MakeupGain and ReverbTime are in tenths; any nonzero
    // Switch shows OPEN.
    const Case cases[] = {
        {Scale::Level, 0, "-60dB"},        {Scale::Level, 70, "10dB"},
        {Scale::Level, 60, "0dB"},         {Scale::Threshold, 0, "-60dB"},
        {Scale::Pan, 100, "0.00"},         {Scale::Pan, 0, "-1.00"},
        {Scale::Pan, 200, "1.00"},         {Scale::Pan, 99, "-0.01"},
        {Scale::EqGain, 150, "0.0dB"},     {Scale::EqGain, 0, "-15.0dB"},
        {Scale::EqGain, 300, "15.0dB"},    {Scale::EqGain, 149, "-0.1dB"},
        {Scale::Frequency, 1000, "1000Hz"}, {Scale::Q, 20, "2.00"},
        {Scale::Q, 1, "0.10"},             {Scale::Slope, 2, "-12dB/Oct"},
        {Scale::Slope, 8, "-48dB/Oct"},    {Scale::Attack, 1, "1ms"},
        {Scale::Release, 250, "250ms"},    {Scale::Ratio, 25, "1:2.5"},
        {Scale::Ratio, 100, "1:10.0"},     {Scale::MakeupGain, 55, "5.5dB"},
        {Scale::PreampGain, 45, "45"},     {Scale::ReverbTime, 1, "0.1s"},
        {Scale::ReverbTime, 100, "10.0s"}, {Scale::DelayTime, 30, "30ms"},
        {Scale::PreDelay, 1000, "1000ms"}, {Scale::Feedback, 50, "50%"},
        {Scale::Switch, 1, "OPEN"},        {Scale::Switch, 0, "CLOSE"},
        {Scale::Switch, 7, "OPEN"},
        // Device values outside the range are shown as they are.
        {Scale::Level, 90, "30dB"},        {Scale::EqGain, -10, "-16.0dB"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatValue(c.scale, c.raw), c.text) << static_cast<int>(c.scale) << " " << c.raw;
    }
}

TEST(Scales, TypedEntryClampsAndConverts) {
    struct Case {
        Scale scale;
        const char* text;
        int32_t raw;
        // Only the PreampGain rows set this top of the preamp range to anything other than 60.
        int32_t preampMax = 60;
    };
    // Values are clamped to each scale's range: Level -75 gives 0 and 12 gives 70; Frequency runs
    // 20 to 20000; Q 1 to 200; Ratio 10 to 100. Release stops at 20, but LimiterRelease allows 5.
    // Level -6.9 gives 54, the same as -6, while EqGain -0.05 still moves one step to 149.
    const Case cases[] = {
        {Scale::Level, "-75", 0},          {Scale::Level, "12", 70},
        {Scale::Level, "-6", 54},          {Scale::Level, "-6.9", 54},
        {Scale::Threshold, "5", 60},       {Scale::Threshold, "-20", 40},
        {Scale::Pan, "-1.5", 0},           {Scale::Pan, "1.01", 200},
        {Scale::Pan, "0", 100},            {Scale::Pan, "0.29", 129},
        {Scale::EqGain, "-0.05", 149},     {Scale::EqGain, "-0.3", 147},
        {Scale::EqGain, "16", 300},        {Scale::EqGain, "-15.5", 0},
        {Scale::EqGain, "3.3", 183},
        {Scale::Frequency, "15", 20},      {Scale::Frequency, "25000", 20000},
        {Scale::Frequency, "1000.7", 1000}, {Scale::Frequency, "19.9", 20},
        {Scale::Q, "2.0", 20},             {Scale::Q, "0.05", 1},
        {Scale::Q, "25", 200},             {Scale::Q, "0.7", 7},
        {Scale::Ratio, "10.5", 100},       {Scale::Ratio, "30", 100},
        {Scale::Ratio, "0.5", 10},         {Scale::Ratio, "2.5", 25},
        {Scale::MakeupGain, "-1", 0},      {Scale::MakeupGain, "20.01", 200},
        {Scale::MakeupGain, "4.2", 42},
        {Scale::Attack, "0", 1},           {Scale::Attack, "300", 250},
        {Scale::Release, "5", 20},         {Scale::LimiterRelease, "5", 5},
        {Scale::PreampGain, "45", 20, 20}, {Scale::PreampGain, "45", 45, 60},
        {Scale::PreampGain, "-3", 0, 60},
        {Scale::ReverbTime, "0.05", 1},    {Scale::ReverbTime, "12", 100},
        {Scale::ReverbTime, "2.3", 23},
        {Scale::DelayTime, "10", 30},      {Scale::DelayTime, "150", 100},
        {Scale::PreDelay, "5", 10},        {Scale::PreDelay, "2000", 1000},
        {Scale::Feedback, "-5", 0},        {Scale::Feedback, "120", 100},
        {Scale::Slope, "-24", 4},          {Scale::Slope, "3", 3},
        {Scale::Switch, "open", 1},        {Scale::Switch, " Close", 0},
        {Scale::Switch, "1", 1},
        // Not a number: read as 0, then clamped.
        {Scale::Level, "abc", 60},         {Scale::Frequency, "", 20},
        {Scale::Q, "x", 1},                {Scale::EqGain, "--", 150},
        // Leading blanks and trailing text, as the C conversions read them.
        {Scale::Level, "  -10dB", 50},     {Scale::EqGain, "+2.5dB", 175},
        // Absurd input never overflows.
        {Scale::Level, "99999999999999999999", 70},
        {Scale::EqGain, "-1e400", 0},      {Scale::EqGain, "1e-400", 150},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FromTyped(c.scale, c.text, c.preampMax), c.raw)
            << static_cast<int>(c.scale) << " '" << c.text << "'";
    }
}

TEST(Scales, FrequencyKnobPositions) {
    // Position is 100 per decade, offset by 100: 20 Hz is 100·1.301 - 100 = 30.1, truncated to 30,
    // and 100 Hz is 100.
    EXPECT_EQ(FrequencyToPosition(20), 30);
    EXPECT_EQ(FrequencyToPosition(20000), 330);
    EXPECT_EQ(FrequencyToPosition(100), 100);
    EXPECT_EQ(FrequencyToPosition(0), -100) << "a broken value must not be undefined";
    // Going back, position 230 is 10^3.3 ≈ 1995.3 Hz, and 330 is 10^4.3 ≈ 19952.6 Hz, rounded to
    // 19953.
    const std::pair<int, int32_t> toFreq[] = {{30, 20}, {31, 20}, {100, 100}, {230, 1995}, {330, 19953}};
    for (auto [p, f] : toFreq) EXPECT_EQ(PositionToFrequency(p), f) << p;
    // Every knob position maps to a frequency that maps back to the same position or one
    // below it (trunc against round), never further.
    for (int p = 30; p <= 330; ++p) {
        // For example, position 31 gives 20 Hz, which maps back to 30: the one-step slip that is
        // allowed.
        const int back = FrequencyToPosition(PositionToFrequency(p));
        EXPECT_TRUE(back == p || back == p - 1) << p << " -> " << back;
    }
}

TEST(Scales, GraphDragAndSliderPositions) {
    // Dragging drops the fraction of the frequency, and EqGainFromDb(-0.05) lands on 149, as typed
    // entry does.
    EXPECT_EQ(FrequencyFromDrag(1015.9), 1015);
    EXPECT_EQ(EqGainFromDb(-0.05), 149);
    EXPECT_EQ(EqGainFromDb(15), 300);
    // Fader position 0 is the top (level 70); the preamp position counts down from the maximum, 20
    // - 5 = 15; the Q knob position plus one is the raw Q.
    EXPECT_EQ(FaderPositionFromLevel(70), 0);
    EXPECT_EQ(LevelFromFaderPosition(70), 0);
    EXPECT_EQ(PreampPositionFromGain(5, 20), 15);
    EXPECT_EQ(QFromKnobPosition(0), 1);
    EXPECT_EQ(QFromKnobPosition(199), 200);
}

TEST(Scales, GraphicEqLabels) {
    // Labels use k as the decimal point from 1 kHz up, so 1k25 is 1.25 kHz and 3k15 is 3.15 kHz.
    EXPECT_STREQ(kGeqBandLabels[0], "20");
    EXPECT_STREQ(kGeqBandLabels[2], "31.5");
    EXPECT_STREQ(kGeqBandLabels[17], "1k");
    EXPECT_STREQ(kGeqBandLabels[18], "1k25");
    EXPECT_STREQ(kGeqBandLabels[22], "3k15");
    EXPECT_STREQ(kGeqBandLabels[30], "20k");
}

}  // namespace
}  // namespace veldar

namespace veldar {
namespace {

// What may be typed: a finite number with its scale's unit, "1k" for frequencies, "1:N" for a
// ratio, open/close for switches. Anything else is refused rather than read as 0.
TEST(CheckTyped, AcceptsNumbersWithTheirUnitsAndRefusesTheRest) {
    struct Row {
        Scale scale;
        const char* text;
        std::optional<double> value;  // nullopt: refused
    };
    // A refused text must return nullopt; an accepted one is a plain number that stod reads back
    // as the given value, with the unit and k removed and 1:N reduced to N.
    const Row rows[] = {
        {Scale::Level, "-6", -6},           {Scale::Level, "-6dB", -6},
        {Scale::Level, " -6 db ", -6},      {Scale::Level, "+3.5", 3.5},
        {Scale::Level, ".5", 0.5},          {Scale::Level, "abc", std::nullopt},
        {Scale::Level, "", std::nullopt},   {Scale::Level, "-", std::nullopt},
        {Scale::Level, "1e999", std::nullopt}, {Scale::Level, "nan", std::nullopt},
        {Scale::Level, "inf", std::nullopt}, {Scale::Level, "5x", std::nullopt},
        {Scale::Level, "250ms", std::nullopt}, {Scale::Level, "open", std::nullopt},
        {Scale::Frequency, "1k", 1000},     {Scale::Frequency, "1.2kHz", 1200},
        {Scale::Frequency, "800 Hz", 800},  {Scale::Frequency, "1kdB", std::nullopt},
        {Scale::Attack, "250ms", 250},      {Scale::ReverbTime, "2.5s", 2.5},
        {Scale::Feedback, "40%", 40},       {Scale::Ratio, "1:4", 4},
        {Scale::Slope, "-24dB/Oct", -24},   {Scale::Level, "1e2", 100},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        const auto checked = CheckTyped(r.scale, r.text);
        EXPECT_EQ(checked.has_value(), r.value.has_value());
        if (checked && r.value) EXPECT_DOUBLE_EQ(std::stod(*checked), *r.value);
    }
    // Switch text comes back lower-cased.
    EXPECT_EQ(CheckTyped(Scale::Switch, "OPEN"), std::optional<std::string>("open"));
    EXPECT_EQ(CheckTyped(Scale::Switch, "close"), std::optional<std::string>("close"));
    EXPECT_EQ(FromTyped(Scale::Frequency, *CheckTyped(Scale::Frequency, "1k")), 1000);
}

}  // namespace
}  // namespace veldar
