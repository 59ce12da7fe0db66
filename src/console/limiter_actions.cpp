/*
 * Edits an output's limiter: a knob value, the on switch, or a reset to fixed values. Each change
 * writes the output strip's fields, sends the Limiter block frame, signals the strip, and
 * propagates the change under kSwitchGate, which MemberBlocks maps to the Limiter block on
 * outputs. Toggle and Reset also write output 1 when the output is 0.
 */
#include "console/limiter_actions.h"

#include <algorithm>

#include "console/checks.h"
#include "console/control_codes.h"

namespace veldar {

bool LimiterActions::SetValue(int output, int code, int32_t raw) {
    VELDAR_CHECK(ValidOutput(output) && IsLimiterCode(code), "LimiterActions::SetValue") {
        return false;
    }
    const auto control = DescribeControl(State(), ReadoutNumberOf(Output(output)), code);
    // The raw value is clamped to the control's scale range, so 200 on a 0-100 scale is stored as
    // 100.
    const ScaleRange range = RangeOf(control->scale);
    *control->field = std::clamp(raw, range.min, range.max);
    // The mirror field, when the control has one, takes the same clamped value.
    if (control->mirror) *control->mirror = *control->field;
    Select(Output(output), code);
    SendBlock(Block::Limiter, Output(output));
    Changed(Output(output));
    Propagate(Output(output), kSwitchGate);
    return true;
}

bool LimiterActions::Toggle(int output) {
    VELDAR_CHECK(ValidOutput(output), "LimiterActions::Toggle") { return false; }
    Out(output).limiterOn = Out(output).limiterOn ? 0 : 1;
    if (output == 0) Out(1).limiterOn = Out(0).limiterOn;
    SendBlock(Block::Limiter, Output(output));
    Changed(Output(output));
    Propagate(Output(output), kSwitchGate);
    return true;
}

bool LimiterActions::Reset(int output) {
    VELDAR_CHECK(ValidOutput(output), "LimiterActions::Reset") { return false; }
    // For output 0, both MAIN sides are reset. For any other output, the list names that output
    // twice and it is simply set twice.
    for (int o : {output, output == 0 ? 1 : output}) {
        OutputStrip& out = Out(o);
        out.limiterOn = 1;
        out.limiterThreshold = 30;
        out.limiterRatio = 10;
        out.limiterAttack = 100;
        out.limiterRelease = 100;
        out.limiterGain = 0;
    }
    SendBlock(Block::Limiter, Output(output));
    Changed(Output(output));
    Propagate(Output(output), kSwitchGate);
    return true;
}

}  // namespace veldar
