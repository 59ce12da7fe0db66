// What the gate, compressor and limiter do to a level, as the editors draw it: a line of three
// straight pieces on the -60..0 dB frame, and where the draggable points stand on it.
#pragma once

#include <vector>

#include "model/graph_geometry.h"
#include "model/mixer_state.h"

namespace veldar {

// A point of a transfer graph, in dB (input across, output up).
struct TransferPoint {
    int index = 0;  // what a drag of it reports
    double input = 0;
    double output = 0;
};

struct TransferCurve {
    TransferGraph graph;  // knees, slopes and offsets; the client rect is the view's
    std::vector<TransferPoint> points;
};

// Gate: unity above the threshold (gateThreshold - 60 dB); below it the level drops by the
// kept gate value (a console-only depth: |gateKept| dB, at most 60), joined to the knee by a
// steep step 1 dB wide. Point 0 is the knee (threshold), point 1 sits on the lower line 10 dB
// below the threshold, so dragging it up and down sets the depth.
TransferCurve GateCurve(const InputStrip& strip);
inline constexpr double kGateDepthPointOffsetDb = 10;

// Compressor and limiter: unity plus make-up below the threshold, 1:ratio above it; point 0 is
// the knee. Ratio raw 10-100 is 1.0-10.0, make-up raw 0-200 is 0-20 dB.
TransferCurve CompressorCurve(int32_t threshold, int32_t ratio, int32_t makeup);
inline TransferCurve CompressorCurve(const InputStrip& s) {
    return CompressorCurve(s.compThreshold, s.compRatio, s.compGain);
}
inline TransferCurve LimiterCurve(const OutputStrip& s) {
    return CompressorCurve(s.limiterThreshold, s.limiterRatio, s.limiterGain);
}

// The output level the curve gives for an input level.
double TransferOutput(const TransferGraph& graph, double inputDb);

}  // namespace veldar
