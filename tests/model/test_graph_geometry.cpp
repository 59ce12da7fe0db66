/*
 * Checks the geometry behind the response and transfer graphs: how a client rectangle shrinks to a
 * plot with axis margins, how frequency and gain, or input and output level, map to pixels and
 * back, how dragged values are clamped, and which grid lines, labels and markers come out. EqAxes
 * and Frame both use a 400 by 300 client, so most expected pixels follow from a plot 20..380
 * across and 15..270 down. The round trips also pass through the step conversions
 * FrequencyFromDrag and EqGainFromDb.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/graph_geometry.h"
#include "model/response_curves.h"
#include "model/scales.h"

namespace veldar {
namespace {

// Only the frequency scale is chosen here; every other field keeps its ResponseAxes default, which
// the expectations below show as 20..20000 Hz and -15..+15 dB with axes shown.
ResponseAxes EqAxes(bool logFrequency = true) {
    ResponseAxes axes;
    axes.logFrequency = logFrequency;
    SetClientRect(axes, {0, 0, 400, 300});  // plot 20..380 across, 15..270 down
    return axes;
}

// Keeps grid order, so a comparison with a whole vector also checks the order of the labels.
std::vector<std::string> Texts(const GraphGrid& grid) {
    std::vector<std::string> texts;
    for (const GraphLabel& l : grid.labels) texts.push_back(l.text);
    return texts;
}

// Returns the first label with exactly this text, or nullptr; the pointer refers into grid and is
// only valid while grid lives.
const GraphLabel* Find(const GraphGrid& grid, const std::string& text) {
    for (const GraphLabel& l : grid.labels) {
        if (l.text == text) return &l;
    }
    return nullptr;
}

TEST(GraphGeometry, PlotKeepsMarginsForTheAxes) {
    struct Case {
        GraphRect client;
        bool axes;
        GraphRect plot;
    };
    // Every case fits integer-divided margins: width/20 on each side, height/20 on top and
    // height/10 at the bottom. For 419 by 219 that gives 20, 10 and 21, so 10+20=30, 5+10=15,
    // 429-20=409 and 224-21=203. At 19 by 9 every margin truncates to zero and the plot equals the
    // client. Without axes the client is returned as it is.
    const Case cases[] = {
        {{0, 0, 400, 300}, true, {20, 15, 380, 270}},
        {{10, 5, 429, 224}, true, {30, 15, 409, 203}},  // 419 x 219: integer divisions
        {{10, 5, 429, 224}, false, {10, 5, 429, 224}},
        {{0, 0, 19, 9}, true, {0, 0, 19, 9}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlotRect(c.client, c.axes), c.plot) << c.client.right << " " << c.axes;
    }
}

TEST(GraphGeometry, AxesMapFrequencyAndGainAndDraggingInvertsThem) {
    const ResponseAxes axes = EqAxes();
    // The frequency range spans the plot exactly: 20 Hz sits on the left edge and 20000 Hz on the
    // right edge.
    EXPECT_DOUBLE_EQ(FrequencyToX(axes, 20), 20);
    EXPECT_DOUBLE_EQ(FrequencyToX(axes, 20000), 380);
    EXPECT_NEAR(FrequencyToX(axes, std::sqrt(20.0 * 20000)), 200, 1e-9);  // log midpoint
    // Gain runs downwards: +15 dB sits at the top (15), -15 dB at the bottom (270), and 0 dB at
    // (15+270)/2 = 142.5.
    EXPECT_DOUBLE_EQ(GainToY(axes, 15), 15);
    EXPECT_DOUBLE_EQ(GainToY(axes, -15), 270);
    EXPECT_DOUBLE_EQ(GainToY(axes, 0), 142.5);

    const ResponseAxes linear = EqAxes(false);
    // On a linear scale the midpoint is (20+20000)/2 = 10010 Hz, which lands on the same x of 200
    // as the geometric midpoint on the log scale.
    EXPECT_DOUBLE_EQ(FrequencyToX(linear, 10010), 200);
    const DragValues mid = PositionToValues(linear, 200, 142.5);
    EXPECT_DOUBLE_EQ(mid.frequency, 10010);
    EXPECT_DOUBLE_EQ(mid.gain, 0);

    // A marker put at 1000 Hz, +6 dB and read back stores exactly those steps.
    const GraphPoint at = ValuesToPosition(axes, 1000, 6);
    const DragValues back = PositionToValues(axes, at.x, at.y);
    // Reading a marker back goes through the step conversions, so floating error in the pixel
    // position must not push either value onto a neighbouring step.
    EXPECT_EQ(FrequencyFromDrag(back.frequency), 1000);
    EXPECT_EQ(EqGainFromDb(back.gain), 210);

    // Covers both scales, both range ends and values that are not round; the frequency tolerance
    // is relative (hertz * 1e-12) because the log mapping scales its error with the value, while
    // the gain tolerance is absolute.
    for (const ResponseAxes& a : {axes, linear}) {
        for (double hertz : {20.0, 63.0, 1000.0, 4321.0, 20000.0}) {
            for (double db : {-15.0, -3.3, 0.0, 12.0}) {
                const GraphPoint p = ValuesToPosition(a, hertz, db);
                const DragValues v = PositionToValues(a, p.x, p.y);
                EXPECT_NEAR(v.frequency, hertz, hertz * 1e-12) << a.logFrequency;
                EXPECT_NEAR(v.gain, db, 1e-12) << a.logFrequency;
            }
        }
    }
}

TEST(GraphGeometry, DraggedValuesAreClampedAndDegeneratePlotsStayFinite) {
    const ResponseAxes axes = EqAxes();
    // A point left of the plot and below it reads as values outside the range; ClampToRanges
    // brings them back to the low ends, 20 Hz and -15 dB, and the next case brings a point right
    // of and above the plot to the high ends.
    const DragValues out = ClampToRanges(axes, PositionToValues(axes, -50, 400));
    EXPECT_EQ(out.frequency, 20);
    EXPECT_EQ(out.gain, -15);
    const DragValues high = ClampToRanges(axes, PositionToValues(axes, 900, -90));
    EXPECT_EQ(high.frequency, 20000);
    EXPECT_EQ(high.gain, 15);

    // With a zero-sized client the plot has no width or height; the conversions must still return
    // the low frequency and 0 dB, and a finite y, instead of a non-finite result.
    ResponseAxes empty;
    SetClientRect(empty, {0, 0, 0, 0});
    const DragValues v = PositionToValues(empty, 5, 5);
    EXPECT_EQ(v.frequency, 20);
    EXPECT_EQ(v.gain, 0);
    EXPECT_TRUE(std::isfinite(GainToY(empty, 3)));
}

TEST(GraphGeometry, ResponseGridLinesAndLabels) {
    const ResponseAxes axes = EqAxes();
    const GraphGrid grid = ResponseGrid(axes);
    // 11 gain lines, then 9 + 9 + 9 + 1 frequency lines.
    ASSERT_EQ(grid.lines.size(), 11u + 28u);
    // Index 11 is the first frequency line, just after the 11 gain lines; the first and last
    // frequency lines lie on the plot's left (20) and right (380) edges.
    EXPECT_DOUBLE_EQ(grid.lines[11].from.x, 20);
    EXPECT_DOUBLE_EQ(grid.lines.back().from.x, 380);
    EXPECT_EQ(Texts(grid),
              (std::vector<std::string>{"-15", "-12", "-9", "-6", "-3", "0", "3", "6", "9", "12",
                                        "15dB", "20", "100", "1K", "10K", "20K"}));
    // The first label is the bottom gain, -15; it is centred 35 pixels left of the plot (x = -15)
    // on its own gridline at y 270.
    const GraphLabel& bottom = grid.labels.front();
    EXPECT_DOUBLE_EQ(bottom.at.x, 20 - 35);
    EXPECT_DOUBLE_EQ(bottom.at.y, 270);
    EXPECT_EQ(bottom.anchor, LabelAnchor::Centre);
    // Frequency labels sit at their line's x and below the plot's bottom edge.
    const GraphLabel* oneK = Find(grid, "1K");
    ASSERT_NE(oneK, nullptr);
    EXPECT_DOUBLE_EQ(oneK->at.x, FrequencyToX(axes, 1000));
    EXPECT_GT(oneK->at.y, 270);

    // Division values are truncated toward zero; a range of 24 dB steps 2.4 dB.
    ResponseAxes odd = axes;
    // With 24 dB over ten divisions each step is 2.4 dB: -9.6, -7.2, -4.8 and -2.4 become "-9",
    // "-7", "-4" and "-2", not rounded to the nearer whole number.
    odd.topGain = 12;
    odd.bottomGain = -12;
    EXPECT_EQ(Texts(ResponseGrid(odd)),
              (std::vector<std::string>{"-12", "-9", "-7", "-4", "-2", "0", "2", "4", "7", "9",
                                        "12dB", "20", "100", "1K", "10K", "20K"}));

    // A narrower range leaves out the lines beyond it; without axes there are no labels.
    ResponseAxes narrow = axes;
    narrow.lowFrequency = 100;
    narrow.highFrequency = 10000;
    narrow.showAxes = false;
    // The client is set after showAxes is cleared; the first frequency line then starts at x 0,
    // the client's own edge, with no margin.
    SetClientRect(narrow, {0, 0, 400, 300});
    const GraphGrid bare = ResponseGrid(narrow);
    // All 11 gain lines remain, but only the frequency lines inside 100..10000 Hz are kept: 1 + 9
    // + 9.
    EXPECT_EQ(bare.lines.size(), 11u + 1u + 9u + 9u);
    EXPECT_TRUE(bare.labels.empty());
    EXPECT_DOUBLE_EQ(bare.lines[11].from.x, 0);
}

TEST(GraphGeometry, MarkersAreThirtyTwoPixelSquaresWithBandLabels) {
    // The square is centred on the point with 16 pixels each way: 100±16 across and 50±16 down.
    EXPECT_EQ(MarkerRect({100, 50}), (GraphRect{84, 34, 116, 66}));
    // EQ bands show their own number, while the high-pass and low-pass markers show a fixed letter
    // whatever number they are given.
    EXPECT_EQ(MarkerLabel(kBandEq, 3), "3");
    EXPECT_EQ(MarkerLabel(kBandHighPass, 5), "H");
    EXPECT_EQ(MarkerLabel(kBandLowPass, 6), "L");
}

// A default transfer graph in the same 400 by 300 client; the pixel checks below show the same
// plot, 20..380 across and 15..270 down.
TransferGraph Frame() {
    TransferGraph g;
    SetClientRect(g, {0, 0, 400, 300});
    return g;
}

TEST(TransferGraph, NewGraphDrawsTheDiagonalSplitAtItsKnees) {
    // The line is three pieces split at the two knees, each clipped to the -60..0 dB axes; a piece
    // that lies wholly outside the axes is marked invisible rather than dropped, so indices stay
    // fixed.
    const auto line = TransferLine(Frame());
    EXPECT_FALSE(line[0].visible);  // the lower knee at -100 dB lies off the axes
    ASSERT_TRUE(line[1].visible);
    EXPECT_DOUBLE_EQ(line[1].start.input, -60);
    EXPECT_DOUBLE_EQ(line[1].start.output, -60);
    EXPECT_DOUBLE_EQ(line[1].end.input, -50);
    ASSERT_TRUE(line[2].visible);
    EXPECT_DOUBLE_EQ(line[2].end.input, 0);
    EXPECT_DOUBLE_EQ(line[2].end.output, 0);
    // After clipping, -60 dB in and out maps to the plot's bottom-left corner (20, 270) and 0 dB
    // to the top-right corner (380, 15).
    EXPECT_DOUBLE_EQ(line[1].from.x, 20);
    EXPECT_DOUBLE_EQ(line[1].from.y, 270);
    EXPECT_DOUBLE_EQ(line[2].to.x, 380);
    EXPECT_DOUBLE_EQ(line[2].to.y, 15);
}

TEST(TransferGraph, PiecesAreClippedToTheAxes) {
    TransferGraph g = Frame();
    g.lowerKnee = -40;  // a gate: steep below -40 dB
    g.upperKnee = -20;  // a 2:1 compressor above -20 dB
    g.slopes = {4, 1, 0.5};
    g.offsets = {120, 0, 0};
    const auto line = TransferLine(g);
    ASSERT_TRUE(line[0].visible);
    EXPECT_DOUBLE_EQ(line[0].start.input, -45);  // 4x + 120 reaches -60 dB here
    EXPECT_DOUBLE_EQ(line[0].start.output, -60);
    // The gate piece ends at the lower knee: 4 * -40 + 120 = -40 dB out.
    EXPECT_DOUBLE_EQ(line[0].end.output, -40);
    ASSERT_TRUE(line[2].visible);
    // The compressor piece is 0.5x: at the upper knee, -20 in gives -10 out, and at 0 in it gives
    // 0 out.
    EXPECT_DOUBLE_EQ(line[2].start.output, -10);
    EXPECT_DOUBLE_EQ(line[2].end.output, 0);

    g.offsets = {120, 0, 200};  // a piece entirely above the frame
    g.slopes[2] = 0;
    // With slope 0 and offset 200 the piece sits at +200 dB across its whole input range and never
    // enters -60..0, so it is not visible.
    EXPECT_FALSE(TransferLine(g)[2].visible);
}

TEST(TransferGraph, GridInEighthsWithCaptionsAndDraggingInvertsPositions) {
    const TransferGraph g = Frame();
    const GraphGrid grid = TransferGrid(g);
    // Eight divisions per axis give 9 lines each, 18 in all.
    EXPECT_EQ(grid.lines.size(), 18u);
    std::vector<std::string> inputs;
    // Labels alternate input and output captions, so even indices are the input axis. Each step is
    // 60/8 = 7.5 dB and is truncated: -52.5 shows as "-52" and -7.5 as "-7".
    for (std::size_t i = 0; i < 18; i += 2) inputs.push_back(grid.labels[i].text);
    EXPECT_EQ(inputs, (std::vector<std::string>{"-60", "-52", "-45", "-37", "-30", "-22", "-15",
                                                "-7", "0"}));
    EXPECT_EQ(grid.labels[1].text, "-60");  // the output axis carries the same steps
    EXPECT_NE(Find(grid, "INPUT"), nullptr);
    EXPECT_NE(Find(grid, "OUTPUT"), nullptr);

    // The round trip must return both levels to within 1e-12, so the two mappings must invert each
    // other exactly up to floating error.
    const GraphPoint p = TransferToPosition(g, -33, -12.5);
    const TransferLevels back = PositionToTransfer(g, p.x, p.y);
    EXPECT_NEAR(back.input, -33, 1e-12);
    EXPECT_NEAR(back.output, -12.5, 1e-12);
}

}  // namespace
}  // namespace veldar
