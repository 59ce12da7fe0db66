/*
 * Applies edits from an input's dynamics editor to the mixer state and sends them out. Each knob
 * or button change writes the field, sends the gate or compressor block for that input, marks the
 * strip changed and passes the edit on with the gate or limit switch. Drags on the two graphs
 * first turn a dB level into a knob value.
 */
#include "console/dynamics_actions.h"

#include <algorithm>
#include <cmath>

#include "console/checks.h"
#include "console/control_codes.h"

namespace veldar {

namespace {
// Non-finite dB becomes 0. Clamping to ±1000 before rounding keeps the lround result well inside
// int32_t.
int32_t LevelFromDb(double db) {
    if (!std::isfinite(db)) return 0;
    return static_cast<int32_t>(std::lround(std::clamp(db, -1000.0, 1000.0)));
}
}  // namespace

// The field comes from DescribeControl, so its scale range bounds raw. Gate codes 51-53 pick the
// gate block and switch; codes 54-58 pick the compressor ones.
bool DynamicsActions::SetValue(int input, int code, int32_t raw) {
    VELDAR_CHECK(ValidInput(input) && IsDynamicsCode(code), "DynamicsActions::SetValue") {
        return false;
    }
    const auto control = DescribeControl(State(), input, code);
    const ScaleRange range = RangeOf(control->scale);
    *control->field = std::clamp(raw, range.min, range.max);
    Select(Input(input), code);
    SendBlock(IsGateCode(code) ? Block::Gate : Block::Compressor, Input(input));
    Changed(Input(input));
    Propagate(Input(input), IsGateCode(code) ? kSwitchGate : kSwitchLimit);
    return true;
}

bool DynamicsActions::ToggleGate(int input) {
    VELDAR_CHECK(ValidInput(input), "DynamicsActions::ToggleGate") { return false; }
    // Any nonzero value counts as on and flips to 0.
    In(input).gateOn = In(input).gateOn ? 0 : 1;
    SendBlock(Block::Gate, Input(input));
    Changed(Input(input));
    Propagate(Input(input), kSwitchGate);
    return true;
}

bool DynamicsActions::ToggleCompressor(int input) {
    VELDAR_CHECK(ValidInput(input), "DynamicsActions::ToggleCompressor") { return false; }
    In(input).compOn = In(input).compOn ? 0 : 1;
    SendBlock(Block::Compressor, Input(input));
    Changed(Input(input));
    Propagate(Input(input), kSwitchLimit);
    return true;
}

bool DynamicsActions::DragGatePoint(int input, int point, double levelDb, double otherLevelDb) {
    VELDAR_CHECK(ValidInput(input) && (point == 0 || point == 1), "DynamicsActions::DragGatePoint") {
        return false;
    }
    // Threshold raw values sit 60 above dB, so -20 dB becomes 40 before SetValue clamps it into
    // range.
    if (point == 0) return SetValue(input, kCodeGateThreshold, LevelFromDb(levelDb) + 60);
    const double kept = std::isfinite(levelDb - otherLevelDb) ? levelDb - otherLevelDb : 0.0;
    // The kept value is the gap between the two levels. It is stored and the strip is marked
    // changed, but no block is sent and nothing is passed on.
    In(input).gateKept = LevelFromDb(kept);
    Changed(Input(input));
    return true;
}

bool DynamicsActions::DragCompressorPoint(int input, double levelDb) {
    return SetValue(input, kCodeCompThreshold, LevelFromDb(levelDb) + 60);
}

}  // namespace veldar
