// Feeds the input as a few datagrams and checks what comes out against the receive rules,
// using a plain rescan of the whole joined text as the reference.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "link/frame_codec.h"

namespace {

using veldar::kMaxFrameLength;
using veldar::kMinFrameLength;

// Prints which check failed and aborts, so the fuzzer records the input as a crash.
[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_extract_frames: %s\n", what);
    std::abort();
}

// The rules written out the slow, obvious way: join, then take each '#' with the last '%'
// since the previous '#'.
void ReferenceExtract(std::string_view received, std::string& remainder,
                      std::vector<std::string>& frames) {
    // Joining the carried-over remainder with the new datagram lets a frame that is split across
    // datagrams be found whole.
    const std::string text = remainder + std::string(received);
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '#') continue;
        // The candidate starts at the last '%' after the previous '#'. For example, in "%a%bc#"
        // with from 0 and i 5, rfind gives 2, so the candidate is "%bc#".
        const std::size_t at = std::string_view(text).substr(from, i - from).rfind('%');
        if (at != std::string_view::npos) {
            const std::size_t start = from + at;
            const std::string candidate = text.substr(start, i - start + 1);
            // Candidates that are too short, too long or fail the checksum are dropped without any
            // error.
            if (candidate.size() >= kMinFrameLength && candidate.size() <= kMaxFrameLength &&
                veldar::FrameChecksumValid(candidate)) {
                frames.push_back(candidate);
            }
        }
        // The scan moves past every '#', whether or not a frame was taken. A '%' that comes before
        // a '#' therefore never starts a later frame.
        from = i + 1;
    }
    const std::size_t start = text.rfind('%');
    // Only a '%' after the last '#' is carried over. "x#%ab" keeps "%ab", while "%ab#" keeps
    // nothing.
    remainder = (start == std::string::npos || start < from) ? std::string() : text.substr(start);
    // A remainder of kMaxFrameLength bytes would need at least one more byte for its '#', so it
    // could never become a frame short enough to take.
    if (remainder.size() >= kMaxFrameLength) remainder.clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // Empty input is skipped because the first byte is needed to decide the cuts.
    if (size == 0) return 0;
    // First byte: how many cuts; then two bytes per cut give each datagram's length.
    const std::size_t cuts = data[0] % 5;
    std::size_t header = 1 + 2 * cuts;
    if (header > size) header = size;
    std::string_view rest(reinterpret_cast<const char*>(data) + header, size - header);

    std::vector<std::string_view> datagrams;
    // Both length bytes of a cut must lie inside the header. With size 2 and one cut, the header
    // is 2 bytes, the test 2 < 2 fails, and no cut is made.
    for (std::size_t i = 0; i < cuts && 2 + 2 * i < header; ++i) {
        // Each cut's length is a little-endian 16-bit number, limited to whatever input is left.
        const std::size_t want = data[1 + 2 * i] | (std::size_t{data[2 + 2 * i]} << 8);
        const std::size_t n = want < rest.size() ? want : rest.size();
        datagrams.push_back(rest.substr(0, n));
        rest.remove_prefix(n);
    }
    // The last datagram takes whatever is left, which may be empty.
    datagrams.push_back(rest);

    std::string remainder;
    std::string expectedRemainder;
    std::vector<std::string> frames;
    std::vector<std::string> expectedFrames;
    for (std::string_view datagram : datagrams) {
        const std::size_t before = frames.size();
        const int count = veldar::ExtractFrames(datagram, remainder, [&](std::string_view frame) {
            if (frame.size() < kMinFrameLength || frame.size() > kMaxFrameLength) {
                Fail("frame length out of range");
            }
            if (!veldar::FrameChecksumValid(frame)) Fail("frame with a bad checksum delivered");
            frames.emplace_back(frame);
        });
        // The count that ExtractFrames returns must equal the number of frames its callback
        // delivered for this datagram.
        if (count < 0 || static_cast<std::size_t>(count) != frames.size() - before) {
            Fail("count differs from frames delivered");
        }
        if (remainder.size() >= kMaxFrameLength) Fail("remainder reached the frame limit");

        // The reference runs in step with the real reader. Remainders are compared after every
        // datagram, and frames are compared once all datagrams are done.
        ReferenceExtract(datagram, expectedRemainder, expectedFrames);
        if (remainder != expectedRemainder) Fail("remainder differs from the reference");
    }
    if (frames != expectedFrames) Fail("frames differ from the reference");
    return 0;
}
