/*
 * Keeps, for each input strip and send fader, a kept level and a mute flag beside the mixer state,
 * so a muted send can read 0 while its fader still shows a level. MoveFader clamps the level,
 * stores it and writes it into the strip only while unmuted. ToggleMute swaps the strip's field
 * between 0 and the kept level. Each change then goes through SendAndPropagate, which sends the
 * bus or effect block, marks the input changed and propagates to linked strips. FaderLevel reads
 * the kept level while muted, and Forget drops all kept levels and mutes.
 */
#include "console/sends_actions.h"

#include <algorithm>

#include "console/checks.h"
#include "console/control_codes.h"
#include "console/console.h"

namespace veldar {

namespace {

// Maps a fader index to the strip's field: 0 gives sendMain, 1-4 give sendAux[0..3], 5-8 give
// sendDante[0..3], 9 gives sendDelay and any higher index gives sendReverb. For example, fader 6
// gives sendDante[1]. There is no bounds check here, so callers pass only faders that Valid
// accepts.
template <class Strip>
auto& SendField(Strip& in, int fader) {
    if (fader == 0) return in.sendMain;
    if (fader <= 4) return in.sendAux[static_cast<size_t>(fader - 1)];
    if (fader <= 8) return in.sendDante[static_cast<size_t>(fader - 5)];
    return fader == 9 ? in.sendDelay : in.sendReverb;
}

// Faders 0-8 (MAIN, AUX, DANTE) are bus sends; 9 and 10 are effect sends. This choice picks both
// the block that is sent and the linked part that is propagated.
bool BusFader(int fader) { return fader <= 8; }

}  // namespace

void SendsActions::SendAndPropagate(int input, int fader) {
    SendBlock(BusFader(fader) ? Block::BusSends : Block::EffectSends, Input(input));
    Changed(Input(input));
    Propagate(Input(input), kSwitchMatrix,
              {BusFader(fader) ? LinkedPart::BusSends : LinkedPart::EffectSends});
}

bool SendsActions::MoveFader(int input, int fader, int32_t level) {
    VELDAR_CHECK(Valid(input, fader), "SendsActions::MoveFader") { return false; }
    const auto i = static_cast<size_t>(input);
    const auto f = static_cast<size_t>(fader);
    // The level is clamped to 0..70, so 85 is stored as 70. While the send is muted, only kept_
    // changes and the strip's field stays 0, so a later unmute restores this newer level.
    kept_[i][f] = std::clamp(level, 0, 70);
    if (!muted_[i][f]) SendField(In(input), fader) = kept_[i][f];
    // The selected code is offset by the fader index; fader 3 selects kCodeFirstSend + 3.
    Select(Input(input), kCodeFirstSend + fader);
    SendAndPropagate(input, fader);
    return true;
}

bool SendsActions::ToggleMute(int input, int fader) {
    VELDAR_CHECK(Valid(input, fader), "SendsActions::ToggleMute") { return false; }
    const auto i = static_cast<size_t>(input);
    const auto f = static_cast<size_t>(fader);
    int32_t& field = SendField(In(input), fader);
    if (!muted_[i][f]) {
        // The current field value is saved before it is zeroed, so unmuting gives back exactly the
        // level that was showing.
        kept_[i][f] = field;
        muted_[i][f] = true;
        field = 0;
    } else {
        muted_[i][f] = false;
        field = kept_[i][f];
    }
    // A muted send must fall silent on the device now, not at the next fader move.
    SendAndPropagate(input, fader);
    return true;
}

bool SendsActions::Muted(int input, int fader) const {
    return Valid(input, fader) && muted_[static_cast<size_t>(input)][static_cast<size_t>(fader)];
}

int32_t SendsActions::FaderLevel(int input, int fader) const {
    if (!Valid(input, fader)) return 0;
    const auto i = static_cast<size_t>(input);
    const auto f = static_cast<size_t>(fader);
    // While the send is muted the strip holds 0, so the kept level is the value the fader shows
    // and the value an unmute will restore.
    if (muted_[i][f]) return kept_[i][f];
    return SendField(console_.State().inputs[i], fader);
}

void SendsActions::Forget() {
    // After this, a send that was muted is no longer marked muted and its kept level is lost; its
    // fader then shows the strip's field as it stands in the new state.
    kept_ = {};
    muted_ = {};
}

}  // namespace veldar
