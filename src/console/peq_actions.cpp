/*
 * Applies the EQ editor's controls to one input strip's record and forwards each change to the
 * device and to linked strips. Most setters run in the same order: VELDAR_CHECK refuses a bad
 * input or band with false, a clamped value goes into the strip, the knob's control code is
 * selected, the block's frame is sent, the strip is marked changed, and linked strips are updated
 * under kSwitchEq. Graph drags write at once but hold their frame in pendingDrag_ until TimerTick
 * finds the point rested or another point is dragged. Bypass keeps one saved copy per strip in
 * bypass_, and Forget drops those copies along with any pending drag.
 */
#include "console/peq_actions.h"

#include <algorithm>
#include <cmath>

#include "console/checks.h"
#include "console/control_codes.h"
#include "link/clock.h"
#include "model/scales.h"

namespace veldar {

namespace {

// A drag's frame goes out only once the point has been still for longer than this many
// milliseconds.
constexpr int kPeqDragRestMs = 200;

// Bands are numbered from 1, so band 1 is peqBands[0]. Graph points 1 to kPeqBandCount pass this
// test, and the two filter points do not.
bool ValidBand(int band) { return band >= 1 && band <= kPeqBandCount; }

Block FilterBlock(bool highPass) { return highPass ? Block::HighPass : Block::LowPass; }
LinkedBlock FilterPart(bool highPass) { return {highPass ? LinkedPart::HighPass : LinkedPart::LowPass}; }

// Maps a graph point to the linked part it propagates: the two corner points become their filters,
// and any other point becomes the PEQ band of that number.
LinkedBlock PointPart(int point) {
    if (point == kHighPassPoint) return FilterPart(true);
    if (point == kLowPassPoint) return FilterPart(false);
    return {LinkedPart::PeqBand, point};
}

}  // namespace

// Gain is stored raw and clamped to 0-300. The midpoint, 150, is the value Reset and bypass write.
bool PeqActions::SetGain(int input, int band, int32_t raw) {
    VELDAR_CHECK(ValidInput(input) && ValidBand(band), "PeqActions::SetGain") { return false; }
    In(input).peqBands[static_cast<size_t>(band - 1)].gain = std::clamp(raw, 0, 300);
    Select(Input(input), BandKnobCode(band, 0));
    SendBlock(Block::PeqBand, Input(input), band);
    Changed(Input(input));
    Propagate(Input(input), kSwitchEq, {LinkedPart::PeqBand, band});
    return true;
}

// The knob position is clamped to 30-330 before it is turned into hertz, so an out-of-range knob
// gives the frequency of the nearest end.
bool PeqActions::SetFrequencyPosition(int input, int band, int position) {
    VELDAR_CHECK(ValidInput(input) && ValidBand(band), "PeqActions::SetFrequencyPosition") {
        return false;
    }
    In(input).peqBands[static_cast<size_t>(band - 1)].frequency =
        PositionToFrequency(std::clamp(position, 30, 330));
    Select(Input(input), BandKnobCode(band, 1));
    SendBlock(Block::PeqBand, Input(input), band);
    Changed(Input(input));
    Propagate(Input(input), kSwitchEq, {LinkedPart::PeqBand, band});
    return true;
}

// The position is clamped to 0-199 and converted to the stored Q. Knob index 2 selects the Q
// control, where frequency uses 1 and gain uses 0.
bool PeqActions::SetQPosition(int input, int band, int position) {
    VELDAR_CHECK(ValidInput(input) && ValidBand(band), "PeqActions::SetQPosition") { return false; }
    In(input).peqBands[static_cast<size_t>(band - 1)].q =
        QFromKnobPosition(std::clamp(position, 0, 199));
    Select(Input(input), BandKnobCode(band, 2));
    SendBlock(Block::PeqBand, Input(input), band);
    Changed(Input(input));
    Propagate(Input(input), kSwitchEq, {LinkedPart::PeqBand, band});
    return true;
}

// Only band 1 can shelve, as type 1, and only band 4, as type 2. Any nonzero type goes back to 0,
// and 0 goes to that band's shelf type. No knob is selected, because this is a button.
bool PeqActions::ToggleShelf(int input, int band) {
    VELDAR_CHECK(ValidInput(input) && (band == 1 || band == 4), "PeqActions::ToggleShelf") {
        return false;
    }
    PeqBand& b = In(input).peqBands[static_cast<size_t>(band - 1)];
    const int32_t shelf = band == 1 ? 1 : 2;
    b.type = b.type == 0 ? shelf : 0;
    SendBlock(Block::PeqBand, Input(input), band);
    Changed(Input(input));
    Propagate(Input(input), kSwitchEq, {LinkedPart::PeqBand, band});
    return true;
}

// Shares the 30-330 position range with the band frequency knobs.
bool PeqActions::SetFilterFrequencyPosition(int input, bool highPass, int position) {
    VELDAR_CHECK(ValidInput(input), "PeqActions::SetFilterFrequencyPosition") { return false; }
    const int32_t hz = PositionToFrequency(std::clamp(position, 30, 330));
    (highPass ? In(input).hpfFrequency : In(input).lpfFrequency) = hz;
    Select(Input(input), highPass ? kCodeHpf : kCodeLpf);
    SendBlock(FilterBlock(highPass), Input(input));
    Changed(Input(input));
    Propagate(Input(input), kSwitchEq, FilterPart(highPass));
    return true;
}

// Flips between 0 and 1 only. The frequency and slope stay as they are, so switching the filter on
// again restores the same filter.
bool PeqActions::ToggleFilter(int input, bool highPass) {
    VELDAR_CHECK(ValidInput(input), "PeqActions::ToggleFilter") { return false; }
    int32_t& on = highPass ? In(input).hpfOn : In(input).lpfOn;
    on = on ? 0 : 1;
    SendBlock(FilterBlock(highPass), Input(input));
    Changed(Input(input));
    Propagate(Input(input), kSwitchEq, FilterPart(highPass));
    return true;
}

// The stored slope is row + 2, so rows 0-6 store 2-8. Row 0 gives 2, the slope Reset writes.
// Strips that are not channels still get the new value and pass it to linked strips.
bool PeqActions::SetFilterSlopeRow(int input, bool highPass, int row) {
    VELDAR_CHECK(ValidInput(input) && row >= 0 && row <= 6, "PeqActions::SetFilterSlopeRow") {
        return false;
    }
    (highPass ? In(input).hpfSlope : In(input).lpfSlope) = row + 2;
    // The editor shows slope lists on the twelve channels only.
    if (ValidChannel(input)) SendBlock(FilterBlock(highPass), Input(input));
    Changed(Input(input));
    Propagate(Input(input), kSwitchEq, FilterPart(highPass));
    return true;
}

// Polarity goes in the input-settings frame and, unlike the EQ controls, is not passed to linked
// strips.
bool PeqActions::TogglePolarity(int input) {
    VELDAR_CHECK(ValidInput(input), "PeqActions::TogglePolarity") { return false; }
    In(input).polarity = In(input).polarity ? 0 : 1;
    SendBlock(Block::InputSettings, Input(input));
    Changed(Input(input));
    return true;
}

// Covers bands 1-4 and both filters. Band 5 is left out, the same as in SendWholePeq.
void PeqActions::PropagateWholePeq(int input) {
    for (int band = 1; band <= 4; ++band) {
        Propagate(Input(input), kSwitchEq, {LinkedPart::PeqBand, band});
    }
    Propagate(Input(input), kSwitchEq, FilterPart(true));
    Propagate(Input(input), kSwitchEq, FilterPart(false));
}

// All frames are gathered first, so the whole EQ goes out in a single SendFrames call.
void PeqActions::SendWholePeq(int input) {
    // Bands 1-4 one after the other, then the low-pass and the high-pass.
    std::vector<OutboundCommand> frames;
    for (int band = 1; band <= 4; ++band) {
        for (const auto& f : BlockFrames(Block::PeqBand, Input(input), band)) frames.push_back(f);
    }
    for (Block block : {Block::LowPass, Block::HighPass}) {
        for (const auto& f : BlockFrames(block, Input(input))) frames.push_back(f);
    }
    SendFrames(frames);
}

// Writes the default bands and filters, then sends them and propagates them. Band 5 is not
// touched. Each filter is switched off and set to its outer frequency limit, 20 Hz for the
// high-pass and 20 kHz for the low-pass.
bool PeqActions::Reset(int input) {
    VELDAR_CHECK(ValidInput(input), "PeqActions::Reset") { return false; }
    static constexpr std::array<int32_t, 4> kFrequencies = {200, 500, 1000, 5000};
    InputStrip& in = In(input);
    for (size_t b = 0; b < 4; ++b) {
        in.peqBands[b].frequency = kFrequencies[b];
        in.peqBands[b].gain = 150;
        in.peqBands[b].q = 20;
        in.peqBands[b].type = 0;
    }
    in.hpfSlope = 2;
    in.hpfFrequency = 20;
    in.hpfOn = 0;
    in.lpfSlope = 2;
    in.lpfFrequency = 20000;
    in.lpfOn = 0;
    Changed(Input(input));
    SendWholePeq(input);
    PropagateWholePeq(input);
    return true;
}

// The first press saves bands 1-4 and both filters whole. It then switches both filters off, moves
// them to 20 Hz and 20 kHz, and sets each band's gain to 150. Frequencies, Q, types and slopes
// stay. The second press writes the saved copy back and clears it, so any edits made while
// bypassed are overwritten.
bool PeqActions::ToggleBypass(int input) {
    VELDAR_CHECK(ValidInput(input), "PeqActions::ToggleBypass") { return false; }
    InputStrip& in = In(input);
    std::optional<PeqStore>& store = bypass_[static_cast<size_t>(input)];
    if (!store) {
        PeqStore kept{};
        for (size_t b = 0; b < 4; ++b) kept.bands[b] = in.peqBands[b];
        kept.hpfOn = in.hpfOn;
        kept.hpfFrequency = in.hpfFrequency;
        kept.hpfSlope = in.hpfSlope;
        kept.lpfOn = in.lpfOn;
        kept.lpfFrequency = in.lpfFrequency;
        kept.lpfSlope = in.lpfSlope;
        store = kept;
        in.hpfOn = 0;
        in.lpfOn = 0;
        in.hpfFrequency = 20;
        in.lpfFrequency = 20000;
        for (size_t b = 0; b < 4; ++b) in.peqBands[b].gain = 150;
    } else {
        for (size_t b = 0; b < 4; ++b) in.peqBands[b] = store->bands[b];
        in.hpfOn = store->hpfOn;
        in.hpfFrequency = store->hpfFrequency;
        in.hpfSlope = store->hpfSlope;
        in.lpfOn = store->lpfOn;
        in.lpfFrequency = store->lpfFrequency;
        in.lpfSlope = store->lpfSlope;
        store.reset();
    }
    Changed(Input(input));
    SendWholePeq(input);
    PropagateWholePeq(input);
    return true;
}

// An invalid input answers false quietly instead of failing a check.
bool PeqActions::BypassOn(int input) const {
    return ValidInput(input) && bypass_[static_cast<size_t>(input)].has_value();
}

// Points 0-6 are allowed: the high-pass corner, bands 1-5 and the low-pass corner. The frequency
// and gain are written at once, and the frame waits.
bool PeqActions::DragPoint(int input, int point, double hertz, double db) {
    VELDAR_CHECK(ValidInput(input) && point >= kHighPassPoint && point <= kLowPassPoint,
                 "PeqActions::DragPoint") {
        return false;
    }
    // A point let go before it rested still owes the device its frame.
    if (pendingDrag_ && (pendingDrag_->input != input || pendingDrag_->point != point)) {
        SendPendingDrag();
    }
    InputStrip& in = In(input);
    // A non-finite hertz is treated as 20, and the result is clamped to 20-20000. A non-finite dB
    // is treated as 0, and the gain is clamped to 0-300. Only band points take a gain and select a
    // graph code, while the filter points move their corner only.
    const int32_t frequency = std::clamp(FrequencyFromDrag(std::isfinite(hertz) ? hertz : 20.0), 20, 20000);
    if (ValidBand(point)) {
        PeqBand& b = in.peqBands[static_cast<size_t>(point - 1)];
        b.frequency = frequency;
        b.gain = std::clamp(EqGainFromDb(std::isfinite(db) ? db : 0.0), 0, 300);
        Select(Input(input), GraphPointCode(point));
    } else if (point == kHighPassPoint) {
        in.hpfFrequency = frequency;
    } else {
        in.lpfFrequency = frequency;
    }
    // The frame waits until the point has rested; see TimerTick.
    pendingDrag_ = PendingDrag{input, point, Time().NowMs()};
    Changed(Input(input));
    // Linked strips follow every move with the last argument false. SendPendingDrag propagates
    // again with true when the frame goes.
    Propagate(Input(input), kSwitchEq, PointPart(point), false);
    return true;
}

void PeqActions::TimerTick() {
    // The rest must be strictly longer than 200 ms. With the last move at 1000 ms, a tick at 1200
    // waits and a tick at 1250 sends.
    if (!pendingDrag_ || Time().NowMs() - pendingDrag_->atMs <= kPeqDragRestMs) return;
    SendPendingDrag();
}

void PeqActions::SendPendingDrag() {
    // The drag is copied and cleared before sending, so it is sent at most once.
    if (!pendingDrag_) return;
    const PendingDrag drag = *pendingDrag_;
    pendingDrag_.reset();
    // The corner points send their filter block. Band points 1-4 send their band frame. Point 5
    // sends nothing but still propagates.
    if (drag.point == kHighPassPoint || drag.point == kLowPassPoint) {
        SendBlock(FilterBlock(drag.point == kHighPassPoint), Input(drag.input));
    } else if (drag.point <= 4) {
        // Band 5 lives on the console only.
        SendBlock(Block::PeqBand, Input(drag.input), drag.point);
    }
    Propagate(Input(drag.input), kSwitchEq, PointPart(drag.point), true);
}

// The pending drag is dropped without sending its frame.
void PeqActions::Forget() {
    bypass_ = {};
    pendingDrag_.reset();
}

}  // namespace veldar
