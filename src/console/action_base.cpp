/*
 * Each protected helper forwards to the Console passed at construction, so an action reads and
 * writes the same mixer state, clock, readout selection, frame sending and control-group step as
 * the console itself. SendBlock builds the block's frames from the field table and hands them to
 * SendFrames. The class holds no state besides that reference.
 */
#include "console/action_base.h"

#include "console/console.h"
#include "console/group_actions.h"

namespace veldar {

ActionBase::ActionBase(Console& console) : console_(console) {}

MixerState& ActionBase::State() { return console_.State(); }

// Indexes without a bounds check, so the index must lie within the state's inputs. The ValidInput
// helper is there to test that first.
InputStrip& ActionBase::In(int input) { return console_.State().inputs[static_cast<size_t>(input)]; }

OutputStrip& ActionBase::Out(int output) {
    return console_.State().outputs[static_cast<size_t>(output)];
}

Clock& ActionBase::Time() { return console_.Time(); }

void ActionBase::Select(const StripRef& strip, int code) {
    console_.Select(ReadoutNumberOf(strip), code);
}

void ActionBase::Changed(const StripRef& strip) { console_.NotifyStripChanged(strip); }

void ActionBase::SendBlock(Block block, const StripRef& strip, int band) {
    SendFrames(BlockFrames(block, strip, band));
}

void ActionBase::SendFrames(const std::vector<OutboundCommand>& frames, int pauseMs) {
    console_.SendFrames(frames, pauseMs);
}

void ActionBase::Propagate(const StripRef& strip, ControlSwitch category, const LinkedBlock& block,
                           bool sendFrames) {
    console_.Groups().Propagate(strip, category, block, sendFrames);
}

}  // namespace veldar
