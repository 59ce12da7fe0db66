#include "console/control_codes.h"

namespace veldar {

int LevelNumberOfInput(int index) {
    if (index >= 0 && index < kChannelCount) return index + 1;
    if (index == kDelayStrip) return 25;
    if (index == kReverbStrip) return 27;
    return 0;
}

int OutLevelNumberOfInput(int index) {
    if (index == kDelayStrip) return 26;
    if (index == kReverbStrip) return 28;
    return 0;
}

int SoloNumberOfInput(int index) { return index >= 0 && index < kExchangedInputs ? index + 9 : 0; }

int SoloNumberOfOutput(int index) { return index >= 2 && index < kOutputStripCount ? index - 1 : 0; }

QString ControlLabel(const ControlCode& control, Language language) {
    return language == Language::Chinese && !control.labelZh.isEmpty() ? control.labelZh
                                                                        : control.label;
}

namespace {

std::vector<OutboundCommand> Only(bool when, OutboundCommand command) {
    if (!when) return {};
    return {command};
}

ControlCode Make(QString label, QString labelZh, Scale scale, int32_t* field,
                 std::vector<OutboundCommand> commands) {
    ControlCode c;
    c.label = std::move(label);
    c.labelZh = std::move(labelZh);
    c.scale = scale;
    c.field = field;
    c.commands = std::move(commands);
    return c;
}

std::optional<ControlCode> DescribeInput(MixerState& state, int i, int code) {
    InputStrip& in = state.inputs[static_cast<size_t>(i)];
    const int n = i + 1;
    const int level = LevelNumberOfInput(i);
    const bool exchanged = i < kExchangedInputs;
    const bool channel = i < kChannelCount;
    if (code == 1) return Make("MUTE", "静音", Scale::Switch, &in.mute, Only(level != 0, {'A', level}));
    if (code == 2) {
        return Make("SOLO", "监听", Scale::Switch, &in.solo, Only(exchanged, {'K', SoloNumberOfInput(i)}));
    }
    if (code == 3) return Make("VOL", "", Scale::Level, &in.volume, Only(level != 0, {'A', level}));
    if (code == 4) return Make("PHASE", "声像", Scale::Pan, &in.pan, Only(exchanged, {'L', n}));
    if (code >= 5 && code <= 19) {
        const int band = (code - 2) / 3;
        PeqBand& b = in.peqBands[static_cast<size_t>(band - 1)];
        const QString prefix = QStringLiteral("BAND%1 ").arg(band);
        ControlCode c;
        switch ((code - 2) % 3) {
            case 0: c = Make(prefix + "GAIN", "", Scale::EqGain, &b.gain, {}); break;
            case 1: c = Make(prefix + "FRE", "", Scale::Frequency, &b.frequency, {}); break;
            default: c = Make(prefix + "Q", "", Scale::Q, &b.q, {}); break;
        }
        c.band = band;
        c.commands = {{'G', n, band}};
        return c;
    }
    if (code == 20 || code == 27) {
        return Make("HPF", "高通", Scale::Frequency, &in.hpfFrequency, {{'F', n}});
    }
    if (code == 21 || code == 28) {
        return Make("LPF", "低通", Scale::Frequency, &in.lpfFrequency, {{'E', n}});
    }
    if (code >= 22 && code <= 26) {
        const int band = code - 21;
        ControlCode c = Make(QStringLiteral("BAND%1").arg(band), "", Scale::EqGain,
                             &in.peqBands[static_cast<size_t>(band - 1)].gain, {{'G', n, band}});
        c.band = band;
        c.graphPoint = true;
        return c;
    }
    if (code == 35) return Make("48V", "", Scale::Switch, &in.phantom, Only(channel, {'O', n}));
    if (code == 36) {
        if (!channel) return std::nullopt;
        ControlCode c = Make("Gain", "增益", Scale::PreampGain, &in.inputGain, {{'O', n}});
        c.preampMaximum = PreampGainMaximum(i);
        return c;
    }
    if (code >= 40 && code <= 50) {
        static const char* const kLabels[] = {"MAIN VOL", "AUX1",    "AUX2",    "AUX3",
                                              "AUX4",     "DANTE 1", "DANTE 2", "DANTE 3",
                                              "DANTE 4",  "Delay",   "Reverberation"};
        const int k = code - 40;
        int32_t* field = k == 0   ? &in.sendMain
                         : k <= 4 ? &in.sendAux[static_cast<size_t>(k - 1)]
                         : k <= 8 ? &in.sendDante[static_cast<size_t>(k - 5)]
                         : k == 9 ? &in.sendDelay
                                  : &in.sendReverb;
        const char letter = k <= 8 ? 'I' : 'J';
        return Make(kLabels[k], k == 9 ? "延时" : k == 10 ? "混响" : "", Scale::Level, field,
                    Only(exchanged, {letter, n}));
    }
    if (code >= 51 && code <= 53) {
        if (code == 51) return Make("Threshold", "阀值", Scale::Threshold, &in.gateThreshold, {{'B', n}});
        if (code == 52) return Make("Attack", "启动时间", Scale::Attack, &in.gateAttack, {{'B', n}});
        return Make("Release", "释放时间", Scale::Release, &in.gateRelease, {{'B', n}});
    }
    if (code >= 54 && code <= 58) {
        switch (code) {
            case 54: return Make("Threshold", "阀值", Scale::Threshold, &in.compThreshold, {{'C', n}});
            case 55: return Make("Ratio", "比例", Scale::Ratio, &in.compRatio, {{'C', n}});
            case 56: return Make("Attack", "启动时间", Scale::Attack, &in.compAttack, {{'C', n}});
            case 57: return Make("Release", "释放时间", Scale::Release, &in.compRelease, {{'C', n}});
            default: return Make("Gain", "增益", Scale::MakeupGain, &in.compGain, {{'C', n}});
        }
    }
    if (code == 61) {
        const int out = OutLevelNumberOfInput(i);
        if (out == 0) return std::nullopt;
        return Make("OUT VOL", "输出", Scale::Level, &in.outVolume, {{'A', out}});
    }
    auto& reverb = state.inputs[kReverbStrip].effectParams;
    auto& delay = state.inputs[kDelayStrip].effectParams;
    if (code >= 62 && code <= 65) {
        const int k = code - 62;
        return Make(QStringLiteral("Delay%1").arg(k + 1), QStringLiteral("延时%1").arg(k + 1),
                    Scale::DelayTime, &reverb[static_cast<size_t>(kRevDelay1 + k)], {{'M'}});
    }
    if (code == 66) return Make("Rev time", "混响时间", Scale::ReverbTime, &reverb[kRevTime], {{'M'}});
    if (code == 67) return Make("LPF", "低通", Scale::Frequency, &reverb[kRevLpf], {{'M'}});
    if (code == 68 || code == 69) {
        const int k = code - 68;
        return Make(QStringLiteral("Pre delay%1").arg(k + 1), QStringLiteral("预延时%1").arg(k + 1),
                    Scale::PreDelay, &delay[static_cast<size_t>(kPreDelay1 + k)], {{'N'}});
    }
    if (code == 70) return Make("Feedback", "反馈", Scale::Feedback, &delay[kFeedback], {{'N'}});
    return std::nullopt;
}

std::optional<ControlCode> DescribeOutput(MixerState& state, int o, int code) {
    OutputStrip& out = state.outputs[static_cast<size_t>(o)];
    OutputStrip& second = state.outputs[1];
    const bool main = o == 0;
    const int n = o + 1;
    const int level = 13 + o;
    // MAIN's two sides move together and go to the device for both.
    const auto both = [&](char letter, int first, int other) {
        std::vector<OutboundCommand> commands{{letter, first}};
        if (main) commands.push_back({letter, other});
        return commands;
    };
    ControlCode c;
    if (code == 1) {
        c = Make("MUTE", "静音", Scale::Switch, &out.mute, both('A', level, 14));
        if (main) c.mirror = &second.mute;
    } else if (code == 2) {
        const int solo = SoloNumberOfOutput(o);
        c = Make("SOLO", "监听", Scale::Switch, &out.solo, Only(solo != 0, {'K', solo}));
    } else if (code == 3) {
        c = Make(main ? "MAIN VOL" : "VOL", "", Scale::Level, &out.volume, both('A', level, 14));
        if (main) c.mirror = &second.volume;
    } else if (code == 4) {
        c = Make("PHASE", "声像", Scale::Pan, &out.pan, {{'L', 15}});
    } else if (code >= 5 && code <= 35) {
        const int k = code - 5;
        c = Make(QStringLiteral("BAND%1").arg(k + 1), "", Scale::EqGain,
                 &out.geqBands[static_cast<size_t>(k)].gain, both('H', n, 2));
        if (main) c.mirror = &second.geqBands[static_cast<size_t>(k)].gain;
    } else if (code >= 41 && code <= 45) {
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
        const Limiter& l = kLimiter[code - 41];
        c = Make(l.en, l.zh, l.scale, &(out.*l.field), both('D', n, 2));
        if (main) c.mirror = &(second.*l.field);
    } else {
        return std::nullopt;
    }
    return c;
}

}  // namespace

std::optional<ControlCode> DescribeControl(MixerState& state, int strip, int code) {
    if (IsInputStrip(strip)) return DescribeInput(state, strip, code);
    if (IsOutputStrip(strip)) return DescribeOutput(state, strip - kFirstOutputStrip, code);
    return std::nullopt;
}

}  // namespace veldar
