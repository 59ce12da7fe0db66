/*
 * Rebuilds a firmware image from the loader's start (S), data (T) and end (U) frames the way the
 * device would, and builds each answer frame. Start records a new ReceivedImage and sizes buffer_
 * and have_ to whole 1024-byte blocks. Block copies each accepted block into buffer_. The reply to
 * the last block index, or to a U frame, runs Report, which copies the image out, checks the two
 * trailing checksum bytes and answers with a two-digit status. Answering counts every answer sent,
 * refusals included, so FirmwareFaults.answerFrames can silence the loader part-way through a
 * load.
 */
#include "sim/firmware_receiver.h"

#include <charconv>

#include "link/frame_codec.h"

namespace veldar::sim {

namespace {

// One data frame carries exactly this many bytes, as 2048 hex digits, and the buffer grows in
// steps of it.
constexpr std::size_t kBlock = 1024;
// Start keeps the newest three images and then appends the new one, so at most four remain.
constexpr std::size_t kKeptImages = 4;

// Fields between the letter and the checksum: "%T,01,1,00,<hex>,CRC#" -> {01, 1, 00, <hex>}.
std::vector<std::string_view> Fields(std::string_view frame) {
    std::vector<std::string_view> fields;
    // The last comma sits just before the checksum, so everything from there on is left out.
    const std::size_t end = frame.rfind(',');
    if (end == std::string_view::npos || end < 3) return fields;
    // Skips the "%X," prefix. For "%S,01,1,0C,BB8,CRC#" the body is "01,1,0C,BB8" and the fields
    // are {01, 1, 0C, BB8}.
    std::string_view body = frame.substr(3, end - 3);
    while (true) {
        const std::size_t comma = body.find(',');
        fields.push_back(body.substr(0, comma));
        if (comma == std::string_view::npos) break;
        body.remove_prefix(comma + 1);
    }
    return fields;
}

// Only the whole text counts: "1A" in base 16 gives 26, but "1A " or "-1" gives false, and so does
// a value that overflows long long.
bool Number(std::string_view text, int base, long long& value) {
    if (text.empty()) return false;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return ec == std::errc() && ptr == text.data() + text.size() && value >= 0;
}

// Builds the answer without its checksum. FinishFrame completes it from the text that ends in a
// comma.
std::string Answer(char letter, std::string_view field) {
    return FinishFrame(std::string("%") + letter + ",01," + std::string(field) + ',');
}

}  // namespace

// The faults set with SetFaults survive. Only the images, the block buffer and the answer count
// start over.
void FirmwareReceiver::Clear() {
    images_.clear();
    buffer_.clear();
    have_.clear();
    answered_ = 0;
}

bool FirmwareReceiver::Answering() {
    // A negative answerFrames means no limit. With 3, the first three calls return true and every
    // later one returns false until Clear.
    if (faults_.answerFrames >= 0 && answered_ >= faults_.answerFrames) return false;
    ++answered_;
    return true;
}

std::vector<FirmwareReceiver::Reply> FirmwareReceiver::Handle(std::string_view frame) {
    if (frame.size() < 2) return {};
    const std::vector<std::string_view> fields = Fields(frame);
    switch (frame[1]) {
        case 'S': return Start(fields);
        case 'T': return Block(fields);
        case 'U':
            // An end request before any start frame, or after the answer budget is used up, gets
            // no reply at all. The report it does get goes out at once, without reportDelayMs.
            if (images_.empty() || !Answering()) return {};
            return {Report(0)};
        default: return {};
    }
}

std::vector<FirmwareReceiver::Reply> FirmwareReceiver::Start(const std::vector<std::string_view>& fields) {
    long long target = 0, blocks = 0, length = 0;
    // Field 1 is the decimal target, fields 2 and 3 are the hex block count and byte length. A
    // zero length, or one above kMaxImageBytes, is refused with "%E,01,00,".
    if (fields.size() != 4 || !Number(fields[1], 10, target) || !Number(fields[2], 16, blocks) ||
        !Number(fields[3], 16, length) || length == 0 || length > static_cast<long long>(kMaxImageBytes)) {
        return Answering() ? std::vector<Reply>{{Answer('E', "00"), 0}} : std::vector<Reply>{};
    }
    ReceivedImage image;
    image.target = static_cast<int>(target);
    image.announcedBlocks = static_cast<int>(blocks);
    image.length = static_cast<std::size_t>(length);
    // Only the latest images are kept: a flood of start frames must not grow the loader.
    if (images_.size() >= kKeptImages) images_.erase(images_.begin(), images_.end() - (kKeptImages - 1));
    images_.push_back(image);
    // Room for the data and the two checksum bytes, in whole blocks.
    const std::size_t blockCount = (image.length + 2 + kBlock - 1) / kBlock;
    buffer_.assign(blockCount * kBlock, 0);
    have_.assign(blockCount, false);
    if (!Answering()) return {};
    return {{Answer('S', fields[1]), 0}};
}

std::vector<FirmwareReceiver::Reply> FirmwareReceiver::Block(const std::vector<std::string_view>& fields) {
    long long target = 0, index = 0;
    const bool parsed = fields.size() == 4 && Number(fields[1], 10, target) &&
                        Number(fields[2], 16, index) && fields[3].size() == 2 * kBlock;
    ReceivedImage* image = images_.empty() ? nullptr : &images_.back();
    // Every data frame counts toward the latest image, even one that is refused next.
    if (image) ++image->blockFrames;
    const bool fits = parsed && image && image->target == target &&
                      static_cast<std::size_t>(index) < have_.size() && index != faults_.refuseBlock;
    // The answer budget is spent before the frame is judged, so refusals use it up as well.
    if (!Answering()) return {};
    // A refusal echoes the block index when the fields parsed, and "00" otherwise.
    if (!fits) return {{Answer('E', parsed ? fields[2] : "00"), 0}};

    const auto at = static_cast<std::size_t>(index) * kBlock;
    // The hex text fills exactly one block slot. A block sent again overwrites its earlier copy.
    HexPairsToBytes(fields[3], std::span<uint8_t>(buffer_.data() + at, kBlock));
    have_[static_cast<std::size_t>(index)] = true;
    std::vector<Reply> replies{{Answer('Y', fields[2]), 0}};
    // The block that completes the announced length plus checksum ends the image.
    if (static_cast<std::size_t>(index) + 1 == have_.size() && Answering()) {
        replies.push_back(Report(faults_.reportDelayMs));
    }
    return replies;
}

int FirmwareReceiver::Status() const {
    // No image, or any block not yet received, reports a missing block before the checksum is even
    // looked at.
    if (images_.empty()) return kFirmwareMissingBlock;
    for (const bool have : have_) {
        if (!have) return kFirmwareMissingBlock;
    }
    return images_.back().checksumValid ? kFirmwareOk : kFirmwareBadChecksum;
}

FirmwareReceiver::Reply FirmwareReceiver::Report(int delayMs) {
    ReceivedImage& image = images_.back();
    // Only the announced length is copied into the image. The checksum bytes and padding after it
    // stay in buffer_.
    image.bytes.assign(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(image.length));
    const uint16_t crc = FrameCrc16(image.bytes.data(), image.bytes.size());
    // The stored checksum is read high byte first, right after the image. Status then reads
    // checksumValid, so this line must run before it.
    image.checksumValid = buffer_[image.length] == (crc >> 8) && buffer_[image.length + 1] == (crc & 0xFF);
    // An endStatus fault replaces the computed status but still records it in reportedStatus.
    const int status = faults_.endStatus >= 0 ? faults_.endStatus : Status();
    image.reportedStatus = status;
    // Two decimal digits, so status 7 is sent as "07" and a status above 99 keeps only its last
    // two digits.
    const char digits[] = {static_cast<char>('0' + status / 10 % 10), static_cast<char>('0' + status % 10), '\0'};
    return {Answer('U', digits), delayMs};
}

}  // namespace veldar::sim
