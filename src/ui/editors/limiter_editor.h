// The limiter editor of an output: threshold, ratio, gain, attack and release knobs, the on
// button, RESET, the transfer curve, the meter chart (level in and out,
// threshold, gain reduction, ratio) and the LIMIT presets.
#pragma once

#include <array>

#include "ui/editors/editor_page.h"

class QLabel;

namespace veldar::ui {

class BarChart;
class LabeledKnob;
class PresetListPanel;
class SkinButton;
class TransferGraphView;

class LimiterEditor : public EditorPage {
    Q_OBJECT
public:
    LimiterEditor(Console& console, QWidget* parent = nullptr);
    void Refresh() override;
    void Relabel() override;
    void RefreshMeters();

    LabeledKnob* Knob(int code) const { return knobs_[static_cast<size_t>(code - 41)]; }
    SkinButton* On() const { return on_; }
    SkinButton* Reset() const { return reset_; }
    TransferGraphView* Graph() const { return graph_; }
    PresetListPanel* Presets() const { return presets_; }
    BarChart* Meters() const { return chart_; }

protected:
    void Opened() override;

private:
    QLabel* title_;
    std::array<LabeledKnob*, 5> knobs_{};
    SkinButton* on_;
    SkinButton* reset_;
    TransferGraphView* graph_;
    BarChart* chart_;
    PresetListPanel* presets_;
};

}  // namespace veldar::ui
