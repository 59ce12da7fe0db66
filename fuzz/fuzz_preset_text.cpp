// Preset data texts from the library file: every family decodes arbitrary text. A refused text
// leaves the state alone; an accepted one encodes back to the same text (upper case), and on
// MAIN both sides hold it.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "library/preset_text.h"
#include "model/mixer_state.h"
#include "model/scene_image.h"

namespace {

[[noreturn]] void Fail(veldar::PresetFamily family, int strip, const char* what) {
    std::fprintf(stderr, "fuzz_preset_text: family %d strip %d: %s\n", static_cast<int>(family),
                 strip, what);
    std::abort();
}

const veldar::MixerState& ResetState() {
    static const veldar::MixerState state = [] {
        veldar::MixerState s;
        veldar::ResetMixerState(s, veldar::Language::English);
        return s;
    }();
    return state;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // First byte: the strip (a few out of range); the rest is the text.
    const int strip = static_cast<int>(data[0] % 20) - 2;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string upper(text);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    static const auto resetImage = veldar::WriteSceneImage(ResetState());

    for (const veldar::PresetFamily family : veldar::kPresetFamilies) {
        veldar::MixerState state = ResetState();
        const auto error = veldar::DecodePreset(family, text, state, strip);
        if (error) {
            if (error->empty()) Fail(family, strip, "refused without a reason");
            if (veldar::WriteSceneImage(state) != resetImage) Fail(family, strip, "a refused text changed the state");
            continue;
        }
        if (!veldar::PresetStripValid(family, strip)) Fail(family, strip, "accepted for a strip that is not valid");
        const std::string encoded = veldar::EncodePreset(family, state, strip);
        if (encoded.size() != veldar::InfoOf(family).textLength) Fail(family, strip, "encoded length");
        if (encoded != upper) Fail(family, strip, "encode(decode(text)) differs from the text");
        const auto target = veldar::InfoOf(family).target;
        if (target == veldar::PresetTarget::Output && strip == 0 &&
            veldar::EncodePreset(family, state, 1) != encoded) {
            Fail(family, strip, "MAIN's second side differs");
        }
    }
    return 0;
}
