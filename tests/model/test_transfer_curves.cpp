// The transfer curves the dynamics and limiter editors draw.
#include <gtest/gtest.h>

#include "model/transfer_curves.h"

namespace veldar {
namespace {

// Raw threshold minus 60 gives dB, and ratio and makeup are in tenths. With threshold 40 (-20 dB)
// and ratio 40 (1:4), input 0 dB sits 20 above the knee and comes out at -20 + 20/4 = -15. Makeup
// 60 lifts -30 to -24.
TEST(TransferCurves, CompressorKneeSlopeAndMakeUp) {
    struct Row {
        const char* what;
        int32_t threshold, ratio, makeup;
        double input, output;
    };
    const Row rows[] = {
        {"below the knee: unity", 40, 40, 0, -30, -30},
        {"at the knee", 40, 40, 0, -20, -20},
        {"above the knee at 1:4", 40, 40, 0, 0, -15},
        {"make-up lifts every level", 40, 40, 60, -30, -24},
        {"1:1 is a straight line", 30, 10, 0, -5, -5},
        {"1:10 above the knee", 60, 100, 0, 0, 0},
        {"threshold -60: everything is above", 0, 20, 0, -40, -50},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const TransferCurve c = CompressorCurve(r.threshold, r.ratio, r.makeup);
        EXPECT_NEAR(TransferOutput(c.graph, r.input), r.output, 1e-9);
        // The compressor has a single handle, on the knee at the threshold.
        ASSERT_EQ(c.points.size(), 1u);
        EXPECT_NEAR(c.points[0].input, r.threshold - 60.0, 1e-9);
        EXPECT_NEAR(c.points[0].output, TransferOutput(c.graph, c.points[0].input), 1e-9);
    }
}

TEST(TransferCurves, GateDropsBelowTheThresholdByTheKeptDepth) {
    InputStrip s{};
    s.gateThreshold = 20;  // -40 dB
    s.gateKept = -30;
    // Threshold 20 is -40 dB, and a kept value of -30 drops everything below it by 30, so -55
    // becomes -85.
    const TransferCurve c = GateCurve(s);
    EXPECT_NEAR(TransferOutput(c.graph, -20), -20, 1e-9) << "unity above";
    EXPECT_NEAR(TransferOutput(c.graph, -40), -40, 1e-9) << "the knee";
    EXPECT_NEAR(TransferOutput(c.graph, -55), -85, 1e-9) << "attenuated below";
    // The line is continuous across the step.
    EXPECT_NEAR(TransferOutput(c.graph, c.graph.lowerKnee - 1e-9),
                TransferOutput(c.graph, c.graph.lowerKnee), 1e-6);
    ASSERT_EQ(c.points.size(), 2u);
    EXPECT_NEAR(c.points[1].output - TransferOutput(c.graph, c.points[1].input), 0, 1e-9)
        << "the depth point sits on the line";
    EXPECT_NEAR(c.points[1].output - c.points[1].input, -30, 1e-9);

    // Out-of-range stored values still draw inside the frame.
    s.gateThreshold = 255;
    s.gateKept = 500;
    const TransferCurve wild = GateCurve(s);
    EXPECT_NEAR(wild.points[0].input, 0, 1e-9);
    EXPECT_NEAR(wild.points[1].output - wild.points[1].input, -60, 1e-9) << "the depth stops at 60 dB";
    // A reset keeps 20: a 20 dB drop.
    s.gateKept = 20;
    // A kept value of 20 and one of -30 both lower the output, so the sign of gateKept does not
    // set the direction.
    EXPECT_NEAR(GateCurve(s).points[1].output - GateCurve(s).points[1].input, -20, 1e-9);
}

}  // namespace
}  // namespace veldar
