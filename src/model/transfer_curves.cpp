#include "model/transfer_curves.h"

#include <algorithm>
#include <cmath>

namespace veldar {

namespace {

constexpr double kStepWidthDb = 1;

double Db(int32_t raw) { return static_cast<double>(raw) - 60; }

}  // namespace

TransferCurve GateCurve(const InputStrip& strip) {
    TransferCurve c;
    const double threshold = std::clamp(Db(strip.gateThreshold), -60.0, 0.0);
    // The kept value's size is the depth (a reset keeps 20, a drag stores the drop, negative).
    const double depth = -std::min(std::abs(static_cast<double>(strip.gateKept)), 60.0);
    TransferGraph& g = c.graph;
    g.lowerKnee = threshold - kStepWidthDb;
    g.upperKnee = threshold;
    // Below: attenuated by the depth. The step rises from the lower line to the knee.
    g.slopes = {1, (kStepWidthDb - depth) / kStepWidthDb, 1};
    g.offsets = {depth, threshold - g.slopes[1] * threshold, 0};
    c.points = {{0, threshold, threshold},
                {1, threshold - kGateDepthPointOffsetDb, threshold - kGateDepthPointOffsetDb + depth}};
    return c;
}

TransferCurve CompressorCurve(int32_t threshold, int32_t ratio, int32_t makeup) {
    TransferCurve c;
    const double t = std::clamp(Db(threshold), -60.0, 0.0);
    const double r = std::max(1.0, ratio * 0.1);
    const double m = std::clamp(makeup * 0.1, 0.0, 20.0);
    TransferGraph& g = c.graph;
    g.lowerKnee = t;
    g.upperKnee = t;
    g.slopes = {1, 1, 1 / r};
    g.offsets = {m, m, t - t / r + m};
    c.points = {{0, t, t + m}};
    return c;
}

double TransferOutput(const TransferGraph& g, double inputDb) {
    const size_t piece = inputDb < g.lowerKnee ? 0 : inputDb < g.upperKnee ? 1 : 2;
    return g.slopes[piece] * inputDb + g.offsets[piece];
}

}  // namespace veldar
