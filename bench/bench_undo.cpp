// Undo history: what recording a step costs the console, for one control and for a scene
// recall (a diff of the whole state and both states kept).
#include <benchmark/benchmark.h>

#include "bench/bench_app.h"
#include "console/console.h"
#include "sim/device_codec.h"

namespace veldar {
namespace {

ConsoleOptions Offline(const QString& dataDir) {
    ConsoleOptions o;
    o.localPort = 0;
    o.dataDir = dataDir;
    return o;
}

// One fader move, recorded: diff against the last step, label in shown units, history push,
// change-log row. The log file's line is written once the event is handled; `withFile` adds
// that write (and its flush) to every step.
void BM_RecordFaderStep(benchmark::State& state) {
    bench::BenchApp();
    QTemporaryDir dir;
    const bool withFile = state.range(0) != 0;
    Console console(Offline(withFile ? dir.path() : QString()));
    int i = 0;
    for (auto _ : state) {
        console.State().inputs[2].volume = (++i & 1) ? 10 : 50;
        console.CommitStep();
        if (withFile) console.Changes().Flush();
    }
}
BENCHMARK(BM_RecordFaderStep)->Arg(0)->Arg(1)->ArgName("withFile")->Unit(benchmark::kMicrosecond);

// A scene recall replacing most fields, recorded as a whole-state step.
void BM_RecordSceneStep(benchmark::State& state) {
    bench::BenchApp();
    Console console(Offline(QString()));
    const MixerState scenes[2] = {sim::RandomDeviceState(3), sim::RandomDeviceState(4)};
    int i = 0;
    std::size_t fields = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CopyOperatorState(scenes[++i & 1], console.State());
        state.ResumeTiming();
        console.CommitWholeStep(ChangeSource::Scene);
        fields = console.History().NextUndo()->fields.size();
    }
    state.counters["fields"] = static_cast<double>(fields);
}
BENCHMARK(BM_RecordSceneStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace veldar
