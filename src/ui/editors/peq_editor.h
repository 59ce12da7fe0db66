// The parametric EQ editor of an input: five bands of gain, frequency and Q knobs, shelf
// buttons on bands 1 and 4, the high- and low-pass filters (on the twelve channels), BYPASS,
// RESET, POLAR, the PEQ presets and the response graph with draggable points.
#pragma once

#include <array>

#include "ui/editors/editor_page.h"

class QLabel;

namespace veldar::ui {

class LabeledKnob;
class PresetListPanel;
class ResponseGraphView;
class SkinButton;
class SkinDropDown;

class PeqEditor : public EditorPage {
    Q_OBJECT
public:
    PeqEditor(Console& console, QWidget* parent = nullptr);
    void Refresh() override;
    void Relabel() override;

    // For tests and screenshots.
    LabeledKnob* BandKnob(int band, int part) const { return bands_[static_cast<size_t>(band - 1)][static_cast<size_t>(part)]; }
    LabeledKnob* FilterKnob(bool highPass) const { return highPass ? hpf_ : lpf_; }
    SkinButton* FilterOn(bool highPass) const { return highPass ? hpfOn_ : lpfOn_; }
    SkinDropDown* Slope(bool highPass) const { return highPass ? hpfSlope_ : lpfSlope_; }
    SkinButton* Shelf(int band) const { return band == 1 ? lowShelf_ : highShelf_; }
    SkinButton* Bypass() const { return bypass_; }
    SkinButton* Reset() const { return reset_; }
    SkinButton* Polar() const { return polar_; }
    ResponseGraphView* Graph() const { return graph_; }
    PresetListPanel* Presets() const { return presets_; }

protected:
    void Tick() override;
    // A drag that has not rested yet still reaches the mixer.
    void Closing() override;
    void Opened() override;

private:
    void RefreshGraph();
    // The tooltips that carry a value or an on/off state.
    void UpdateTips();

    QLabel* title_;
    std::array<std::array<LabeledKnob*, 3>, kPeqBandCount> bands_{};
    std::array<QLabel*, kPeqBandCount> bandCaptions_{};
    LabeledKnob* hpf_;
    LabeledKnob* lpf_;
    SkinButton* hpfOn_;
    SkinButton* lpfOn_;
    SkinDropDown* hpfSlope_;
    SkinDropDown* lpfSlope_;
    QWidget* filters_;
    SkinButton* lowShelf_;
    SkinButton* highShelf_;
    SkinButton* bypass_;
    SkinButton* reset_;
    SkinButton* polar_;
    ResponseGraphView* graph_;
    PresetListPanel* presets_;
};

}  // namespace veldar::ui
