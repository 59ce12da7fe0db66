#include "link/dump_bounds.h"

namespace veldar {

namespace {

struct Checker {
    std::string violation;

    void Check(const std::string& path, int32_t value, int32_t low, int32_t high) {
        if (!violation.empty() || (value >= low && value <= high)) return;
        violation = path + " = " + std::to_string(value);
    }
};

}  // namespace

std::string DumpBoundsViolation(const MixerState& state) {
    Checker c;
    for (int i = 0; i < kExchangedInputs; ++i) {
        const InputStrip& in = state.inputs[static_cast<std::size_t>(i)];
        const std::string strip = "inputs." + std::to_string(i) + ".";
        c.Check(strip + "source", in.source, 0, 4);
        c.Check(strip + "peqOn", in.peqOn, 1, 1);
        c.Check(strip + "hpfType", in.hpfType, 2, 2);
        c.Check(strip + "lpfType", in.lpfType, 2, 2);
        c.Check(strip + "hpfFrequency", in.hpfFrequency, 20, 20000);
        c.Check(strip + "lpfFrequency", in.lpfFrequency, 20, 20000);
        c.Check(strip + "hpfSlope", in.hpfSlope, 2, 8);
        c.Check(strip + "lpfSlope", in.lpfSlope, 2, 8);
        for (int b = 0; b < 4; ++b) {  // the fifth band is not exchanged
            const PeqBand& band = in.peqBands[static_cast<std::size_t>(b)];
            const std::string at = strip + "peqBands." + std::to_string(b) + ".";
            c.Check(at + "frequency", band.frequency, 20, 20000);
            c.Check(at + "gain", band.gain, 0, 300);
            c.Check(at + "q", band.q, 1, 200);
            c.Check(at + "type", band.type, 0, 2);
        }
    }
    for (std::size_t o = 0; o < state.outputs.size(); ++o) {
        const OutputStrip& out = state.outputs[o];
        const std::string strip = "outputs." + std::to_string(o) + ".";
        c.Check(strip + "geqOn", out.geqOn, 1, 1);
        c.Check(strip + "pickupPoint", out.pickupPoint, 1, 3);
        for (std::size_t b = 0; b < out.geqBands.size(); ++b) {
            c.Check(strip + "geqBands." + std::to_string(b) + ".gain", out.geqBands[b].gain, 0, 300);
        }
    }
    return c.violation;
}

}  // namespace veldar
