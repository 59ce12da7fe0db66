/*
 * Writes the mixer's reset defaults into a MixerState: ApplyDeviceReset clears the groups,
 * rewrites each exchanged input and each output strip through the per-strip helpers, then zeroes
 * the DELAY and Reverb faders after the input loop, so those two end at 0 whatever the loop wrote.
 * Each strip's name is rebuilt from its index in the given language.
 */
#include "maintenance/device_reset.h"

namespace veldar {

namespace {

// Bands 1 to 4; band 5 keeps its frequency.
constexpr std::array<int32_t, 4> kResetBandFrequencies = {200, 500, 1000, 5000};

// Zeroes memberships, switches, engagement and member counts only; group names are not touched.
void ResetGroups(MixerState& state) {
    state.engagedMuteGroup = 0;
    state.controlGroupEngaged.fill(0);
    for (MuteGroup& g : state.muteGroups) {
        g.inputs.fill(0);
        g.outputs.fill(0);
    }
    for (ControlGroup& g : state.controlGroups) {
        g.channels.fill(0);
        g.outputs.fill(0);
        g.memberCount = 0;
        g.switches.fill(0);
    }
    for (ViewGroup& g : state.viewGroups) {
        g.members.fill(0);
        g.memberCount = 0;
    }
}

void ResetInput(InputStrip& in, int index, Language language) {
    // Bands 0 to 3 take 200, 500, 1000 and 5000; any later band keeps its frequency while its
    // gain, Q, type and reserved bytes are still reset.
    for (std::size_t b = 0; b < in.peqBands.size(); ++b) {
        PeqBand& band = in.peqBands[b];
        band.gain = 150;
        band.q = 20;
        band.type = 0;
        band.reserved.fill(0);
        if (b < kResetBandFrequencies.size()) band.frequency = kResetBandFrequencies[b];
    }
    in.peqOn = 1;
    in.hpfOn = 0;
    in.hpfFrequency = 20;
    in.hpfType = 2;
    in.hpfSlope = 2;
    in.lpfOn = 0;
    in.lpfFrequency = 20000;
    in.lpfType = 2;
    in.lpfSlope = 2;
    in.sendMain = 0;
    in.sendAux.fill(0);
    in.sendDante.fill(0);
    in.sendDelay = 0;
    in.sendReverb = 0;
    in.volume = 60;
    in.mute = 0;
    in.outMute = 0;
    in.outVolume = 0;
    in.pan = 100;
    in.solo = 0;
    in.phantom = 0;
    in.polarity = 0;
    in.source = 0;
    in.inputGain = 0;
    in.compOn = 0;
    in.compThreshold = 30;
    in.compAttack = 100;
    in.compRelease = 100;
    in.compGain = 0;
    in.compRatio = 10;
    in.gateOn = 0;
    in.gateThreshold = 0;
    in.gateKept = 20;
    in.gateAttack = 100;
    in.gateRelease = 100;
    in.reservedAfterGate[0] = 0;
    // Only the named effect slots are written; any other slot keeps its value.
    auto& fx = in.effectParams;
    fx[kPreDelay1] = 133;
    fx[kPreDelay2] = 232;
    fx[kFeedback] = 38;
    fx[kDelayLpf] = 20000;
    fx[kRevDelay1] = 61;
    fx[kRevDelay2] = 48;
    fx[kRevDelay3] = 47;
    fx[kRevDelay4] = 50;
    fx[kRevTime] = 3;
    fx[kRevLpf] = 20000;
    // The index is written back as well, so after a reset each strip's stored index matches its
    // position in the array.
    in.stripIndex = index;
    SetNameText(in.stripName, DefaultInputName(index, language));
}

void ResetOutput(OutputStrip& out, int index, Language language) {
    for (std::size_t b = 0; b < out.geqBands.size(); ++b) {
        PeqBand& band = out.geqBands[b];
        // Value-initialising the band first gives every field not set below, such as type,
        // PeqBand's default.
        band = PeqBand{};
        band.gain = 150;
        band.q = 25;
        // The graphic bands sit at fixed centres; a zero here would put every band at 0 Hz
        // for the curve and the scene file.
        band.frequency = kGeqFrequencies[b];
    }
    out.geqOn = 1;
    out.mute = 0;
    out.pan = 100;
    out.volume = 0;
    out.solo = 0;
    out.pickupPoint = 1;
    out.limiterOn = 0;
    out.limiterThreshold = 30;
    out.limiterAttack = 100;
    out.limiterRelease = 100;
    out.limiterGain = 0;
    out.limiterRatio = 10;
    out.stripIndex = index;
    SetNameText(out.stripName, DefaultOutputName(index, language));
}

}  // namespace

void ApplyDeviceReset(MixerState& state, Language language, const SystemTime& now) {
    ResetGroups(state);
    for (int i = 0; i < kExchangedInputs; ++i) {
        ResetInput(state.inputs[static_cast<std::size_t>(i)], i, language);
    }
    for (int o = 0; o < kOutputStripCount; ++o) {
        ResetOutput(state.outputs[static_cast<std::size_t>(o)], o, language);
    }
    state.inputs[kDelayStrip].volume = 0;
    state.inputs[kReverbStrip].volume = 0;
    // Takes the caller's time rather than reading a clock here.
    state.link.lastHeardTime = now;
}

}  // namespace veldar
