// Preset families and their data texts: one block of a strip as fixed-width upper-case hex
// fields, the layout the preset tables have always held. Plain C++.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "model/mixer_state.h"

namespace veldar {

enum class PresetFamily { Rev, Delay, Noise, Compressor, Peq, Limit, Geq };

inline constexpr std::array<PresetFamily, 7> kPresetFamilies = {
    PresetFamily::Rev, PresetFamily::Delay, PresetFamily::Noise, PresetFamily::Compressor,
    PresetFamily::Peq, PresetFamily::Limit, PresetFamily::Geq};

enum class PresetTarget {
    ReverbStrip,  // always InputStrip 13
    DelayStrip,   // always InputStrip 12
    Input,        // the input strip the editor shows
    Output,       // the output strip the editor shows
};

struct PresetFamilyInfo {
    const char* table;
    const char* dataColumn;
    std::size_t textLength;
    PresetTarget target;
};

const PresetFamilyInfo& InfoOf(PresetFamily family);

// Whether `strip` names a strip of the family's kind. REV and DELAY ignore it.
[[nodiscard]] bool PresetStripValid(PresetFamily family, int strip);

// The data text of the strip's block. Values outside their field's width are clamped into it,
// so the text always has the family's length. Requires PresetStripValid.
std::string EncodePreset(PresetFamily family, const MixerState& state, int strip);

// Loads a data text into the strip's block (LIMIT and GEQ on output 0 also into output 1, the
// other side of the MAIN pair). A text of the wrong length, with a character that is not hex
// where a field stands or without its ',' separators is refused whole: the error says why and
// the state is not touched. Hex digits may be in either case.
[[nodiscard]] std::optional<std::string> DecodePreset(PresetFamily family, std::string_view text,
                                                      MixerState& state, int strip);

}  // namespace veldar
