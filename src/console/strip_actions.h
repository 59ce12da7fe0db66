// The controls of a channel strip and of an output strip, the 48 V page and CLEAR MUTE/SOLO.
// Strips are numbered as the readout numbers them (0-17 inputs, 18-27 outputs). Every action
// returns false, and changes and sends nothing, when an argument is out of range.
#pragma once

#include <QString>

#include "console/action_base.h"

namespace veldar {

class StripActions : public ActionBase {
public:
    using ActionBase::ActionBase;

    bool MoveFader(int strip, int position);     // during a drag: members follow, frames wait
    bool ReleaseFader(int strip, int position);  // end of a drag, or a key step
    bool SetPan(int strip, int value);
    bool CenterPan(int strip) { return SetPan(strip, 100); }
    bool SetGainPosition(int input, int position);
    bool ToggleMute(int strip);
    bool ToggleSolo(int strip);
    bool TogglePhantom(int input);
    // The sixteen-button 48 V page: button n (1-16).
    bool TogglePhantomPage(int n);
    // False (and the message) when another channel already takes that Dante input.
    bool SelectSource(int input, int row);
    // Cut to what a scene file holds in the name encoding; a character it cannot hold is
    // refused with a message and changes nothing.
    bool RenameStrip(int strip, const QString& name);
    // The pick-up list of an output (row 0-2: PRE FADER, POST FADER, PRE DSP).
    bool SelectPickup(int output, int row);
    void ClearMute();
    void ClearSolo();

private:
    bool StoreFader(int strip, int position, bool release);
};

}  // namespace veldar
