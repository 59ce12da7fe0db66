// The graphic EQ editor of an output: 31 band sliders (band 0-30), on button, RESET, a double
// click that centres a band, and DRAW, which sends at most one frame per span time while the
// operator sweeps across the bands. MAIN's two sides take the same values.
#pragma once

#include <algorithm>

#include "console/action_base.h"

namespace veldar {

class GeqActions : public ActionBase {
public:
    using ActionBase::ActionBase;

    bool SetBand(int output, int band, double db);
    void SetDrawMode(bool on) { drawMode_ = on; }
    bool DrawMode() const { return drawMode_; }
    // The span time of DRAW, in milliseconds (0-60000).
    void SetSpanTime(int ms) { spanTimeMs_ = std::clamp(ms, 0, 60000); }
    int SpanTimeMs() const { return spanTimeMs_; }
    // The end of a drag: in DRAW the last position must reach the device too.
    bool EndDrag(int output);
    bool Reset(int output);
    bool CenterBand(int output, int band);
    bool Toggle(int output);

private:
    void SendThrottled(int output);

    bool drawMode_ = false;
    int spanTimeMs_ = 100;
    int64_t lastSendMs_ = -1'000'000;
};

}  // namespace veldar
