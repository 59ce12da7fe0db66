// The dynamics editor of an input: the noise gate and the compressor, each with its knobs, on
// button, transfer graph ("IN", "GR") and preset list.
#pragma once

#include <array>

#include "ui/editors/editor_page.h"

class QLabel;

namespace veldar::ui {

class LabeledKnob;
class PresetListPanel;
class SkinButton;
class TransferGraphView;

class DynamicsEditor : public EditorPage {
    Q_OBJECT
public:
    DynamicsEditor(Console& console, QWidget* parent = nullptr);
    void Refresh() override;
    void Relabel() override;

    // Knob of a control code 51-58.
    LabeledKnob* Knob(int code) const { return knobs_[static_cast<size_t>(code - 51)]; }
    SkinButton* GateOn() const { return gateOn_; }
    SkinButton* CompressorOn() const { return compOn_; }
    TransferGraphView* GateGraph() const { return gateGraph_; }
    TransferGraphView* CompressorGraph() const { return compGraph_; }
    PresetListPanel* GatePresets() const { return gatePresets_; }
    PresetListPanel* CompressorPresets() const { return compPresets_; }

protected:
    void Opened() override;

private:
    void UpdateTips();

    QLabel* title_;
    QLabel* gateTitle_;
    QLabel* compTitle_;
    QLabel* gateCaption_;
    QLabel* compCaption_;
    std::array<LabeledKnob*, 8> knobs_{};
    SkinButton* gateOn_;
    SkinButton* compOn_;
    TransferGraphView* gateGraph_;
    TransferGraphView* compGraph_;
    PresetListPanel* gatePresets_;
    PresetListPanel* compPresets_;
};

}  // namespace veldar::ui
