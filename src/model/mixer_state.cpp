/*
 * Converts between fixed-size, NUL-padded name buffers and strings, supplies default strip names
 * and preamp gain limits, and restores a MixerState to its defaults. ResetMixerState clears every
 * group record and engaged flag, then rewrites each input and output strip through ResetInput and
 * ResetOutput, which also restore the default names through SetNameText.
 */
#include "model/mixer_state.h"

#include <algorithm>
#include <cstring>

namespace veldar {

std::string NameText(const FixedName& name) {
    // The text ends at the first NUL, or at the end of the buffer when there is none.
    const auto end = std::find(name.begin(), name.end(), '\0');
    return std::string(name.begin(), end);
}

std::string_view Utf8Prefix(std::string_view text, size_t bytes) {
    size_t n = std::min(text.size(), bytes);
    // Back off continuation bytes so a multi-byte character is never cut in half.
    if (n < text.size()) {
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    }
    return text.substr(0, n);
}

void SetNameText(FixedName& name, std::string_view text) {
    // Zeroing first leaves the tail NUL-padded, and one byte is held back, so NameText always
    // finds a terminator.
    name.fill('\0');
    const std::string_view kept = Utf8Prefix(text, name.size() - 1);
    std::memcpy(name.data(), kept.data(), kept.size());
}

std::string DefaultInputName(int index, Language language) {
    const bool zh = language == Language::Chinese;
    switch (index) {
        case kDelayStrip:
        // Each effect name is given to two strips: 16 repeats the delay name and 17 the reverb
        // name.
        case 16: return zh ? "延时" : "DELAY";
        case kReverbStrip:
        case 17: return zh ? "混响" : "Reverb";
        default: break;
    }
    // Inputs 14 and 15 are labelled as channels 15 and 16.
    return (zh ? "通道 " : "CH ") + std::to_string(index + 1);
}

std::string DefaultOutputName(int index, Language language) {
    const bool zh = language == Language::Chinese;
    if (index == 0) return zh ? "主音量" : "MAIN";
    if (index == 1) return "MAIN";
    // AUX numbers start at 1 on strip 2. Every index from 6 on falls through to DANTE, so strip 6
    // is DANTE 1.
    if (index >= 2 && index <= 5) return (zh ? "辅助 " : "AUX ") + std::to_string(index - 1);
    return "DANTE " + std::to_string(index - 5);
}

int32_t PreampGainMaximum(int inputIndex) {
    // Channels 0-5 allow 60 and channels 6-11 allow 20. Any other index, effect strips included,
    // gets 0, which also serves as the lower bound of CopyInput's clamp.
    if (inputIndex >= 0 && inputIndex < 6) return 60;
    if (inputIndex >= 6 && inputIndex < kChannelCount) return 20;
    return 0;
}

namespace {

constexpr std::array<int32_t, kPeqBandCount> kPeqDefaultFrequencies = {200, 500, 1250, 2000, 5000};

void ResetBand(PeqBand& band, int32_t frequency, int32_t q) {
    // Starting from a default-constructed band returns the fields not set here to their defaults.
    band = PeqBand{};
    band.frequency = frequency;
    band.gain = 150;
    band.q = q;
}

void ResetInput(InputStrip& in, int index, Language language) {
    for (int b = 0; b < kPeqBandCount; ++b) {
        ResetBand(in.peqBands[static_cast<size_t>(b)], kPeqDefaultFrequencies[static_cast<size_t>(b)], 100);
    }
    in.sendMain = 0;
    in.sendAux.fill(0);
    in.sendDante.fill(0);
    in.sendDelay = 0;
    in.sendReverb = 0;
    in.hpfFrequency = 20;
    in.hpfType = 2;
    in.hpfSlope = 2;
    in.lpfFrequency = 20000;
    in.lpfType = 2;
    in.lpfSlope = 2;
    in.volume = 70;
    in.compThreshold = 0;
    in.compAttack = 1;
    in.compRelease = 20;
    in.compGain = 0;
    in.compRatio = 10;
    in.gateThreshold = 0;
    in.gateKept = 20;
    in.gateAttack = 1;
    in.gateRelease = 20;
    auto& fx = in.effectParams;
    fx[kPreDelay1] = 10;
    fx[kPreDelay2] = 10;
    fx[kFeedback] = 0;
    fx[kDelayLpf] = 20;
    for (int i = kRevDelay1; i <= kRevDelay4; ++i) fx[static_cast<size_t>(i)] = 30;
    fx[kRevTime] = 1;
    fx[kRevLpf] = 20;
    in.stripIndex = index;
    SetNameText(in.stripName, DefaultInputName(index, language));
}

void ResetOutput(OutputStrip& out, int index, Language language) {
    for (int b = 0; b < kGeqBandCount; ++b) {
        ResetBand(out.geqBands[static_cast<size_t>(b)], kGeqFrequencies[static_cast<size_t>(b)], 25);
    }
    out.volume = 30;
    out.pickupPoint = 1;
    out.limiterThreshold = 0;
    out.limiterAttack = 1;
    out.limiterRelease = 20;
    out.limiterGain = 0;
    out.limiterRatio = 10;
    out.stripIndex = index;
    SetNameText(out.stripName, DefaultOutputName(index, language));
}

}  // namespace

void ResetMixerState(MixerState& state, Language language) {
    // Group records and engaged flags are cleared here, but a GroupLinks table held elsewhere is
    // untouched; LinkedTargets rechecks controlGroupEngaged so those links stop copying.
    state.muteGroups = {};
    state.engagedMuteGroup = 0;
    state.controlGroups = {};
    state.controlGroupEngaged = {};
    state.viewGroups = {};
    for (int i = 0; i < kInputStripCount; ++i) {
        ResetInput(state.inputs[static_cast<size_t>(i)], i, language);
    }
    for (int i = 0; i < kOutputStripCount; ++i) {
        ResetOutput(state.outputs[static_cast<size_t>(i)], i, language);
    }
}

}  // namespace veldar
