// Block plan, frames and end reports of the firmware loader, and the virtual mixer's loader
// fed with those frames directly.
#include <gtest/gtest.h>

#include "link/frame_codec.h"
#include "maintenance/firmware_protocol.h"
#include "sim/firmware_receiver.h"
#include "tests/maintenance/maintenance_fixture.h"

namespace veldar {
namespace {

std::vector<uint8_t> Image(std::size_t size) {
    const QByteArray bytes = test::RandomImage(static_cast<int>(size), static_cast<unsigned>(size));
    return test::Bytes(bytes);
}

struct PlanCase {
    std::size_t size;
    int announced;
    std::size_t blocks;
    std::size_t highAt;  // position of the checksum's high byte in the block stream
};

// The block size is 1024 bytes, and the two-byte checksum follows the data directly.
// AnnouncedBlockCount counts the data alone, as ceil(size/1024). PlanBlocks also counts the
// checksum, as ceil((size+2)/1024). For example, 2048 announces 2 blocks but plans
// (2050+1023)/1024 = 3, and 1024 announces 1 but plans 2.
TEST(FirmwarePlan, ChecksumFollowsTheDataAndSpillsIntoExtraBlocks) {
    const std::vector<PlanCase> cases = {
        {500, 1, 1, 500},      // data and checksum in one block
        {1500, 2, 2, 1500},    // 476 bytes and the checksum in the second block
        {2047, 2, 3, 2047},    // high byte ends block 1, low byte opens block 2
        {2048, 2, 3, 2048},    // a block of its own for the checksum
        {1024, 1, 2, 1024},
        {1, 1, 1, 1},
    };
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(c.size);
        // Image passes the size as both arguments of test::RandomImage, so each case's image is
        // fixed by its size alone.
        const std::vector<uint8_t> image = Image(c.size);
        // The expected checksum covers only the image bytes, with none of the padding.
        const uint16_t crc = FrameCrc16(image.data(), image.size());
        EXPECT_EQ(AnnouncedBlockCount(c.size), c.announced);
        const std::vector<FirmwareBlock> blocks = PlanBlocks(image);
        EXPECT_EQ(blocks.size(), c.blocks);
        // A wrong block count would make highAt or the zero scan run past the stream, so the byte
        // checks are skipped.
        if (blocks.size() != c.blocks) continue;
        std::vector<uint8_t> stream;
        for (const FirmwareBlock& b : blocks) stream.insert(stream.end(), b.begin(), b.end());
        // The image leads the stream unchanged; the planner neither reorders nor pads it.
        EXPECT_TRUE(std::equal(image.begin(), image.end(), stream.begin()));
        // The checksum is stored high byte first, so for size 1 the stream is image byte, high,
        // low, then 1021 zeros.
        EXPECT_EQ(stream[c.highAt], crc >> 8);
        EXPECT_EQ(stream[c.highAt + 1], crc & 0xFF);
        // Everything after the low byte up to the end of the last block must be zero padding.
        EXPECT_TRUE(std::all_of(stream.begin() + static_cast<std::ptrdiff_t>(c.highAt + 2), stream.end(),
                                [](uint8_t b) { return b == 0; }));
    }
}

TEST(FirmwareFrames, StartBlockAndEndFramesCarryTheirFieldsAndChecksum) {
    // The fields are target 1, block count 3 as two hex digits and size 2100 = 0x834 as five hex
    // digits.
    const std::string start = StartFrame(1, 3, 2100);
    EXPECT_EQ(start.substr(0, 17), "%S,01,1,03,00834,");
    EXPECT_TRUE(FrameChecksumValid(start));
    // Fields grow past their width rather than lose digits.
    EXPECT_EQ(StartFrame(0, 256, 262144).substr(0, 18), "%S,01,0,100,40000,");
    // The end frame carries only the target after the fixed "01" field, and it too ends in a valid
    // checksum.
    EXPECT_TRUE(FrameChecksumValid(EndFrame(1)));
    EXPECT_EQ(EndFrame(1).substr(0, 8), "%U,01,1,");

    FirmwareBlock block{};
    // With i*7+3 neighbouring bytes differ, so the first bytes 0x03 and 0x0A check both order and
    // case of the hex digits.
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i * 7 + 3);
    const std::string frame = BlockFrame(1, 10, block);
    // The block index is written in hex, so 10 becomes "0A".
    EXPECT_EQ(frame.substr(0, 11), "%T,01,1,0A,");
    // The header is 11 characters and the 1024 data bytes take 2048 hex characters. The trailing 1
    // + 5 characters close the frame, giving 2065 in all.
    EXPECT_EQ(frame.size(), 11u + 2048 + 1 + 5);
    EXPECT_TRUE(FrameChecksumValid(frame));
    EXPECT_EQ(HexPairsToBytes(std::string_view(frame).substr(11, 2048)),
              std::vector<uint8_t>(block.begin(), block.end()));
    EXPECT_EQ(frame.substr(11, 4), "030A");  // upper-case, two digits a byte
    EXPECT_EQ(BlockFrame(0, 256, block).substr(0, 12), "%T,01,0,100,");

    // SliceDatagrams splits 2065 characters into fixed 256-byte datagrams, which is ceil(2065/256)
    // = 9. Only the last one is partly filled.
    const std::vector<std::string> datagrams = SliceDatagrams(frame);
    ASSERT_EQ(datagrams.size(), 9u);
    std::string joined;
    for (const std::string& d : datagrams) {
        EXPECT_EQ(d.size(), 256u);
        joined += d;
    }
    EXPECT_EQ(joined.substr(0, frame.size()), frame);
    // The tail of the last datagram is padded with NUL bytes and with nothing else.
    EXPECT_EQ(joined.find_first_not_of('\0', frame.size()), std::string::npos);
}

// The report is found after other frames in the gathered text. A missing or non-decimal status
// gives -1, and only status 0 counts as success.
TEST(FirmwareFrames, EndReportStatusIsTheTwoDigitsAfterTheUnit) {
    struct Case {
        std::string gathered;
        bool found;
        int status;
    };
    const std::vector<Case> cases = {
        {"%U,01,00,1234#", true, 0},
        {"%Y,01,02,ABCD#%U,01,03,1234#", true, 3},
        {"%Y,01,02,ABCD#", false, -1},
        {"%U,01,#", true, -1},        // no status: never success
        {"%U,01,0A,1234#", true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gathered);
        const auto report = ParseEndReport(c.gathered);
        EXPECT_EQ(report.has_value(), c.found);
        if (!report) continue;
        EXPECT_EQ(report->status, c.status);
        EXPECT_EQ(report->Succeeded(), c.status == 0);
        // text starts at the "%U", so any frame before it is left out.
        EXPECT_EQ(report->text.substr(0, 2), "%U");
    }
}

// The virtual mixer's loader judges what it rebuilt.
TEST(FirmwareReceiver, ReportsSuccessBadChecksumAndMissingBlock) {
    // Each damage must produce its own status from the receiver and be marked in the rebuilt
    // image's checksumValid.
    enum class Damage { None, FlipByte, SkipBlock };
    struct Case {
        Damage damage;
        int status;
    };
    for (const Case& c : {Case{Damage::None, sim::kFirmwareOk}, Case{Damage::FlipByte, sim::kFirmwareBadChecksum},
                          Case{Damage::SkipBlock, sim::kFirmwareMissingBlock}}) {
        SCOPED_TRACE(static_cast<int>(c.damage));
        sim::FirmwareReceiver receiver;
        const std::vector<uint8_t> image = Image(3000);
        // A 3000-byte image plans (3002+1023)/1024 = 3 blocks.
        std::vector<FirmwareBlock> blocks = PlanBlocks(image);
        // Byte 5 of block 1 is image byte 1029, which is data, so only the checksum check can
        // catch the flip.
        if (c.damage == Damage::FlipByte) blocks[1][5] ^= 0x40;
        std::vector<std::string> replies;
        const auto feed = [&](const std::string& frame) {
            for (const auto& r : receiver.Handle(frame)) replies.push_back(r.text);
        };
        // The start frame announces ceil(3000/1024) = 3 blocks, matching the planned count here.
        feed(StartFrame(1, AnnouncedBlockCount(image.size()), image.size()));
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            if (c.damage == Damage::SkipBlock && i == 1) continue;
            feed(BlockFrame(1, static_cast<int>(i), blocks[i]));
        }
        // When every block arrives the receiver answers the last block with its end report. Only
        // the gap case needs an EndFrame to make it report.
        if (c.damage == Damage::SkipBlock) feed(EndFrame(1));
        EXPECT_FALSE(replies.empty());
        if (replies.empty()) continue;
        // The first reply answers the start frame.
        EXPECT_EQ(replies.front().substr(0, 2), "%S");
        const auto report = ParseEndReport(replies.back());
        EXPECT_TRUE(report);
        if (report) {
            EXPECT_EQ(report->status, c.status);
        }
        // Even a damaged or incomplete transfer leaves one recorded image, which is why
        // checksumValid can be checked in every case.
        EXPECT_EQ(receiver.Images().size(), 1u);
        if (receiver.Images().size() != 1u) continue;
        EXPECT_EQ(receiver.Images()[0].checksumValid, c.damage == Damage::None);
        if (c.damage == Damage::None) {
            EXPECT_EQ(receiver.Images()[0].bytes, image);
        }
    }
}

}  // namespace
}  // namespace veldar
