/*
 * Builds the page that edits the two effect engines, reverb and delay, and keeps it in step with
 * the console. The constructor runs one builder lambda per engine. It creates the knobs, the input
 * and output faders with their meters, RESET and the preset list, and wires each control straight
 * to console_.Effects(). Refresh reads the effect strips' state back into the controls, turning
 * frequency parameters from hertz into knob positions. RefreshMeters updates only the four charts
 * and also runs on each metersUpdated signal while the page is visible.
 */
#include "ui/editors/effects_editor.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "console/control_codes.h"
#include "link/field_frames.h"
#include "model/scales.h"
#include "ui/controls/skin_button.h"
#include "ui/editors/editor_widgets.h"
#include "ui/meters/bar_chart.h"
#include "ui/meters/meter_feed.h"
#include "ui/skin.h"

namespace veldar::ui {

namespace {

// The two low-pass parameters use frequency knobs: positions 30..330 that are mapped to and from
// hertz, instead of the raw value range the other parameters take.
bool LogKnob(int param) { return param == kDelayLpf || param == kRevLpf; }

// Picks the scale that gives an effect parameter its range and value text; any parameter not
// listed, such as the delay times, falls to Scale::DelayTime.
Scale ScaleOf(int param) {
    switch (param) {
        case kPreDelay1:
        case kPreDelay2: return Scale::PreDelay;
        case kFeedback: return Scale::Feedback;
        case kRevTime: return Scale::ReverbTime;
        case kDelayLpf:
        case kRevLpf: return Scale::Frequency;
        default: return Scale::DelayTime;
    }
}

}  // namespace

EffectsEditor::EffectsEditor(Console& console, QWidget* parent)
    : EditorPage(console, EditorKind::Effects, parent) {
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(kEditorMargin, kEditorMargin, kEditorMargin, kEditorMargin);
    FitToViewport(this, outer);
    outer->setSpacing(kEditorSpacing);
    // Builds one engine's framed section: true selects the reverb parameter span, strip, slots and
    // preset family, false the delay ones. Each frame is appended to outer, so the engine of the
    // first call sits at the left.
    const auto engine = [this, outer](bool reverb) {
        QFrame* frame = NewSection(this);
        auto* box = new QVBoxLayout(frame);
        box->setContentsMargins(6, 6, 6, 6);
        box->setSpacing(kEditorSpacing);
        auto* head = new QHBoxLayout;
        auto* title = new QLabel(frame);
        StyleHeading(title);
        auto* reset = new SkinButton(QString(), frame);
        reset->setMinimumSize(kButtonWidth, kButtonHeight);
        head->addWidget(title, 1);
        head->addWidget(reset);
        box->addLayout(head);
        auto* knobs = new QHBoxLayout;
        knobs->setSpacing(6);
        knobs->addStretch(1);
        // Every parameter index from first to last gets a knob, stored at its own index in knobs_;
        // indexes outside both spans stay null, and Relabel and Refresh skip them.
        const int first = reverb ? kRevDelay1 : kPreDelay1;
        const int last = reverb ? kRevLpf : kDelayLpf;
        for (int param = first; param <= last; ++param) {
            auto* knob = new LabeledKnob(frame);
            const ScaleRange range = RangeOf(ScaleOf(param));
            // Frequency knobs span positions 30..330 whatever the scale's range is; apply turns
            // the position into hertz and Refresh turns it back.
            if (LogKnob(param)) {
                knob->SetRange(30, 330);
            } else {
                knob->SetRange(range.min, range.max);
            }
            knobs_[static_cast<size_t>(param)] = knob;
            knobs->addWidget(knob);
            // Both moved and released send the value, so the console follows the drag live and
            // also gets the final position; the result of SetParameter is ignored.
            const auto apply = [this, param](int position) {
                const int32_t raw = LogKnob(param) ? PositionToFrequency(position) : position;
                (void)console_.Effects().SetParameter(param, raw);
            };
            connect(knob, &LabeledKnob::moved, this, apply);
            connect(knob, &LabeledKnob::released, this, apply);
        }
        knobs->addStretch(1);
        box->addLayout(knobs);
        // Each fader with its own meter beside it, the level it sets next to the level it makes.
        auto* lower = new QHBoxLayout;
        lower->setSpacing(6);
        const int strip = reverb ? kReverbStrip : kDelayStrip;
        for (bool output : {false, true}) {
            // The slot layout matches Fader() and Meter(): delay input 0, delay output 1, reverb
            // input 2, reverb output 3; for example, the reverb output gives 2 + 1 = 3.
            const size_t slot = static_cast<size_t>((reverb ? 2 : 0) + (output ? 1 : 0));
            auto* fader = new LabeledFader(frame);
            faders_[slot] = fader;
            lower->addWidget(fader, 1);
            // Fader positions go to the console unconverted, together with the effect strip and
            // the level pair that the fader drives.
            const auto move = [this, strip, output](int position) {
                (void)console_.Effects().MoveFader(strip, output, position);
            };
            connect(fader, &LabeledFader::moved, this, move);
            connect(fader, &LabeledFader::released, this, move);
            connect(fader, &LabeledFader::muteClicked, this,
                    [this, strip, output] { (void)console_.Effects().ToggleMute(strip, output); });
            // The device's full 0..70 meter scale.
            auto* chart = new BarChart(frame);
            chart->SetSeriesCount(1);
            chart->SetSeriesRange(0, 0, kMeterTop);
            chart->SetBackground(CurrentSkin().panel);
            chart->SetMargins(2, 4);
            chart->setFixedWidth(30);
            chart->setMinimumHeight(120);
            charts_[slot] = chart;
            lower->addWidget(chart);
        }
        auto* presets = new PresetListPanel(console_, reverb ? PresetFamily::Rev : PresetFamily::Delay, frame);
        presets->setFixedWidth(170);
        lower->addSpacing(6);
        lower->addWidget(presets);
        box->addLayout(lower, 1);
        outer->addWidget(frame, 1);
        if (reverb) {
            reverbTitle_ = title;
            resetReverb_ = reset;
            reverbPresets_ = presets;
            connect(reset, &SkinButton::clicked, this, [this] { console_.Effects().ResetReverb(); });
        } else {
            delayTitle_ = title;
            resetDelay_ = reset;
            delayPresets_ = presets;
            connect(reset, &SkinButton::clicked, this, [this] { console_.Effects().ResetDelay(); });
        }
    };
    engine(true);
    engine(false);
    // Meter updates arrive for the whole console; a hidden page skips them and catches up through
    // Refresh, which ends in RefreshMeters.
    connect(&console_, &Console::metersUpdated, this, [this] {
        if (isVisible()) RefreshMeters();
    });
    // Relabel needs every title, button, knob, fader and chart created above, so it runs last.
    Relabel();
}

// Each preset list is tied to its own effect strip, then reloaded so it shows the saved presets
// when the page opens.
void EffectsEditor::Opened() {
    reverbPresets_->SetStrip(kReverbStrip);
    delayPresets_->SetStrip(kDelayStrip);
    reverbPresets_->Reload();
    delayPresets_->Reload();
}

void EffectsEditor::Relabel() {
    reverbTitle_->setText(tr("Reverberation"));
    delayTitle_->setText(tr("Delay"));
    resetReverb_->setText(tr("RESET"));
    resetDelay_->setText(tr("RESET"));
    for (int param = 0; param < kEffectParamCount; ++param) {
        LabeledKnob* knob = knobs_[static_cast<size_t>(param)];
        if (!knob) continue;
        // kNames is indexed by parameter; the empty entry sits at an index that has no knob, so
        // the null check above keeps it from being shown.
        static const char* const kNames[] = {
            QT_TR_NOOP("Pre delay1"), QT_TR_NOOP("Pre delay2"), QT_TR_NOOP("Feedback"), QT_TR_NOOP("LPF"), "",
            QT_TR_NOOP("Delay1"),     QT_TR_NOOP("Delay2"),     QT_TR_NOOP("Delay3"),   QT_TR_NOOP("Delay4"),
            QT_TR_NOOP("Rev time"),   QT_TR_NOOP("LPF")};
        knob->SetCaption(tr(kNames[param]));
    }
    // Even slots are inputs and odd slots outputs, following the constructor's slot layout; the
    // same parity picks IN or OUT for each chart.
    for (int f = 0; f < 4; ++f) {
        faders_[static_cast<size_t>(f)]->SetCaption(f % 2 == 0 ? tr("INPUT") : tr("OUTPUT"));
        faders_[static_cast<size_t>(f)]->SetMuteText(tr("MUTE"));
    }
    for (size_t c = 0; c < charts_.size(); ++c) {
        charts_[c]->SetSeriesLabel(0, c % 2 == 0 ? tr("IN") : tr("OUT"));
        charts_[c]->setToolTip(c % 2 == 0 ? tr("Input level meter") : tr("Output level meter"));
    }
    SetActionTip(resetReverb_, tr("Reset the reverb to its defaults"));
    SetActionTip(resetDelay_, tr("Reset the delay to its defaults"));
    reverbPresets_->Relabel();
    delayPresets_->Relabel();
}

void EffectsEditor::Refresh() {
    const MixerState& s = console_.State();
    for (int param = 0; param < kEffectParamCount; ++param) {
        LabeledKnob* knob = knobs_[static_cast<size_t>(param)];
        if (!knob) continue;
        // Reverb parameters begin at kRevDelay1, so any parameter at or past it reads the reverb
        // strip's effectParams and any parameter before it reads the delay strip's.
        const int strip = param >= kRevDelay1 ? kReverbStrip : kDelayStrip;
        const int32_t raw = s.inputs[static_cast<size_t>(strip)].effectParams[static_cast<size_t>(param)];
        // Frequency parameters are stored in hertz and shown as a 30..330 knob position; the value
        // text always formats the stored raw value.
        knob->SetPosition(LogKnob(param) ? FrequencyToPosition(raw) : raw);
        knob->SetValueText(QString::fromStdString(FormatValue(ScaleOf(param), raw)));
    }
    for (int strip : {kDelayStrip, kReverbStrip}) {
        const InputStrip& in = s.inputs[static_cast<size_t>(strip)];
        // Fader(strip, false) shows volume and mute, and Fader(strip, true) shows outVolume and
        // outMute; any nonzero mute field lights MUTE.
        Fader(strip, false)->SetLevel(in.volume);
        Fader(strip, false)->SetMuted(in.mute != 0);
        Fader(strip, true)->SetLevel(in.outVolume);
        Fader(strip, true)->SetMuted(in.outMute != 0);
    }
    RefreshMeters();
}

void EffectsEditor::RefreshMeters() {
    const MixerState& s = console_.State();
    for (int strip : {kDelayStrip, kReverbStrip}) {
        const InputStrip& in = s.inputs[static_cast<size_t>(strip)];
        // Chart slots 0 and 1 belong to delay and 2 and 3 to reverb; the raw meter values pass
        // through MeterStep before a chart gets them.
        const size_t first = strip == kReverbStrip ? 2 : 0;
        charts_[first]->SetLevel(0, MeterStep(in.meter));
        charts_[first + 1]->SetLevel(0, MeterStep(in.outMeter));
    }
}

}  // namespace veldar::ui
