// Any byte pattern must load, and a full image must write back unchanged apart from the link
// area fields that always come from the live link state and the names, which are text: those
// must be stable once written (reading the written image back writes it again unchanged).
#include <cstdio>
#include <cstdlib>
#include <span>

#include "model/scene_image.h"

namespace {

bool LiveLinkByte(std::size_t offset) {
    return offset == veldar::kOnlineFlagOffset ||
           (offset >= veldar::kAttemptTimeOffset && offset < veldar::kLastHeardTimeOffset + 16);
}

bool NameByte(std::size_t offset) {
    using namespace veldar;
    if (offset >= kInputRecordOffset && offset < kInputRecordOffset + kInputStripCount * kInputRecordSize) {
        const std::size_t at = (offset - kInputRecordOffset) % kInputRecordSize;
        return at >= 488 && at < 504;
    }
    if (offset >= kOutputRecordOffset && offset < kOutputRecordOffset + kOutputStripCount * kOutputRecordSize) {
        const std::size_t at = (offset - kOutputRecordOffset) % kOutputRecordSize;
        return at >= 812 && at < 828;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    veldar::MixerState s;
    veldar::ResetMixerState(s, veldar::Language::English);
    veldar::ReadSceneImage(std::span(data, size), s);
    const auto img = veldar::WriteSceneImage(s);
    veldar::MixerState again = s;
    veldar::ReadSceneImage(img, again);
    if (veldar::WriteSceneImage(again) != img) {
        std::fprintf(stderr, "fuzz_scene_image: a written image does not write back unchanged\n");
        std::abort();
    }
    if (size < img.size()) return 0;
    for (std::size_t i = 0; i < img.size(); ++i) {
        if (!LiveLinkByte(i) && !NameByte(i) && img[i] != data[i]) {
            std::fprintf(stderr, "fuzz_scene_image: offset %zu read %02X, wrote %02X\n", i, data[i],
                         img[i]);
            std::abort();
        }
    }
    return 0;
}
