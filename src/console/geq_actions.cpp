/*
 * Edits an output's 31-band graphic EQ. Band gains are stored as tenths of a dB offset by 150, so
 * 150 is flat. Writes to output 0 are copied to output 1, MAIN's second side. In DRAW mode SetBand
 * sends at most one block per span time and holds back the members' frames, so EndDrag must follow
 * to send the final state.
 */
#include "console/geq_actions.h"

#include <cmath>

#include "console/checks.h"
#include "console/control_codes.h"
#include "link/clock.h"

namespace veldar {

namespace {
bool ValidBand(int band) { return band >= 0 && band < kGeqBandCount; }
}  // namespace

void GeqActions::SendThrottled(int output) {
    if (!drawMode_) {
        SendBlock(Block::GraphicEq, Output(output));
        return;
    }
    // DRAW sweeps many bands: one frame per span time at most.
    const int64_t now = Time().NowMs();
    // The check uses <=, so the send is dropped at exactly the span time. With a span of 100 and a
    // last send at 1000, a change at 1100 is dropped and one at 1101 goes out. The initial value
    // of -1,000,000 lets the first send through.
    if (now - lastSendMs_ <= spanTimeMs_) return;
    lastSendMs_ = now;
    SendBlock(Block::GraphicEq, Output(output));
}

bool GeqActions::SetBand(int output, int band, double db) {
    VELDAR_CHECK(ValidOutput(output) && ValidBand(band), "GeqActions::SetBand") { return false; }
    const double clamped = std::isfinite(db) ? std::clamp(db, -15.0, 15.0) : 0.0;
    // For example, -3.5 dB becomes 115, and the ±15 dB limits give 0 and 300.
    const auto gain = static_cast<int32_t>(std::lround(clamped * 10 + 150));
    Out(output).geqBands[static_cast<size_t>(band)].gain = gain;
    if (output == 0) Out(1).geqBands[static_cast<size_t>(band)].gain = gain;
    Select(Output(output), kCodeFirstGeqBand + band);
    SendThrottled(output);
    Changed(Output(output));
    // Members take the band at once; their frames go with the drag's end in DRAW mode.
    Propagate(Output(output), kSwitchEq, {LinkedPart::GraphicBand, band}, !drawMode_);
    return true;
}

bool GeqActions::EndDrag(int output) {
    VELDAR_CHECK(ValidOutput(output), "GeqActions::EndDrag") { return false; }
    if (drawMode_) {
        // Restarting the throttle clock here means a drag that follows within one span has its
        // first throttled send dropped.
        lastSendMs_ = Time().NowMs();
        SendBlock(Block::GraphicEq, Output(output));
        Propagate(Output(output), kSwitchEq);
    }
    Changed(Output(output));
    return true;
}

bool GeqActions::Reset(int output) {
    VELDAR_CHECK(ValidOutput(output), "GeqActions::Reset") { return false; }
    // For MAIN both sides are reset. Any other output is simply visited twice.
    for (int o : {output, output == 0 ? 1 : output}) {
        for (PeqBand& b : Out(o).geqBands) b.gain = 150;
    }
    SendBlock(Block::GraphicEq, Output(output));
    Changed(Output(output));
    Propagate(Output(output), kSwitchEq);
    return true;
}

bool GeqActions::CenterBand(int output, int band) {
    VELDAR_CHECK(ValidOutput(output) && ValidBand(band), "GeqActions::CenterBand") { return false; }
    Out(output).geqBands[static_cast<size_t>(band)].gain = 150;
    if (output == 0) Out(1).geqBands[static_cast<size_t>(band)].gain = 150;
    Select(Output(output), kCodeFirstGeqBand + band);
    SendBlock(Block::GraphicEq, Output(output));
    Changed(Output(output));
    Propagate(Output(output), kSwitchEq, {LinkedPart::GraphicBand, band});
    return true;
}

bool GeqActions::Toggle(int output) {
    VELDAR_CHECK(ValidOutput(output), "GeqActions::Toggle") { return false; }
    Out(output).geqOn = Out(output).geqOn ? 0 : 1;
    // The second side copies MAIN's new state instead of flipping on its own, so it ends up equal
    // to MAIN even if the two differed before.
    if (output == 0) Out(1).geqOn = Out(0).geqOn;
    SendBlock(Block::GraphicEq, Output(output));
    Changed(Output(output));
    Propagate(Output(output), kSwitchEq);
    return true;
}

}  // namespace veldar
