/*
 * Carries out the strip controls. Each action checks its argument, writes the new value into the
 * state through In or Out, marks the control with Select, and sends that strip's block frames. It
 * then calls Changed and, for most controls, Propagate so linked members follow. MAIN is outputs 0
 * and 1: a fader or mute written to output 0 is copied into output 1. CLEAR MUTE and CLEAR SOLO
 * gather every strip's frames and send them as one batch.
 */
#include "console/strip_actions.h"

#include <algorithm>
#include <cmath>

#include "console/checks.h"
#include "console/console.h"
#include "console/control_codes.h"
#include "model/scales.h"

namespace veldar {

namespace {
const char* const kDanteConflictText = "已经设了Dante输入源";
}  // namespace

bool StripActions::MoveFader(int strip, int position) { return StoreFader(strip, position, false); }

bool StripActions::ReleaseFader(int strip, int position) { return StoreFader(strip, position, true); }

bool StripActions::StoreFader(int strip, int position, bool release) {
    const auto ref = StripOfReadout(strip);
    VELDAR_CHECK(ref.has_value(), "Fader") { return false; }
    // Whatever the fader mapping returns, the stored level stays within 0 to 70 steps.
    const int32_t volume = std::clamp(LevelFromFaderPosition(position), 0, 70);
    if (ref->kind == StripKind::Input) {
        In(ref->index).volume = volume;
    } else {
        Out(ref->index).volume = volume;
        if (ref->index == 0) Out(1).volume = volume;
    }
    Select(*ref, kCodeVolume);
    // MAIN's second side follows at once, with no pause.
    SendFrames(BlockFrames(Block::Level, *ref), 0);
    Changed(*ref);
    // Members follow on screen during a drag; their frames wait for the release.
    Propagate(*ref, kSwitchVol, {LinkedPart::Level}, release);
    return true;
}

bool StripActions::SetPan(int strip, int value) {
    const auto ref = StripOfReadout(strip);
    VELDAR_CHECK(ref.has_value(), "SetPan") { return false; }
    const int32_t pan = std::clamp(value, 0, 200);
    (ref->kind == StripKind::Input ? In(ref->index).pan : Out(ref->index).pan) = pan;
    Select(*ref, kCodePan);
    SendBlock(Block::Pan, *ref);
    Changed(*ref);
    Propagate(*ref, kSwitchPhase);
    return true;
}

bool StripActions::SetGainPosition(int input, int position) {
    VELDAR_CHECK(ValidChannel(input), "SetGainPosition") { return false; }
    // The upper bound depends on the channel. The position is mapped against that maximum and then
    // clamped to 0 through maximum.
    const int32_t maximum = PreampGainMaximum(input);
    In(input).inputGain = std::clamp(PreampGainFromPosition(position, maximum), 0, maximum);
    Select(Input(input), kCodeGain);
    SendBlock(Block::InputSettings, Input(input));
    Changed(Input(input));
    Propagate(Input(input), kSwitchGain);
    return true;
}

bool StripActions::ToggleMute(int strip) {
    const auto ref = StripOfReadout(strip);
    VELDAR_CHECK(ref.has_value(), "ToggleMute") { return false; }
    Select(*ref, kCodeMute);
    if (ref->kind == StripKind::Output) {
        // The second MAIN side follows the first and has no button of its own.
        if (ref->index == 1) return true;
        int32_t& mute = Out(ref->index).mute;
        // Any nonzero value turns to 0 and 0 turns to 1, so a stray value such as 2 reads as on.
        mute = mute ? 0 : 1;
        if (ref->index == 0) Out(1).mute = mute;
    } else {
        int32_t& mute = In(ref->index).mute;
        mute = mute ? 0 : 1;
    }
    // Mute is sent in the Level block, the same frames the fader uses.
    SendFrames(BlockFrames(Block::Level, *ref));
    Changed(*ref);
    Propagate(*ref, kSwitchVol, {LinkedPart::Mute});
    return true;
}

bool StripActions::ToggleSolo(int strip) {
    const auto ref = StripOfReadout(strip);
    VELDAR_CHECK(ref.has_value(), "ToggleSolo") { return false; }
    int32_t& solo = ref->kind == StripKind::Input ? In(ref->index).solo : Out(ref->index).solo;
    solo = solo ? 0 : 1;
    Select(*ref, kCodeSolo);
    SendBlock(Block::Solo, *ref);
    Changed(*ref);
    Propagate(*ref, kSwitchSolo);
    return true;
}

bool StripActions::TogglePhantom(int input) {
    VELDAR_CHECK(ValidChannel(input), "TogglePhantom") { return false; }
    In(input).phantom = In(input).phantom ? 0 : 1;
    Select(Input(input), kCodePhantom);
    SendBlock(Block::InputSettings, Input(input));
    Changed(Input(input));
    // The 48 V button carries the preamp gain to the members, not the phantom switch.
    Propagate(Input(input), kSwitchGain);
    return true;
}

bool StripActions::TogglePhantomPage(int n) {
    // Page buttons 1-16 map to inputs 0-15. Unlike TogglePhantom, this sends and marks the change
    // but does not Select or Propagate.
    VELDAR_CHECK(n >= 1 && n <= 16, "TogglePhantomPage") { return false; }
    const StripRef ref = Input(n - 1);
    In(ref.index).phantom = In(ref.index).phantom ? 0 : 1;
    SendBlock(Block::InputSettings, ref);
    Changed(ref);
    return true;
}

bool StripActions::SelectSource(int input, int row) {
    VELDAR_CHECK(ValidChannel(input) && row >= 0 && row <= 4, "SelectSource") { return false; }
    // Row 0 is never checked, so any number of channels may share it. Rows 1-4 belong to one
    // channel at a time: if channel 5 holds row 2, choosing row 2 on channel 0 shows the message
    // and changes nothing.
    if (row != 0) {
        for (int other = 0; other < kChannelCount; ++other) {
            if (other != input && In(other).source == row) {
                console_.ShowMessage(QString::fromUtf8(kDanteConflictText));
                Changed(Input(input));  // puts the list back
                return false;
            }
        }
    }
    In(input).source = row;
    SendBlock(Block::InputSettings, Input(input));
    Changed(Input(input));
    return true;
}

bool StripActions::RenameStrip(int strip, const QString& name) {
    const auto ref = StripOfReadout(strip);
    VELDAR_CHECK(ref.has_value(), "RenameStrip") { return false; }
    // The name must fit a scene file in the chosen encoding.
    const Result<QString> typed = TypedName(name, console_.CurrentNameEncoding());
    if (!typed) {
        console_.ShowMessage(typed.error());
        return false;
    }
    const std::string text = typed.value().toStdString();
    // The name checked by TypedName is what gets stored, not the raw argument.
    SetNameText(ref->kind == StripKind::Input ? In(ref->index).stripName : Out(ref->index).stripName,
                text);
    Changed(*ref);
    // The readout shows strip names, so it is refreshed here as well as through Changed.
    console_.UpdateReadout();
    return true;
}

bool StripActions::SelectPickup(int output, int row) {
    VELDAR_CHECK(ValidOutput(output) && row >= 0 && row <= 2, "SelectPickup") { return false; }
    // The stored pick-up point runs from 1 to 3, one above the list row.
    Out(output).pickupPoint = row + 1;
    SendBlock(Block::Pickup, Output(output));
    Changed(Output(output));
    Propagate(Output(output), kSwitchSet);
    return true;
}

void StripActions::ClearMute() {
    std::vector<OutboundCommand> frames;
    // Only the first kExchangedInputs input strips are cleared. Their frames go into one batch
    // sent after the outputs.
    for (int i = 0; i < kExchangedInputs; ++i) {
        In(i).mute = 0;
        for (const auto& f : BlockFrames(Block::Level, Input(i))) frames.push_back(f);
        Changed(Input(i));
    }
    for (int o = 0; o < kOutputStripCount; ++o) {
        Out(o).mute = 0;
        // Strip by strip: MAIN's own frame here, its second side's when o reaches it.
        frames.push_back(BlockFrames(Block::Level, Output(o)).front());
        Changed(Output(o));
    }
    SendFrames(frames);
    console_.UpdateReadout();
}

void StripActions::ClearSolo() {
    std::vector<OutboundCommand> frames;
    for (int i = 0; i < kExchangedInputs; ++i) {
        In(i).solo = 0;
        for (const auto& f : BlockFrames(Block::Solo, Input(i))) frames.push_back(f);
        Changed(Input(i));
    }
    for (int o = 0; o < kOutputStripCount; ++o) {
        // A strip with no Solo frames is skipped, so its solo value is left as it was.
        const auto soloFrames = BlockFrames(Block::Solo, Output(o));
        if (soloFrames.empty()) continue;  // MAIN has no solo
        Out(o).solo = 0;
        for (const auto& f : soloFrames) frames.push_back(f);
        Changed(Output(o));
    }
    SendFrames(frames);
    console_.UpdateReadout();
}

}  // namespace veldar
