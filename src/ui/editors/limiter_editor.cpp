/*
 * Builds the limiter page of one output: the transfer graph, a five-bar meter chart, the LIMIT
 * presets and a row of knobs. Each knob sends its position straight to console_.Limiter() with the
 * control code it edits. Knob ranges and value text come from DescribeControl, which gives a code
 * its scale and a pointer to the state field it reads. Refresh redraws the knobs, the ON light,
 * the curve and its markers from the output's state, then ends in RefreshMeters, which also runs
 * on metersUpdated while the page is visible. Dragging the graph's marker sets the threshold.
 */
#include "ui/editors/limiter_editor.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <cmath>

#include "console/control_codes.h"
#include "model/scales.h"
#include "model/transfer_curves.h"
#include "ui/controls/skin_button.h"
#include "ui/controls/skin_slider.h"
#include "ui/editors/editor_widgets.h"
#include "ui/meters/bar_chart.h"
#include "ui/meters/meter_feed.h"
#include "ui/skin.h"
#include "ui/meters/graph_marker.h"
#include "ui/meters/transfer_graph_view.h"

namespace veldar::ui {

LimiterEditor::LimiterEditor(Console& console, QWidget* parent)
    : EditorPage(console, EditorKind::Limiter, parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(kEditorMargin, kEditorMargin, kEditorMargin, kEditorMargin);
    FitToViewport(this, outer);
    outer->setSpacing(kEditorSpacing);
    auto* head = new QHBoxLayout;
    title_ = new QLabel(this);
    StyleTitle(title_);
    on_ = new SkinButton(QString(), this);
    reset_ = new SkinButton(QString(), this);
    head->addWidget(title_, 1);
    for (SkinButton* b : {on_, reset_}) {
        b->setMinimumSize(kButtonWidth, kButtonHeight);
        head->addWidget(b);
    }
    outer->addLayout(head);
    auto* middle = new QHBoxLayout;
    middle->setSpacing(kEditorSpacing);
    graph_ = new TransferGraphView(this);
    graph_->setMinimumSize(220, 220);
    middle->addWidget(graph_, 1);
    // IN, THRESHOLD, OUT on the strip meters' 0..60; GR and RATIO on 0..120. IN and GR are the
    // live levels, drawn segmented.
    chart_ = new BarChart(this);
    chart_->SetSeriesCount(5);
    // Series 0..2 (IN, THR, OUT) use 0..60 and series 3..4 (GR, RATIO) use 0..120; this order must
    // match the labels in Relabel and the levels in RefreshMeters.
    for (int series = 0; series < 5; ++series) chart_->SetSeriesRange(series, 0, series < 3 ? 60 : 120);
    chart_->SetSeriesStyle(0, BarChart::kStyleSegments);
    chart_->SetSeriesStyle(3, BarChart::kStyleSegments);
    chart_->SetBackground(CurrentSkin().panel);
    // Each of the five bars gets 34 pixels, 170 pixels in all.
    chart_->setFixedWidth(5 * 34);
    chart_->setMinimumHeight(160);
    middle->addWidget(chart_);
    presets_ = new PresetListPanel(console_, PresetFamily::Limit, this);
    presets_->setFixedWidth(200);
    middle->addWidget(presets_);
    outer->addLayout(middle, 1);
    QFrame* knobSection = NewSection(this);
    auto* knobs = new QHBoxLayout(knobSection);
    knobs->setContentsMargins(6, 6, 6, 6);
    knobs->setSpacing(24);
    knobs->addStretch(1);
    // In the editor's order: threshold, ratio, gain, attack, release.
    for (int code : {kCodeLimiterThreshold, kCodeLimiterRatio, kCodeLimiterGain, kCodeLimiterAttack,
                     kCodeLimiterRelease}) {
        auto* knob = new LabeledKnob(knobSection);
        // The range is taken from the control as described on kFirstOutputStrip, because no output
        // is chosen while the page is built; only the control's scale is used here.
        const auto control = DescribeControl(console_.State(), kFirstOutputStrip, code);
        const ScaleRange range = RangeOf(control->scale);
        knob->SetRange(range.min, range.max);
        // A knob's slot in knobs_ is its code's offset from kCodeLimiterThreshold.
        knobs_[static_cast<size_t>(code - kCodeLimiterThreshold)] = knob;
        knobs->addWidget(knob);
        // The knob position is the raw value sent with the code; moved and released both send it.
        const auto apply = [this, code](int position) { (void)console_.Limiter().SetValue(Index(), code, position); };
        connect(knob, &LabeledKnob::moved, this, apply);
        connect(knob, &LabeledKnob::released, this, apply);
    }
    knobs->addStretch(1);
    outer->addWidget(knobSection);
    // Tab: the switches, the knobs in their row, the presets.
    QWidget* previous = on_;
    // chain links each widget it is given after the one before it, starting from ON.
    const auto chain = [&previous](QWidget* next) {
        QWidget::setTabOrder(previous, next);
        previous = next;
    };
    chain(reset_);
    for (int code : {kCodeLimiterThreshold, kCodeLimiterRatio, kCodeLimiterGain, kCodeLimiterAttack,
                     kCodeLimiterRelease}) {
        chain(Knob(code)->Knob());
    }
    chain(presets_->List());
    connect(on_, &SkinButton::clicked, this, [this] { (void)console_.Limiter().Toggle(Index()); });
    connect(reset_, &SkinButton::clicked, this, [this] { (void)console_.Limiter().Reset(Index()); });
    connect(graph_, &TransferGraphView::markerDragged, this, [this](int, double in, double) {
        // The marker's input coordinate is rounded and shifted up by 60 to give the raw threshold:
        // -18.4 rounds to -18, which gives 42.
        const int32_t raw = static_cast<int32_t>(std::lround(in)) + 60;
        (void)console_.Limiter().SetValue(Index(), kCodeLimiterThreshold, raw);
    });
    connect(&console_, &Console::metersUpdated, this, [this] {
        if (isVisible()) RefreshMeters();
    });
    Relabel();
}

void LimiterEditor::Opened() {
    presets_->SetStrip(Index());
    presets_->Reload();
}

void LimiterEditor::Relabel() {
    // The captions come from the shared control labels in the console's current language, not from
    // tr.
    const Language language = console_.CurrentLanguage();
    for (int code = kCodeLimiterThreshold; code <= kCodeLimiterGain; ++code) {
        Knob(code)->SetCaption(ControlLabel(*DescribeControl(console_.State(), kFirstOutputStrip, code), language));
    }
    on_->setText(tr("ON"));
    reset_->setText(tr("RESET"));
    chart_->SetSeriesLabel(0, tr("IN"));
    chart_->SetSeriesLabel(1, tr("THR"));
    chart_->SetSeriesLabel(2, tr("OUT"));
    chart_->SetSeriesLabel(3, tr("GR"));
    chart_->SetSeriesLabel(4, tr("RATIO"));
    chart_->setToolTip(tr("IN: output level before the limiter; THR: threshold; OUT: level after it; "
                          "GR: gain reduction; RATIO: limiter ratio"));
    graph_->setToolTip(tr("Drag the point to set the threshold"));
    presets_->Relabel();
    Refresh();
}

void LimiterEditor::Refresh() {
    MixerState& state = console_.State();
    const OutputStrip& out = state.outputs[static_cast<size_t>(Index())];
    title_->setText(tr("LIMITER") + QStringLiteral("  ") + QString::fromStdString(NameText(out.stripName)));
    for (int code = kCodeLimiterThreshold; code <= kCodeLimiterGain; ++code) {
        // The control is described for Strip(); its field pointer gives both the knob position,
        // which is the stored raw value, and the formatted value text.
        const auto control = DescribeControl(state, Strip(), code);
        Knob(code)->SetPosition(*control->field);
        Knob(code)->SetValueText(QString::fromStdString(FormatValue(control->scale, *control->field)));
    }
    on_->SetLit(out.limiterOn != 0);
    SetSwitchTip(on_, tr("Limiter"));
    SetActionTip(reset_, tr("Reset the limiter to its defaults"));
    // LimiterCurve returns both the curve to draw and its points; each point becomes a marker
    // labelled T that carries the point's own index.
    const TransferCurve curve = LimiterCurve(out);
    graph_->SetTransfer(curve.graph);
    std::vector<GraphMarker> markers;
    for (const TransferPoint& p : curve.points) markers.push_back({p.index, p.input, p.output, QStringLiteral("T")});
    graph_->SetMarkers(std::move(markers));
    // Keeps the preset list on the shown output even when the index changes without Opened.
    presets_->SetStrip(Index());
    RefreshMeters();
}

void LimiterEditor::RefreshMeters() {
    // LimiterMeters works out all five levels for this output from the state; each level goes to
    // the series that carries its label.
    const LimiterMeterLevels levels = LimiterMeters(console_.State(), Index());
    chart_->SetLevel(0, levels.in);
    chart_->SetLevel(1, levels.threshold);
    chart_->SetLevel(2, levels.out);
    chart_->SetLevel(3, levels.reduction);
    chart_->SetLevel(4, levels.ratio);
}

}  // namespace veldar::ui
