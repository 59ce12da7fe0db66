// Magnitude response of the equaliser bands and filters as the device computes them at
// 96 kHz, on a fixed grid of 241 frequencies, for the response graphs.
#pragma once

#include <array>
#include <cstdint>
#include <type_traits>

#include "model/graph_geometry.h"
#include "model/mixer_state.h"

namespace veldar {

inline constexpr int kGridPointCount = 241;
using ResponseCurve = std::array<double, kGridPointCount>;

// 19.71 Hz to 20 kHz, about 24 points an octave; the device's own table, not a formula.
extern const ResponseCurve kResponseGrid;

inline constexpr double kResponseSampleRate = 96000;
// Radians per hertz at 96 kHz: the designs and the evaluation use slightly different roundings.
inline constexpr double kDesignRadiansPerHz = 6.544985e-05;
inline constexpr double kEvalRadiansPerHz = 6.544984694978735e-05;

inline constexpr int kSlopeIndexCount = 7;  // 0..6 = filter order 2..8
inline constexpr int kFilterSections = 4;

// The grid point nearest to a frequency; a tie goes to the higher point.
int NearestGridIndex(double hertz);

// One second-order section, unnormalised. The default passes the signal unchanged.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0;
    double a0 = 1, a1 = 0, a2 = 0;
};
using FilterSections = std::array<Biquad, kFilterSections>;

// Designs. Peaking snaps its centre to the grid; c = 1 / Q is kept within 0..10 (10 is Q 0.1,
// the widest setting; a negative or NaN c is flat). Shelf shape 1 is low, 2 high; any other
// shape and a gain of exactly 0 are flat. Slope indices outside 0..6 are clamped; odd orders
// start with a first-order section.
Biquad DesignPeaking(double hertz, double gainDb, double c);
Biquad DesignShelf(double hertz, int32_t shape, double gainDb);
FilterSections DesignLowPass(double hertz, int slopeIndex);
FilterSections DesignHighPass(double hertz, int slopeIndex);

// One section's response in dB at any frequency, evaluated term by term.
double SectionResponseDb(const Biquad& section, double hertz);

// Responses on the grid, in dB.
void PeakingResponse(double hertz, double gainDb, double c, ResponseCurve& out);
void ShelfResponse(double hertz, int32_t shape, double gainDb, ResponseCurve& out);
void LowPassResponse(double hertz, int slopeIndex, ResponseCurve& out);
void HighPassResponse(double hertz, int slopeIndex, ResponseCurve& out);

enum BandKind : int32_t { kBandEq = 1, kBandHighPass = 2, kBandLowPass = 3 };
enum BandShape : int32_t { kShapePeaking = 0, kShapeLowShelf = 1, kShapeHighShelf = 2 };

struct ResponseBand {
    int32_t kind = 0;  // BandKind; any other kind adds nothing
    int32_t shape = kShapePeaking;
    double frequency = 1000;  // Hz
    double gain = 0;          // dB, equaliser bands
    double q = 1;             // peaking: Q; filters: slope index 0..6
    int32_t enabled = 0;      // filters only: a disabled filter adds 0 dB
    ResponseCurve curve{};    // this band's response, filled by Recompute
};

// Enough for a graphic EQ's 31 bands; the parametric graphs use 6 or 4.
inline constexpr int kMaxResponseBands = kGeqBandCount;

struct ResponseGraph {
    int bandCount = 0;
    std::array<ResponseBand, kMaxResponseBands> bands{};
    ResponseCurve sum{};  // the total response, the sum of the band curves
    ResponseAxes axes;
};
// Fixed storage: a recompute never allocates.
static_assert(std::is_trivially_copyable_v<ResponseGraph>);

// Fills every band's curve and the sum. Runs on every paint of a graph.
void Recompute(ResponseGraph& graph) noexcept;
// The same, computing only the bands whose values differ from `before` (whose curves are
// current); a graphic EQ sweep changes one band of 31 at a time.
void RecomputeChanged(ResponseGraph& graph, const ResponseGraph& before) noexcept;

// The graph of an input strip's equaliser: parametric bands 1 to 4 and, on channels 1 to 12,
// the high-pass and low-pass filters. Axes are left as they are.
void LoadInputEqGraph(ResponseGraph& graph, const InputStrip& strip, int inputIndex);
// The graph of an output's graphic EQ: its 31 bands as peaking bands.
void LoadGraphicEqGraph(ResponseGraph& graph, const OutputStrip& strip);

}  // namespace veldar
