// The limiter editor of an output: knobs (codes 41-45), on button and RESET. MAIN's two sides
// take the same values and both frames go.
#pragma once

#include "console/action_base.h"

namespace veldar {

class LimiterActions : public ActionBase {
public:
    using ActionBase::ActionBase;

    bool SetValue(int output, int code, int32_t raw);
    bool Toggle(int output);
    bool Reset(int output);
};

}  // namespace veldar
