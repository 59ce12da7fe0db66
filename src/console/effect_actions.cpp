/*
 * Edits the reverb and delay engines and the faders and mutes of the two effect strips. Each knob
 * or parameter change clamps into the field's range, selects the readout code when there is one,
 * sends the Reverb or Delay block from the strip that owns it, and marks that strip changed. No
 * Propagate call is made here.
 */
#include "console/effect_actions.h"

#include <algorithm>

#include "console/checks.h"
#include "console/control_codes.h"
#include "model/scales.h"

namespace veldar {

namespace {
bool EffectStrip(int input) { return input == kDelayStrip || input == kReverbStrip; }
Block LevelBlock(bool output) { return output ? Block::EffectOutLevel : Block::Level; }
}  // namespace

bool EffectActions::SetValue(int code, int32_t raw) {
    VELDAR_CHECK(IsEffectCode(code), "EffectActions::SetValue") { return false; }
    // Any strip would do for this lookup, because effect fields are read from the reverb and delay
    // strips directly. The strip used for Select and SendBlock is chosen afterwards, by whether
    // the code is a reverb one.
    const auto control = DescribeControl(State(), kReverbStrip, code);
    const ScaleRange range = RangeOf(control->scale);
    *control->field = std::clamp(raw, range.min, range.max);
    const StripRef strip = Input(IsReverbCode(code) ? kReverbStrip : kDelayStrip);
    Select(strip, code);
    SendBlock(IsReverbCode(code) ? Block::Reverb : Block::Delay, strip);
    Changed(strip);
    return true;
}

bool EffectActions::SetParameter(int param, int32_t raw) {
    // param is an effectParams index. The reverb range decides both the owning strip and the block
    // to send.
    const bool reverb = param >= kRevDelay1 && param <= kRevLpf;
    VELDAR_CHECK(reverb || (param >= kPreDelay1 && param <= kDelayLpf), "EffectActions::SetParameter") {
        return false;
    }
    const StripRef strip = Input(reverb ? kReverbStrip : kDelayStrip);
    int32_t& field = In(strip.index).effectParams[static_cast<size_t>(param)];
    const auto info = DescribeField(State(), &field);
    // Uses the field table's range, since the delay's LPF has no control code that DescribeControl
    // could describe.
    field = std::clamp(raw, info->range.min, info->range.max);
    // The knobs with a readout code report it; the delay's LPF has none.
    static constexpr int kCodes[] = {kCodePreDelay1, kCodePreDelay2, kCodeFeedback, 0, 0,
                                     kCodeRevDelay1, kCodeRevDelay1 + 1, kCodeRevDelay1 + 2,
                                     kCodeRevDelay1 + 3, kCodeRevTime, kCodeRevLpf};
    // kCodes is indexed by param. A 0 entry means that knob has no readout code, so nothing is
    // selected.
    if (const int code = kCodes[param]) Select(strip, code);
    SendBlock(reverb ? Block::Reverb : Block::Delay, strip);
    Changed(strip);
    return true;
}

void EffectActions::ResetReverb() {
    auto& fx = In(kReverbStrip).effectParams;
    fx[kRevDelay1] = 45;
    fx[kRevDelay2] = 42;
    fx[kRevDelay3] = 50;
    fx[kRevDelay4] = 48;
    fx[kRevTime] = 9;
    fx[kRevLpf] = 20000;
    // The block is sent once all fields are set, so the device receives the reset values together.
    SendBlock(Block::Reverb, Input(kReverbStrip));
    Changed(Input(kReverbStrip));
}

void EffectActions::ResetDelay() {
    auto& fx = In(kDelayStrip).effectParams;
    fx[kPreDelay1] = 133;
    fx[kPreDelay2] = 232;
    fx[kFeedback] = 38;
    fx[kDelayLpf] = 20000;
    SendBlock(Block::Delay, Input(kDelayStrip));
    Changed(Input(kDelayStrip));
}

bool EffectActions::MoveFader(int input, bool output, int position) {
    VELDAR_CHECK(EffectStrip(input), "EffectActions::MoveFader") { return false; }
    // The fader position is converted and then held within 0-70, whichever side moves.
    const int32_t level = std::clamp(LevelFromFaderPosition(position), 0, 70);
    (output ? In(input).outVolume : In(input).volume) = level;
    Select(Input(input), output ? kCodeEffectOutVolume : kCodeVolume);
    SendBlock(LevelBlock(output), Input(input));
    Changed(Input(input));
    return true;
}

bool EffectActions::ToggleMute(int input, bool output) {
    VELDAR_CHECK(EffectStrip(input), "EffectActions::ToggleMute") { return false; }
    int32_t& mute = output ? In(input).outMute : In(input).mute;
    // Flips between 0 and 1; any nonzero value counts as muted.
    mute = mute ? 0 : 1;
    SendBlock(LevelBlock(output), Input(input));
    Changed(Input(input));
    return true;
}

}  // namespace veldar
