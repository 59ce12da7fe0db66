/*
 * Checks the frequency-response curves drawn for equaliser and filter bands. It covers the shared
 * frequency grid and its nearest-point lookup, and the peaking, shelf, high-pass and low-pass
 * shapes, which must agree with their designed biquad sections evaluated point by point. It then
 * drives Recompute and RecomputeChanged through a ResponseGraph, which holds per-band parameters,
 * one curve per band and their summed curve. Graphs loaded from reset mixer strips by
 * LoadInputEqGraph and LoadGraphicEqGraph are checked too. Grid positions are fixed named indices,
 * so the tests pin the grid's layout as well as the curves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/mixer_state.h"
#include "model/response_curves.h"

namespace veldar {
namespace {

// Grid indices used below.
constexpr std::size_t k24_81Hz = 8;
// Among these named points the grid steps 24 indices per octave; for example, 112 (500 Hz) to 136
// (1000 Hz).
constexpr std::size_t k49_6Hz = 32;
constexpr std::size_t k99_2Hz = 56;
constexpr std::size_t k250Hz = 88;
constexpr std::size_t k500Hz = 112;
constexpr std::size_t k1000Hz = 136;
constexpr std::size_t k1030Hz = 137;
constexpr std::size_t k2000Hz = 160;
constexpr std::size_t k4000Hz = 184;
constexpr std::size_t k20kHz = 240;

// Position of the first largest value, used to find where a curve peaks; a flat curve gives 0.
std::size_t MaxIndex(const ResponseCurve& c) {
    return static_cast<std::size_t>(std::max_element(c.begin(), c.end()) - c.begin());
}

// The sections evaluated one by one, term by term, and their dB summed.
ResponseCurve Literal(const Biquad* sections, int count) {
    // Every point starts at 0 dB, so the result is only the sections' own dB; this is the slow
    // reference that the grid shortcuts are compared with.
    ResponseCurve out{};
    for (std::size_t i = 0; i < kGridPointCount; ++i) {
        for (int k = 0; k < count; ++k) out[i] += SectionResponseDb(sections[k], kResponseGrid[i]);
    }
    return out;
}

// ASSERT_NEAR inside a void helper returns only from the helper, so it stops at the first point
// outside the tolerance while the calling test carries on.
void ExpectCurvesNear(const ResponseCurve& a, const ResponseCurve& b, double tolerance) {
    for (std::size_t i = 0; i < kGridPointCount; ++i) {
        ASSERT_NEAR(a[i], b[i], tolerance) << "grid point " << i;
    }
}

TEST(ResponseGrid, RisesStrictlyFromTheLowestToTheHighestPoint) {
    EXPECT_EQ(kResponseGrid.front(), 19.71);
    EXPECT_EQ(kResponseGrid[k1000Hz], 1000);
    EXPECT_EQ(kResponseGrid[k1030Hz], 1030);
    EXPECT_EQ(kResponseGrid.back(), 20000);
    // adjacent_find with greater_equal finds the first point that is not below its successor;
    // finding none proves the grid strictly rises.
    EXPECT_TRUE(std::adjacent_find(kResponseGrid.begin(), kResponseGrid.end(),
                                   std::greater_equal<>()) == kResponseGrid.end());
}

TEST(ResponseGrid, NearestIndexTiesGoToTheHigherPoint) {
    struct Case {
        double hertz;
        int index;
    };
    // The midpoint 1015 between 1000 (136) and 1030 (137) goes up to 137; anything at or below the
    // first point gives 0, and anything above the last, NaN included, gives 240.
    const Case cases[] = {
        {1000, 136},  {1010, 136},  {1015, 137},  {1016, 137},  {1030, 137},
        {19.71, 0},   {19.9, 0},    {0, 0},       {-50, 0},     {20000, 240},
        {19800, 240}, {19790, 239}, {25000, 240}, {std::numeric_limits<double>::quiet_NaN(), 240},
    };
    for (const Case& c : cases) EXPECT_EQ(NearestGridIndex(c.hertz), c.index) << c.hertz;
}

TEST(PeakingResponse, PeaksAtItsSnappedCentreWithHalfGainOneOverQOctavesAway) {
    ResponseCurve boost;
    // The third argument is 1/Q, so this is Q 1.4; the peak lands exactly on the 1000 Hz point
    // with the full 6 dB.
    PeakingResponse(1000, 6, 1 / 1.4, boost);
    EXPECT_EQ(MaxIndex(boost), k1000Hz);
    EXPECT_NEAR(boost[k1000Hz], 6, 0.01);

    // c = 1/Q is a bandwidth of 2c octaves between the half-gain points: Q 1 -> 500 and 2000 Hz.
    ResponseCurve wide;
    PeakingResponse(1000, 6, 1, wide);
    EXPECT_NEAR(wide[k500Hz], 3, 0.02);
    EXPECT_NEAR(wide[k2000Hz], 3, 0.02);
    // The narrower Q 1.4 boost has fallen further than the Q 1 boost at 500 Hz.
    EXPECT_LT(boost[k500Hz], wide[k500Hz]);

    // A cut is the exact mirror of the boost.
    ResponseCurve cut;
    PeakingResponse(1000, -6, 1 / 1.4, cut);
    for (std::size_t i = 0; i < kGridPointCount; ++i) EXPECT_NEAR(cut[i], -boost[i], 1e-9) << i;
}

TEST(PeakingResponse, CentreSnapsToTheNearestGridPoint) {
    ResponseCurve at1000, at1010, at1015, at1030;
    PeakingResponse(1000, 9, 0.5, at1000);
    PeakingResponse(1010, 9, 0.5, at1010);
    PeakingResponse(1015, 9, 0.5, at1015);
    PeakingResponse(1030, 9, 0.5, at1030);
    // 1010 Hz snaps to 1000 and 1015 snaps to 1030, and the whole curves match exactly, so nothing
    // of the unsnapped frequency survives.
    EXPECT_EQ(at1010, at1000);
    EXPECT_EQ(at1015, at1030);
    EXPECT_EQ(MaxIndex(at1015), k1030Hz);
}

TEST(ShelfResponse, ShelvesOnTheirSideAndMirrorACut) {
    struct Case {
        int32_t shape;
        std::size_t shelved;  // far end that takes the gain
        std::size_t flat;     // far end that stays at 0 dB
        double turnover;      // half the gain is reached at this multiple of the band frequency
    };
    // The design frequencies 1000/(14/11) ≈ 785.7 Hz for the low shelf and 1000/(10/13) = 1300 Hz
    // for the high shelf each put the 6 dB half-gain point on 1000 Hz.
    const Case cases[] = {{kShapeLowShelf, 0, k20kHz, 14.0 / 11},
                          {kShapeHighShelf, k20kHz, 0, 10.0 / 13}};
    for (const Case& c : cases) {
        ResponseCurve boost, cut;
        ShelfResponse(1000, c.shape, 12, boost);
        ShelfResponse(1000, c.shape, -12, cut);
        EXPECT_NEAR(boost[c.shelved], 12, 0.05) << c.shape;
        EXPECT_NEAR(boost[c.flat], 0, 0.05) << c.shape;
        ResponseCurve half;
        ShelfResponse(1000 / c.turnover, c.shape, 12, half);
        EXPECT_NEAR(half[k1000Hz], 6, 0.001) << c.shape;
        for (std::size_t i = 0; i < kGridPointCount; ++i) {
            // Only the first point where cut and boost fail to cancel is reported before the scan
            // stops, so a broken mirror gives one failure line, not one per grid point.
            if (std::abs(cut[i] + boost[i]) > 1e-9) {
                EXPECT_NEAR(cut[i], -boost[i], 1e-9) << c.shape << " " << i;  // the first only
                break;
            }
        }
    }
}

TEST(ShelfResponse, ZeroGainAndUnknownShapesAreExactlyFlat) {
    const ResponseCurve zero{};
    for (int32_t shape : {kShapeLowShelf, kShapeHighShelf}) {
        ResponseCurve c;
        // Prefilling with 99 proves that every point is written rather than left over.
        c.fill(99);
        ShelfResponse(440, shape, 0, c);
        EXPECT_EQ(c, zero) << shape;
    }
    ResponseCurve c;
    // Shape 3 is neither shelf kind, so even with 12 dB of gain the curve is flat.
    ShelfResponse(440, 3, 12, c);
    EXPECT_EQ(c, zero);
}

TEST(FilterResponse, HighPass24At100HzIsThreeDownAtItsCornerAndFalls24PerOctave) {
    ResponseCurve c;
    // Slope index 2 is the 24 dB/octave filter: 6 dB times the order, which is the index plus 2.
    HighPassResponse(100, 2, c);
    EXPECT_NEAR(c[k99_2Hz], -3, 0.3);  // 100 Hz itself is not on the grid
    // 24.81 Hz to 49.6 Hz is one octave deep in the stop band, so the full slope shows there.
    EXPECT_NEAR(c[k49_6Hz] - c[k24_81Hz], 24, 0.5);
    EXPECT_NEAR(c[k1000Hz], 0, 0.01);
}

// Every slope: about -3 dB at the corner, flat in the pass band and 6 dB an octave per order
// in the stop band, for both filter kinds.
TEST(FilterResponse, EverySlopeIsButterworthLike) {
    for (int index = 0; index < kSlopeIndexCount; ++index) {
        // Index 0 gives 12 dB/octave, and each further index adds 6.
        const double perOctave = 6.0 * (index + 2);
        ResponseCurve high, low;
        HighPassResponse(1000, index, high);
        LowPassResponse(1000, index, low);
        EXPECT_NEAR(high[k1000Hz], -3.01, 0.15) << index;
        EXPECT_NEAR(low[k1000Hz], -3.01, 0.15) << index;
        EXPECT_NEAR(high[k20kHz], 0, 0.01) << index;
        EXPECT_NEAR(low[0], 0, 0.01) << index;
        // 250 to 500 Hz for the high-pass and 2000 to 4000 Hz for the low-pass are full octaves at
        // least an octave past the 1000 Hz corner.
        EXPECT_NEAR(high[k500Hz] - high[k250Hz], perOctave, 0.5) << index;
        EXPECT_NEAR(low[k2000Hz] - low[k4000Hz], perOctave, 0.5) << index;
    }
}

TEST(FilterResponse, EighteenPerOctaveIsAFirstOrderSectionAndOneWithDampingHalf) {
    // w0 is 1000 Hz in the design's angular units, and t = tan(w0/2) is the term the first-order
    // section is built from.
    const double w0 = 1000 * kDesignRadiansPerHz;
    const double t = std::tan(w0 / 2);
    for (bool highPass : {false, true}) {
        SCOPED_TRACE(highPass ? "high-pass" : "low-pass");
        // Slope index 1 is 18 dB/octave, or order 3: one first-order section plus one second-order
        // section.
        const FilterSections s = highPass ? DesignHighPass(1000, 1) : DesignLowPass(1000, 1);
        // The first-order section has no second-order terms and is not normalised: a0 = 1 + t, a1
        // = t - 1, and b0 = 1 for the high-pass or t for the low-pass.
        EXPECT_EQ(s[0].b2, 0);
        EXPECT_EQ(s[0].a2, 0);
        EXPECT_DOUBLE_EQ(s[0].a0, 1 + t);
        EXPECT_DOUBLE_EQ(s[0].a1, t - 1);
        EXPECT_DOUBLE_EQ(s[0].b0, highPass ? 1 : t);
        // Section 1 has a0 = 1 + alpha and a2 = 1 - alpha, with alpha = 0.5·sin(w0).
        EXPECT_NEAR((s[1].a0 - 1) / std::sin(w0), 0.5, 1e-12);
        EXPECT_NEAR((1 - s[1].a2) / std::sin(w0), 0.5, 1e-12);
        // The remaining sections of the fixed-size set are identities that leave the signal
        // unchanged.
        for (std::size_t k : {2u, 3u}) {
            EXPECT_TRUE(s[k].b0 == 1 && s[k].a0 == 1 && s[k].b1 == 0 && s[k].b2 == 0 &&
                        s[k].a1 == 0 && s[k].a2 == 0)
                << "section " << k << " should pass the signal";
        }
    }
}

// The grid responses take shortcuts (trigonometry computed once, one logarithm a point);
// they must match the term-by-term evaluation of the designed sections.
TEST(FilterResponse, GridResponsesMatchTheSectionsEvaluatedOneByOne) {
    for (int index = 0; index < kSlopeIndexCount; ++index) {
        SCOPED_TRACE(index);
        ResponseCurve c;
        // A 180 Hz high-pass and a 7300 Hz low-pass at each slope must match the reference within
        // 1e-9 dB at every point.
        HighPassResponse(180, index, c);
        ExpectCurvesNear(c, Literal(DesignHighPass(180, index).data(), kFilterSections), 1e-9);
        LowPassResponse(7300, index, c);
        ExpectCurvesNear(c, Literal(DesignLowPass(7300, index).data(), kFilterSections), 1e-9);
    }
    ResponseCurve c;
    const Biquad peak = DesignPeaking(2500, -9.5, 1 / 3.3);
    PeakingResponse(2500, -9.5, 1 / 3.3, c);
    ExpectCurvesNear(c, Literal(&peak, 1), 1e-9);
    const Biquad shelf = DesignShelf(120, kShapeLowShelf, 7);
    ShelfResponse(120, kShapeLowShelf, 7, c);
    ExpectCurvesNear(c, Literal(&shelf, 1), 1e-9);
}

TEST(FilterResponse, SlopeIndicesOutsideTheTableAreClamped) {
    ResponseCurve c, expected;
    // Slope index -4 is clamped up to 0, and 40 is clamped down to 6, the top index.
    HighPassResponse(300, -4, c);
    HighPassResponse(300, 0, expected);
    EXPECT_EQ(c, expected);
    LowPassResponse(300, 40, c);
    LowPassResponse(300, 6, expected);
    EXPECT_EQ(c, expected);
}

// Device dumps can carry any word; the graph must still get numbers it can draw.
TEST(ResponseRecompute, HostileBandValuesGiveFiniteCurves) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    ResponseGraph g;
    // Fields in order are kind, shape, frequency, gain, q, enabled and curve; only finiteness is
    // checked here, not shape.
    const ResponseBand bands[] = {
        {kBandEq, kShapePeaking, 1000, 6, 0, 0, {}},       // Q 0
        {kBandEq, kShapePeaking, 1000, 6, -2, 0, {}},      // negative Q
        {kBandEq, kShapePeaking, 1000, nan, 1, 0, {}},
        {kBandEq, kShapeLowShelf, 0, 6, 1, 0, {}},
        {kBandEq, kShapeHighShelf, nan, 6, 1, 0, {}},
        {kBandLowPass, 0, 0, 0, 3, 1, {}},                 // a true zero at every point
        {kBandLowPass, 0, 96000, 0, 6, 1, {}},
        {kBandHighPass, 0, -500, 0, 2, 1, {}},
        {kBandHighPass, 0, 1000, 0, nan, 1, {}},
        {kBandEq, kShapePeaking, 1e9, 1e9, 1e-9, 0, {}},
    };
    // Only the first bandCount entries take part in Recompute.
    g.bandCount = static_cast<int>(std::size(bands));
    std::copy(std::begin(bands), std::end(bands), g.bands.begin());
    Recompute(g);
    for (int b = 0; b < g.bandCount; ++b) {
        for (double v : g.bands[static_cast<std::size_t>(b)].curve) {
            ASSERT_TRUE(std::isfinite(v)) << "band " << b;
        }
    }
    for (double v : g.sum) ASSERT_TRUE(std::isfinite(v));
}

TEST(ResponseRecompute, FillsEachBandAndTheSumOfAllBands) {
    ResponseGraph g;
    g.bandCount = 7;
    // For EQ bands, q holds Q itself, and the peaking curve is drawn with 1/q (1/1.4 below).
    g.bands[0] = {kBandEq, kShapeLowShelf, 150, 4.5, 2.0, 0, {}};
    g.bands[1] = {kBandEq, kShapePeaking, 500, -7, 1.4, 0, {}};
    g.bands[2] = {kBandEq, kShapePeaking, 3000, 3, 8, 0, {}};
    g.bands[3] = {kBandEq, kShapeHighShelf, 8000, -5, 2.0, 0, {}};
    // For filter bands, q holds the slope index (2 is 24 dB/octave) and enabled gates drawing; EQ
    // bands 0 to 3 have enabled 0 and are still drawn.
    g.bands[4] = {kBandHighPass, 0, 80, 0, 2, 1, {}};
    g.bands[5] = {kBandLowPass, 0, 12000, 0, 4, 0, {}};  // disabled
    g.bands[6] = {7, 0, 1000, 6, 1, 1, {}};               // unknown kind
    g.bands[5].curve.fill(-20);                           // stale curves must not survive
    g.bands[6].curve.fill(-20);
    // A sum prefilled with 100 shows that Recompute rewrites the sum instead of adding to it.
    g.sum.fill(100);

    Recompute(g);

    ResponseCurve expected;
    // The low shelf's q of 2.0 plays no part, since ShelfResponse takes no Q.
    ShelfResponse(150, kShapeLowShelf, 4.5, expected);
    EXPECT_EQ(g.bands[0].curve, expected);
    PeakingResponse(500, -7, 1 / 1.4, expected);
    EXPECT_EQ(g.bands[1].curve, expected);
    HighPassResponse(80, 2, expected);
    EXPECT_EQ(g.bands[4].curve, expected);
    const ResponseCurve zero{};
    EXPECT_EQ(g.bands[5].curve, zero);
    EXPECT_EQ(g.bands[6].curve, zero);

    // The sum must equal the band curves added point by point, with the zeroed bands counting as
    // 0.
    for (std::size_t i = 0; i < kGridPointCount; ++i) {
        double total = 0;
        for (int b = 0; b < g.bandCount; ++b) {
            total += g.bands[static_cast<std::size_t>(b)].curve[i];
        }
        ASSERT_DOUBLE_EQ(g.sum[i], total) << i;
    }

    // A second recompute starts the sum afresh.
    const ResponseCurve first = g.sum;
    Recompute(g);
    EXPECT_EQ(g.sum, first);
}

TEST(ResponseRecompute, ChannelGraphTakesTheStripsBandsAndFilters) {
    MixerState state;
    ResetMixerState(state, Language::English);
    InputStrip& in = state.inputs[0];
    // Raw strip words are frequency 120, gain 210 and Q 14; gain steps are 0.1 dB from 150, so 210
    // is +6 dB, and Q 14 is 1.4.
    in.peqBands[0] = {120, 210, 14, {}, kShapeLowShelf};
    in.peqBands[2] = {1000, 90, 7, {}, kShapePeaking};
    in.peqBands[4].gain = 300;  // band 5 is not drawn
    in.hpfFrequency = 90;
    // Slope code 4 (-24 dB/octave) becomes slope index 2 in the graph.
    in.hpfSlope = 4;
    in.hpfOn = 1;
    in.lpfSlope = 99;  // a junk word from the device still draws

    ResponseGraph g;
    // An input channel graph holds four EQ bands, then the high-pass and the low-pass; the strip's
    // fifth band is left out.
    LoadInputEqGraph(g, in, 0);
    ASSERT_EQ(g.bandCount, 6);
    const ResponseBand& b1 = g.bands[0];
    EXPECT_EQ(b1.kind, kBandEq);
    EXPECT_EQ(b1.shape, kShapeLowShelf);
    EXPECT_EQ(b1.frequency, 120);
    EXPECT_DOUBLE_EQ(b1.gain, 6);
    EXPECT_DOUBLE_EQ(b1.q, 1.4);
    EXPECT_DOUBLE_EQ(g.bands[2].gain, -6);
    EXPECT_EQ(g.bands[4].kind, kBandHighPass);
    EXPECT_EQ(g.bands[4].frequency, 90);
    EXPECT_EQ(g.bands[4].q, 2);  // slope code 4 (-24dB/Oct)
    EXPECT_EQ(g.bands[4].enabled, 1);
    EXPECT_EQ(g.bands[5].kind, kBandLowPass);
    // The junk slope code 99 ends up as index 6, the top slope.
    EXPECT_EQ(g.bands[5].q, 6);
    EXPECT_EQ(g.bands[5].enabled, 0);

    // Effect strips have no filters.
    LoadInputEqGraph(g, state.inputs[kDelayStrip], kDelayStrip);
    EXPECT_EQ(g.bandCount, 4);
}

TEST(ResponseRecompute, ResetStripsDrawFlat) {
    MixerState state;
    ResetMixerState(state, Language::English);
    const ResponseCurve zero{};
    ResponseGraph g;
    // A reset input strip's bands add up to exactly 0 dB everywhere, and so does a reset output
    // graphic EQ.
    LoadInputEqGraph(g, state.inputs[3], 3);
    Recompute(g);
    EXPECT_EQ(g.sum, zero);
    LoadGraphicEqGraph(g, state.outputs[0]);
    ASSERT_EQ(g.bandCount, kGeqBandCount);
    Recompute(g);
    EXPECT_EQ(g.sum, zero);

    // One graphic band raised shows a peak at its centre.
    state.outputs[0].geqBands[17].gain = 210;  // 1 kHz, +6 dB
    LoadGraphicEqGraph(g, state.outputs[0]);
    Recompute(g);
    // Raw 210 is +6 dB on the 0.1 dB scale around 150, and band 17's peak must land on the 1000 Hz
    // grid point.
    EXPECT_EQ(MaxIndex(g.sum), k1000Hz);
    EXPECT_NEAR(g.sum[k1000Hz], 6, 0.01);
}

}  // namespace
}  // namespace veldar

namespace veldar {
namespace {

// Recomputing only the changed bands gives what a full recompute gives.
TEST(ResponseCurves, RecomputingChangedBandsMatchesAFullRecompute) {
    OutputStrip strip{};
    for (size_t b = 0; b < kGeqBandCount; ++b) {
        // Gains of 150 + (b·37 mod 120) - 60 spread the bands between raw 90 and 209 (-6 to +5.9
        // dB); the unsigned arithmetic never drops below 90.
        strip.geqBands[b] = {kGeqFrequencies[b], static_cast<int32_t>(150 + (b * 37) % 120 - 60), 10, {}, 0};
    }
    ResponseGraph before{};
    LoadGraphicEqGraph(before, strip);
    Recompute(before);
    strip.geqBands[7].gain = 290;
    strip.geqBands[30].gain = 10;
    // full and changed both start as copies of before with its old curves in place, so the changed
    // path must keep the untouched curves and replace those of bands 7 and 30.
    ResponseGraph full = before;
    LoadGraphicEqGraph(full, strip);
    Recompute(full);
    ResponseGraph changed = before;
    LoadGraphicEqGraph(changed, strip);
    // before supplies the previous parameters and curves to compare against; the sums are compared
    // within a few ulps, not exactly.
    RecomputeChanged(changed, before);
    for (size_t i = 0; i < kGridPointCount; ++i) EXPECT_DOUBLE_EQ(changed.sum[i], full.sum[i]) << i;
    EXPECT_EQ(changed.bands[7].curve, full.bands[7].curve);
}

}  // namespace
}  // namespace veldar
