#include "ui/editors/dynamics_editor.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "console/control_codes.h"
#include "model/scales.h"
#include "model/transfer_curves.h"
#include "ui/controls/skin_button.h"
#include "ui/editors/editor_widgets.h"
#include "ui/meters/graph_marker.h"
#include "ui/meters/transfer_graph_view.h"

namespace veldar::ui {

namespace {

std::vector<GraphMarker> Markers(const TransferCurve& curve) {
    std::vector<GraphMarker> markers;
    for (const TransferPoint& p : curve.points) {
        markers.push_back({p.index, p.input, p.output, QString::number(p.index + 1)});
    }
    return markers;
}

void Show(TransferGraphView* view, const TransferCurve& curve) {
    TransferGraph graph = curve.graph;
    graph.client = view->Transfer().client;
    graph.plot = view->Transfer().plot;
    view->SetTransfer(graph);
    view->SetMarkers(Markers(curve));
}

}  // namespace

DynamicsEditor::DynamicsEditor(Console& console, QWidget* parent)
    : EditorPage(console, EditorKind::Dynamics, parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 6, 8, 6);
    title_ = new QLabel(this);
    outer->addWidget(title_);
    auto* sections = new QHBoxLayout;
    outer->addLayout(sections, 1);

    const auto section = [this, sections](bool gate) {
        auto* box = new QVBoxLayout;
        auto* head = new QHBoxLayout;
        auto* title = new QLabel(this);
        auto* on = new SkinButton(QString(), this);
        on->setMinimumSize(64, 26);
        head->addWidget(title, 1);
        head->addWidget(on);
        box->addLayout(head);
        auto* graphRow = new QHBoxLayout;
        auto* graphColumn = new QVBoxLayout;
        auto* caption = new QLabel(this);
        caption->setAlignment(Qt::AlignCenter);
        auto* graph = new TransferGraphView(this);
        graph->setMinimumSize(200, 200);
        graphColumn->addWidget(graph, 1);
        graphColumn->addWidget(caption);
        graphRow->addLayout(graphColumn, 1);
        auto* presets = new PresetListPanel(console_, gate ? PresetFamily::Noise : PresetFamily::Compressor, this);
        presets->setMaximumWidth(180);
        graphRow->addWidget(presets);
        box->addLayout(graphRow, 1);
        auto* knobRow = new QHBoxLayout;
        const int first = gate ? kCodeGateThreshold : kCodeCompThreshold;
        const int last = gate ? kCodeGateRelease : kCodeCompGain;
        for (int code = first; code <= last; ++code) {
            auto* knob = new LabeledKnob(this);
            const ScaleRange range = RangeOf(DescribeControl(console_.State(), 0, code)->scale);
            knob->SetRange(range.min, range.max);
            knobs_[static_cast<size_t>(code - kCodeGateThreshold)] = knob;
            knobRow->addWidget(knob);
            const auto apply = [this, code](int position) { (void)console_.Dynamics().SetValue(Index(), code, position); };
            connect(knob, &LabeledKnob::moved, this, apply);
            connect(knob, &LabeledKnob::released, this, apply);
        }
        box->addLayout(knobRow);
        sections->addLayout(box, 1);
        if (gate) {
            gateTitle_ = title;
            gateOn_ = on;
            gateGraph_ = graph;
            gateCaption_ = caption;
            gatePresets_ = presets;
            connect(on, &SkinButton::clicked, this, [this] { (void)console_.Dynamics().ToggleGate(Index()); });
            connect(graph, &TransferGraphView::markerDragged, this, [this](int index, double in, double out) {
                // Point 0 is the threshold on the unity line; point 1 the depth below it.
                if (index == 0) {
                    (void)console_.Dynamics().DragGatePoint(Index(), 0, in);
                } else {
                    (void)console_.Dynamics().DragGatePoint(Index(), 1, out, in);
                }
            });
        } else {
            compTitle_ = title;
            compOn_ = on;
            compGraph_ = graph;
            compCaption_ = caption;
            compPresets_ = presets;
            connect(on, &SkinButton::clicked, this, [this] { (void)console_.Dynamics().ToggleCompressor(Index()); });
            connect(graph, &TransferGraphView::markerDragged, this,
                    [this](int, double in, double) { (void)console_.Dynamics().DragCompressorPoint(Index(), in); });
        }
    };
    section(true);
    section(false);
    Relabel();
}

void DynamicsEditor::Opened() {
    gatePresets_->SetStrip(Index());
    compPresets_->SetStrip(Index());
    gatePresets_->Reload();
    compPresets_->Reload();
}

void DynamicsEditor::Relabel() {
    title_->setText(tr("DYNAMICS") + QStringLiteral("  ") +
                    QString::fromStdString(NameText(console_.State().inputs[static_cast<size_t>(Index())].stripName)));
    gateTitle_->setText(tr("NOISE GATE"));
    compTitle_->setText(tr("COMP"));
    gateOn_->setText(tr("ON"));
    compOn_->setText(tr("ON"));
    gateCaption_->setText(tr("IN"));
    compCaption_->setText(tr("GR"));
    const Language language = console_.CurrentLanguage();
    for (int code = kCodeGateThreshold; code <= kCodeCompGain; ++code) {
        Knob(code)->SetCaption(ControlLabel(*DescribeControl(console_.State(), 0, code), language));
    }
    gatePresets_->Relabel();
    compPresets_->Relabel();
}

void DynamicsEditor::Refresh() {
    MixerState& state = console_.State();
    const InputStrip& in = state.inputs[static_cast<size_t>(Index())];
    title_->setText(tr("DYNAMICS") + QStringLiteral("  ") + QString::fromStdString(NameText(in.stripName)));
    for (int code = kCodeGateThreshold; code <= kCodeCompGain; ++code) {
        const auto control = DescribeControl(state, Index(), code);
        Knob(code)->SetPosition(*control->field);
        Knob(code)->SetValueText(QString::fromStdString(FormatValue(control->scale, *control->field)));
    }
    gateOn_->SetLit(in.gateOn != 0);
    compOn_->SetLit(in.compOn != 0);
    Show(gateGraph_, GateCurve(in));
    Show(compGraph_, CompressorCurve(in));
    gatePresets_->SetStrip(Index());
    compPresets_->SetStrip(Index());
}

}  // namespace veldar::ui
