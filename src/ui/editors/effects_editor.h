// The effects editor: the reverb and delay engines on one page, each with its knobs, RESET,
// INPUT and OUTPUT faders with MUTEs (the effect strips' two level pairs), two level meters
// (input and output) fed from the effect strip's meters, and its preset list.
#pragma once

#include <array>

#include "ui/editors/editor_page.h"

class QLabel;

namespace veldar::ui {

class BarChart;
class LabeledFader;
class LabeledKnob;
class PresetListPanel;
class SkinButton;

class EffectsEditor : public EditorPage {
    Q_OBJECT
public:
    EffectsEditor(Console& console, QWidget* parent = nullptr);
    void Refresh() override;
    void Relabel() override;
    // Feeds the charts from the effect strips' meters.
    void RefreshMeters();

    // By effectParams index: 0-3 delay, 5-10 reverb.
    LabeledKnob* Knob(int param) const { return knobs_[static_cast<size_t>(param)]; }
    SkinButton* ResetReverb() const { return resetReverb_; }
    SkinButton* ResetDelay() const { return resetDelay_; }
    // `input` the DELAY (12) or Reverb (13) strip.
    LabeledFader* Fader(int input, bool output) const {
        return faders_[static_cast<size_t>((input == kReverbStrip ? 2 : 0) + (output ? 1 : 0))];
    }
    PresetListPanel* ReverbPresets() const { return reverbPresets_; }
    PresetListPanel* DelayPresets() const { return delayPresets_; }
    // The level meters: `input` the DELAY (12) or Reverb (13) strip, `output` its second pair.
    BarChart* Meter(int input, bool output) const {
        return charts_[static_cast<size_t>((input == kReverbStrip ? 2 : 0) + (output ? 1 : 0))];
    }

protected:
    bool Concerns(int strip) const override { return strip == kDelayStrip || strip == kReverbStrip; }
    void Opened() override;

private:
    QLabel* reverbTitle_;
    QLabel* delayTitle_;
    std::array<LabeledKnob*, kEffectParamCount> knobs_{};
    std::array<LabeledFader*, 4> faders_{};
    std::array<BarChart*, 4> charts_{};  // delay in, out; reverb in, out
    SkinButton* resetReverb_;
    SkinButton* resetDelay_;
    PresetListPanel* reverbPresets_;
    PresetListPanel* delayPresets_;
};

}  // namespace veldar::ui
