/*
 * Encodes and decodes the link's text frames. A frame is a '%', a letter, comma-ended fields, a
 * CRC16 written as four upper-case hex digits, and a '#'. BuildFrame and FinishFrame compute the
 * checksum over everything from '%' through the last ',', and FrameChecksumValid recomputes it
 * over that same span. ExtractFrames joins a kept remainder with each new datagram and lets
 * ScanFrames pair every '#' with the nearest '%' before it. Checksum-valid frames go to the sink,
 * and the tail that may still complete is returned to be kept. FindPattern and HexPairsToBytes are
 * standalone text helpers.
 */
#include "link/frame_codec.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace veldar {

namespace {

// Builds the table at compile time. Entry i is the CRC state after byte i has been run through
// eight shift-and-xor steps, so FrameCrc16 can process a whole byte per lookup.
constexpr std::array<uint16_t, 256> MakeCrcTable() {
    std::array<uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned crc = i;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1U) ? (crc >> 1) ^ 0xA001U : crc >> 1;
        table[i] = static_cast<uint16_t>(crc);
    }
    return table;
}

constexpr std::array<uint16_t, 256> kCrcTable = MakeCrcTable();

constexpr char kUpperHex[] = "0123456789ABCDEF";

// The checksum is written as four upper-case hex digits; a frame must carry exactly these.
void WriteHex4(char* out, unsigned value) {
    out[0] = kUpperHex[(value >> 12) & 0xF];
    out[1] = kUpperHex[(value >> 8) & 0xF];
    out[2] = kUpperHex[(value >> 4) & 0xF];
    out[3] = kUpperHex[value & 0xF];
}

// Anything that is not a hex digit yields 0 instead of an error, so a malformed digit decodes as
// zero and the caller never has to handle a failure.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;
}

// Returns a pointer to the last occurrence of c in the range, or nullptr when there is none. A
// zero length gives nullptr on both branches.
const char* FindLast(const char* begin, std::size_t length, char c) {
#if defined(__GLIBC__)
    return static_cast<const char*>(memrchr(begin, c, length));
#else
    for (const char* p = begin + length; p != begin;) {
        if (*--p == c) return p;
    }
    return nullptr;
#endif
}

const char* FindFirst(const char* begin, std::size_t length, char c) {
    return static_cast<const char*>(std::memchr(begin, c, length));
}

// Width is the field's length in characters. Max is the largest value that fits that width;
// BuildFrame clamps to it.
struct FieldShape {
    std::size_t width;
    int32_t max;
};

// The return after the switch covers enum values outside the four named formats, which get the
// Hex2 shape.
FieldShape ShapeOf(FieldFormat format) {
    switch (format) {
        case FieldFormat::Hex2:
            return {2, 0xFF};
        case FieldFormat::Hex4:
            return {4, 0xFFFF};
        case FieldFormat::Hex5:
            return {5, 0xFFFFF};
        case FieldFormat::Dec2:
            return {2, 99};
    }
    return {2, 0xFF};
}

// Scans `text` for frames; returns the offset of the tail that may still become a frame, or
// text.size() when nothing is worth keeping.
std::size_t ScanFrames(std::string_view text, const FrameSink& sink, int& count) {
    const char* const base = text.data();
    const std::size_t size = text.size();
    std::size_t pos = 0;
    // Each pass handles one '#'. The candidate frame runs from the last '%' after the previous '#'
    // up to and including this '#'.
    while (pos < size) {
        const char* hash = FindFirst(base + pos, size - pos, '#');
        if (hash == nullptr) break;
        const auto hashAt = static_cast<std::size_t>(hash - base);
        // Anything before the last '%' is garbage or a frame cut short by a newer start.
        if (const char* start = FindLast(base + pos, hashAt - pos, '%')) {
            const auto length = static_cast<std::size_t>(hash - start) + 1;
            // A candidate outside the length bounds is skipped without checking its checksum. Its
            // '#' is still consumed by the advance below.
            if (length >= kMinFrameLength && length <= kMaxFrameLength) {
                const std::string_view frame(start, length);
                if (FrameChecksumValid(frame)) {
                    ++count;
                    if (sink) sink(frame);
                }
            }
        }
        // Scanning resumes after this '#', so a '%' before it is never paired with a later '#'.
        pos = hashAt + 1;
    }
    // After the last '#', only text from the last '%' onward can still become a frame. With no '%'
    // there, everything is dropped.
    const char* start = FindLast(base + pos, size - pos, '%');
    if (start == nullptr) return size;
    const auto startAt = static_cast<std::size_t>(start - base);
    // A kept tail of kMaxFrameLength or more could only end as an over-long frame, so the
    // remainder stays below kMaxFrameLength however long a stream runs without '#'.
    if (size - startAt >= kMaxFrameLength) return size;
    return startAt;
}

}  // namespace

uint16_t FrameCrc16(const uint8_t* bytes, std::size_t length) {
    unsigned crc = 0xFFFF;
    // Table-driven update: the low byte of crc xored with the input byte picks the entry, and the
    // state shifts right by eight. The state starts at 0xFFFF and has no final xor.
    for (std::size_t i = 0; i < length; ++i) crc = (crc >> 8) ^ kCrcTable[(crc ^ bytes[i]) & 0xFF];
    return static_cast<uint16_t>(crc);
}

uint16_t FrameCrc16(std::string_view text) {
    return FrameCrc16(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// Without a '?' the search uses string_view::find. Otherwise it compares at each offset, treating
// '?' as a match for any character. Example: "A?C" in "xABC" from start 0 fails at 0 and matches
// at 1.
int FindPattern(std::string_view text, std::string_view pattern, int start) {
    if (start < 0) return -1;
    const auto from = static_cast<std::size_t>(start);
    // These guards also make text.size() - pattern.size() below non-negative, so last cannot wrap
    // around.
    if (from > text.size() || pattern.size() > text.size() - from) return -1;
    if (pattern.find('?') == std::string_view::npos) {
        const std::size_t at = text.find(pattern, from);
        return at == std::string_view::npos ? -1 : static_cast<int>(at);
    }
    // last is the final offset where the whole pattern still fits in the text.
    const std::size_t last = text.size() - pattern.size();
    for (std::size_t at = from; at <= last; ++at) {
        std::size_t i = 0;
        while (i < pattern.size() && (pattern[i] == '?' || pattern[i] == text[at + i])) ++i;
        if (i == pattern.size()) return static_cast<int>(at);
    }
    return -1;
}

// Example "ABC": odd is 1 and total is 2. For i=0, high is 0 and low is 'A', giving 0x0A. For i=1,
// high is text[1]='B' and low is text[2]='C', giving 0xBC.
std::size_t HexPairsToBytes(std::string_view text, std::span<uint8_t> out) {
    const std::size_t odd = text.size() % 2;
    const std::size_t total = text.size() / 2 + odd;
    // When out is shorter than the text needs, only the leading bytes are written; the count
    // returned tells the caller how many.
    const std::size_t count = std::min(total, out.size());
    for (std::size_t i = 0; i < count; ++i) {
        // With an odd length the first byte has an implied leading '0'.
        const int high = (odd != 0 && i == 0) ? 0 : HexValue(text[2 * i - odd]);
        const int low = HexValue(text[2 * i + 1 - odd]);
        out[i] = static_cast<uint8_t>(high * 16 + low);
    }
    return count;
}

std::vector<uint8_t> HexPairsToBytes(std::string_view text) {
    // The vector is sized to the full byte count, so the span overload never truncates.
    std::vector<uint8_t> bytes(text.size() / 2 + text.size() % 2);
    HexPairsToBytes(text, bytes);
    return bytes;
}

// The length is computed before writing so the pointer writes fill the string exactly. Example:
// 'Q' with Hex2(1) and Hex2(0) is 8 + 3 + 3 = 14 characters, "%Q,01,00,XXXX#".
std::string BuildFrame(char letter, std::span<const FrameField> fields) {
    std::size_t length = 3 + 5;  // "%L," and "CRC#"
    for (const FrameField& field : fields) length += ShapeOf(field.format).width + 1;

    std::string frame(length, '\0');
    char* out = frame.data();
    *out++ = '%';
    *out++ = letter;
    *out++ = ',';
    for (const FrameField& field : fields) {
        const FieldShape shape = ShapeOf(field.format);
        // Negative values clamp to 0 and large ones to the field maximum. A Dec2 of 7 is written
        // as "07".
        auto value = static_cast<unsigned>(std::clamp<int32_t>(field.value, 0, shape.max));
        if (field.format == FieldFormat::Dec2) {
            *out++ = static_cast<char>('0' + value / 10);
            *out++ = static_cast<char>('0' + value % 10);
        } else {
            // Digits are filled right to left, so short values get leading zeros. A Hex5 of 0x1234
            // becomes "01234".
            for (std::size_t i = shape.width; i-- > 0;) {
                out[i] = kUpperHex[value & 0xF];
                value >>= 4;
            }
            out += shape.width;
        }
        *out++ = ',';
    }
    // The checksum covers '%' through the last ','. This is the same span FrameChecksumValid
    // takes, since it drops only the final five characters.
    const auto covered = static_cast<std::size_t>(out - frame.data());
    WriteHex4(out, FrameCrc16(std::string_view(frame.data(), covered)));
    out[4] = '#';
    return frame;
}

std::string BuildFrame(char letter, std::initializer_list<FrameField> fields) {
    return BuildFrame(letter, std::span<const FrameField>(fields.begin(), fields.size()));
}

// The body should already begin with '%' and end with ','. This function only appends the four
// checksum digits and '#'.
std::string FinishFrame(std::string body) {
    char crc[5];
    WriteHex4(crc, FrameCrc16(body));
    crc[4] = '#';
    body.append(crc, 5);
    return body;
}

bool FrameChecksumValid(std::string_view frame) {
    // Frames shorter than kMinFrameLength are rejected before size - 5 is computed, so covered
    // cannot wrap.
    if (frame.size() < kMinFrameLength || frame.front() != '%' || frame.back() != '#') return false;
    const std::size_t covered = frame.size() - 5;
    char expected[4];
    WriteHex4(expected, FrameCrc16(frame.substr(0, covered)));
    // The comparison is byte-exact against upper-case digits, so a checksum sent in lower case is
    // rejected.
    return std::memcmp(expected, frame.data() + covered, 4) == 0;
}

// A kept remainder is first completed with the datagram's text up to its first '#'. Whatever
// follows is then scanned directly in the datagram.
int ExtractFrames(std::string_view received, std::string& remainder, const FrameSink& sink) {
    int count = 0;
    if (!remainder.empty()) {
        // Only the text up to the first '#' can join the remainder into a frame; copy just that
        // and scan the rest of the datagram in place.
        const char* hash = FindFirst(received.data(), received.size(), '#');
        const std::size_t head = hash == nullptr
                                     ? received.size()
                                     : static_cast<std::size_t>(hash - received.data()) + 1;
        remainder.append(received.data(), head);
        const std::size_t keep = ScanFrames(remainder, sink, count);
        // With no '#' in the datagram, the whole datagram was appended. Only the tail that
        // ScanFrames marked as still open is kept.
        if (hash == nullptr) {
            remainder.erase(0, keep);
            return count;
        }
        // The joined text ends at a '#', so none of it is kept.
        remainder.clear();
        received.remove_prefix(head);
    }
    const std::size_t keep = ScanFrames(received, sink, count);
    // The remainder is replaced with the datagram's own open tail, or emptied when ScanFrames
    // returns the full size.
    remainder.assign(received.substr(keep));
    return count;
}

}  // namespace veldar
