// Any byte pattern must load, and a full image must write back unchanged apart from the link
// area fields that always come from the live link state.
#include <cstdio>
#include <cstdlib>
#include <span>

#include "model/scene_image.h"

namespace {

bool LiveLinkByte(std::size_t offset) {
    return offset == veldar::kOnlineFlagOffset ||
           (offset >= veldar::kAttemptTimeOffset && offset < veldar::kLastHeardTimeOffset + 16);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    veldar::MixerState s;
    veldar::ResetMixerState(s, veldar::Language::English);
    veldar::ReadSceneImage(std::span(data, size), s);
    const auto img = veldar::WriteSceneImage(s);
    if (size < img.size()) return 0;
    for (std::size_t i = 0; i < img.size(); ++i) {
        if (!LiveLinkByte(i) && img[i] != data[i]) {
            std::fprintf(stderr, "fuzz_scene_image: offset %zu read %02X, wrote %02X\n", i, data[i],
                         img[i]);
            std::abort();
        }
    }
    return 0;
}
