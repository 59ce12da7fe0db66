// The firmware loader's console side: the mixer's end report in whatever text was gathered,
// and the block plan and datagram slicing of an image made of the input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "maintenance/firmware_protocol.h"

namespace {

// Prints which check failed and aborts.
[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_firmware_report: %s\n", what);
    std::abort();
}

bool Digit(char c) { return c >= '0' && c <= '9'; }

// A report must be found exactly when the text contains "%U", and its text must run from the first
// "%U" to the end. The status comes from the characters at positions 6 and 7 when both are digits,
// so "%U" followed by four characters and then "42" gives 42. Otherwise the status is negative.
void CheckReport(std::string_view gathered) {
    const auto report = veldar::ParseEndReport(gathered);
    const std::size_t at = gathered.find("%U");
    if (!report) {
        if (at != std::string_view::npos) Fail("a report was missed");
        return;
    }
    if (at == std::string_view::npos || report->text != gathered.substr(at)) Fail("report text is not from the first %U");
    const std::string& t = report->text;
    // The size test comes first, so positions 6 and 7 are only read when they exist.
    const bool digits = t.size() >= 8 && Digit(t[6]) && Digit(t[7]);
    if (digits != (report->status >= 0)) Fail("status read without two digits, or missed");
    if (digits && report->status != (t[6] - '0') * 10 + (t[7] - '0')) Fail("wrong status");
    if (report->Succeeded() != (report->status == 0)) Fail("success differs from status 0");
}

// The plan carries the image, its checksum high byte first, then zeros, in whole blocks.
void CheckPlan(std::span<const uint8_t> image) {
    // The block count is the image length plus two checksum bytes, rounded up to whole blocks. An
    // image of kFirmwareBlockBytes minus 2 bytes fills one block, and one byte more needs a second
    // block.
    const auto blocks = veldar::PlanBlocks(image);
    const std::size_t carried = image.size() + 2;
    if (blocks.size() != (carried + veldar::kFirmwareBlockBytes - 1) / veldar::kFirmwareBlockBytes) {
        Fail("block count does not fit image plus checksum");
    }
    std::vector<uint8_t> joined;
    for (const auto& block : blocks) joined.insert(joined.end(), block.begin(), block.end());
    const uint16_t crc = veldar::ImageChecksum(image);
    // Byte by byte, the joined blocks must hold the image, then the checksum's high byte, then its
    // low byte, then zeros up to the end of the last block.
    for (std::size_t i = 0; i < joined.size(); ++i) {
        const uint8_t want = i < image.size()       ? image[i]
                             : i == image.size()     ? static_cast<uint8_t>(crc >> 8)
                             : i == image.size() + 1 ? static_cast<uint8_t>(crc & 0xFF)
                                                     : 0;
        if (joined[i] != want) Fail("planned blocks differ from image + checksum + zeros");
    }
    // Only the first block is framed, with target 1 and block index 0, and then cut into
    // datagrams.
    if (!image.empty() && !blocks.empty()) {
        const std::string frame = veldar::BlockFrame(1, 0, blocks.front());
        const auto datagrams = veldar::SliceDatagrams(frame);
        std::string rejoined;
        for (const auto& d : datagrams) {
            if (d.size() != veldar::kFirmwareDatagramBytes) Fail("datagram not 256 bytes");
            rejoined += d;
        }
        // Joined back together, the datagrams must begin with the whole frame and hold nothing but
        // NUL bytes after it.
        if (rejoined.compare(0, frame.size(), frame) != 0 ||
            rejoined.find_first_not_of('\0', frame.size()) != std::string::npos) {
            Fail("datagrams are not the frame plus zero padding");
        }
    }
}

}  // namespace

// The same bytes are tried both as gathered report text and as a firmware image.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    CheckReport(std::string_view(reinterpret_cast<const char*>(data), size));
    CheckPlan(std::span(data, size));
    return 0;
}
