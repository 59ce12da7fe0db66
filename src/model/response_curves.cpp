/*
 * Computes decibel magnitude responses of equaliser bands and of high- and low-pass filters at the
 * frequencies of kResponseGrid. The design functions turn settings into unnormalised second-order
 * sections. EvaluateCascade then multiplies the sections' squared magnitudes point by point, using
 * cached cosines and sines and one logarithm per point. Recompute and RecomputeChanged walk a
 * ResponseGraph, fill each band's curve through BandResponse and add it into the sum; the latter
 * copies curves of bands equal to an earlier graph's. LoadInputEqGraph and LoadGraphicEqGraph
 * convert raw strip fields into bands but leave curves and sum alone, so a recompute must follow
 * them.
 */
#include "model/response_curves.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/scales.h"

namespace veldar {

// The table must stay in ascending order, because NearestGridIndex searches it with lower_bound.
// Curve index i always refers to the frequency at index i here.
const ResponseCurve kResponseGrid = {
    19.71, 20.31, 20.91, 21.51, 22.11, 22.71, 23.41, 24.11, 24.81, 25.5,  26.3,  27,
    27.8,  28.7,  29.5,  30.4,  31.3,  32.2,  33.1,  34.1,  35.1,  36.1,  37.2,  38.3,
    39.4,  40.5,  41.7,  42.9,  44.2,  45.5,  46.8,  48.2,  49.6,  51.1,  52.6,  54.1,
    55.7,  57.3,  59,    60.7,  62.5,  64.3,  66.2,  68.2,  70.2,  72.2,  74.3,  76.5,
    78.7,  81.1,  83.4,  85.9,  88.4,  91,    93.6,  96.4,  99.2,  102,   105,   108,
    111,   115,   118,   121,   125,   129,   132,   136,   140,   144,   149,   153,
    158,   162,   167,   172,   179,   182,   187,   193,   198,   204,   210,   216,
    223,   229,   236,   243,   250,   257,   265,   273,   281,   289,   297,   306,
    315,   324,   334,   344,   354,   364,   375,   386,   397,   409,   420,   433,
    445,   459,   472,   486,   500,   515,   530,   545,   561,   578,   595,   612,
    630,   648,   667,   687,   707,   728,   749,   771,   794,   817,   841,   866,
    891,   917,   944,   972,   1000,  1030,  1060,  1090,  1123,  1155,  1190,  1224,
    1260,  1297,  1335,  1374,  1414,  1456,  1498,  1542,  1587,  1634,  1682,  1731,
    1782,  1834,  1888,  1943,  2000,  2059,  2119,  2181,  2245,  2311,  2378,  2448,
    2520,  2594,  2670,  2748,  2828,  2911,  2997,  3084,  3175,  3268,  3364,  3462,
    3564,  3668,  3776,  3886,  4000,  4117,  4238,  4362,  4490,  4621,  4757,  4896,
    5000,  5187,  5339,  5496,  5657,  5823,  5993,  6169,  6350,  6536,  6727,  6924,
    7127,  7336,  7551,  7772,  8000,  8234,  8476,  8724,  8980,  9243,  9514,  9792,
    10079, 10374, 10679, 10992, 11314, 11645, 11987, 12338, 12699, 13071, 13454, 13849,
    14254, 14672, 15102, 15545, 16000, 16469, 16951, 17448, 17959, 18486, 19027, 19585,
    20000};

namespace {

// Damping 1 / (2Q) of each section by slope index; 0 marks an unused section.
constexpr double kDamping[kSlopeIndexCount][kFilterSections] = {
    {0.70422535, 0, 0, 0},
    {1.0, 0.5, 0, 0},
    {0.92592593, 0.38167939, 0, 0},
    {1.0, 0.8064616129, 0.3086417953, 0},
    {0.96153846, 0.70422535211, 0.2590673575, 0},
    {1.0, 0.90909090909, 0.625, 0.2222222222},
    {0.98039216, 0.83333333, 0.55555556, 0.1953125},
};

constexpr double kShelfSlope = 1.05;
constexpr double kLowShelfScale = 1.2727272727;
constexpr double kHighShelfScale = 0.76923076923;
constexpr double kPeakingLn2 = 0.69314718;
constexpr double kMaxC = 10;  // c = 1 / Q for the smallest Q of the scale (0.1)
constexpr double kDbPerNeper = 10 / 2.302585092994045684;  // 10 log10(x) = kDbPerNeper ln(x)
constexpr double kDbLimit = 400;  // stands for a true zero or pole in a curve

// Returns 10^(dB/40), the square root of the gain's linear amplitude; 12 dB gives 10^0.3, about
// 1.995. A NaN or infinite gain counts as 0 dB and gives 1.
double AmplitudeOf(double gainDb) {
    if (!std::isfinite(gainDb)) gainDb = 0;
    return std::pow(10.0, gainDb / 40);
}

// True for the default Biquad and for any section with b0 equal to a0 and every other term zero.
// The cascade skips such sections, so unused filter slots add nothing.
bool IsPass(const Biquad& s) {
    return s.b1 == 0 && s.b2 == 0 && s.a1 == 0 && s.a2 == 0 && s.b0 == s.a0;
}

// A power ratio |N|^2 / |D|^2 in dB. A zero or pole exactly on a grid point gives a finite
// floor or ceiling and 0/0 gives 0 dB, so a curve never carries inf or NaN into the sum.
double RatioDb(double ratio) {
    // Finite positive ratios become 10·log10(ratio); 100 gives 20 dB and 0.25 about -6 dB.
    if (ratio > 0 && ratio <= std::numeric_limits<double>::max()) {
        return kDbPerNeper * std::log(ratio);
    }
    if (ratio == 0) return -kDbLimit;
    if (ratio > 0) return kDbLimit;
    // Only NaN reaches here, since both factors are sums of squares; it comes from 0/0 when a zero
    // and a pole meet on one grid point.
    return 0;
}

// A section divided through by a0, reduced to the terms the evaluation needs.
struct Terms {
    // With z = e^(jw), multiplying numerator and denominator by e^(jw) gives real parts b1 + (b0 +
    // b2)·cos w and a1 + (1 + a2)·cos w. The imaginary parts are (b0 - b2)·sin w and (1 - a2)·sin
    // w, so these six terms are all the evaluation needs.
    double b1, bSum, bDiff, a1, aSum, aDiff;
};

Terms TermsOf(const Biquad& s) {
    // A zero a0 is replaced by 1e-10 so the division stays finite.
    const double a0 = s.a0 == 0 ? 1e-10 : s.a0;
    const double b0 = s.b0 / a0, b1 = s.b1 / a0, b2 = s.b2 / a0;
    const double a1 = s.a1 / a0, a2 = s.a2 / a0;
    return {b1, b0 + b2, b0 - b2, a1, 1 + a2, 1 - a2};
}

// Working arrays carry one spare point so that their loops run over an even count, which
// lets the compiler process two points at a time.
inline constexpr std::size_t kPaddedPoints = kGridPointCount + 1;
using PaddedCurve = std::array<double, kPaddedPoints>;

// Cosine and sine of each grid angle, padded like the working arrays so the paired loop can read
// the spare entry.
struct GridTrig {
    PaddedCurve cosine{};
    PaddedCurve sine{};
};

// The grid never changes, so its angles are computed once.
const GridTrig& Trig() {
    // A function-local static is initialised once, on first use, even with concurrent callers.
    static const GridTrig trig = [] {
        GridTrig t;
        for (std::size_t i = 0; i < kPaddedPoints; ++i) {
            // The spare point repeats the last one; its results are never read.
            const std::size_t point = std::min(i, std::size_t{kGridPointCount - 1});
            // Angles use the evaluation rounding, kEvalRadiansPerHz, while the designs use
            // kDesignRadiansPerHz.
            const double w = kResponseGrid[point] * kEvalRadiansPerHz;
            t.cosine[i] = std::cos(w);
            t.sine[i] = std::sin(w);
        }
        return t;
    }();
    return trig;
}

// Sums the sections' dB at every grid point: the products of the power ratios give the same
// sum with one logarithm a point. Section by section over all points keeps the inner loops
// free of calls and of dependencies between points.
void EvaluateCascade(const Biquad* sections, int count, ResponseCurve& out) {
    // count must not exceed kFilterSections, the size of this array; the callers here pass 1 or
    // kFilterSections.
    std::array<Terms, kFilterSections> terms;
    int n = 0;
    for (int k = 0; k < count; ++k) {
        if (!IsPass(sections[k])) terms[static_cast<std::size_t>(n++)] = TermsOf(sections[k]);
    }
    // When every section is a pass, the curve is flat at 0 dB and the trigonometry is skipped.
    if (n == 0) {
        out.fill(0);
        return;
    }
    const GridTrig& trig = Trig();
    PaddedCurve num;
    PaddedCurve den;
    num.fill(1);
    den.fill(1);
    for (int k = 0; k < n; ++k) {
        const Terms t = terms[static_cast<std::size_t>(k)];
        for (std::size_t i = 0; i < kPaddedPoints; ++i) {
            const double c = trig.cosine[i];
            const double s = trig.sine[i];
            const double nre = t.b1 + t.bSum * c;
            const double nim = t.bDiff * s;
            const double dre = t.a1 + t.aSum * c;
            const double dim = t.aDiff * s;
            // Squared magnitudes multiply across sections, so one division and one logarithm per
            // point give the summed dB. A product that underflows to 0 shows as the -400 dB floor.
            num[i] *= nre * nre + nim * nim;
            den[i] *= dre * dre + dim * dim;
        }
    }
    for (std::size_t i = 0; i < kPaddedPoints; ++i) num[i] /= den[i];
    // Only the 241 real points are written; the padded entry is dropped.
    for (std::size_t i = 0; i < kGridPointCount; ++i) out[i] = RatioDb(num[i]);
}

// Each nonzero damping d in the slope's row gives a second-order section with alpha = sin(w0)·d.
// For slope index 2, fourth order, this yields two sections, with d 0.926 and 0.382. Zero entries
// leave the slot as the default Biquad, which IsPass drops.
FilterSections DesignFilter(double hertz, int slopeIndex, bool highPass) {
    const int index = std::clamp(slopeIndex, 0, kSlopeIndexCount - 1);
    const double w0 = hertz * kDesignRadiansPerHz;
    const double c0 = std::cos(w0);
    const double sn = std::sin(w0);
    FilterSections sections{};
    for (int k = 0; k < kFilterSections; ++k) {
        const double d = kDamping[index][k];
        if (d == 0) continue;
        const double alpha = sn * d;
        Biquad& s = sections[static_cast<std::size_t>(k)];
        if (highPass) {
            s = {(1 + c0) / 2, -(1 + c0), (1 + c0) / 2, 1 + alpha, -2 * c0, 1 - alpha};
        } else {
            s = {(1 - c0) / 2, 1 - c0, (1 - c0) / 2, 1 + alpha, -2 * c0, 1 - alpha};
        }
    }
    // Odd indices are the odd orders 3, 5 and 7. Their first section is replaced by a first-order
    // section with t = tan(w0/2) and zero b2 and a2, so index 1 becomes one first-order and one
    // second-order section.
    if (index % 2 == 1) {
        const double t = std::tan(w0 / 2);
        sections[0] = highPass ? Biquad{1, -1, 0, 1 + t, t - 1, 0}
                               : Biquad{t, t, 0, t + 1, t - 1, 0};
    }
    return sections;
}

}  // namespace

// lower_bound finds the first point not below the frequency, so anything above 20 kHz maps to the
// last point and anything below 19.71 Hz to the first. Between them, the strict comparison sends a
// tie to the higher point. For example, 1010 Hz lies 10 from 1000 and 20 from 1030, so it maps to
// 1000.
int NearestGridIndex(double hertz) {
    if (std::isnan(hertz)) return kGridPointCount - 1;  // no point is "at least" NaN
    const auto first = kResponseGrid.begin();
    const auto it = std::lower_bound(first, kResponseGrid.end(), hertz);
    if (it == kResponseGrid.end()) return kGridPointCount - 1;
    const int i = static_cast<int>(it - first);
    if (i == 0) return 0;
    const auto u = static_cast<std::size_t>(i);
    return kResponseGrid[u] - hertz > hertz - kResponseGrid[u - 1] ? i - 1 : i;
}

// The centre snaps to the nearest grid point, so the peak lands on a plotted frequency. A c of 0
// gives alpha 0, and a gain of 0 dB gives a = 1. Either way the numerator equals the denominator,
// giving a flat band that still fails IsPass.
Biquad DesignPeaking(double hertz, double gainDb, double c) {
    if (!(c >= 0)) c = 0;  // NaN and negative widths give a flat band
    // An infinite c, as from BandResponse's 1 / q with q 0, clamps to the widest setting.
    c = std::min(c, kMaxC);
    const double f0 = kResponseGrid[static_cast<std::size_t>(NearestGridIndex(hertz))];
    const double w0 = f0 * kDesignRadiansPerHz;
    const double a = AmplitudeOf(gainDb);
    const double sn = std::sin(w0);
    const double alpha = sn * std::sinh(kPeakingLn2 * c * w0 / sn);
    const double cw = -2 * std::cos(w0);
    return {1 + alpha * a, cw, 1 - alpha * a, 1 + alpha / a, cw, 1 - alpha / a};
}

// A gain of exactly 0 or an unknown shape returns the default pass section. Otherwise the corner
// frequency is scaled by a per-shape factor, and alpha uses the fixed slope kShelfSlope.
Biquad DesignShelf(double hertz, int32_t shape, double gainDb) {
    if (gainDb == 0 || (shape != kShapeLowShelf && shape != kShapeHighShelf)) return {};
    const double a = AmplitudeOf(gainDb);
    const double w0 =
        hertz * kDesignRadiansPerHz * (shape == kShapeLowShelf ? kLowShelfScale : kHighShelfScale);
    const double cw = std::cos(w0);
    const double alpha = std::sin(w0) / 2 * std::sqrt((a + 1 / a) * (1 / kShelfSlope - 1) + 2);
    const double r = 2 * std::sqrt(a) * alpha;
    if (shape == kShapeLowShelf) {
        return {a * ((a + 1) - (a - 1) * cw + r), 2 * a * ((a - 1) - (a + 1) * cw),
                a * ((a + 1) - (a - 1) * cw - r), (a + 1) + (a - 1) * cw + r,
                -2 * ((a - 1) + (a + 1) * cw),    (a + 1) + (a - 1) * cw - r};
    }
    return {a * ((a + 1) + (a - 1) * cw + r), -2 * a * ((a - 1) + (a + 1) * cw),
            a * ((a + 1) + (a - 1) * cw - r), (a + 1) - (a - 1) * cw + r,
            2 * ((a - 1) - (a + 1) * cw),     (a + 1) - (a - 1) * cw - r};
}

FilterSections DesignLowPass(double hertz, int slopeIndex) {
    return DesignFilter(hertz, slopeIndex, false);
}

FilterSections DesignHighPass(double hertz, int slopeIndex) {
    return DesignFilter(hertz, slopeIndex, true);
}

// Repeats TermsOf and the cascade's evaluation for one section at any frequency, off the grid.
// 20·log10(sqrt(ratio)) equals RatioDb's 10·log10(ratio), and zero, overflowing or NaN ratios fall
// to RatioDb's floor, ceiling or 0.
double SectionResponseDb(const Biquad& section, double hertz) {
    const double a0 = section.a0 == 0 ? 1e-10 : section.a0;
    const double b0 = section.b0 / a0, b1 = section.b1 / a0, b2 = section.b2 / a0;
    const double a1 = section.a1 / a0, a2 = section.a2 / a0;
    const double w = hertz * kEvalRadiansPerHz;
    const double c = std::cos(w);
    const double s = std::sin(w);
    const double nre = b1 + (b0 + b2) * c;
    const double nim = (b0 - b2) * s;
    const double dre = a1 + (1 + a2) * c;
    const double dim = (1 - a2) * s;
    const double ratio = (nre * nre + nim * nim) / (dre * dre + dim * dim);
    if (ratio > 0 && ratio <= std::numeric_limits<double>::max()) {
        return 20 * std::log10(std::sqrt(ratio));
    }
    return RatioDb(ratio);
}

// c is the width 1/Q, not Q.
void PeakingResponse(double hertz, double gainDb, double c, ResponseCurve& out) {
    const Biquad section = DesignPeaking(hertz, gainDb, c);
    EvaluateCascade(&section, 1, out);
}

void ShelfResponse(double hertz, int32_t shape, double gainDb, ResponseCurve& out) {
    const Biquad section = DesignShelf(hertz, shape, gainDb);
    EvaluateCascade(&section, 1, out);
}

void LowPassResponse(double hertz, int slopeIndex, ResponseCurve& out) {
    const FilterSections sections = DesignLowPass(hertz, slopeIndex);
    EvaluateCascade(sections.data(), kFilterSections, out);
}

void HighPassResponse(double hertz, int slopeIndex, ResponseCurve& out) {
    const FilterSections sections = DesignHighPass(hertz, slopeIndex);
    EvaluateCascade(sections.data(), kFilterSections, out);
}

namespace {

// Non-finite values give index 0; other values clamp to 0..6 and truncate, so 2.9 gives 2.
int SlopeIndexOf(double q) {
    if (!std::isfinite(q)) return 0;
    return static_cast<int>(std::clamp(q, 0.0, double(kSlopeIndexCount - 1)));
}

// Refills band.curve from the band's fields. EQ bands ignore enabled, and any shape other than
// peaking goes to ShelfResponse, which is flat for unknown shapes. Filters honour enabled and read
// their slope index from q.
void BandResponse(ResponseBand& band) {
    switch (band.kind) {
        case kBandEq:
            if (band.shape == kShapePeaking) {
                PeakingResponse(band.frequency, band.gain, 1 / band.q, band.curve);
            } else {
                ShelfResponse(band.frequency, band.shape, band.gain, band.curve);
            }
            return;
        case kBandHighPass:
        case kBandLowPass:
            if (band.enabled == 0) {
                band.curve.fill(0);
            } else if (band.kind == kBandHighPass) {
                HighPassResponse(band.frequency, SlopeIndexOf(band.q), band.curve);
            } else {
                LowPassResponse(band.frequency, SlopeIndexOf(band.q), band.curve);
            }
            return;
        default:
            band.curve.fill(0);  // unknown kinds add nothing, not a stale curve
            return;
    }
}

// Gain raw 180 becomes 3.0 dB through the EqGain scale, and q raw 7 becomes Q 0.7. The frequency
// is used in hertz as stored, and enabled stays 0, since EQ bands do not read it.
ResponseBand EqBand(const PeqBand& raw) {
    ResponseBand band;
    band.kind = kBandEq;
    band.shape = raw.type;
    band.frequency = raw.frequency;
    band.gain = ToDisplay(Scale::EqGain, raw.gain);
    band.q = raw.q * 0.1;
    return band;
}

ResponseBand FilterBand(int32_t kind, int32_t frequency, int32_t slope, int32_t on) {
    ResponseBand band;
    band.kind = kind;
    band.frequency = frequency;
    // Slope code 2..8 becomes index 0..6; code 4, shown as -24 dB/Oct, gives index 2 and two
    // sections. The subtraction is done in 64 bits, so an extreme code cannot overflow before the
    // clamp.
    band.q = static_cast<double>(std::clamp<int64_t>(int64_t{slope} - 2, 0, kSlopeIndexCount - 1));
    band.enabled = on != 0 ? 1 : 0;
    return band;
}

}  // namespace

// The sum is cleared first, and each band's fresh curve is added point by point. A bandCount
// outside 0..31 is clamped, so bands past it never count.
void Recompute(ResponseGraph& graph) noexcept {
    graph.sum.fill(0);
    const int count = std::clamp(graph.bandCount, 0, kMaxResponseBands);
    for (int b = 0; b < count; ++b) {
        ResponseBand& band = graph.bands[static_cast<std::size_t>(b)];
        BandResponse(band);
        for (std::size_t i = 0; i < kGridPointCount; ++i) graph.sum[i] += band.curve[i];
    }
}

namespace {
// Compares every input field but not the curve. Doubles are compared exactly, so a band with a NaN
// field never matches and is always recomputed.
bool SameBand(const ResponseBand& a, const ResponseBand& b) {
    return a.kind == b.kind && a.shape == b.shape && a.frequency == b.frequency && a.gain == b.gain &&
           a.q == b.q && a.enabled == b.enabled;
}
}  // namespace

// Bands at positions below before.bandCount whose fields equal before's reuse its curve. All
// others, including those past before's count, go through BandResponse.
void RecomputeChanged(ResponseGraph& graph, const ResponseGraph& before) noexcept {
    graph.sum.fill(0);
    const int count = std::clamp(graph.bandCount, 0, kMaxResponseBands);
    const int known = std::clamp(before.bandCount, 0, kMaxResponseBands);
    for (int b = 0; b < count; ++b) {
        ResponseBand& band = graph.bands[static_cast<std::size_t>(b)];
        const ResponseBand& old = before.bands[static_cast<std::size_t>(b)];
        if (b < known && SameBand(band, old)) {
            band.curve = old.curve;
        } else {
            BandResponse(band);
        }
        for (std::size_t i = 0; i < kGridPointCount; ++i) graph.sum[i] += band.curve[i];
    }
}

void LoadInputEqGraph(ResponseGraph& graph, const InputStrip& strip, int inputIndex) {
    // Only the first four of the five stored parametric bands are graphed.
    for (std::size_t b = 0; b < 4; ++b) graph.bands[b] = EqBand(strip.peqBands[b]);
    graph.bandCount = 4;
    // Inputs 0-11 add their high-pass and low-pass as bands 4 and 5. Other inputs, and
    // out-of-range indices, stop at four bands; bands past the count keep old contents but are
    // never summed.
    if (inputIndex >= 0 && inputIndex < kChannelCount) {
        graph.bands[4] =
            FilterBand(kBandHighPass, strip.hpfFrequency, strip.hpfSlope, strip.hpfOn);
        graph.bands[5] = FilterBand(kBandLowPass, strip.lpfFrequency, strip.lpfSlope, strip.lpfOn);
        graph.bandCount = 6;
    }
}

void LoadGraphicEqGraph(ResponseGraph& graph, const OutputStrip& strip) {
    // Every band is forced to peaking whatever its stored type. Its frequency comes from the
    // band's own field, not from kGeqFrequencies.
    for (std::size_t b = 0; b < kGeqBandCount; ++b) {
        graph.bands[b] = EqBand(strip.geqBands[b]);
        graph.bands[b].shape = kShapePeaking;
    }
    graph.bandCount = kGeqBandCount;
}

}  // namespace veldar
