// Raw device steps <-> what the operator reads and types.
#pragma once

#include <array>
#include <optional>
#include <cstdint>
#include <string>
#include <string_view>

namespace veldar {

enum class Scale {
    Level,           // 0..70, dB = raw - 60
    Threshold,       // 0..60, dB = raw - 60
    Pan,             // 0..200, (raw - 100) / 100
    EqGain,          // 0..300, dB = (raw - 150) / 10
    Frequency,       // 20..20000 Hz
    Q,               // 1..200, Q = raw / 10
    Slope,           // 2..8, -6 x raw dB/Oct
    Attack,          // 1..250 ms
    Release,         // 20..250 ms (input gate and compressor)
    LimiterRelease,  // 1..250 ms (output limiter)
    Ratio,           // 10..100, 1:(raw / 10)
    MakeupGain,      // 0..200, dB = raw / 10
    PreampGain,      // 0..60 on channels 1-6, 0..20 on 7-12
    ReverbTime,      // 1..100, s = raw / 10
    DelayTime,       // 30..100 ms
    PreDelay,        // 10..1000 ms
    Feedback,        // 0..100 %
    Switch,          // 0 / 1
};

struct ScaleRange {
    int32_t min = 0;
    int32_t max = 0;
};

// Raw range of a scale. PreampGain takes the channel's own maximum.
ScaleRange RangeOf(Scale scale, int32_t preampMaximum = 60);

// The displayed number (integral for the integer scales).
double ToDisplay(Scale scale, int32_t raw);

// The displayed text: "-60dB", "0.00", "1.5dB", "1000Hz", "-24dB/Oct", "1:2.5", "OPEN" ...
// Values are shown as they are, without range checks. Independent of the C locale.
std::string FormatValue(Scale scale, int32_t raw);

// Typed text to a raw step, clamped into the range; text that is no number reads as 0.
// Switch accepts "OPEN"/"CLOSE" in any case as well as numbers.
int32_t FromTyped(Scale scale, std::string_view text, int32_t preampMaximum = 60);

// What an operator typed, checked before it may change a value: a finite number, optionally
// followed by its unit ("-6", "-6dB", "250ms", "1.5", "1:4" for a ratio; "1k" or "1.2kHz" for
// a frequency), or "open"/"close" for a switch. Returns the text FromTyped reads for it, or
// nullopt when it is none of these (a typo must not move a level to 0 dB or its top).
std::optional<std::string> CheckTyped(Scale scale, std::string_view text);

// The number at the start of typed text, as the C conversions read it: leading blanks, a
// sign, digits (and for reals a fraction and an exponent); 0 when there is none.
long long TypedInt(std::string_view text);
double TypedReal(std::string_view text);

// Truncation toward zero that forgives binary rounding: a value within a millionth of an
// integer counts as that integer, so typed -0.3 dB stores 147, not 146.
int32_t TruncRaw(double value);

// Frequency knob position: trunc(100 log10 f - 100); 20 Hz -> 30, 20000 Hz -> 330.
int FrequencyToPosition(double hertz);
// Nearest integer to 10^((p + 100) / 100), halves up; 30 -> 20 Hz, 330 -> 19953 Hz.
int32_t PositionToFrequency(int position);

// Raw band values from a graph drag.
int32_t FrequencyFromDrag(double hertz);
int32_t EqGainFromDb(double db);

// Positions of the vertical sliders and the Q knob.
inline int FaderPositionFromLevel(int32_t level) { return 70 - level; }
inline int32_t LevelFromFaderPosition(int position) { return 70 - position; }
inline int PreampPositionFromGain(int32_t gain, int32_t maximum) { return maximum - gain; }
inline int32_t PreampGainFromPosition(int position, int32_t maximum) { return maximum - position; }
inline int QKnobPosition(int32_t q) { return q - 1; }
inline int32_t QFromKnobPosition(int position) { return position + 1; }

// Slope list texts, index 0 is code 2 ("-12dB/Oct") ... index 6 is code 8 ("-48dB/Oct").
std::string SlopeText(int32_t code);

// Graphic EQ band labels "20" ... "1k25" ... "20k", in band order.
extern const std::array<const char*, 31> kGeqBandLabels;

}  // namespace veldar
