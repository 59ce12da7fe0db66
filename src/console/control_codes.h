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

namespace veldar {

// Readout strips: 0-17 are the input strips, 18-27 the output strips 0-9.
inline constexpr int kFirstOutputStrip = 18;
inline constexpr int kReadoutStripCount = kInputStripCount + kOutputStripCount;
inline bool IsOutputStrip(int strip) { return strip >= kFirstOutputStrip && strip < kReadoutStripCount; }
inline bool IsInputStrip(int strip) { return strip >= 0 && strip < kFirstOutputStrip; }

struct ControlCode {
    QString label;    // English
    QString labelZh;  // Chinese; empty where the English label is shown in both
    Scale scale = Scale::Level;
    int32_t preampMaximum = 60;
    int32_t* field = nullptr;
    int32_t* mirror = nullptr;   // MAIN's second side, which follows the first
    int band = 0;                // 1-5 for the parametric band codes
    bool graphPoint = false;     // the frequency box belongs to this control
    std::vector<OutboundCommand> commands;  // sent in order while online
};

// nullopt for a code the strip does not have.
std::optional<ControlCode> DescribeControl(MixerState& state, int strip, int code);

// The label in a language.
QString ControlLabel(const ControlCode& control, Language language);

// Strip numbers of the frames a strip sends for itself (0 where it sends none).
int LevelNumberOfInput(int index);       // A: 1-12, 25, 27
int OutLevelNumberOfInput(int index);    // A: 26, 28 for the effect strips
int SoloNumberOfInput(int index);        // K: 9-22
int SoloNumberOfOutput(int index);       // K: 1-8 for outputs 2-9

}  // namespace veldar
