/*
 * Converts MixerState meter words into display values. MeterStep clamps each word, OutputMeters
 * picks an output strip's pair, and LimiterMeters runs the metered level through the output's
 * limiter curve to get the limiter editor's bars.
 */
#include "ui/meters/meter_feed.h"

#include <algorithm>

#include "model/transfer_curves.h"

namespace veldar::ui {

namespace {
// Meter steps put 0 dB at 60, as the level scale does.
constexpr double kZeroDbStep = 60;
}  // namespace

int MeterStep(int32_t word) { return std::clamp<int32_t>(word, 0, kMeterTop); }

OutputMeterPair OutputMeters(const MixerState& state, int output) {
    if (output < 0 || output >= kOutputStripCount) return {};
    const int own = MeterStep(state.outputs[static_cast<size_t>(output)].meter);
    // Output 0 takes its right side from output strip 1.
    if (output == 0) return {own, MeterStep(state.outputs[1].meter)};
    return {own, own};
}

LimiterMeterLevels LimiterMeters(const MixerState& state, int output) {
    if (output < 0 || output >= kOutputStripCount) return {};
    const OutputStrip& out = state.outputs[static_cast<size_t>(output)];
    LimiterMeterLevels levels;
    levels.in = MeterStep(out.meter);
    levels.threshold = std::clamp<int32_t>(out.limiterThreshold, 0, 60);
    levels.ratio = out.limiterRatio;
    // With the limiter off, OUT equals IN and reduction stays 0.
    levels.out = levels.in;
    if (out.limiterOn != 0) {
        const TransferCurve curve = LimiterCurve(out);
        // Example: step 66 gives inDb 6. If the curve returns 2 dB and limiterGain is 30 (makeup 3
        // dB), OUT is 62 and reduction is 2·(6+3−2) = 14.
        const double inDb = levels.in - kZeroDbStep;
        const double outDb = TransferOutput(curve.graph, inDb);
        const double makeupDb = out.limiterGain / 10.0;
        levels.out = std::clamp(outDb + kZeroDbStep, 0.0, double(kMeterTop));
        levels.reduction = std::clamp(2 * (inDb + makeupDb - outDb), 0.0, 120.0);
    }
    return levels;
}

}  // namespace veldar::ui
