// Frame text of the device protocol: "%" letter "," fields... CRC16 "#".
// Plain C++ so the receive path, the virtual mixer, fuzzers and benchmarks share it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace veldar {

// The longest frame the protocol carries is the state dump, which stays under this many
// characters. Longer candidates are dropped, and the receive remainder never holds more than
// this minus one, so a stream of '%' without '#' cannot grow memory.
inline constexpr std::size_t kMaxFrameLength = 5120;
inline constexpr std::size_t kMinFrameLength = 9;

// CRC-16/MODBUS over the first `length` bytes.
uint16_t FrameCrc16(const uint8_t* bytes, std::size_t length);
uint16_t FrameCrc16(std::string_view text);

// Index of the first match of `pattern` at or after `start`, or -1. '?' in the pattern
// matches any one character. -1 when start is negative or start + pattern length exceeds the
// text; an empty pattern gives start.
int FindPattern(std::string_view text, std::string_view pattern, int start);

// Hex text to bytes, two characters a byte; an odd length is read as if prefixed by '0',
// case is ignored and any non-hex character counts as 0. Writes at most out.size() bytes and
// returns how many it wrote.
std::size_t HexPairsToBytes(std::string_view text, std::span<uint8_t> out);
std::vector<uint8_t> HexPairsToBytes(std::string_view text);

enum class FieldFormat { Hex2, Hex4, Hex5, Dec2 };

struct FrameField {
    int32_t value = 0;
    FieldFormat format = FieldFormat::Hex2;
};

inline FrameField Hex2(int32_t v) { return {v, FieldFormat::Hex2}; }
inline FrameField Hex4(int32_t v) { return {v, FieldFormat::Hex4}; }
inline FrameField Hex5(int32_t v) { return {v, FieldFormat::Hex5}; }
inline FrameField Dec2(int32_t v) { return {v, FieldFormat::Dec2}; }

// Complete frame text. A value outside its field's range is clamped into it, so a field never
// changes width and the device never reads a shifted frame.
std::string BuildFrame(char letter, std::span<const FrameField> fields);
std::string BuildFrame(char letter, std::initializer_list<FrameField> fields);

// Appends the checksum and '#' to a frame body that ends with its last ',' (for frames whose
// fields are not fixed-width numbers, such as the state dump).
std::string FinishFrame(std::string body);

// True when `frame` starts with '%', ends with '#' and carries the right upper-case checksum.
[[nodiscard]] bool FrameChecksumValid(std::string_view frame);

using FrameSink = std::function<void(std::string_view frame)>;

// Cuts the remainder plus one datagram's text into frames, hands each valid one to `sink` in
// arrival order, keeps what may still become a frame in `remainder` and returns the count.
int ExtractFrames(std::string_view received, std::string& remainder, const FrameSink& sink);

}  // namespace veldar
