// What every action class shares: the state, the way frames leave, the control-group step and
// the way back to the views. The action classes store a change, send the frames the field
// table names for it while online, run the group step and say which strip changed.
#pragma once

#include <vector>

#include "link/field_frames.h"
#include "link/outbound.h"
#include "model/groups.h"
#include "model/mixer_state.h"
#include "model/strip_numbers.h"

namespace veldar {

class Console;
class Clock;

class ActionBase {
public:
    explicit ActionBase(Console& console);
    virtual ~ActionBase() = default;
    ActionBase(const ActionBase&) = delete;
    ActionBase& operator=(const ActionBase&) = delete;

protected:
    MixerState& State();
    InputStrip& In(int input);
    OutputStrip& Out(int output);
    Clock& Time();
    // Selects the control whose value the readout shows.
    void Select(const StripRef& strip, int code);
    // Views refresh the strip (MAIN's second side too when the block is paired).
    void Changed(const StripRef& strip);
    // The block's frames, while online; several go paced `pauseMs` apart.
    void SendBlock(Block block, const StripRef& strip, int band = 0);
    void SendFrames(const std::vector<OutboundCommand>& frames, int pauseMs = kLoopPauseMs);
    // The control-group step that follows an action on `strip`.
    void Propagate(const StripRef& strip, ControlSwitch category, const LinkedBlock& block = {},
                   bool sendFrames = true);

    static StripRef Input(int index) { return {StripKind::Input, index}; }
    static StripRef Output(int index) { return {StripKind::Output, index}; }
    static bool ValidInput(int index) { return index >= 0 && index < kInputStripCount; }
    static bool ValidChannel(int index) { return index >= 0 && index < kChannelCount; }
    static bool ValidOutput(int index) { return index >= 0 && index < kOutputStripCount; }

    Console& console_;
};

}  // namespace veldar
