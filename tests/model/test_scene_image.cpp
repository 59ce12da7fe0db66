/*
 * Checks the fixed-size byte image that a mixer state is written to and read from. The tests cover
 * field offsets, little-endian words and a byte-for-byte round trip of arbitrary content. They
 * also cover names passed through an optional NameCodec, zeroed reserved areas in a fresh image,
 * and partial reads from short or long input. WordAt and the two byte classifiers let the tests
 * read words and skip the bytes that are not expected to survive a round trip.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <vector>

#include "model/scene_image.h"

namespace veldar {
namespace {

int32_t WordAt(const SceneImage& image, std::size_t at) {
    // Builds a little-endian 32-bit word, lowest byte first; at + 3 must lie inside the image.
    uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v |= static_cast<uint32_t>(image[at + i]) << (8 * i);
    return static_cast<int32_t>(v);
}

bool IsLiveLinkByte(std::size_t at) {
    // The online flag, and the bytes from the attempt time to 16 bytes past the last-heard time,
    // describe the live link and not the file.
    return at == kOnlineFlagOffset || (at >= kAttemptTimeOffset && at < kLastHeardTimeOffset + 16);
}

// Names are text in an encoding (tested with it in the library); raw bytes do not survive.
bool IsNameByte(std::size_t at) {
    // Input records end before 9148 and output records before 18484; the 16 name bytes sit at
    // record offset 488 for inputs and 812 for outputs.
    if (at >= kInputRecordOffset && at < 9148) {
        const std::size_t off = (at - kInputRecordOffset) % kInputRecordSize;
        return off >= 488 && off < 504;
    }
    if (at >= kOutputRecordOffset && at < 18484) {
        const std::size_t off = (at - kOutputRecordOffset) % kOutputRecordSize;
        return off >= 812 && off < 828;
    }
    return false;
}

TEST(SceneImage, FieldsSitAtTheirOffsets) {
    MixerState s;
    ResetMixerState(s, Language::English);
    s.inputs[3].volume = 55;
    s.inputs[3].peqBands[4].type = 2;
    s.inputs[kReverbStrip].effectParams[kRevLpf] = 12345;
    s.inputs[17].stripIndex = -7;
    s.outputs[9].limiterRatio = 0x01020304;
    s.outputs[2].geqBands[30].type = 1;
    s.link.online = true;
    s.link.lastHeardTime = {2026, 12, 6, 12, 15, 44, 56, 789};
    const SceneImage image = WriteSceneImage(s);

    // Input record k starts at 4 + 508k, and output record k starts at 10164 + 832k.
    const auto in = [](std::size_t k, std::size_t off) { return 4 + 508 * k + off; };
    const auto out = [](std::size_t k, std::size_t off) { return 10164 + 832 * k + off; };
    EXPECT_EQ(WordAt(image, in(3, 304)), 55);
    // This is band 4's type: bands are 24 bytes apart, with the type 20 bytes into each band.
    EXPECT_EQ(WordAt(image, in(3, 4 * 24 + 20)), 2);
    EXPECT_EQ(WordAt(image, in(0, 244)), 20) << "hpfFrequency";
    EXPECT_EQ(WordAt(image, in(13, 484)), 12345);
    EXPECT_EQ(WordAt(image, in(17, 504)), -7);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&image[in(12, 488)])), "DELAY");
    // 0x01020304 is stored lowest byte first, so 0x04 comes first and 0x01 last.
    EXPECT_EQ(image[out(9, 804)], 0x04) << "little-endian";
    EXPECT_EQ(image[out(9, 807)], 0x01);
    EXPECT_EQ(WordAt(image, out(2, 740)), 1) << "band 30's type";
    EXPECT_EQ(WordAt(image, out(5, 764)), 30) << "output volume";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&image[out(6, 812)])), "DANTE 1");
    // The online flag sits at 19624, and the last-heard time's first field is the two bytes at
    // 19650.
    EXPECT_EQ(image[19624], 1);
    EXPECT_EQ(image[19650], 2026 & 0xFF);
    EXPECT_EQ(image[19651], 2026 >> 8);
    EXPECT_EQ(image[19664], 789 & 0xFF);
}

TEST(SceneImage, AnyImageRoundTripsByteForByte) {
    // Random bytes everywhere, reserved areas included: every byte must come back, except the
    // live link's online flag and times, which describe this console and not the file.
    std::mt19937 rng(12345);
    std::vector<uint8_t> file(kSceneImageSize);
    for (auto& b : file) b = static_cast<uint8_t>(rng());

    MixerState s;
    ResetMixerState(s, Language::English);
    s.link.online = true;
    const SystemTime heard{2026, 1, 2, 3, 4, 5, 6, 7};
    s.link.lastHeardTime = heard;
    ReadSceneImage(file, s);

    EXPECT_TRUE(s.link.online) << "an image never changes the live link";
    EXPECT_EQ(s.link.lastHeardTime, heard);
    const SceneImage back = WriteSceneImage(s);
    for (std::size_t i = 0; i < kSceneImageSize; ++i) {
        // Name bytes are skipped because the default codec does not keep arbitrary bytes, and
        // live-link bytes because reading leaves them as they were.
        if (IsLiveLinkByte(i) || IsNameByte(i)) continue;
        ASSERT_EQ(back[i], file[i]) << "offset " << i;
    }
}

TEST(SceneImage, NamesGoThroughTheCodec) {
    // A codec that stores names upper-case and reads them lower-case shows both directions
    // are used, with the field's last byte always a NUL.
    NameCodec codec;
    codec.encode = [](std::string_view text) {
        NameField f{};
        for (std::size_t i = 0; i < text.size() && i < f.size(); ++i)
            f[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
        return f;
    };
    codec.decode = [](const NameField& f) {
        std::string text;
        for (char c : f) {
            if (c == '\0') break;
            text += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return text;
    };
    MixerState s;
    ResetMixerState(s, Language::English);
    SetNameText(s.inputs[2].stripName, "Kick drum and more");
    const SceneImage image = WriteSceneImage(s, &codec);
    // The 18-character name is cut to 15 characters, so the 16th byte of the field stays NUL.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&image[4 + 508 * 2 + 488])),
              "KICK DRUM AND M");
    ReadSceneImage(image, s, &codec);
    EXPECT_EQ(NameText(s.inputs[2].stripName), "kick drum and m");
    // Output 0 keeps its reset name, read back through the lower-casing decoder.
    EXPECT_EQ(NameText(s.outputs[0].stripName), "main");
}

TEST(SceneImage, ANewImageHasZerosInReservedAreas) {
    MixerState s;
    ResetMixerState(s, Language::English);
    const SceneImage image = WriteSceneImage(s);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(image[i], 0);
    // The gaps after the input records, after the output records and before the live-link area are
    // all zero in a fresh image.
    for (std::size_t i = 9148; i < 10164; ++i) ASSERT_EQ(image[i], 0) << i;
    for (std::size_t i = 18484; i < 19624; ++i) ASSERT_EQ(image[i], 0) << i;
    EXPECT_EQ(WordAt(image, 4 + 120), 0) << "reserved values after the bands";
}

TEST(SceneImage, AShortInputReplacesOnlyTheBytesItHolds) {
    MixerState source;
    ResetMixerState(source, Language::English);
    source.inputs[0].volume = 11;
    source.inputs[1].volume = 22;
    const SceneImage full = WriteSceneImage(source);

    MixerState s;
    ResetMixerState(s, Language::English);
    s.inputs[1].volume = 44;
    s.inputs[1].pan = 0x11223344;
    // Input 1's record starts at 512, so the cut falls 302 bytes in: two bytes into the pan word
    // at 300 and short of the volume at 304.
    const std::size_t cut = 4 + 508 + 302;  // inside input 1's pan word, before its volume
    ReadSceneImage(std::span(full.data(), cut), s);
    EXPECT_EQ(s.inputs[0].volume, 11);
    EXPECT_EQ(s.inputs[1].volume, 44);
    // The first two bytes of the pan word came from the file (0), the rest were kept.
    EXPECT_EQ(s.inputs[1].pan, 0x11220000);

    ReadSceneImage({}, s);
    EXPECT_EQ(s.inputs[1].volume, 44) << "an empty file changes nothing";

    std::vector<uint8_t> longer(full.begin(), full.end());
    // Bytes past the image size are ignored, so a longer file reads as the full image.
    longer.resize(kSceneImageSize + 100, 0xFF);
    ReadSceneImage(longer, s);
    EXPECT_EQ(s.inputs[1].volume, 22);
}

}  // namespace
}  // namespace veldar
