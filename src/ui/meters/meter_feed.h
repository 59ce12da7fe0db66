// What each meter display shows, read from MixerState's meter words (the device's 0..70 meter
// steps). Kept apart from the widgets so that every display reads a report the same way.
#pragma once

#include <cstdint>

#include "model/mixer_state.h"

namespace veldar::ui {


inline constexpr int kMeterTop = 70;

// A meter word as the displays take it: below 0 reads 0, above 70 reads 70.
int MeterStep(int32_t word);

// The two meters of an output strip. MAIN shows its left and right sides; a mono bus shows its
// one meter word on both.
struct OutputMeterPair {
    int left = 0;
    int right = 0;
};
OutputMeterPair OutputMeters(const MixerState& state, int output);

// The limiter editor's five bars, all from the output's meter and its limiter settings.
// IN, THRESHOLD and OUT on the 0..60 strip-meter scale (meter steps, 0 dB at 60); GR (gain
// reduction) and RATIO on 0..120: GR in half-dB steps, RATIO as stored (10 = 1:1, 100 = 10:1).
struct LimiterMeterLevels {
    double in = 0;
    double threshold = 0;
    double out = 0;
    double reduction = 0;
    double ratio = 0;
};
LimiterMeterLevels LimiterMeters(const MixerState& state, int output);


}  // namespace veldar::ui
