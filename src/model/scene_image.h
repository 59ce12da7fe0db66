// The 19668-byte scene image: MixerState's stored block as scene files hold it, little-endian,
// at fixed offsets, so files from the Windows console load unchanged.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "model/mixer_state.h"

namespace veldar {

inline constexpr std::size_t kSceneImageSize = 19668;
inline constexpr std::size_t kInputRecordOffset = 4;
inline constexpr std::size_t kInputRecordSize = 508;
inline constexpr std::size_t kOutputRecordOffset = 10164;
inline constexpr std::size_t kOutputRecordSize = 832;
inline constexpr std::size_t kLinkAreaOffset = 19624;
inline constexpr std::size_t kOnlineFlagOffset = 19624;
inline constexpr std::size_t kAttemptTimeOffset = 19634;
inline constexpr std::size_t kLastHeardTimeOffset = 19650;

using SceneImage = std::array<uint8_t, kSceneImageSize>;

// A strip name's 16 bytes in a file: text in the file's encoding, NUL-terminated.
using NameField = std::array<char, kStripNameBytes>;

// How names cross into a file and back: MixerState holds UTF-8, a file its own encoding.
// Without one, names are written as UTF-8 cut at 15 bytes and read as they are.
struct NameCodec {
    std::function<NameField(std::string_view utf8)> encode;
    std::function<std::string(const NameField& field)> decode;
};

// The image of the current state: strips, the reserved bytes as held, the live online flag
// and times in the link area.
SceneImage WriteSceneImage(const MixerState& state, const NameCodec* names = nullptr);

// Loads an image into the state. A shorter input replaces only the bytes it holds; bytes past
// the image size are ignored. Any byte pattern is accepted. The live link (online flag, times,
// address) is never changed by an image: the link area is only kept for writing back.
void ReadSceneImage(std::span<const uint8_t> bytes, MixerState& state,
                    const NameCodec* names = nullptr);

}  // namespace veldar
