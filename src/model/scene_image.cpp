/*
 * Converts MixerState to and from the fixed scene image. One set of templated walkers (WalkImage,
 * WalkInput, WalkOutput, WalkBand, WalkWords) names every field and its byte offset once.
 * ImageWriter stores each field into the image and ImageReader loads it out, so both directions
 * follow the same layout. Integers are 32-bit little-endian words, reserved areas are copied as
 * raw bytes, and names pass through an optional NameCodec. Reading first renders the current
 * state, so bytes a short input lacks keep their present values.
 */
#include "model/scene_image.h"

#include <algorithm>
#include <cstring>

namespace veldar {

namespace {

// Layout checks: 18 input records of 508 bytes from offset 4 end at 9148; 1016 reserved bytes
// reach the first output record at 10164; 10 output records of 832 bytes end at 18484; 1140 more
// bytes reach the 44-byte link area that closes the 19668-byte image.
static_assert(kInputRecordOffset + kInputStripCount * kInputRecordSize == 9148);
static_assert(9148 + 1016 == kOutputRecordOffset);
static_assert(kOutputRecordOffset + kOutputStripCount * kOutputRecordSize == 18484);
static_assert(18484 + 1140 == kLinkAreaOffset);
static_assert(kLinkAreaOffset + 44 == kSceneImageSize);

// One walk over the layout serves both directions: the Io decides whether a slot is stored
// into the image or loaded from it.
NameField Utf8Field(std::string_view text) {
    // The field starts all zero, so every byte after the copied prefix reads as NUL padding.
    NameField field{};
    const std::string_view kept = Utf8Prefix(text, field.size() - 1);
    std::memcpy(field.data(), kept.data(), kept.size());
    return field;
}

// Takes the text up to the first NUL; a field with no NUL yields all of its bytes.
std::string FieldText(const NameField& field) {
    return std::string(field.begin(), std::find(field.begin(), field.end(), '\0'));
}

// Store side of the walk: each call writes one field's value at its offset in the image.
class ImageWriter {
public:
    ImageWriter(SceneImage& image, const NameCodec* names) : image_(image), names_(names) {}
    // Low byte first: 0x01020304 becomes 04 03 02 01. Casting to uint32_t keeps the
    // two's-complement bits, so -1 becomes FF FF FF FF and negative values round-trip.
    void Word(std::size_t at, int32_t value) {
        const auto v = static_cast<uint32_t>(value);
        for (std::size_t i = 0; i < 4; ++i) image_[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }
    // Copies a reserved block verbatim; the element type must be one byte wide so that N is also
    // the byte count.
    template <std::size_t N, class T>
    void Bytes(std::size_t at, const std::array<T, N>& bytes) {
        static_assert(sizeof(T) == 1);
        std::memcpy(image_.data() + at, bytes.data(), N);
    }
    void Name(std::size_t at, const FixedName& name) {
        const std::string text = NameText(name);
        // The codec's encoder is used only when a codec is given and its encoder is set; otherwise
        // the UTF-8 text is cut to fit.
        const NameField field = names_ && names_->encode ? names_->encode(text) : Utf8Field(text);
        std::memcpy(image_.data() + at, field.data(), field.size());
        // Forces the field's last byte to NUL whatever the encoder returned, so a stored name is
        // always terminated.
        image_[at + field.size() - 1] = 0;
    }

private:
    SceneImage& image_;
    const NameCodec* names_;
};

// Load side of the walk, using the same offsets as ImageWriter; it only reads the image.
class ImageReader {
public:
    ImageReader(const SceneImage& image, const NameCodec* names) : image_(image), names_(names) {}
    void Word(std::size_t at, int32_t& value) const {
        uint32_t v = 0;
        // Reassembles the little-endian word: bytes 04 03 02 01 give 0x01020304, and FF FF FF FF
        // gives -1.
        for (std::size_t i = 0; i < 4; ++i) v |= static_cast<uint32_t>(image_[at + i]) << (8 * i);
        value = static_cast<int32_t>(v);
    }
    template <std::size_t N, class T>
    void Bytes(std::size_t at, std::array<T, N>& bytes) const {
        static_assert(sizeof(T) == 1);
        std::memcpy(bytes.data(), image_.data() + at, N);
    }
    void Name(std::size_t at, FixedName& name) const {
        NameField field{};
        std::memcpy(field.data(), image_.data() + at, field.size());
        // Without a decoder, the bytes up to the first NUL are taken as they are, with no
        // conversion.
        SetNameText(name, names_ && names_->decode ? names_->decode(field) : FieldText(field));
    }

private:
    const SceneImage& image_;
    const NameCodec* names_;
};

// Lays a run of words end to end, 4 bytes apiece starting at at; the same template serves const
// containers when writing and mutable ones when reading.
template <class Words, class Io>
void WalkWords(Words& words, std::size_t at, Io& io) {
    for (std::size_t i = 0; i < words.size(); ++i) io.Word(at + 4 * i, words[i]);
}

// One EQ band takes 24 bytes: frequency, gain and q, then reserved words from offset 12, then type
// at 20.
template <class Band, class Io>
void WalkBand(Band& band, std::size_t at, Io& io) {
    io.Word(at + 0, band.frequency);
    io.Word(at + 4, band.gain);
    io.Word(at + 8, band.q);
    WalkWords(band.reserved, at + 12, io);
    io.Word(at + 20, band.type);
}

// Offsets are relative to the record start and must match the file layout exactly; moving one
// misplaces that field in every saved scene. PEQ bands sit 24 bytes apart from 0, reserved words
// fill 120 up to peqOn at 240, and the 16-byte name at 488 is followed by the index at 504.
template <class Strip, class Io>
void WalkInput(Strip& s, std::size_t at, Io& io) {
    for (std::size_t b = 0; b < s.peqBands.size(); ++b) WalkBand(s.peqBands[b], at + 24 * b, io);
    WalkWords(s.reservedAfterBands, at + 120, io);
    io.Word(at + 240, s.peqOn);
    io.Word(at + 244, s.hpfFrequency);
    io.Word(at + 248, s.hpfType);
    io.Word(at + 252, s.hpfSlope);
    io.Word(at + 256, s.hpfOn);
    io.Word(at + 260, s.lpfFrequency);
    io.Word(at + 264, s.lpfType);
    io.Word(at + 268, s.lpfSlope);
    io.Word(at + 272, s.lpfOn);
    WalkWords(s.reservedAfterFilters, at + 276, io);
    io.Word(at + 292, s.mute);
    io.Word(at + 296, s.outMute);
    io.Word(at + 300, s.pan);
    io.Word(at + 304, s.volume);
    io.Word(at + 308, s.outVolume);
    io.Word(at + 312, s.solo);
    io.Word(at + 316, s.meter);
    io.Word(at + 320, s.outMeter);
    io.Word(at + 324, s.phantom);
    io.Word(at + 328, s.polarity);
    io.Word(at + 332, s.source);
    io.Word(at + 336, s.inputGain);
    io.Word(at + 340, s.compOn);
    io.Word(at + 344, s.compThreshold);
    io.Word(at + 348, s.compAttack);
    io.Word(at + 352, s.compRelease);
    io.Word(at + 356, s.compGain);
    io.Word(at + 360, s.compRatio);
    io.Word(at + 364, s.gateOn);
    io.Word(at + 368, s.gateThreshold);
    io.Word(at + 372, s.gateKept);
    io.Word(at + 376, s.gateAttack);
    io.Word(at + 380, s.gateRelease);
    WalkWords(s.reservedAfterGate, at + 384, io);
    io.Word(at + 392, s.sendMain);
    WalkWords(s.sendAux, at + 396, io);
    WalkWords(s.sendDante, at + 412, io);
    io.Word(at + 428, s.sendDelay);
    io.Word(at + 432, s.sendReverb);
    WalkWords(s.reservedAfterSends, at + 436, io);
    WalkWords(s.effectParams, at + 444, io);  // index 4 is the reserved word at 460
    io.Name(at + 488, s.stripName);
    io.Word(at + 504, s.stripIndex);
}

// Graphic EQ bands sit 24 bytes apart from 0, up to geqOn at 744; the name takes 812-827 and the
// index 828-831, closing the 832-byte record.
template <class Strip, class Io>
void WalkOutput(Strip& s, std::size_t at, Io& io) {
    for (std::size_t b = 0; b < s.geqBands.size(); ++b) WalkBand(s.geqBands[b], at + 24 * b, io);
    io.Word(at + 744, s.geqOn);
    WalkWords(s.reservedAfterEq, at + 748, io);
    io.Word(at + 756, s.mute);
    io.Word(at + 760, s.pan);
    io.Word(at + 764, s.volume);
    io.Word(at + 768, s.solo);
    io.Word(at + 772, s.meter);
    io.Word(at + 776, s.reservedAfterMeter);
    io.Word(at + 780, s.pickupPoint);
    io.Word(at + 784, s.limiterOn);
    io.Word(at + 788, s.limiterThreshold);
    io.Word(at + 792, s.limiterAttack);
    io.Word(at + 796, s.limiterRelease);
    io.Word(at + 800, s.limiterGain);
    io.Word(at + 804, s.limiterRatio);
    io.Word(at + 808, s.reservedAfterLimiter);
    io.Name(at + 812, s.stripName);
    io.Word(at + 828, s.stripIndex);
}

// Order: head bytes at 0, the input records, 1016 reserved bytes at 9148, the output records, 1140
// reserved bytes at 18484, then the link area. The state is const for the writer and mutable for
// the reader.
template <class State, class Io>
void WalkImage(State& state, Io& io) {
    io.Bytes(0, state.sceneReserved.head);
    for (std::size_t k = 0; k < state.inputs.size(); ++k) {
        WalkInput(state.inputs[k], kInputRecordOffset + kInputRecordSize * k, io);
    }
    io.Bytes(9148, state.sceneReserved.afterInputs);
    for (std::size_t k = 0; k < state.outputs.size(); ++k) {
        WalkOutput(state.outputs[k], kOutputRecordOffset + kOutputRecordSize * k, io);
    }
    io.Bytes(18484, state.sceneReserved.afterOutputs);
    io.Bytes(kLinkAreaOffset, state.sceneReserved.linkArea);
}

// Eight 16-bit fields, each low byte first, fill 16 bytes: 19634-19649 for the attempt time and
// 19650-19665 for the last-heard time.
void PutTime(SceneImage& image, std::size_t at, const SystemTime& t) {
    const uint16_t fields[] = {t.year, t.month,  t.dayOfWeek, t.day,
                               t.hour, t.minute, t.second,    t.milliseconds};
    for (uint16_t f : fields) {
        image[at++] = static_cast<uint8_t>(f & 0xFF);
        image[at++] = static_cast<uint8_t>(f >> 8);
    }
}

}  // namespace

SceneImage WriteSceneImage(const MixerState& state, const NameCodec* names) {
    SceneImage image{};
    ImageWriter writer(image, names);
    WalkImage(state, writer);
    // The online flag and both times overwrite the link-area bytes just copied from sceneReserved,
    // so a written image carries the live link rather than what a loaded file held.
    image[kOnlineFlagOffset] = state.link.online ? 1 : 0;
    PutTime(image, kAttemptTimeOffset, state.link.attemptTime);
    PutTime(image, kLastHeardTimeOffset, state.link.lastHeardTime);
    return image;
}

void ReadSceneImage(std::span<const uint8_t> bytes, MixerState& state, const NameCodec* names) {
    // Start from the current image so that a short input leaves the rest of the block as it
    // was, down to the byte.
    SceneImage image = WriteSceneImage(state, names);
    // The copy is skipped for an empty span, and bytes past the image size are dropped: a
    // 20000-byte input uses only its first 19668.
    if (!bytes.empty()) std::memcpy(image.data(), bytes.data(), std::min(bytes.size(), image.size()));
    const ImageReader reader(image, names);
    // The reader loads every strip field and every reserved block, the link area included, into
    // the state; state.link itself is not touched.
    WalkImage(state, reader);
}

}  // namespace veldar
