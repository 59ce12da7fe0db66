/*
 * Builds the loader's frames and block plan: PlanBlocks appends the image's CRC to its bytes and
 * cuts that stream into zero-padded blocks; the three frame builders assemble comma-separated
 * bodies with upper-case hex fields and pass them to FinishFrame; SliceDatagrams cuts a finished
 * frame for the wire; ParseEndReport reads the status digits out of gathered text.
 */
#include "maintenance/firmware_protocol.h"

#include <algorithm>

#include "link/frame_codec.h"

namespace veldar {

namespace {

constexpr char kUpperHex[] = "0123456789ABCDEF";

// Upper-case hex with at least `width` digits, as "%0<width>X" writes it.
std::string Hex(std::size_t value, std::size_t width) {
    // Digits are built from the low nibble up, and the do-while gives zero one digit; e.g.
    // Hex(0x1F, 5) builds "1F" and pads to "0001F". A value wider than width is never cut.
    std::string text;
    do {
        text.insert(text.begin(), kUpperHex[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    if (text.size() < width) text.insert(0, width - text.size(), '0');
    return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

uint16_t ImageChecksum(std::span<const uint8_t> image) {
    return FrameCrc16(image.data(), image.size());
}

int AnnouncedBlockCount(std::size_t length) {
    return static_cast<int>((length + kFirmwareBlockBytes - 1) / kFirmwareBlockBytes);
}

std::vector<FirmwareBlock> PlanBlocks(std::span<const uint8_t> image) {
    const uint16_t crc = ImageChecksum(image);
    // Data then checksum, one stream cut into zero-padded blocks.
    std::vector<uint8_t> stream(image.begin(), image.end());
    stream.push_back(static_cast<uint8_t>(crc >> 8));
    stream.push_back(static_cast<uint8_t>(crc & 0xFF));
    // Rounded up: a 2047-byte image makes a 2049-byte stream and so 3 blocks, while
    // AnnouncedBlockCount(2047) gives 2.
    std::vector<FirmwareBlock> blocks((stream.size() + kFirmwareBlockBytes - 1) / kFirmwareBlockBytes);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        blocks[i].fill(0);
        const std::size_t from = i * kFirmwareBlockBytes;
        // Short only in the last block, whose tail stays zero from the fill.
        const std::size_t count = std::min(kFirmwareBlockBytes, stream.size() - from);
        std::copy_n(stream.begin() + static_cast<std::ptrdiff_t>(from), count, blocks[i].begin());
    }
    return blocks;
}

std::string StartFrame(int target, int blocks, std::size_t length) {
    std::string body = "%S,01," + std::to_string(target) + ',' +
                       Hex(static_cast<std::size_t>(blocks), 2) + ',' + Hex(length, 5) + ',';
    return FinishFrame(std::move(body));
}

std::string BlockFrame(int target, int index, const FirmwareBlock& block) {
    std::string body = "%T,01," + std::to_string(target) + ',' +
                       Hex(static_cast<std::size_t>(index), 2) + ',';
    body.reserve(body.size() + 2 * block.size() + 6);
    for (const uint8_t byte : block) {
        body += kUpperHex[byte >> 4];
        body += kUpperHex[byte & 0xF];
    }
    body += ',';
    return FinishFrame(std::move(body));
}

std::string EndFrame(int target) {
    return FinishFrame("%U,01," + std::to_string(target) + ',');
}

std::vector<std::string> SliceDatagrams(std::string_view frame) {
    std::vector<std::string> datagrams;
    for (std::size_t from = 0; from < frame.size(); from += kFirmwareDatagramBytes) {
        std::string datagram(frame.substr(from, kFirmwareDatagramBytes));
        // e.g. a 2100-byte frame gives 9 datagrams, the last holding 52 bytes and 204 NULs.
        datagram.resize(kFirmwareDatagramBytes, '\0');
        datagrams.push_back(std::move(datagram));
    }
    return datagrams;
}

std::optional<EndReport> ParseEndReport(std::string_view gathered) {
    const std::size_t at = gathered.find("%U");
    if (at == std::string_view::npos) return std::nullopt;
    EndReport report;
    report.text = std::string(gathered.substr(at));
    const std::string_view text = report.text;
    // Anything but two digits is no status: a garbled report must not pass for success.
    if (text.size() >= 8 && IsDigit(text[6]) && IsDigit(text[7])) {
        // In "%U,01,xx" indices 6 and 7 are the two digits; e.g. "%U,01,03" gives status 3.
        report.status = (text[6] - '0') * 10 + (text[7] - '0');
    }
    return report;
}

}  // namespace veldar
