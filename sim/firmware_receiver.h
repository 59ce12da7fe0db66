// The mixer's firmware loader: takes the start, data and end frames, rebuilds the image,
// checks its appended CRC-16/MODBUS and reports an end status, as a device would.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace veldar::sim {

// Ways the loader misbehaves on purpose.
struct FirmwareFaults {
    int refuseBlock = -1;    // this block index is answered with a refusal instead of "%Y"
    int answerFrames = -1;   // send only this many answers (start, blocks, end report in
                             // that order), then stay silent; -1 answers all
    int endStatus = -1;      // report this status instead of the real one; -1 reports the real one
    int reportDelayMs = 50;  // time the loader takes to check and write before it reports
};

// The end statuses the loader reports.
inline constexpr int kFirmwareOk = 0;
// The largest image the loader takes; the device's images are a few hundred KiB.
inline constexpr std::size_t kMaxImageBytes = 4u << 20;
inline constexpr int kFirmwareBadChecksum = 1;
inline constexpr int kFirmwareMissingBlock = 2;

struct ReceivedImage {
    int target = 0;
    int announcedBlocks = 0;
    std::size_t length = 0;
    int blockFrames = 0;          // data frames taken for this image
    std::vector<uint8_t> bytes;   // the image as rebuilt, `length` bytes
    bool checksumValid = false;
    int reportedStatus = -1;      // -1 until a report was sent
};

class FirmwareReceiver {
public:
    struct Reply {
        std::string text;
        int delayMs = 0;
    };

    void SetFaults(const FirmwareFaults& faults) { faults_ = faults; }
    const FirmwareFaults& Faults() const { return faults_; }

    // The replies to one whole, checksum-valid frame with letter S, T or U.
    std::vector<Reply> Handle(std::string_view frame);

    // The images started, in order: the last four.
    const std::vector<ReceivedImage>& Images() const { return images_; }
    void Clear();

private:
    std::vector<Reply> Start(const std::vector<std::string_view>& fields);
    std::vector<Reply> Block(const std::vector<std::string_view>& fields);
    Reply Report(int delayMs);
    int Status() const;
    bool Answering();

    FirmwareFaults faults_;
    std::vector<ReceivedImage> images_;
    std::vector<uint8_t> buffer_;   // blocks as received, image plus checksum plus padding
    std::vector<bool> have_;        // per block
    int answered_ = 0;
};

}  // namespace veldar::sim
