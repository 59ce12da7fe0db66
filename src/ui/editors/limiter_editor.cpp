#include "ui/editors/limiter_editor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <cmath>

#include "console/control_codes.h"
#include "model/scales.h"
#include "model/transfer_curves.h"
#include "ui/controls/skin_button.h"
#include "ui/editors/editor_widgets.h"
#include "ui/meters/bar_chart.h"
#include "ui/meters/graph_marker.h"
#include "ui/meters/transfer_graph_view.h"

namespace veldar::ui {

LimiterEditor::LimiterEditor(Console& console, QWidget* parent)
    : EditorPage(console, EditorKind::Limiter, parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 6, 8, 6);
    auto* head = new QHBoxLayout;
    title_ = new QLabel(this);
    on_ = new SkinButton(QString(), this);
    reset_ = new SkinButton(QString(), this);
    head->addWidget(title_, 1);
    for (SkinButton* b : {on_, reset_}) {
        b->setMinimumSize(72, 26);
        head->addWidget(b);
    }
    outer->addLayout(head);
    auto* middle = new QHBoxLayout;
    graph_ = new TransferGraphView(this);
    graph_->setMinimumSize(220, 220);
    middle->addWidget(graph_, 2);
    chart_ = new BarChart(this);
    chart_->SetSeriesCount(1);
    chart_->SetSeriesRange(0, 0, 60);
    chart_->setMinimumSize(40, 160);
    middle->addWidget(chart_);
    presets_ = new PresetListPanel(console_, PresetFamily::Limit, this);
    presets_->setMaximumWidth(200);
    middle->addWidget(presets_);
    outer->addLayout(middle, 1);
    auto* knobs = new QHBoxLayout;
    // In the editor's order: threshold, ratio, gain, attack, release.
    for (int code : {kCodeLimiterThreshold, kCodeLimiterRatio, kCodeLimiterGain, kCodeLimiterAttack,
                     kCodeLimiterRelease}) {
        auto* knob = new LabeledKnob(this);
        const auto control = DescribeControl(console_.State(), kFirstOutputStrip, code);
        const ScaleRange range = RangeOf(control->scale);
        knob->SetRange(range.min, range.max);
        knobs_[static_cast<size_t>(code - kCodeLimiterThreshold)] = knob;
        knobs->addWidget(knob);
        const auto apply = [this, code](int position) { (void)console_.Limiter().SetValue(Index(), code, position); };
        connect(knob, &LabeledKnob::moved, this, apply);
        connect(knob, &LabeledKnob::released, this, apply);
    }
    outer->addLayout(knobs);
    connect(on_, &SkinButton::clicked, this, [this] { (void)console_.Limiter().Toggle(Index()); });
    connect(reset_, &SkinButton::clicked, this, [this] { (void)console_.Limiter().Reset(Index()); });
    connect(graph_, &TransferGraphView::markerDragged, this, [this](int, double in, double) {
        const int32_t raw = static_cast<int32_t>(std::lround(in)) + 60;
        (void)console_.Limiter().SetValue(Index(), kCodeLimiterThreshold, raw);
    });
    connect(&console_, &Console::metersUpdated, this, [this] {
        if (isVisible()) RefreshMeters();
    });
    Relabel();
}

bool LimiterEditor::Concerns(int strip) const {
    return strip == Strip() || (Index() <= 1 && (strip == kFirstOutputStrip || strip == kFirstOutputStrip + 1));
}

void LimiterEditor::Opened() {
    presets_->SetStrip(Index());
    presets_->Reload();
}

void LimiterEditor::Relabel() {
    const Language language = console_.CurrentLanguage();
    for (int code = kCodeLimiterThreshold; code <= kCodeLimiterGain; ++code) {
        Knob(code)->SetCaption(ControlLabel(*DescribeControl(console_.State(), kFirstOutputStrip, code), language));
    }
    on_->setText(tr("ON"));
    reset_->setText(tr("RESET"));
    chart_->SetSeriesLabel(0, tr("OUT"));
    presets_->Relabel();
    Refresh();
}

void LimiterEditor::Refresh() {
    MixerState& state = console_.State();
    const OutputStrip& out = state.outputs[static_cast<size_t>(Index())];
    title_->setText(tr("LIMITER") + QStringLiteral("  ") + QString::fromStdString(NameText(out.stripName)));
    for (int code = kCodeLimiterThreshold; code <= kCodeLimiterGain; ++code) {
        const auto control = DescribeControl(state, Strip(), code);
        Knob(code)->SetPosition(*control->field);
        Knob(code)->SetValueText(QString::fromStdString(FormatValue(control->scale, *control->field)));
    }
    on_->SetLit(out.limiterOn != 0);
    const TransferCurve curve = LimiterCurve(out);
    graph_->SetTransfer(curve.graph);
    std::vector<GraphMarker> markers;
    for (const TransferPoint& p : curve.points) markers.push_back({p.index, p.input, p.output, QStringLiteral("T")});
    graph_->SetMarkers(std::move(markers));
    presets_->SetStrip(Index());
    RefreshMeters();
}

void LimiterEditor::RefreshMeters() {
    chart_->SetLevel(0, console_.State().outputs[static_cast<size_t>(Index())].meter);
}

}  // namespace veldar::ui
