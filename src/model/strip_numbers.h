// The protocol's strip numbers: 1-12 inputs 0-11, 13-22 outputs 0-9, 25-28 the two level
// pairs of each effect strip. 23, 24, 0 and anything above 28 address nothing.
#pragma once

#include <cstdint>
#include <optional>

#include "model/mixer_state.h"

namespace veldar {

enum class StripKind { Input, Output };

struct StripRef {
    StripKind kind = StripKind::Input;
    int index = 0;
    bool effectOutput = false;  // 26 and 28: the effect strip's outMute/outVolume pair

    friend bool operator==(const StripRef&, const StripRef&) = default;
};

inline constexpr int kDelayInputNumber = 25;
inline constexpr int kDelayOutputNumber = 26;
inline constexpr int kReverbInputNumber = 27;
inline constexpr int kReverbOutputNumber = 28;

std::optional<StripRef> StripFromNumber(int number);

// Strip number of a reference; 0 where the strip has none (inputs 14-17).
int StripNumberOf(const StripRef& ref);

// The mute/level pair a strip number addresses, or nullopt.
struct LevelPair {
    int32_t* mute = nullptr;
    int32_t* volume = nullptr;
};
struct ConstLevelPair {
    const int32_t* mute = nullptr;
    const int32_t* volume = nullptr;
};
std::optional<LevelPair> LevelPairOf(MixerState& state, int number);

// The readout's numbering of strips, which views and typed entry use: 0-17 the input strips,
// 18-27 the output strips 0-9.
inline constexpr int kFirstOutputStrip = kInputStripCount;
inline constexpr int kReadoutStripCount = kInputStripCount + kOutputStripCount;
inline constexpr bool IsOutputStrip(int strip) {
    return strip >= kFirstOutputStrip && strip < kReadoutStripCount;
}
inline constexpr bool IsInputStrip(int strip) { return strip >= 0 && strip < kFirstOutputStrip; }
// nullopt for a number out of range.
std::optional<StripRef> StripOfReadout(int strip);
int ReadoutNumberOf(const StripRef& ref);
std::optional<ConstLevelPair> LevelPairOf(const MixerState& state, int number);

}  // namespace veldar
