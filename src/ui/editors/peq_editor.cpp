/*
 * Builds the PEQ page of one input: polarity, bypass and reset switches, the response graph with
 * draggable points, four bands of gain, frequency and Q knobs with low and high shelf switches,
 * high-pass and low-pass filters with slope lists, and the PEQ presets. Every control sends its
 * raw position to console_.Peq() with Index() and leaves conversion to the controller. Refresh
 * turns the input's stored values back into positions and text, updates the tooltips, then
 * rebuilds the graph. The filter section is shown only for the channel inputs, and Tick and
 * Closing pass the page's timer and close events to the controller's TimerTick and FlushDrag.
 */
#include "ui/editors/peq_editor.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <cmath>

#include "model/response_curves.h"
#include "model/scales.h"
#include "ui/controls/skin_button.h"
#include "ui/controls/skin_dropdown.h"
#include "ui/controls/skin_slider.h"
#include "ui/editors/editor_widgets.h"
#include "ui/meters/graph_marker.h"
#include "ui/meters/response_graph_view.h"

namespace veldar::ui {

namespace {

// These are the part indexes of a band's three knobs: the second index of bands_, and grid row 1 +
// part.
constexpr int kGain = 0;
constexpr int kFrequency = 1;
constexpr int kQ = 2;

// Graph markers: bands 1-4, then the filters as the console's graph points number them.
constexpr int kHighPassMarker = kHighPassPoint;
constexpr int kLowPassMarker = kLowPassPoint;

}  // namespace

PeqEditor::PeqEditor(Console& console, QWidget* parent) : EditorPage(console, EditorKind::Peq, parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(kEditorMargin, kEditorMargin, kEditorMargin, kEditorMargin);
    FitToViewport(this, outer);
    outer->setSpacing(kEditorSpacing);

    auto* top = new QHBoxLayout;
    title_ = new QLabel(this);
    StyleTitle(title_);
    polar_ = new SkinButton(QString(), this);
    bypass_ = new SkinButton(QString(), this);
    reset_ = new SkinButton(QString(), this);
    top->addWidget(title_, 1);
    for (SkinButton* b : {polar_, bypass_, reset_}) {
        b->setMinimumSize(kButtonWidth, kButtonHeight);
        top->addWidget(b);
    }
    outer->addLayout(top);

    // The curve takes what the knobs leave.
    auto* middle = new QHBoxLayout;
    middle->setSpacing(kEditorSpacing);
    graph_ = new ResponseGraphView(this);
    graph_->setMinimumSize(320, 160);
    middle->addWidget(graph_, 1);
    presets_ = new PresetListPanel(console_, PresetFamily::Peq, this);
    presets_->setFixedWidth(200);
    middle->addWidget(presets_);
    outer->addLayout(middle, 1);

    auto* lower = new QHBoxLayout;
    lower->setSpacing(kEditorSpacing);
    QFrame* bandSection = NewSection(this);
    auto* knobs = new QGridLayout(bandSection);
    knobs->setContentsMargins(6, 6, 6, 6);
    knobs->setHorizontalSpacing(10);
    knobs->setVerticalSpacing(2);
    // Bands are numbered from 1, as the console calls take them; the grid column and the array
    // index are b - 1.
    for (int b = 1; b <= kPeqBandCount; ++b) {
        auto* caption = new QLabel(bandSection);
        caption->setAlignment(Qt::AlignCenter);
        StyleHeading(caption);
        bandCaptions_[static_cast<size_t>(b - 1)] = caption;
        knobs->addWidget(caption, 0, b - 1);
        for (int part = 0; part < 3; ++part) {
            auto* knob = new LabeledKnob(bandSection);
            bands_[static_cast<size_t>(b - 1)][static_cast<size_t>(part)] = knob;
            knobs->addWidget(knob, 1 + part, b - 1);
            // Gain positions 0..300 are the stored gain itself, frequency positions 30..330 come
            // from FrequencyToPosition, and Q positions 0..199 come from QKnobPosition.
            if (part == kGain) knob->SetRange(0, 300);
            if (part == kFrequency) knob->SetRange(30, 330);
            if (part == kQ) knob->SetRange(0, 199);
            // Each part goes to its own controller call with the raw position; the console does
            // any conversion.
            const auto apply = [this, b, part](int position) {
                switch (part) {
                    case kGain: (void)console_.Peq().SetGain(Index(), b, position); break;
                    case kFrequency: (void)console_.Peq().SetFrequencyPosition(Index(), b, position); break;
                    default: (void)console_.Peq().SetQPosition(Index(), b, position); break;
                }
            };
            connect(knob, &LabeledKnob::moved, this, apply);
            connect(knob, &LabeledKnob::released, this, apply);
        }
    }
    lowShelf_ = new SkinButton(QString(), bandSection);
    highShelf_ = new SkinButton(QString(), bandSection);
    for (SkinButton* b : {lowShelf_, highShelf_}) b->setMinimumHeight(kButtonHeight);
    // The shelf switches sit in row 4 under band 1 and band 4, the two bands that ToggleShelf is
    // called with.
    knobs->addWidget(lowShelf_, 4, 0);
    knobs->addWidget(highShelf_, 4, 3);
    connect(lowShelf_, &SkinButton::clicked, this, [this] { (void)console_.Peq().ToggleShelf(Index(), 1); });
    connect(highShelf_, &SkinButton::clicked, this, [this] { (void)console_.Peq().ToggleShelf(Index(), 4); });
    lower->addWidget(bandSection, 5);

    filters_ = NewSection(this);
    auto* filterGrid = new QGridLayout(filters_);
    filterGrid->setContentsMargins(6, 6, 6, 6);
    filterGrid->setHorizontalSpacing(10);
    filterGrid->setVerticalSpacing(4);
    // High-pass goes in column 0 and low-pass in column 1; highPass also picks which member
    // pointers the widgets fill and which filter each call edits.
    for (bool highPass : {true, false}) {
        const int column = highPass ? 0 : 1;
        auto* on = new SkinButton(QString(), filters_);
        on->setMinimumSize(kButtonWidth, kButtonHeight);
        auto* knob = new LabeledKnob(filters_);
        auto* slope = new SkinDropDown(filters_);
        slope->setMinimumHeight(kButtonHeight - 4);
        knob->SetRange(30, 330);
        QStringList rows;
        // Dropdown row r stands for slope code r + 2, so the rows cover codes 2..8;
        // SetFilterSlopeRow gets the row, and Refresh maps back with slope - 2.
        for (int code = 2; code <= 8; ++code) rows << QString::fromStdString(SlopeText(code));
        slope->SetItems(rows);
        filterGrid->addWidget(on, 0, column);
        filterGrid->addWidget(knob, 1, column);
        filterGrid->addWidget(slope, 2, column);
        (highPass ? hpfOn_ : lpfOn_) = on;
        (highPass ? hpf_ : lpf_) = knob;
        (highPass ? hpfSlope_ : lpfSlope_) = slope;
        connect(on, &SkinButton::clicked, this, [this, highPass] { (void)console_.Peq().ToggleFilter(Index(), highPass); });
        const auto apply = [this, highPass](int position) {
            (void)console_.Peq().SetFilterFrequencyPosition(Index(), highPass, position);
        };
        connect(knob, &LabeledKnob::moved, this, apply);
        connect(knob, &LabeledKnob::released, this, apply);
        connect(slope, &SkinDropDown::chosen, this, [this, highPass](int row) {
            (void)console_.Peq().SetFilterSlopeRow(Index(), highPass, row);
        });
    }
    // An empty stretching row 3 keeps the filter controls packed at the top.
    filterGrid->setRowStretch(3, 1);
    // The bands take 5 parts of the width and the filters take 2.
    lower->addWidget(filters_, 2, Qt::AlignTop);
    outer->addLayout(lower);

    // Tab walks the page as an operator reads it: the switches, band by band, the filters,
    // then the presets.
    QWidget* previous = reset_;
    // chain links each widget it is given after the one before it.
    const auto chain = [&previous](QWidget* next) {
        QWidget::setTabOrder(previous, next);
        previous = next;
    };
    chain(polar_);
    chain(bypass_);
    chain(reset_);
    for (int b = 1; b <= kPeqBandCount; ++b) {
        for (int part = 0; part < 3; ++part) chain(BandKnob(b, part)->Knob());
        // Each shelf switch comes right after its own band's knobs in the tab order.
        if (b == 1) chain(lowShelf_);
        if (b == 4) chain(highShelf_);
    }
    for (bool highPass : {true, false}) {
        chain(FilterOn(highPass));
        chain(FilterKnob(highPass)->Knob());
        chain(Slope(highPass));
    }
    chain(presets_->List());

    connect(bypass_, &SkinButton::clicked, this, [this] { (void)console_.Peq().ToggleBypass(Index()); });
    connect(reset_, &SkinButton::clicked, this, [this] { (void)console_.Peq().Reset(Index()); });
    connect(polar_, &SkinButton::clicked, this, [this] { (void)console_.Peq().TogglePolarity(Index()); });
    // The graph hands back a marker's index with its hertz and dB, and DragPoint receives both;
    // indexes 1..4 are the bands, and the filter points carry kHighPassPoint and kLowPassPoint, as
    // RefreshGraph sets them.
    connect(graph_, &ResponseGraphView::markerDragged, this, [this](int index, double hertz, double db) {
        (void)console_.Peq().DragPoint(Index(), index, hertz, db);
    });
    Relabel();
}

void PeqEditor::Opened() { presets_->SetStrip(Index()); presets_->Reload(); }

void PeqEditor::Tick() { console_.Peq().TimerTick(); }

void PeqEditor::Closing() { console_.Peq().FlushDrag(); }

void PeqEditor::Relabel() {
    // The title carries the input's name; Refresh sets the same title from the state.
    title_->setText(tr("PEQ") + QStringLiteral("  ") +
                    QString::fromStdString(NameText(console_.State().inputs[static_cast<size_t>(Index())].stripName)));
    for (int b = 1; b <= kPeqBandCount; ++b) {
        bandCaptions_[static_cast<size_t>(b - 1)]->setText(tr("BAND %1").arg(b));
        BandKnob(b, kGain)->SetCaption(tr("GAIN"));
        BandKnob(b, kFrequency)->SetCaption(tr("FREQUENCY"));
        BandKnob(b, kQ)->SetCaption(tr("Q"));
    }
    hpf_->SetCaption(tr("HPF"));
    lpf_->SetCaption(tr("LPF"));
    hpfOn_->setText(tr("HPF"));
    lpfOn_->setText(tr("LPF"));
    lowShelf_->setText(tr("LOW SHELF"));
    highShelf_->setText(tr("HIGH SHELF"));
    bypass_->setText(tr("BYPASS"));
    reset_->setText(tr("RESET"));
    polar_->setText(tr("POLAR"));
    graph_->setToolTip(tr("Drag a numbered point to set its band's frequency and gain; H and L move the filters"));
    presets_->Relabel();
    // The tips are built last because the band tooltips read the captions set above.
    UpdateTips();
}

void PeqEditor::UpdateTips() {
    SetSwitchTip(polar_, tr("Polarity invert"));
    SetSwitchTip(bypass_, tr("Bypass bands 1-4 and the filters"));
    SetActionTip(reset_, tr("Reset bands 1-4 and the filters to flat"));
    SetSwitchTip(lowShelf_, tr("Band 1 as a low shelf"));
    SetSwitchTip(highShelf_, tr("Band 4 as a high shelf"));
    SetSwitchTip(hpfOn_, tr("High-pass filter"));
    SetSwitchTip(lpfOn_, tr("Low-pass filter"));
    // The slope tooltips quote the row the dropdown currently shows, so they must be built after
    // Refresh has set that row.
    hpfSlope_->setToolTip(tr("High-pass slope: %1").arg(hpfSlope_->CurrentText()));
    lpfSlope_->setToolTip(tr("Low-pass slope: %1").arg(lpfSlope_->CurrentText()));
    for (int b = 1; b <= kPeqBandCount; ++b) {
        for (int part = 0; part < 3; ++part) {
            LabeledKnob* knob = BandKnob(b, part);
            // For example, band 2's gain knob reads "Band 2 GAIN: " followed by its current value
            // text.
            knob->Knob()->setToolTip(tr("Band %1 %2: %3").arg(b).arg(knob->Caption(), knob->ValueText()));
        }
    }
}

void PeqEditor::Refresh() {
    const InputStrip& in = console_.State().inputs[static_cast<size_t>(Index())];
    title_->setText(tr("PEQ") + QStringLiteral("  ") + QString::fromStdString(NameText(in.stripName)));
    for (int b = 1; b <= kPeqBandCount; ++b) {
        const PeqBand& band = in.peqBands[static_cast<size_t>(b - 1)];
        BandKnob(b, kGain)->SetPosition(band.gain);
        BandKnob(b, kGain)->SetValueText(QString::fromStdString(FormatValue(Scale::EqGain, band.gain)));
        BandKnob(b, kFrequency)->SetPosition(FrequencyToPosition(band.frequency));
        BandKnob(b, kFrequency)->SetValueText(QString::fromStdString(FormatValue(Scale::Frequency, band.frequency)));
        // The stored gain is used as the position directly, while frequency and Q pass through
        // their position mappings; the value text always formats the stored value.
        BandKnob(b, kQ)->SetPosition(QKnobPosition(band.q));
        BandKnob(b, kQ)->SetValueText(QString::fromStdString(FormatValue(Scale::Q, band.q)));
    }
    // A band type of 1 or more counts as a shelf.
    lowShelf_->SetLit(in.peqBands[0].type >= 1);
    highShelf_->SetLit(in.peqBands[3].type >= 1);
    // The filters exist on the twelve channels.
    const bool channel = Index() < kChannelCount;
    // Inputs from kChannelCount up hide the filter section, but the values are still written into
    // the hidden controls.
    filters_->setVisible(channel);
    for (bool highPass : {true, false}) {
        const int32_t on = highPass ? in.hpfOn : in.lpfOn;
        const int32_t hz = highPass ? in.hpfFrequency : in.lpfFrequency;
        const int32_t slope = highPass ? in.hpfSlope : in.lpfSlope;
        FilterOn(highPass)->SetLit(on != 0);
        FilterKnob(highPass)->SetPosition(FrequencyToPosition(hz));
        FilterKnob(highPass)->SetValueText(QString::fromStdString(FormatValue(Scale::Frequency, hz)));
        // A filter that is off still shows its frequency, but its knob is disabled.
        FilterKnob(highPass)->setEnabled(on != 0);
        // Slope codes 2..8 map to rows 0..6; codes outside that range clamp to the nearest end, so
        // 1 shows row 0 and 9 shows row 6.
        Slope(highPass)->SetCurrentIndex(std::clamp(slope - 2, 0, 6));
    }
    polar_->SetLit(in.polarity != 0);
    // The bypass light comes from the controller's BypassOn, not from a state field.
    bypass_->SetLit(console_.Peq().BypassOn(Index()));
    presets_->SetStrip(Index());
    // The tips follow the values so that they quote the new value text.
    UpdateTips();
    RefreshGraph();
}

void PeqEditor::RefreshGraph() {
    const InputStrip& in = console_.State().inputs[static_cast<size_t>(Index())];
    // The view's current graph is copied, loaded with this input's EQ, recomputed, and then set
    // back.
    ResponseGraph graph = graph_->Graph();
    LoadInputEqGraph(graph, in, Index());
    Recompute(graph);
    graph_->SetGraph(graph);
    std::vector<GraphMarker> markers;
    for (int b = 1; b <= 4; ++b) {
        const PeqBand& band = in.peqBands[static_cast<size_t>(b - 1)];
        // A band's gain becomes dB as (gain - 150) / 10, so gain 180 puts the point at +3.0 dB.
        markers.push_back({b, static_cast<double>(band.frequency), (band.gain - 150) / 10.0,
                           QString::number(b)});
    }
    // The filter points sit at 0 dB and appear only for channel inputs, matching the hidden filter
    // section.
    if (Index() < kChannelCount) {
        markers.push_back({kHighPassMarker, static_cast<double>(in.hpfFrequency), 0, QStringLiteral("H")});
        markers.push_back({kLowPassMarker, static_cast<double>(in.lpfFrequency), 0, QStringLiteral("L")});
    }
    graph_->SetMarkers(std::move(markers));
}

}  // namespace veldar::ui
