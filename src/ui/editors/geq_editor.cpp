/*
 * Builds the graphic EQ page of one output and keeps it in step with that output's state. A gain
 * takes three forms here: the stored gain 0..300 with 150 at 0 dB, the slider position 300 - gain
 * so that +15 dB sits at the top, and dB for the graph, the value labels and the console calls.
 * The sliders, the graph's markers and the ON, DRAW and RESET buttons all call console_.Geq() with
 * Index(). Refresh redraws every control from the state, Relabel ends in Refresh, and Opened binds
 * and reloads the GEQ preset list.
 */
#include "ui/editors/geq_editor.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "model/response_curves.h"
#include "model/scales.h"
#include "ui/controls/skin_button.h"
#include "ui/controls/skin_slider.h"
#include "ui/editors/editor_widgets.h"
#include "ui/meters/graph_marker.h"
#include "ui/meters/response_graph_view.h"
#include "ui/skin.h"

namespace veldar::ui {

namespace {
// Turns a stored gain into dB: 150 is 0 dB and each step is 0.1 dB, so 0 gives -15.0, 300 gives
// +15.0 and 175 gives +2.5.
double GainDb(int32_t gain) { return (gain - 150) / 10.0; }
}  // namespace

GeqEditor::GeqEditor(Console& console, QWidget* parent) : EditorPage(console, EditorKind::GraphicEq, parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(kEditorMargin, kEditorMargin, kEditorMargin, kEditorMargin);
    FitToViewport(this, outer);
    outer->setSpacing(kEditorSpacing);
    auto* head = new QHBoxLayout;
    title_ = new QLabel(this);
    StyleTitle(title_);
    on_ = new SkinButton(QString(), this);
    draw_ = new SkinButton(QString(), this);
    reset_ = new SkinButton(QString(), this);
    head->addWidget(title_, 1);
    for (SkinButton* b : {on_, draw_, reset_}) {
        b->setMinimumSize(kButtonWidth, kButtonHeight);
        head->addWidget(b);
    }
    outer->addLayout(head);
    auto* middle = new QHBoxLayout;
    graph_ = new ResponseGraphView(this);
    graph_->setMinimumSize(320, 140);
    QStringList labels;
    // The same labels feed the graph and the captions under the sliders, so band b shows the same
    // text in both places.
    for (const char* label : kGeqBandLabels) labels << QString::fromUtf8(label);
    graph_->SetBandLabels(labels);
    middle->addWidget(graph_, 1);
    presets_ = new PresetListPanel(console_, PresetFamily::Geq, this);
    presets_->setFixedWidth(200);
    middle->setSpacing(kEditorSpacing);
    middle->addWidget(presets_);
    outer->addLayout(middle, 2);

    QFrame* bandSection = NewSection(this);
    auto* bands = new QGridLayout(bandSection);
    bands->setContentsMargins(4, 4, 4, 4);
    bands->setHorizontalSpacing(1);
    bands->setVerticalSpacing(2);
    const Skin& skin = CurrentSkin();
    // The units of the rows, once at their left.
    for (const auto& [row, unit] : {std::pair{0, "dB"}, std::pair{2, "Hz"}}) {
        auto* label = new QLabel(QString::fromLatin1(unit), bandSection);
        QFont font = skin.UiFont();
        // One pixel under the UI font size, but never below 9 pixels.
        font.setPixelSize(std::max(9, skin.uiFontPixels - 1));
        font.setBold(true);
        label->setFont(font);
        label->setAlignment(Qt::AlignCenter);
        bands->addWidget(label, row, 0);
    }
    for (int b = 0; b < kGeqBandCount; ++b) {
        auto* value = new QLabel(bandSection);
        value->setAlignment(Qt::AlignCenter);
        QFont small = skin.UiFont();
        small.setPixelSize(std::max(9, skin.uiFontPixels - 1));
        value->setFont(small);
        QPalette valuePalette = value->palette();
        valuePalette.setColor(QPalette::WindowText, skin.labelText);
        value->setPalette(valuePalette);
        auto* slider = new SkinSlider(Qt::Vertical, bandSection);
        // Positions 0..300 match the stored gain range, flipped: PositionOf maps gain g to 300 -
        // g.
        slider->SetRange(0, 300);
        slider->SetPage(10);
        slider->SetThumbSize(skin.sliderThumb);
        slider->setMinimumSize(22, 100);
        auto* label = new QLabel(labels[b], bandSection);
        label->setFont(small);
        label->setAlignment(Qt::AlignCenter);
        sliders_[static_cast<size_t>(b)] = slider;
        values_[static_cast<size_t>(b)] = value;
        bands->addWidget(value, 0, b + 1);
        bands->addWidget(slider, 1, b + 1, Qt::AlignHCenter);
        bands->addWidget(label, 2, b + 1);
        // While dragging, the position is flipped back into a gain and sent in dB: position 100
        // gives gain 200, which is +5.0 dB.
        connect(slider, &SkinSlider::moved, this, [this, b](int position) {
            (void)console_.Geq().SetBand(Index(), b, GainDb(300 - position));
        });
        // A release sends the final value and then EndDrag for this output.
        connect(slider, &SkinSlider::released, this, [this, b](int position) {
            (void)console_.Geq().SetBand(Index(), b, GainDb(300 - position));
            (void)console_.Geq().EndDrag(Index());
        });
        // A double click sends CenterBand for this band, whatever the position.
        connect(slider, &SkinSlider::doubleClicked, this, [this, b](int) { (void)console_.Geq().CenterBand(Index(), b); });
    }
    outer->addWidget(bandSection, 3);

    connect(on_, &SkinButton::clicked, this, [this] { (void)console_.Geq().Toggle(Index()); });
    // DRAW lives in the GEQ controller, not in the output's state; the button light and the
    // graph's sweep mode both follow it.
    connect(draw_, &SkinButton::clicked, this, [this] {
        console_.Geq().SetDrawMode(!console_.Geq().DrawMode());
        draw_->SetLit(console_.Geq().DrawMode());
    SetSwitchTip(on_, tr("Graphic EQ"));
    SetSwitchTip(draw_, tr("Sweep across the graph to set every band it passes"));
    SetActionTip(reset_, tr("Set every band to 0 dB"));
        graph_->SetSweepMode(console_.Geq().DrawMode());
    });
    connect(reset_, &SkinButton::clicked, this, [this] { (void)console_.Geq().Reset(Index()); });
    // The graph reports a dragged marker by band index and dB; the hertz argument is dropped and
    // only the band's gain is set.
    connect(graph_, &ResponseGraphView::markerDragged, this,
            [this](int index, double, double db) { (void)console_.Geq().SetBand(Index(), index, db); });
    // A sweep released on the graph ends the drag the same way a slider release does.
    connect(graph_, &ResponseGraphView::sweepReleased, this, [this] { (void)console_.Geq().EndDrag(Index()); });
    connect(graph_, &ResponseGraphView::markerDoubleClicked, this,
            [this](int index) { (void)console_.Geq().CenterBand(Index(), index); });
    Relabel();
}

void GeqEditor::Opened() {
    presets_->SetStrip(Index());
    presets_->Reload();
}

void GeqEditor::Relabel() {
    on_->setText(tr("ON"));
    draw_->setText(tr("DRAW"));
    reset_->setText(tr("RESET"));
    graph_->setToolTip(tr("Drag a band's point to set its gain; double-click it for 0 dB"));
    presets_->Relabel();
    Refresh();
}

void GeqEditor::Refresh() {
    // Index() selects the output, and the title names it from its stripName.
    const OutputStrip& out = console_.State().outputs[static_cast<size_t>(Index())];
    title_->setText(tr("GRAPHIC EQ") + QStringLiteral("  ") + QString::fromStdString(NameText(out.stripName)));
    for (int b = 0; b < kGeqBandCount; ++b) {
        const int32_t gain = out.geqBands[static_cast<size_t>(b)].gain;
        sliders_[static_cast<size_t>(b)]->SetPosition(PositionOf(gain));
        // The value label and the tooltip share the same text, dB to one decimal; for example,
        // gain 137 shows -1.3.
        const QString text = QString::number(GainDb(gain), 'f', 1);
        values_[static_cast<size_t>(b)]->setText(text);
        sliders_[static_cast<size_t>(b)]->setToolTip(
            tr("%1 Hz: %2 dB").arg(kGeqFrequencies[static_cast<size_t>(b)]).arg(text));
        sliders_[static_cast<size_t>(b)]->setAccessibleName(tr("%1 Hz").arg(kGeqFrequencies[static_cast<size_t>(b)]));
    }
    on_->SetLit(out.geqOn != 0);
    draw_->SetLit(console_.Geq().DrawMode());
    SetSwitchTip(on_, tr("Graphic EQ"));
    SetSwitchTip(draw_, tr("Sweep across the graph to set every band it passes"));
    SetActionTip(reset_, tr("Set every band to 0 dB"));
    // The view's graph is copied, loaded with this output's GEQ, and recomputed against the view's
    // current graph before it is stored back.
    ResponseGraph graph = graph_->Graph();
    LoadGraphicEqGraph(graph, out);
    RecomputeChanged(graph, graph_->Graph());
    graph_->SetGraph(graph);
    std::vector<GraphMarker> markers;
    // There is one marker per band, at the band's centre frequency and current dB; its index is
    // the band number that markerDragged and markerDoubleClicked hand back.
    for (int b = 0; b < kGeqBandCount; ++b) {
        markers.push_back({b, static_cast<double>(kGeqFrequencies[static_cast<size_t>(b)]),
                           GainDb(out.geqBands[static_cast<size_t>(b)].gain), QString()});
    }
    graph_->SetMarkers(std::move(markers));
    // Pointing the preset list at Index() on every refresh keeps saves and recalls on the shown
    // output even when the index changes without Opened.
    presets_->SetStrip(Index());
}

}  // namespace veldar::ui
