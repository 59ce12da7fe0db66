/*
 * Checks a state in two passes and returns the first field out of range. The first pass applies
 * literal bounds, often tighter than the scales, to the exchanged inputs and to every output. The
 * second applies each field-table row's own range to every strip. Checker keeps only the first
 * failure, so the order of the checks decides which path is reported.
 */
#include "link/dump_bounds.h"

#include "link/field_frames.h"

namespace veldar {

namespace {

struct Checker {
    std::string violation;

    // Bounds are inclusive: with 20 and 20000, 20000 passes and 20001 fails. Once a violation is
    // stored, every later call returns at once.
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
        // Equal low and high bounds demand one exact value, so peqOn must be 1 and both filter
        // types must be 2.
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
    // This pass checks every output strip, while inputs stop at kExchangedInputs.
    for (std::size_t o = 0; o < state.outputs.size(); ++o) {
        const OutputStrip& out = state.outputs[o];
        const std::string strip = "outputs." + std::to_string(o) + ".";
        c.Check(strip + "geqOn", out.geqOn, 1, 1);
        c.Check(strip + "pickupPoint", out.pickupPoint, 1, 3);
        for (std::size_t b = 0; b < out.geqBands.size(); ++b) {
            c.Check(strip + "geqBands." + std::to_string(b) + ".gain", out.geqBands[b].gain, 0, 300);
        }
    }
    // Every other field the field table gives a range.
    const auto rows = [&c](const auto& strips, auto table, const char* top) {
        for (size_t i = 0; i < strips.size(); ++i) {
            // The rows hand out references for writing too; nothing is written here.
            auto& strip = const_cast<std::remove_const_t<std::remove_reference_t<decltype(strips[i])>>&>(strips[i]);
            for (const auto& row : table) {
                for (int k = 0; k < row.count; ++k) {
                    // The range may vary with strip and element, as preamp gain and effect
                    // parameters do.
                    const ScaleRange r = row.range(static_cast<int>(i), k);
                    std::string path = std::string(top) + "." + std::to_string(i) + "." + row.name;
                    // Arrays and band rows add the element index, then the band field, as in
                    // "outputs.0.geqBands.17.gain".
                    if (row.count > 1 || row.sub) path += "." + std::to_string(k);
                    if (row.sub) path += std::string(".") + row.sub;
                    c.Check(path, row.at(strip, k), r.min, r.max);
                }
            }
        }
    };
    rows(state.inputs, InputFieldRows(), "inputs");
    rows(state.outputs, OutputFieldRows(), "outputs");
    return c.violation;
}

}  // namespace veldar
