/*
 * Builds the dynamics page of one input strip: a noise-gate section and a compressor section side
 * by side, each with a title, an on switch, a transfer graph with draggable points, a preset list
 * and a row of knobs. No control keeps a value of its own; each calls the console's dynamics
 * actions, and Refresh reloads knobs, switches and both graphs from the strip's MixerState entry.
 * Both sections come from one builder lambda, called for the gate first and then for the
 * compressor, which stores the widgets in the members that the tab chain and later refreshes read.
 */
#include "ui/editors/dynamics_editor.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "console/control_codes.h"
#include "model/scales.h"
#include "model/transfer_curves.h"
#include "ui/controls/skin_button.h"
#include "ui/controls/skin_slider.h"
#include "ui/editors/editor_widgets.h"
#include "ui/meters/graph_marker.h"
#include "ui/meters/transfer_graph_view.h"

namespace veldar::ui {

namespace {

// Turns each point of a curve into a graph marker labelled from 1, so point index 0 shows as "1"
// and index 1 as "2", the numbers the gate graph's tooltip uses.
std::vector<GraphMarker> Markers(const TransferCurve& curve) {
    std::vector<GraphMarker> markers;
    for (const TransferPoint& p : curve.points) {
        markers.push_back({p.index, p.input, p.output, QString::number(p.index + 1)});
    }
    return markers;
}

// Takes the curve's graph data but keeps the view's current client and plot areas, so a refresh
// replaces the curve without moving where the view draws it; the markers are replaced in full.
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
    outer->setContentsMargins(kEditorMargin, kEditorMargin, kEditorMargin, kEditorMargin);
    FitToViewport(this, outer);
    outer->setSpacing(kEditorSpacing);
    title_ = new QLabel(this);
    StyleTitle(title_);
    outer->addWidget(title_);
    auto* sections = new QHBoxLayout;
    sections->setSpacing(kEditorSpacing);
    outer->addLayout(sections, 1);

    // Builds one section: gate true picks the noise-preset family, the gate's code range and the
    // gate wiring, false the compressor's. Each section gets stretch 1 in the row, so the two
    // share the width equally.
    const auto section = [this, sections](bool gate) {
        QFrame* frame = NewSection(this);
        auto* box = new QVBoxLayout(frame);
        box->setContentsMargins(6, 6, 6, 6);
        box->setSpacing(6);
        auto* head = new QHBoxLayout;
        auto* title = new QLabel(frame);
        StyleHeading(title);
        auto* on = new SkinButton(QString(), frame);
        on->setMinimumSize(kButtonWidth, kButtonHeight);
        head->addWidget(title, 1);
        head->addWidget(on);
        box->addLayout(head);
        auto* graphRow = new QHBoxLayout;
        graphRow->setSpacing(kEditorSpacing);
        auto* graphColumn = new QVBoxLayout;
        graphColumn->setSpacing(2);
        auto* caption = new QLabel(frame);
        caption->setAlignment(Qt::AlignCenter);
        StyleHeading(caption);
        auto* graph = new TransferGraphView(frame);
        graph->setMinimumSize(200, 200);
        graphColumn->addWidget(graph, 1);
        graphColumn->addWidget(caption);
        graphRow->addLayout(graphColumn, 1);
        auto* presets = new PresetListPanel(console_, gate ? PresetFamily::Noise : PresetFamily::Compressor, frame);
        presets->setFixedWidth(170);
        graphRow->addWidget(presets);
        box->addLayout(graphRow, 1);
        auto* knobRow = new QHBoxLayout;
        knobRow->setSpacing(12);
        knobRow->addStretch(1);
        const int first = gate ? kCodeGateThreshold : kCodeCompThreshold;
        const int last = gate ? kCodeGateRelease : kCodeCompGain;
        // One knob per control code from first to last inclusive. Its range comes from the scale
        // of that code as described for strip 0, and it lands in knobs_ at its offset from
        // kCodeGateThreshold, the slot Knob() later reads.
        for (int code = first; code <= last; ++code) {
            auto* knob = new LabeledKnob(frame);
            const ScaleRange range = RangeOf(DescribeControl(console_.State(), 0, code)->scale);
            knob->SetRange(range.min, range.max);
            knobs_[static_cast<size_t>(code - kCodeGateThreshold)] = knob;
            knobRow->addWidget(knob);
            // Moving and releasing both send the position for the strip the page is open on, read
            // through Index() at call time, so one set of knobs serves every strip; the result is
            // dropped, and the display follows through Refresh when the console reports the
            // change.
            const auto apply = [this, code](int position) { (void)console_.Dynamics().SetValue(Index(), code, position); };
            connect(knob, &LabeledKnob::moved, this, apply);
            connect(knob, &LabeledKnob::released, this, apply);
        }
        knobRow->addStretch(1);
        box->addLayout(knobRow);
        sections->addWidget(frame, 1);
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
            // The compressor graph uses only the dragged point's input level; the point index and
            // output level are ignored.
            connect(graph, &TransferGraphView::markerDragged, this,
                    [this](int, double in, double) { (void)console_.Dynamics().DragCompressorPoint(Index(), in); });
        }
    };
    section(true);
    section(false);
    // Tab: each section's switch, its knobs, its presets.
    QWidget* previous = gateOn_;
    // Links each widget after the previous one and then makes it the new previous one, starting
    // from the gate's switch.
    const auto chain = [&previous](QWidget* next) {
        QWidget::setTabOrder(previous, next);
        previous = next;
    };
    for (int code = kCodeGateThreshold; code <= kCodeGateRelease; ++code) chain(Knob(code)->Knob());
    chain(gatePresets_->List());
    chain(compOn_);
    for (int code = kCodeCompThreshold; code <= kCodeCompGain; ++code) chain(Knob(code)->Knob());
    chain(compPresets_->List());
    Relabel();
}

// Points both preset panels at the strip just opened and refills their lists from the library,
// before Open runs Refresh.
void DynamicsEditor::Opened() {
    gatePresets_->SetStrip(Index());
    compPresets_->SetStrip(Index());
    gatePresets_->Reload();
    compPresets_->Reload();
}

// Knob captions come from the control descriptions of strip 0 in the current language, so they are
// the same on every strip; only the title carries the open strip's name.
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
    gateGraph_->setToolTip(tr("Drag point 1 to set the threshold, point 2 to set the depth below it"));
    compGraph_->setToolTip(tr("Drag the point to set the threshold"));
    gatePresets_->Relabel();
    compPresets_->Relabel();
    UpdateTips();
}

void DynamicsEditor::UpdateTips() {
    SetSwitchTip(gateOn_, tr("Noise gate"));
    SetSwitchTip(compOn_, tr("Compressor"));
}

// Runs on open and, while the page is visible, whenever the console reports a change to this strip
// or to all strips. Each knob takes the raw field as its position and the same field formatted by
// its scale as its text.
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
    // Switch tooltips read the lit state at call time, so they are rebuilt after the SetLit calls
    // above to say on or off correctly.
    UpdateTips();
}

}  // namespace veldar::ui
