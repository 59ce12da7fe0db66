// The graphic EQ editor of an output: 31 band sliders labelled with their frequencies, the on
// button, DRAW (a sweep across the graph sets every band it passes, throttled to the span time),
// RESET, the GEQ presets and the response graph, where a double click centres a band.
#pragma once

#include <array>

#include "ui/editors/editor_page.h"

class QLabel;

namespace veldar::ui {

class PresetListPanel;
class ResponseGraphView;
class SkinButton;
class SkinSlider;

class GeqEditor : public EditorPage {
    Q_OBJECT
public:
    GeqEditor(Console& console, QWidget* parent = nullptr);
    void Refresh() override;
    void Relabel() override;

    SkinSlider* Band(int band) const { return sliders_[static_cast<size_t>(band)]; }
    SkinButton* On() const { return on_; }
    SkinButton* Draw() const { return draw_; }
    SkinButton* Reset() const { return reset_; }
    ResponseGraphView* Graph() const { return graph_; }
    PresetListPanel* Presets() const { return presets_; }

    // Slider position of a gain (the top is +15 dB).
    static int PositionOf(int32_t gain) { return 300 - gain; }

protected:
    void Opened() override;

private:
    QLabel* title_;
    std::array<SkinSlider*, kGeqBandCount> sliders_{};
    std::array<QLabel*, kGeqBandCount> values_{};
    SkinButton* on_;
    SkinButton* draw_;
    SkinButton* reset_;
    ResponseGraphView* graph_;
    PresetListPanel* presets_;
};

}  // namespace veldar::ui
