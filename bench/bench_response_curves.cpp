// Recomputing an equaliser graph runs on every paint and every knob or marker step, so it has
// to stay well under a frame. A channel graph holds four parametric bands and both filters;
// the straightforward evaluation (angles, square root and logarithm per section and point) is
// measured beside it for comparison.
#include <benchmark/benchmark.h>

#include "model/mixer_state.h"
#include "model/response_curves.h"

namespace veldar {
namespace {

ResponseGraph ChannelGraph() {
    ResponseGraph g;
    g.bandCount = 6;
    g.bands[0] = {kBandEq, kShapeLowShelf, 120, 4.5, 2.0, 0, {}};
    g.bands[1] = {kBandEq, kShapePeaking, 500, -7, 1.4, 0, {}};
    g.bands[2] = {kBandEq, kShapePeaking, 2500, 3, 8, 0, {}};
    g.bands[3] = {kBandEq, kShapeHighShelf, 8000, -5, 2.0, 0, {}};
    g.bands[4] = {kBandHighPass, 0, 80, 0, 2, 1, {}};   // -24dB/Oct
    g.bands[5] = {kBandLowPass, 0, 15000, 0, 6, 1, {}};  // -48dB/Oct, four sections
    return g;
}

// An editor drag changes one band between recomputes.
void Nudge(ResponseGraph& g, int64_t step) { g.bands[1].gain = -7 + 0.1 * double(step & 15); }

void StraightforwardRecompute(ResponseGraph& g) {
    g.sum.fill(0);
    for (int b = 0; b < g.bandCount; ++b) {
        ResponseBand& band = g.bands[static_cast<std::size_t>(b)];
        FilterSections sections{};
        int count = 1;
        if (band.kind == kBandEq) {
            sections[0] = band.shape == kShapePeaking
                              ? DesignPeaking(band.frequency, band.gain, 1 / band.q)
                              : DesignShelf(band.frequency, band.shape, band.gain);
        } else if (band.enabled != 0) {
            const int index = static_cast<int>(band.q);
            sections = band.kind == kBandHighPass ? DesignHighPass(band.frequency, index)
                                                  : DesignLowPass(band.frequency, index);
            count = kFilterSections;
        }
        for (std::size_t i = 0; i < kGridPointCount; ++i) {
            double db = 0;
            for (int k = 0; k < count; ++k) {
                db += SectionResponseDb(sections[static_cast<std::size_t>(k)], kResponseGrid[i]);
            }
            band.curve[i] = db;
            g.sum[i] += db;
        }
    }
}

void BM_RecomputeChannelGraph(benchmark::State& state) {
    ResponseGraph g = ChannelGraph();
    int64_t step = 0;
    for (auto _ : state) {
        Nudge(g, step++);
        Recompute(g);
        benchmark::DoNotOptimize(g.sum.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RecomputeChannelGraph);

void BM_RecomputeChannelGraphStraightforward(benchmark::State& state) {
    ResponseGraph g = ChannelGraph();
    int64_t step = 0;
    for (auto _ : state) {
        Nudge(g, step++);
        StraightforwardRecompute(g);
        benchmark::DoNotOptimize(g.sum.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RecomputeChannelGraphStraightforward);

// An output's graphic EQ graph: 31 peaking bands.
void BM_RecomputeGraphicEqGraph(benchmark::State& state) {
    MixerState mixer;
    ResetMixerState(mixer, Language::English);
    for (int b = 0; b < kGeqBandCount; ++b) {
        mixer.outputs[0].geqBands[static_cast<std::size_t>(b)].gain = 150 + 10 * (b % 7 - 3);
    }
    static ResponseGraph g;  // 60 KB: kept off the stack
    LoadGraphicEqGraph(g, mixer.outputs[0]);
    int64_t step = 0;
    for (auto _ : state) {
        Nudge(g, step++);
        Recompute(g);
        benchmark::DoNotOptimize(g.sum.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RecomputeGraphicEqGraph);

}  // namespace
}  // namespace veldar
