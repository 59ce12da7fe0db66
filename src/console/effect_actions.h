// The effects editor: reverb and delay knobs (codes 62-70), their RESETs, and the INPUT/OUTPUT
// faders and MUTEs of the DELAY and Reverb strips (strip numbers 25-28).
#pragma once

#include "console/action_base.h"

namespace veldar {

class EffectActions : public ActionBase {
public:
    using ActionBase::ActionBase;

    bool SetValue(int code, int32_t raw);
    // An effect parameter by its effectParams index: 0-3 the DELAY engine, 5-10 the reverb
    // (the delay's LPF has no readout code). The value is put into its range.
    bool SetParameter(int param, int32_t raw);
    void ResetReverb();
    void ResetDelay();
    // `input` is the DELAY (12) or Reverb (13) strip; `output` picks its output side.
    bool MoveFader(int input, bool output, int position);
    bool ToggleMute(int input, bool output);
};

}  // namespace veldar
