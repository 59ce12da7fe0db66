// The sends page of an input: eleven faders (0 MAIN, 1-4 AUX, 5-8 DANTE, 9 Delay, 10 Reverb),
// each with a MUTE that keeps the fader's level while the send is 0.
#pragma once

#include <array>

#include "console/action_base.h"

namespace veldar {

inline constexpr int kSendFaderCount = 11;

class SendsActions : public ActionBase {
public:
    using ActionBase::ActionBase;

    bool MoveFader(int input, int fader, int32_t level);
    bool ToggleMute(int input, int fader);
    bool Muted(int input, int fader) const;
    // The level the fader shows: the kept level while muted.
    int32_t FaderLevel(int input, int fader) const;
    // The state was replaced (dump, scene, reset): the kept levels no longer apply.
    void Forget();

private:
    static bool Valid(int input, int fader) {
        return ValidInput(input) && fader >= 0 && fader < kSendFaderCount;
    }
    void SendAndPropagate(int input, int fader);

    std::array<std::array<int32_t, kSendFaderCount>, kInputStripCount> kept_{};
    std::array<std::array<bool, kSendFaderCount>, kInputStripCount> muted_{};
};

}  // namespace veldar
