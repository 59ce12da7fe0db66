// The firmware loader's side of the device protocol: the start, data and end frames, how an
// image is cut into 1024-byte blocks with its checksum, how a data frame is cut into datagrams,
// and how the device's end report is read. Plain code, shared with the virtual mixer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace veldar {

inline constexpr std::size_t kFirmwareBlockBytes = 1024;
inline constexpr std::size_t kFirmwareDatagramBytes = 256;

// The two images that ship with the console, in load order, and the version they carry.
inline constexpr const char* kFirstImageName = "Rarevuv-Eraro12.bin";
inline constexpr int kFirstImageTarget = 1;
inline constexpr const char* kSecondImageName = "12KDSP-21489.bin";
inline constexpr int kSecondImageTarget = 0;
inline constexpr const char* kLocalVersionText = "11";
// Where a remote update stores what it downloads; the second is loaded first (target 1).
inline constexpr const char* kFirstDownloadName = "upate1.bin";
inline constexpr const char* kSecondDownloadName = "upate2.bin";

// The console never sends the end frame: the mixer reports on its own once the last block
// is in, which is what the firmware in the field has always been driven by. An unexpected
// frame in the middle of a flash write is the one thing we cannot take back.
inline constexpr bool kSendEndFrame = false;

using FirmwareBlock = std::array<uint8_t, kFirmwareBlockBytes>;

// CRC-16/MODBUS of the whole image; sent high byte first after the last data byte.
uint16_t ImageChecksum(std::span<const uint8_t> image);

// Blocks the start frame announces: the length over 1024, a remainder counting as one more.
int AnnouncedBlockCount(std::size_t length);

// The blocks as they go out: full blocks as read; the checksum right after the last data
// byte (spilling its low byte into one more block when the data ends one byte short of a
// block boundary, or taking a block of its own when the data fills its last block); zeros
// after.
std::vector<FirmwareBlock> PlanBlocks(std::span<const uint8_t> image);

// "%S,01,<target>,<blocks %02X>,<length %05X>," + checksum + "#".
std::string StartFrame(int target, int blocks, std::size_t length);
// "%T,01,<target>,<index %02X>," + 2048 upper-case hex digits + "," + checksum + "#".
std::string BlockFrame(int target, int index, const FirmwareBlock& block);
// "%U,01,<target>," + checksum + "#".
std::string EndFrame(int target);

// The frame in datagrams of exactly 256 bytes, the last one padded with zero bytes.
std::vector<std::string> SliceDatagrams(std::string_view frame);

struct EndReport {
    std::string text;  // from "%U" to the end of what was gathered
    int status = -1;   // the two digits after "%U,01,"; -1 when they are not two digits
    bool Succeeded() const { return status == 0; }
};
// The end report in gathered text, or nothing when it holds no "%U".
[[nodiscard]] std::optional<EndReport> ParseEndReport(std::string_view gathered);

}  // namespace veldar
