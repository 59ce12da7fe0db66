// Shared by the targets that read a byte stream the way the link does: optional checksum repair
// (so mutated frames still pass the checksum and reach the parsers) and cutting into datagrams.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "link/frame_codec.h"

namespace veldar::fuzz {

// Rewrites the four characters before every '#' with the checksum of the text from the last
// '%' up to them, when there is room for one; the rest of the stream is kept as it is.
inline std::string RepairChecksums(std::string_view stream) {
    std::string text(stream);
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '#') continue;
        const std::size_t at = std::string_view(text).substr(from, i - from).rfind('%');
        if (at != std::string_view::npos && i - (from + at) >= 5) {
            const std::size_t start = from + at;
            const std::string body = text.substr(start, i - 4 - start);
            const std::string framed = FinishFrame(body);
            text.replace(i - 4, 4, framed, body.size(), 4);
        }
        from = i + 1;
    }
    return text;
}

// The stream in datagrams of `size` bytes (the last one shorter).
inline std::vector<std::string_view> Datagrams(std::string_view stream, std::size_t size) {
    std::vector<std::string_view> out;
    if (size == 0) size = 1;
    while (!stream.empty()) {
        out.push_back(stream.substr(0, size));
        stream.remove_prefix(out.back().size());
    }
    return out;
}

// First byte of a stream target: bit 7 repairs checksums, the rest sets the datagram size.
struct StreamInput {
    std::string text;
    std::size_t datagramSize = 1;
};

inline StreamInput ReadStreamInput(const uint8_t* data, std::size_t size) {
    StreamInput in;
    if (size == 0) return in;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    in.text = (data[0] & 0x80) ? RepairChecksums(rest) : std::string(rest);
    in.datagramSize = 1 + static_cast<std::size_t>(data[0] & 0x7F) * 83;
    return in;
}

}  // namespace veldar::fuzz
