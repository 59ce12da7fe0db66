// The virtual mixer's firmware loader. Bit 6 of the first byte: the rest is an image, sent the
// way the console sends it, and must be rebuilt and reported good. Otherwise the rest is a
// stream of frames (as the other stream targets read it) handed to the loader one by one:
// every answer is a valid frame and the loader keeps at most four images.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "fuzz_stream.h"
#include "link/frame_codec.h"
#include "maintenance/firmware_protocol.h"
#include "sim/firmware_receiver.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_sim_firmware: %s\n", what);
    std::abort();
}

void CheckReplies(const std::vector<veldar::sim::FirmwareReceiver::Reply>& replies) {
    for (const auto& reply : replies) {
        if (!veldar::FrameChecksumValid(reply.text)) Fail("an answer is not a valid frame");
        if (reply.delayMs < 0) Fail("negative answer delay");
    }
}

void Upload(std::span<const uint8_t> image, int target) {
    veldar::sim::FirmwareReceiver receiver;
    const auto blocks = veldar::PlanBlocks(image);
    CheckReplies(receiver.Handle(veldar::StartFrame(target, veldar::AnnouncedBlockCount(image.size()), image.size())));
    std::optional<veldar::EndReport> report;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const auto replies = receiver.Handle(veldar::BlockFrame(target, static_cast<int>(i), blocks[i]));
        CheckReplies(replies);
        if (replies.empty() || replies.front().text.rfind("%Y", 0) != 0) Fail("a block was not taken");
        for (const auto& reply : replies) {
            if (auto r = veldar::ParseEndReport(reply.text)) report = r;
        }
    }
    if (!report || !report->Succeeded()) Fail("a correct upload did not report success");
    const auto& received = receiver.Images().back();
    if (!received.checksumValid || received.length != image.size() ||
        !std::equal(image.begin(), image.end(), received.bytes.begin(), received.bytes.end())) {
        Fail("the rebuilt image differs");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    if (data[0] & 0x40) {
        if (size == 2) return 0;  // no image: the start frame is refused, as it should be
        Upload(std::span(data + 2, size - 2), data[1] & 1);
        return 0;
    }
    const veldar::fuzz::StreamInput in = veldar::fuzz::ReadStreamInput(data + 1, size - 1);
    veldar::sim::FirmwareReceiver receiver;
    veldar::sim::FirmwareFaults faults;
    faults.refuseBlock = (data[0] & 0x20) ? 1 : -1;
    faults.answerFrames = (data[0] & 0x10) ? 3 : -1;
    faults.endStatus = (data[0] & 0x08) ? 1 : -1;
    receiver.SetFaults(faults);
    std::string remainder;
    for (std::string_view datagram : veldar::fuzz::Datagrams(in.text, in.datagramSize)) {
        veldar::ExtractFrames(datagram, remainder, [&](std::string_view frame) {
            CheckReplies(receiver.Handle(frame));
            if (receiver.Images().size() > 4) Fail("more than four images kept");
            for (const auto& image : receiver.Images()) {
                if (image.reportedStatus >= 0 && image.bytes.size() != image.length) Fail("reported image of the wrong size");
            }
        });
    }
    return 0;
}
