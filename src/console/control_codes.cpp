#include "console/control_codes.h"

#include "link/field_frames.h"

namespace veldar {

QString ControlLabel(const ControlCode& control, Language language) {
    return language == Language::Chinese && !control.labelZh.isEmpty() ? control.labelZh
                                                                        : control.label;
}

namespace {

ControlCode Make(QString label, QString labelZh, Scale scale, int32_t* field) {
    ControlCode c;
    c.label = std::move(label);
    c.labelZh = std::move(labelZh);
    c.scale = scale;
    c.field = field;
    return c;
}

std::optional<ControlCode> DescribeInput(MixerState& state, int i, int code) {
    InputStrip& in = state.inputs[static_cast<size_t>(i)];
    const bool channel = i < kChannelCount;
    if (code == kCodeMute) return Make("MUTE", "静音", Scale::Switch, &in.mute);
    if (code == kCodeSolo) return Make("SOLO", "监听", Scale::Switch, &in.solo);
    if (code == kCodeVolume) return Make("VOL", "", Scale::Level, &in.volume);
    if (code == kCodePan) return Make("PHASE", "声像", Scale::Pan, &in.pan);
    if (code >= kCodeFirstBandKnob && code <= kCodeLastBandKnob) {
        const int band = (code - 2) / 3;
        PeqBand& b = in.peqBands[static_cast<size_t>(band - 1)];
        const QString prefix = QStringLiteral("BAND%1 ").arg(band);
        ControlCode c;
        switch ((code - 2) % 3) {
            case 0: c = Make(prefix + "GAIN", "", Scale::EqGain, &b.gain); break;
            case 1: c = Make(prefix + "FRE", "", Scale::Frequency, &b.frequency); break;
            default: c = Make(prefix + "Q", "", Scale::Q, &b.q); break;
        }
        c.band = band;
        return c;
    }
    if (code == kCodeHpf || code == kCodeHpfPoint) {
        return Make("HPF", "高通", Scale::Frequency, &in.hpfFrequency);
    }
    if (code == kCodeLpf || code == kCodeLpfPoint) {
        return Make("LPF", "低通", Scale::Frequency, &in.lpfFrequency);
    }
    if (code >= kCodeFirstGraphPoint && code <= kCodeLastGraphPoint) {
        const int band = code - kCodeFirstGraphPoint + 1;
        ControlCode c = Make(QStringLiteral("BAND%1").arg(band), "", Scale::EqGain,
                             &in.peqBands[static_cast<size_t>(band - 1)].gain);
        c.band = band;
        c.graphPoint = true;
        return c;
    }
    if (code == kCodePhantom) return Make("48V", "", Scale::Switch, &in.phantom);
    if (code == kCodeGain) {
        if (!channel) return std::nullopt;
        ControlCode c = Make("Gain", "增益", Scale::PreampGain, &in.inputGain);
        c.preampMaximum = PreampGainMaximum(i);
        return c;
    }
    if (code >= kCodeFirstSend && code <= kCodeLastSend) {
        static const char* const kLabels[] = {"MAIN VOL", "AUX1",    "AUX2",    "AUX3",
                                              "AUX4",     "DANTE 1", "DANTE 2", "DANTE 3",
                                              "DANTE 4",  "Delay",   "Reverberation"};
        const int k = code - kCodeFirstSend;
        int32_t* field = k == 0   ? &in.sendMain
                         : k <= 4 ? &in.sendAux[static_cast<size_t>(k - 1)]
                         : k <= 8 ? &in.sendDante[static_cast<size_t>(k - 5)]
                         : k == 9 ? &in.sendDelay
                                  : &in.sendReverb;
        return Make(kLabels[k], k == 9 ? "延时" : k == 10 ? "混响" : "", Scale::Level, field);
    }
    if (IsGateCode(code)) {
        if (code == kCodeGateThreshold) return Make("Threshold", "阀值", Scale::Threshold, &in.gateThreshold);
        if (code == kCodeGateAttack) return Make("Attack", "启动时间", Scale::Attack, &in.gateAttack);
        return Make("Release", "释放时间", Scale::Release, &in.gateRelease);
    }
    if (code >= kCodeCompThreshold && code <= kCodeCompGain) {
        switch (code) {
            case kCodeCompThreshold: return Make("Threshold", "阀值", Scale::Threshold, &in.compThreshold);
            case kCodeCompRatio: return Make("Ratio", "比例", Scale::Ratio, &in.compRatio);
            case kCodeCompAttack: return Make("Attack", "启动时间", Scale::Attack, &in.compAttack);
            case kCodeCompRelease: return Make("Release", "释放时间", Scale::Release, &in.compRelease);
            default: return Make("Gain", "增益", Scale::MakeupGain, &in.compGain);
        }
    }
    if (code == kCodeEffectOutVolume) {
        // Only the two effect strips have an output side.
        if (i != kDelayStrip && i != kReverbStrip) return std::nullopt;
        return Make("OUT VOL", "输出", Scale::Level, &in.outVolume);
    }
    auto& reverb = state.inputs[kReverbStrip].effectParams;
    auto& delay = state.inputs[kDelayStrip].effectParams;
    if (code >= kCodeRevDelay1 && code < kCodeRevTime) {
        const int k = code - kCodeRevDelay1;
        return Make(QStringLiteral("Delay%1").arg(k + 1), QStringLiteral("延时%1").arg(k + 1),
                    Scale::DelayTime, &reverb[static_cast<size_t>(kRevDelay1 + k)]);
    }
    if (code == kCodeRevTime) return Make("Rev time", "混响时间", Scale::ReverbTime, &reverb[kRevTime]);
    if (code == kCodeRevLpf) return Make("LPF", "低通", Scale::Frequency, &reverb[kRevLpf]);
    if (code == kCodePreDelay1 || code == kCodePreDelay2) {
        const int k = code - kCodePreDelay1;
        return Make(QStringLiteral("Pre delay%1").arg(k + 1), QStringLiteral("预延时%1").arg(k + 1),
                    Scale::PreDelay, &delay[static_cast<size_t>(kPreDelay1 + k)]);
    }
    if (code == kCodeFeedback) return Make("Feedback", "反馈", Scale::Feedback, &delay[kFeedback]);
    return std::nullopt;
}

std::optional<ControlCode> DescribeOutput(MixerState& state, int o, int code) {
    OutputStrip& out = state.outputs[static_cast<size_t>(o)];
    const bool main = o == 0;
    ControlCode c;
    if (code == kCodeMute) {
        c = Make("MUTE", "静音", Scale::Switch, &out.mute);
    } else if (code == kCodeSolo) {
        c = Make("SOLO", "监听", Scale::Switch, &out.solo);
    } else if (code == kCodeVolume) {
        c = Make(main ? "MAIN VOL" : "VOL", "", Scale::Level, &out.volume);
    } else if (code == kCodePan) {
        c = Make("PHASE", "声像", Scale::Pan, &out.pan);
    } else if (code >= kCodeFirstGeqBand && code <= kCodeLastGeqBand) {
        const int k = code - kCodeFirstGeqBand;
        c = Make(QStringLiteral("BAND%1").arg(k + 1), "", Scale::EqGain,
                 &out.geqBands[static_cast<size_t>(k)].gain);
    } else if (IsLimiterCode(code)) {
        struct Limiter {
            const char* en;
            const char* zh;
            Scale scale;
            int32_t OutputStrip::*field;
        };
        static const Limiter kLimiter[] = {
            {"Threshold", "阀值", Scale::Threshold, &OutputStrip::limiterThreshold},
            {"Ratio", "比例", Scale::Ratio, &OutputStrip::limiterRatio},
            {"Attack", "启动时间", Scale::Attack, &OutputStrip::limiterAttack},
            {"Release", "释放时间", Scale::LimiterRelease, &OutputStrip::limiterRelease},
            {"Gain", "增益", Scale::MakeupGain, &OutputStrip::limiterGain},
        };
        const Limiter& l = kLimiter[code - kCodeLimiterThreshold];
        c = Make(l.en, l.zh, l.scale, &(out.*l.field));
    } else {
        return std::nullopt;
    }
    return c;
}

}  // namespace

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
