// What a readout control code means on a strip: its label, scale, the MixerState field it
// edits and the frames that carry that field. Typed entry and the readout both read this.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "link/outbound.h"
#include "model/mixer_state.h"
#include "model/scales.h"
#include "model/strip_numbers.h"

namespace veldar {

// The readout's control codes. Input strips and output strips share the numbers 1-35 with
// different meanings; arithmetic on them (band knobs, sends, graphic bands) is intended.
enum ControlCodeId : int {
    kCodeMute = 1,
    kCodeSolo = 2,
    kCodeVolume = 3,
    kCodePan = 4,
    // Inputs: parametric band b (1-5) has gain 3b + 2, frequency 3b + 3 and Q 3b + 4.
    kCodeFirstBandKnob = 5,
    kCodeLastBandKnob = 19,
    kCodeHpf = 20,
    kCodeLpf = 21,
    kCodeFirstGraphPoint = 22,  // bands 1-5 on the response graph, 22-26
    kCodeLastGraphPoint = 26,
    kCodeHpfPoint = 27,
    kCodeLpfPoint = 28,
    kCodePhantom = 35,
    kCodeGain = 36,
    kCodeFirstSend = 40,  // MAIN, AUX 1-4, DANTE 1-4, Delay, Reverb: 40-50
    kCodeLastSend = 50,
    kCodeGateThreshold = 51,
    kCodeGateAttack = 52,
    kCodeGateRelease = 53,
    kCodeCompThreshold = 54,
    kCodeCompRatio = 55,
    kCodeCompAttack = 56,
    kCodeCompRelease = 57,
    kCodeCompGain = 58,
    kCodeEffectOutVolume = 61,
    kCodeRevDelay1 = 62,  // 62-65
    kCodeRevTime = 66,
    kCodeRevLpf = 67,
    kCodePreDelay1 = 68,
    kCodePreDelay2 = 69,
    kCodeFeedback = 70,
    // Outputs: graphic band k (0-30) is code 5 + k; the limiter knobs 41-45.
    kCodeFirstGeqBand = 5,
    kCodeLastGeqBand = 35,
    kCodeLimiterThreshold = 41,
    kCodeLimiterRatio = 42,
    kCodeLimiterAttack = 43,
    kCodeLimiterRelease = 44,
    kCodeLimiterGain = 45,
};

// part 0 gain, 1 frequency, 2 Q
inline constexpr int BandKnobCode(int band, int part) { return 3 * band + 2 + part; }
inline constexpr int GraphPointCode(int band) { return kCodeFirstGraphPoint + band - 1; }
inline constexpr bool IsDynamicsCode(int code) { return code >= kCodeGateThreshold && code <= kCodeCompGain; }
inline constexpr bool IsGateCode(int code) { return code >= kCodeGateThreshold && code <= kCodeGateRelease; }
inline constexpr bool IsEffectCode(int code) { return code >= kCodeRevDelay1 && code <= kCodeFeedback; }
inline constexpr bool IsReverbCode(int code) { return code >= kCodeRevDelay1 && code <= kCodeRevLpf; }
inline constexpr bool IsLimiterCode(int code) {
    return code >= kCodeLimiterThreshold && code <= kCodeLimiterGain;
}

struct ControlCode {
    const char* text = "";  // the English label as the translation file knows it
    int arg = 0;            // fills "%1" in the label (band or engine number); 0 for none
    QString label;          // English, with the number filled in
    Scale scale = Scale::Level;
    int32_t preampMaximum = 60;
    int32_t* field = nullptr;
    int32_t* mirror = nullptr;   // MAIN's second side, which follows the first
    int band = 0;                // 1-5 for the parametric band codes
    bool graphPoint = false;     // the frequency box belongs to this control
    std::vector<OutboundCommand> commands;  // the field's frames, sent in order while online
};

// nullopt for a code the strip does not have.
std::optional<ControlCode> DescribeControl(MixerState& state, int strip, int code);

// The label in the language the texts are shown in.
QString ControlLabel(const ControlCode& control);
// Kept for callers that still name a language: the installed one is used.
inline QString ControlLabel(const ControlCode& control, Language) { return ControlLabel(control); }

}  // namespace veldar
