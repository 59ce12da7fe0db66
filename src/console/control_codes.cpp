/*
 * Maps a readout control code on a strip to a ControlCode: its untranslated label text and number,
 * the scale that bounds its value, and a pointer into the MixerState field it edits.
 * DescribeControl hands input strips to DescribeInput and output strips to DescribeOutput with a
 * zero-based output index. It then looks the chosen field up in the field table for its frames and
 * mirror. Because ControlCode holds raw pointers into the state that was passed in, it is only
 * usable while that state lives. ControlLabel turns the stored text into the shown language.
 */
#include "console/control_codes.h"

#include "link/field_frames.h"

#include <QCoreApplication>

namespace veldar {

// Translates at display time instead of using the stored label, which is built from the English
// text. An arg of 0 means there is no %1 to fill; band and engine numbers start at 1, so they
// never fall into that case.
QString ControlLabel(const ControlCode& control) {
    const QString text = QCoreApplication::translate("ControlCodes", control.text);
    return control.arg != 0 ? text.arg(control.arg) : text;
}

namespace {

// Builds the untranslated label with the number filled in. The QT_TRANSLATE_NOOP texts passed here
// only mark strings for extraction, so the translating happens later in ControlLabel.
ControlCode Make(const char* text, int arg, Scale scale, int32_t* field) {
    ControlCode c;
    c.text = text;
    c.arg = arg;
    c.label = arg != 0 ? QString::fromUtf8(text).arg(arg) : QString::fromUtf8(text);
    c.scale = scale;
    c.field = field;
    return c;
}

// Tries the code against each input meaning in turn and returns the first match. Unknown codes
// give nullopt, as do Gain on a non-channel strip and OUT VOL on a strip other than the two effect
// strips.
std::optional<ControlCode> DescribeInput(MixerState& state, int i, int code) {
    InputStrip& in = state.inputs[static_cast<size_t>(i)];
    const bool channel = i < kChannelCount;
    if (code == kCodeMute) return Make(QT_TRANSLATE_NOOP("ControlCodes", "MUTE"), 0, Scale::Switch, &in.mute);
    if (code == kCodeSolo) return Make(QT_TRANSLATE_NOOP("ControlCodes", "SOLO"), 0, Scale::Switch, &in.solo);
    if (code == kCodeVolume) return Make(QT_TRANSLATE_NOOP("ControlCodes", "VOL"), 0, Scale::Level, &in.volume);
    if (code == kCodePan) return Make(QT_TRANSLATE_NOOP("ControlCodes", "PHASE"), 0, Scale::Pan, &in.pan);
    if (code >= kCodeFirstBandKnob && code <= kCodeLastBandKnob) {
        // There are three knobs per band, starting at code 5. Code 5 gives band (5-2)/3 = 1 with
        // part 0 (gain). Code 19 gives band 17/3 = 5 with part 17%3 = 2 (Q).
        const int band = (code - 2) / 3;
        // peqBands is indexed from 0, while band counts from 1.
        PeqBand& b = in.peqBands[static_cast<size_t>(band - 1)];

        ControlCode c;
        switch ((code - 2) % 3) {
            case 0: c = Make(QT_TRANSLATE_NOOP("ControlCodes", "BAND%1 GAIN"), band, Scale::EqGain, &b.gain); break;
            case 1: c = Make(QT_TRANSLATE_NOOP("ControlCodes", "BAND%1 FRE"), band, Scale::Frequency, &b.frequency); break;
            default: c = Make(QT_TRANSLATE_NOOP("ControlCodes", "BAND%1 Q"), band, Scale::Q, &b.q); break;
        }
        c.band = band;
        return c;
    }
    // The knob and its graph point edit the same field and show the same label.
    if (code == kCodeHpf || code == kCodeHpfPoint) {
        return Make(QT_TRANSLATE_NOOP("ControlCodes", "HPF"), 0, Scale::Frequency, &in.hpfFrequency);
    }
    if (code == kCodeLpf || code == kCodeLpfPoint) {
        return Make(QT_TRANSLATE_NOOP("ControlCodes", "LPF"), 0, Scale::Frequency, &in.lpfFrequency);
    }
    if (code >= kCodeFirstGraphPoint && code <= kCodeLastGraphPoint) {
        // Code 22 is band 1 and code 26 is band 5; a graph point carries that band's gain.
        const int band = code - kCodeFirstGraphPoint + 1;
        ControlCode c = Make(QT_TRANSLATE_NOOP("ControlCodes", "BAND%1"), band, Scale::EqGain,
                             &in.peqBands[static_cast<size_t>(band - 1)].gain);
        c.band = band;
        c.graphPoint = true;
        return c;
    }
    if (code == kCodePhantom) return Make(QT_TRANSLATE_NOOP("ControlCodes", "48V"), 0, Scale::Switch, &in.phantom);
    if (code == kCodeGain) {
        if (!channel) return std::nullopt;
        ControlCode c = Make(QT_TRANSLATE_NOOP("ControlCodes", "Gain"), 0, Scale::PreampGain, &in.inputGain);
        // The preamp ceiling depends on the channel, so it is looked up per strip instead of
        // keeping the default of 60.
        c.preampMaximum = PreampGainMaximum(i);
        return c;
    }
    if (code >= kCodeFirstSend && code <= kCodeLastSend) {
        static const char* const kLabels[] = {
            QT_TRANSLATE_NOOP("ControlCodes", "MAIN VOL"), QT_TRANSLATE_NOOP("ControlCodes", "AUX1"),
            QT_TRANSLATE_NOOP("ControlCodes", "AUX2"),     QT_TRANSLATE_NOOP("ControlCodes", "AUX3"),
            QT_TRANSLATE_NOOP("ControlCodes", "AUX4"),     QT_TRANSLATE_NOOP("ControlCodes", "DANTE 1"),
            QT_TRANSLATE_NOOP("ControlCodes", "DANTE 2"),  QT_TRANSLATE_NOOP("ControlCodes", "DANTE 3"),
            QT_TRANSLATE_NOOP("ControlCodes", "DANTE 4"),  QT_TRANSLATE_NOOP("ControlCodes", "Delay"),
            QT_TRANSLATE_NOOP("ControlCodes", "Reverberation")};
        // This is the offset into the eleven sends: 0 MAIN, 1-4 AUX, 5-8 DANTE, 9 Delay, 10
        // Reverb. For example, code 46 gives k = 6, which selects sendDante[1] with the label
        // DANTE 2.
        const int k = code - kCodeFirstSend;
        int32_t* field = k == 0   ? &in.sendMain
                         : k <= 4 ? &in.sendAux[static_cast<size_t>(k - 1)]
                         : k <= 8 ? &in.sendDante[static_cast<size_t>(k - 5)]
                         : k == 9 ? &in.sendDelay
                                  : &in.sendReverb;
        return Make(kLabels[k], 0, Scale::Level, field);
    }
    if (IsGateCode(code)) {
        if (code == kCodeGateThreshold) return Make(QT_TRANSLATE_NOOP("ControlCodes", "Threshold"), 0, Scale::Threshold, &in.gateThreshold);
        if (code == kCodeGateAttack) return Make(QT_TRANSLATE_NOOP("ControlCodes", "Attack"), 0, Scale::Attack, &in.gateAttack);
        // IsGateCode covers 51-53, so whatever reaches this line is Release (53).
        return Make(QT_TRANSLATE_NOOP("ControlCodes", "Release"), 0, Scale::Release, &in.gateRelease);
    }
    if (code >= kCodeCompThreshold && code <= kCodeCompGain) {
        switch (code) {
            case kCodeCompThreshold: return Make(QT_TRANSLATE_NOOP("ControlCodes", "Threshold"), 0, Scale::Threshold, &in.compThreshold);
            case kCodeCompRatio: return Make(QT_TRANSLATE_NOOP("ControlCodes", "Ratio"), 0, Scale::Ratio, &in.compRatio);
            case kCodeCompAttack: return Make(QT_TRANSLATE_NOOP("ControlCodes", "Attack"), 0, Scale::Attack, &in.compAttack);
            case kCodeCompRelease: return Make(QT_TRANSLATE_NOOP("ControlCodes", "Release"), 0, Scale::Release, &in.compRelease);
            // After the four cases above, only 58 remains in the range.
            default: return Make(QT_TRANSLATE_NOOP("ControlCodes", "Gain"), 0, Scale::MakeupGain, &in.compGain);
        }
    }
    if (code == kCodeEffectOutVolume) {
        // Only the two effect strips have an output side.
        if (i != kDelayStrip && i != kReverbStrip) return std::nullopt;
        return Make(QT_TRANSLATE_NOOP("ControlCodes", "OUT VOL"), 0, Scale::Level, &in.outVolume);
    }
    // Effect parameters are read from the reverb and delay strips whatever i is, so these codes
    // resolve to the same fields from any input strip.
    auto& reverb = state.inputs[kReverbStrip].effectParams;
    auto& delay = state.inputs[kDelayStrip].effectParams;
    if (code >= kCodeRevDelay1 && code < kCodeRevTime) {
        const int k = code - kCodeRevDelay1;
        // Codes 62-65 map to reverb delays 1-4, stored at kRevDelay1 + 0 through 3.
        return Make(QT_TRANSLATE_NOOP("ControlCodes", "Delay%1"), k + 1,
                    Scale::DelayTime, &reverb[static_cast<size_t>(kRevDelay1 + k)]);
    }
    if (code == kCodeRevTime) return Make(QT_TRANSLATE_NOOP("ControlCodes", "Rev time"), 0, Scale::ReverbTime, &reverb[kRevTime]);
    if (code == kCodeRevLpf) return Make(QT_TRANSLATE_NOOP("ControlCodes", "LPF"), 0, Scale::Frequency, &reverb[kRevLpf]);
    if (code == kCodePreDelay1 || code == kCodePreDelay2) {
        const int k = code - kCodePreDelay1;
        return Make(QT_TRANSLATE_NOOP("ControlCodes", "Pre delay%1"), k + 1,
                    Scale::PreDelay, &delay[static_cast<size_t>(kPreDelay1 + k)]);
    }
    if (code == kCodeFeedback) return Make(QT_TRANSLATE_NOOP("ControlCodes", "Feedback"), 0, Scale::Feedback, &delay[kFeedback]);
    return std::nullopt;
}

// Output codes reuse the low numbers with output meanings. o is zero-based, and o = 0 is MAIN, the
// only output whose volume is labelled MAIN VOL.
std::optional<ControlCode> DescribeOutput(MixerState& state, int o, int code) {
    OutputStrip& out = state.outputs[static_cast<size_t>(o)];
    const bool main = o == 0;
    ControlCode c;
    if (code == kCodeMute) {
        c = Make(QT_TRANSLATE_NOOP("ControlCodes", "MUTE"), 0, Scale::Switch, &out.mute);
    } else if (code == kCodeSolo) {
        c = Make(QT_TRANSLATE_NOOP("ControlCodes", "SOLO"), 0, Scale::Switch, &out.solo);
    } else if (code == kCodeVolume) {
        c = Make(main ? QT_TRANSLATE_NOOP("ControlCodes", "MAIN VOL") : QT_TRANSLATE_NOOP("ControlCodes", "VOL"), 0,
                 Scale::Level, &out.volume);
    } else if (code == kCodePan) {
        c = Make(QT_TRANSLATE_NOOP("ControlCodes", "PHASE"), 0, Scale::Pan, &out.pan);
    } else if (code >= kCodeFirstGeqBand && code <= kCodeLastGeqBand) {
        const int k = code - kCodeFirstGeqBand;
        c = Make(QT_TRANSLATE_NOOP("ControlCodes", "BAND%1"), k + 1, Scale::EqGain,
                 &out.geqBands[static_cast<size_t>(k)].gain);
    } else if (IsLimiterCode(code)) {
        struct Limiter {
            const char* text;
            Scale scale;
            int32_t OutputStrip::*field;
        };
        static const Limiter kLimiter[] = {
            {QT_TRANSLATE_NOOP("ControlCodes", "Threshold"), Scale::Threshold, &OutputStrip::limiterThreshold},
            {QT_TRANSLATE_NOOP("ControlCodes", "Ratio"), Scale::Ratio, &OutputStrip::limiterRatio},
            {QT_TRANSLATE_NOOP("ControlCodes", "Attack"), Scale::Attack, &OutputStrip::limiterAttack},
            {QT_TRANSLATE_NOOP("ControlCodes", "Release"), Scale::LimiterRelease, &OutputStrip::limiterRelease},
            {QT_TRANSLATE_NOOP("ControlCodes", "Gain"), Scale::MakeupGain, &OutputStrip::limiterGain},
        };
        // The table is indexed by the offset from 41, and IsLimiterCode keeps that offset within
        // the five entries. For example, code 44 is index 3: Release, on the limiter's own release
        // scale.
        const Limiter& l = kLimiter[code - kCodeLimiterThreshold];
        // Applying the member pointer to this strip gives the address of its field.
        c = Make(l.text, 0, l.scale, &(out.*l.field));
    } else {
        return std::nullopt;
    }
    return c;
}

}  // namespace

// Returns nullopt when the strip has no such code or when the field has no entry in the field
// table. Otherwise the result carries the table's frames, in order, along with the mirror pointer.
std::optional<ControlCode> DescribeControl(MixerState& state, int strip, int code) {
    std::optional<ControlCode> control;
    if (IsInputStrip(strip)) control = DescribeInput(state, strip, code);
    if (IsOutputStrip(strip)) control = DescribeOutput(state, strip - kFirstOutputStrip, code);
    if (!control) return std::nullopt;
    // The frames and MAIN's second side come from the field table.
    const auto field = DescribeField(state, control->field);
    if (!field) return std::nullopt;
    control->mirror = field->mirror;
    control->commands = field->frames;
    return control;
}

}  // namespace veldar
