// The parametric EQ editor: band knobs, shelf buttons, the high- and low-pass filters, POLAR,
// RESET, BYPASS and the response graph's points. Bands are 1-5; graph points 1-5 are the bands,
// 0 the high-pass and 6 the low-pass corner.
#pragma once

#include <array>
#include <optional>

#include "console/action_base.h"

namespace veldar {

inline constexpr int kHighPassPoint = 0;
inline constexpr int kLowPassPoint = 6;

class PeqActions : public ActionBase {
public:
    using ActionBase::ActionBase;

    bool SetGain(int input, int band, int32_t raw);
    bool SetFrequencyPosition(int input, int band, int position);
    bool SetQPosition(int input, int band, int position);
    bool ToggleShelf(int input, int band);  // band 1 (low shelf) or 4 (high shelf)
    bool SetFilterFrequencyPosition(int input, bool highPass, int position);
    bool ToggleFilter(int input, bool highPass);
    // Slope list row 0-6 (-12 to -48 dB/Oct); the lists exist on the twelve channels only.
    bool SetFilterSlopeRow(int input, bool highPass, int row);
    bool TogglePolarity(int input);
    bool Reset(int input);
    // Flattens the strip's EQ and keeps what it was; the second press gives it back. Each strip
    // keeps its own store.
    bool ToggleBypass(int input);
    bool BypassOn(int input) const;
    // A graph point dragged to a place; values outside the plot are put into their ranges.
    bool DragPoint(int input, int point, double hertz, double db);
    // The editor's 50 ms timer: sends a pending drag once it has rested 200 ms.
    void TimerTick();
    // Sends a drag's frame now, rested or not (the editor is closing).
    void FlushDrag() { SendPendingDrag(); }
    // The state was replaced (dump, scene, reset): stores and pending drags no longer apply.
    void Forget();

private:
    void SendWholePeq(int input);
    void PropagateWholePeq(int input);
    void SendPendingDrag();

    struct PeqStore {
        std::array<PeqBand, 4> bands;
        int32_t hpfOn, hpfFrequency, hpfSlope, lpfOn, lpfFrequency, lpfSlope;
    };
    std::array<std::optional<PeqStore>, kInputStripCount> bypass_{};
    struct PendingDrag {
        int input = -1;
        int point = 0;
        int64_t atMs = 0;
    };
    std::optional<PendingDrag> pendingDrag_;
};

}  // namespace veldar
