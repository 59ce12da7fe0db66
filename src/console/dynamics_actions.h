// The dynamics editor of an input: gate and compressor knobs (codes 51-58), their on buttons and
// the two transfer graphs.
#pragma once

#include "console/action_base.h"

namespace veldar {

class DynamicsActions : public ActionBase {
public:
    using ActionBase::ActionBase;

    // A knob: code 51-53 (gate) or 54-58 (compressor); the value is put into its range.
    bool SetValue(int input, int code, int32_t raw);
    bool ToggleGate(int input);
    bool ToggleCompressor(int input);
    // Gate graph: point 0 sets the threshold; point 1 stores the kept gate value.
    bool DragGatePoint(int input, int point, double levelDb, double otherLevelDb = 0);
    bool DragCompressorPoint(int input, double levelDb);
};

}  // namespace veldar
