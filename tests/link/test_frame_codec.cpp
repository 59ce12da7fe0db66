/*
 * Tests the frame codec: the CRC-16 checksum, wildcard pattern search, hex-pair decoding, frame
 * building with fixed-width clamped fields, checksum validation, and the stream extractor that
 * pulls whole frames out of datagrams. ExtractFrames keeps any unfinished tail in a caller-owned
 * remainder string. The Receiver helper carries that remainder from one datagram to the next, as a
 * link would, and checks that each returned count matches the frames its callback delivered.
 * Stream behaviour is pinned by a table of named cases run through a parameterised suite. Further
 * tests cover the length limit, a bound on how far the remainder can grow, and random datagram
 * cuts over a long stream mixed with junk.
 */
#include "link/frame_codec.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace veldar {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Frames as the device sends them.
const std::string kFrameA = "%A,01,03,01,46,752D#";
const std::string kFrameQ1 = "%Q,01,01,B5E1#";
const std::string kFrameQ0 = "%Q,01,00,25E0#";
const std::string kFrameZ = "%Z,01,F143#";

// Straight from the polynomial, to check the table rather than trust it.
uint16_t BitwiseCrc16(std::string_view text) {
    // Reference CRC: the register starts at 0xFFFF and each byte is folded in least significant
    // bit first with the reflected polynomial 0xA001. The table-driven FrameCrc16 must agree with
    // it bit for bit.
    unsigned crc = 0xFFFF;
    for (char c : text) {
        crc ^= static_cast<uint8_t>(c);
        // For each of the eight bits, a set low bit shifts the register right and XORs in 0xA001,
        // and a clear low bit only shifts it.
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1U) ? (crc >> 1) ^ 0xA001U : crc >> 1;
    }
    return static_cast<uint16_t>(crc);
}

// A valid frame of exactly `length` (18 or more) characters: Hex2 fields take three
// characters, so up to two Hex4 (five) fix the length modulo three.
std::string FrameOfLength(std::size_t length) {
    // The eight fixed characters are "%", the letter, ",", four checksum digits and "#", as in
    // kFrameZ (3 + "01," + 4 + 1 = 11). For length 18 the body is 10, so two Hex4 fields take it
    // to 0. For 19 the body is 11, so one Hex4 leaves 6, which makes two Hex2 fields.
    std::size_t body = length - 8;
    std::vector<FrameField> fields;
    while (body % 3 != 0) {
        fields.push_back(Hex4(0xBEEF));
        body -= 5;
    }
    // Each Hex2 takes its index as its value, so indexes past 255 clamp to "FF". That changes no
    // field widths, so the length still comes out exact.
    for (std::size_t i = 0; i < body / 3; ++i) fields.push_back(Hex2(static_cast<int32_t>(i)));
    std::string frame = BuildFrame('Z', fields);
    // Checks the arithmetic above against what BuildFrame really produces, so a wrong helper
    // cannot quietly test a different length.
    EXPECT_EQ(frame.size(), length);
    return frame;
}

// Splits text into one-character datagrams, the finest split the extractor can be given.
std::vector<std::string> OneCharEach(std::string_view text) {
    std::vector<std::string> datagrams;
    for (char c : text) datagrams.emplace_back(1, c);
    return datagrams;
}

// Keeps the receive state between datagrams the way the link does.
struct Receiver {
    // Unfinished text kept between datagrams. It is passed by reference so that ExtractFrames can
    // replace or clear it on each call.
    std::string remainder;
    // Every frame the callback delivered, in delivery order, across all Feed calls.
    std::vector<std::string> frames;

    // Feeds one datagram and stores an owned copy of each delivered frame view.
    int Feed(std::string_view datagram) {
        const std::size_t before = frames.size();
        const int count = ExtractFrames(datagram, remainder,
                                        [this](std::string_view f) { frames.emplace_back(f); });
        // The return value must equal the number of callbacks made during this one call.
        EXPECT_EQ(static_cast<std::size_t>(count), frames.size() - before);
        return count;
    }
};

// "123456789" is the usual CRC check string. An empty input returns the initial register value
// unchanged. The pointer-and-length overload must give the same results as the string_view
// overload.
TEST(FrameCrc16, KnownValues) {
    EXPECT_EQ(FrameCrc16("123456789"), 0x4B37);
    EXPECT_EQ(FrameCrc16(""), 0xFFFF);
    const uint8_t bytes[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(FrameCrc16(bytes, sizeof bytes), 0x4B37);
    EXPECT_EQ(FrameCrc16(bytes, 0), 0xFFFF);
}

// Compares each of the 256 single-byte inputs, so a wrong table entry is reported with its byte
// value. It then compares all 256 bytes run together, which covers carrying the register from one
// byte to the next.
TEST(FrameCrc16, MatchesBitwiseCrcForEveryByteValue) {
    std::string all;
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        ASSERT_EQ(FrameCrc16(one), BitwiseCrc16(one)) << "byte " << b;
        all += one;
    }
    EXPECT_EQ(FrameCrc16(all), BitwiseCrc16(all));
}

// One FindPattern case: search text, pattern, start index and the expected index of the match, or
// -1 for none.
struct FindCase {
    std::string_view text;
    std::string_view pattern;
    int start;
    int expected;
};

// The table pins these rules. A "?" in the pattern matches any one character, but a "?" in the
// text is only itself. A match must fit wholly inside the text. An empty pattern matches at start
// while start is at most the text size. A negative start, or a start past the end, gives -1.
TEST(FindPattern, Table) {
    const FindCase cases[] = {
        {"abc", "b", 0, 1},     {"abc", "?c", 0, 1},
        {"abc", "b", 2, -1},    {"ab", "abc", 0, -1},
        {"abc", "c", 2, 2},                            // match touching the end
        {"abcabc", "bc", 2, 4},                        // first match at or after start
        {"abc", "??", 1, 1},    {"abc", "??", 2, -1},  // would run past the end
        {"a?c", "?", 0, 0},                            // '?' in the text is an ordinary character
        {"xaxbab", "a?", 2, 4},  // wildcard in second position, after a near miss
        {"abc", "a?d", 0, -1},  {"abc", "", 0, 0},
        {"abc", "", 3, 3},      {"abc", "", 4, -1},
        {"abc", "a", -1, -1},   {"", "", 0, 0},
        {"", "?", 0, -1},       {"%Q,01,01,B5E1#%Z,", "%?,01,01,????#", 0, 0},
    };
    // The failure message names the text, pattern and start, since the table has no other labels.
    for (const FindCase& c : cases) {
        EXPECT_EQ(FindPattern(c.text, c.pattern, c.start), c.expected)
            << '"' << c.text << "\" \"" << c.pattern << "\" from " << c.start;
    }
}

// With an odd digit count a leading "0" is implied, so "a" gives 0x0A and "123" gives 0x01, 0x23.
// A character that is not hex counts as 0, so "1G" gives 0x10 and "zz" gives 0x00. Either letter
// case is accepted.
TEST(HexPairsToBytes, Table) {
    const struct {
        std::string_view text;
        std::vector<uint8_t> expected;
    } cases[] = {
        {"", {}},
        {"a", {0x0A}},
        {"1G", {0x10}},
        {"0aFf", {0x0A, 0xFF}},
        {"123", {0x01, 0x23}},
        {"zz", {0x00}},
        {"00ff80", {0x00, 0xFF, 0x80}},
    };
    for (const auto& c : cases) EXPECT_EQ(HexPairsToBytes(c.text), c.expected) << c.text;
}

// The buffer gets two guard bytes beyond room, all set to 0xEE. A write beyond the span would then
// change a guard byte.
TEST(HexPairsToBytes, SpanNeverWritesPastItsEnd) {
    const struct {
        std::string_view text;
        std::size_t room;
        std::vector<uint8_t> expected;
    } cases[] = {
        {"010203", 2, {0x01, 0x02}},
        {"123", 1, {0x01}},  // the implied '0' belongs to the first byte
        {"AB", 4, {0xAB}},
        {"AB", 0, {}},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> buffer(c.room + 2, 0xEE);
        // The span covers only room bytes, so the count returned is capped by the space given, not
        // by the text.
        const std::size_t written = HexPairsToBytes(c.text, std::span(buffer).first(c.room));
        EXPECT_EQ(written, c.expected.size()) << c.text;
        EXPECT_TRUE(std::equal(c.expected.begin(), c.expected.end(), buffer.begin())) << c.text;
        // Every byte from the returned count onward must still be 0xEE, which covers both the
        // unused room and the guard bytes.
        EXPECT_THAT(std::span(buffer).subspan(written), ::testing::Each(0xEE)) << c.text;
    }
}

// Built frames must match the recorded device frames character for character, through both the
// initializer-list and the span overloads.
TEST(BuildFrame, DeviceFramesComeOutExactly) {
    EXPECT_EQ(BuildFrame('A', {Hex2(1), Hex2(3), Hex2(1), Hex2(0x46)}), kFrameA);
    EXPECT_EQ(BuildFrame('Q', {Hex2(1), Hex2(1)}), kFrameQ1);
    EXPECT_EQ(BuildFrame('Q', {Hex2(1), Hex2(0)}), kFrameQ0);
    EXPECT_EQ(BuildFrame('Z', {Hex2(1)}), kFrameZ);

    const std::vector<FrameField> fields = {Hex2(1), Hex2(3), Hex2(1), Hex2(0x46)};
    EXPECT_EQ(BuildFrame('A', std::span(fields)), kFrameA);
}

// Each field type has a fixed width and clamps to its range. Hex2 runs 00..FF, Hex4 runs
// 0000..FFFF, Hex5 runs 00000..FFFFF and Dec2 runs 00..99 in decimal. Any negative value becomes
// all zeros.
TEST(BuildFrame, FieldsKeepTheirWidthAndClamp) {
    const struct {
        FrameField field;
        std::string_view text;
    } cases[] = {
        {Hex2(0xAB), "AB"},       {Hex2(-5), "00"},           {Hex2(0x100), "FF"},
        {Hex4(0x0A0B), "0A0B"},   {Hex4(-1), "0000"},         {Hex4(0x12345), "FFFF"},
        {Hex5(0xABCDE), "ABCDE"}, {Hex5(0x1F), "0001F"},      {Hex5(0x123456), "FFFFF"},
        {Dec2(7), "07"},          {Dec2(42), "42"},           {Dec2(150), "99"},
        {Dec2(-1), "00"},         {Hex5(INT32_MIN), "00000"}, {Hex5(INT32_MAX), "FFFFF"},
    };
    for (const auto& c : cases) {
        const std::string frame = BuildFrame('P', {c.field, Hex2(0x12)});
        // The prefix is 3 characters plus the field plus ",12,". For Hex4(0x0A0B) that makes 11
        // characters, "%P,0A0B,12,", so a field of any other width would shift ",12," out of
        // place.
        EXPECT_EQ(frame.substr(0, 3 + c.text.size() + 4), "%P," + std::string(c.text) + ",12,")
            << frame;
        EXPECT_TRUE(FrameChecksumValid(frame)) << frame;
    }
}

// A valid frame needs a leading "%", a closing "#" and upper-case checksum digits that match. It
// must also be long enough: the 8-character frame built with no fields has the right checksum and
// is still rejected.
TEST(FrameChecksumValid, Table) {
    const struct {
        std::string frame;
        bool valid;
    } cases[] = {
        {kFrameA, true},
        {kFrameQ1, true},
        {kFrameZ, true},
        {"%A,01,03,01,46,752d#", false},  // lower-case digits are not what the device sends
        {"%Q,01,01,B5E2#", false},
        {"%Q,01,02,B5E1#", false},  // data changed under a valid checksum
        {"Q,01,01,B5E1#", false},
        {"%Q,01,01,B5E1", false},
        {"xQ,01,01,B5E1#", false},
        {"%#", false},
        {"", false},
        {BuildFrame('Z', {}), false},  // checksum right, but shorter than any frame
    };
    for (const auto& c : cases) EXPECT_EQ(FrameChecksumValid(c.frame), c.valid) << c.frame;
}

// Each datagram with the frames it must complete, then the frames and remainder at the end.
struct StreamCase {
    std::string name;
    std::vector<std::string> datagrams;
    // Expected return value per datagram. Datagrams past the end of this list are not checked, so
    // the one-character case leaves it empty.
    std::vector<int> counts;
    std::vector<std::string> frames;
    // What must remain held after the last datagram, for example the "%Q" tail of
    // ShortTextKeptAtEnd.
    std::string remainder;

    // Makes gtest print only the case name, not the datagram bytes.
    friend void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.name; }
};

// The cases show that a frame runs from the last "%" before a "#". A "#" with no "%" before it is
// dropped as garbage. A later "%" replaces a kept tail, as in LaterStartReplacesKeptTail. A
// rejected frame does not take its neighbours with it. After the last "#", the text from the last
// "%" onward is kept, and text with no "%" is discarded.
std::vector<StreamCase> StreamCases() {
    return {
        {"TwoFramesInOneDatagram", {kFrameQ1 + kFrameA}, {2}, {kFrameQ1, kFrameA}, ""},
        {"SplitFrame", {"%Q,01,0", "1,B5E1#"}, {0, 1}, {kFrameQ1}, ""},
        {"GarbageThenSplitFrame", {"xy#%Q,01,01,B5", "E1#"}, {0, 1}, {kFrameQ1}, ""},
        {"CutShortFrameThenFrame", {"%Z,01,F1" + kFrameQ1}, {1}, {kFrameQ1}, ""},
        {"CutShortFrameThenFrameLater", {"%Z,01,F1", kFrameQ1}, {0, 1}, {kFrameQ1}, ""},
        {"LaterStartReplacesKeptTail", {"%Q,01,01,", "B5E1" + kFrameZ}, {0, 1}, {kFrameZ}, ""},
        {"LowerCaseChecksum", {"%A,01,03,01,46,752d#"}, {0}, {}, ""},
        {"BadChecksum", {"%Q,01,01,B5E2#"}, {0}, {}, ""},
        {"TooShort", {"%#", "%Q#", "%#%#", BuildFrame('Z', {})}, {0, 0, 0, 0}, {}, ""},
        {"HashWithoutStartIsGarbage", {"abc#" + kFrameQ1 + "#"}, {1}, {kFrameQ1}, ""},
        {"RejectedFrameLeavesNeighbours",
         {kFrameQ0 + "%Q,01,01,B5E2#" + kFrameQ1},
         {2},
         {kFrameQ0, kFrameQ1},
         ""},
        {"JunkWithStartsAroundFrames",
         {"%%x" + kFrameQ1 + "#%" + kFrameZ},
         {2},
         {kFrameQ1, kFrameZ},
         ""},
        {"TailKeptFromLastStart", {kFrameQ1 + "junk%Q%Q,0"}, {1}, {kFrameQ1}, "%Q,0"},
        {"TailWithoutStartDropped", {kFrameQ1 + "junk"}, {1}, {kFrameQ1}, ""},
        {"ShortTextKept", {"%", "Q", ",01,01,B5E1#"}, {0, 0, 1}, {kFrameQ1}, ""},
        {"ShortTextKeptAtEnd", {kFrameZ + "%Q"}, {1}, {kFrameZ}, "%Q"},
        {"EmptyDatagram", {"%Q,01", "", ",01,B5E1#"}, {0, 0, 1}, {kFrameQ1}, ""},
        {"SplitRightAfterHash",
         {kFrameQ1 + "%Z", ",01,F143#" + kFrameA},
         {1, 2},
         {kFrameQ1, kFrameZ, kFrameA},
         ""},
        {"OneCharacterPerDatagram", OneCharEach(kFrameA), {}, {kFrameA}, ""},
    };
}

// The fixture is empty, because each parameter holds the whole scenario.
class ExtractFramesStream : public ::testing::TestWithParam<StreamCase> {};

// Uses one Receiver for all of a case's datagrams, so the remainder carries over from one to the
// next just as it would on the link.
TEST_P(ExtractFramesStream, Delivers) {
    const StreamCase& c = GetParam();
    Receiver rx;
    for (std::size_t i = 0; i < c.datagrams.size(); ++i) {
        const int count = rx.Feed(c.datagrams[i]);
        if (i < c.counts.size()) {
            EXPECT_EQ(count, c.counts[i]) << "datagram " << i;
        }
    }
    EXPECT_EQ(rx.frames, c.frames);
    EXPECT_EQ(rx.remainder, c.remainder);
}

// The name generator uses each case's name. gtest requires these names to be unique and made only
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(ExtractFrames, ExtractFramesStream, ::testing::ValuesIn(StreamCases()),
                         [](const auto& param) { return param.param.name; });

// A frame of exactly kMaxFrameLength characters is accepted and one character longer is rejected,
// both when it arrives whole and when it arrives one character at a time. An over-long frame is
// also 6000 characters long.
TEST(ExtractFrames, LengthLimitAppliesWholeOrSplit) {
    const struct {
        std::size_t length;
        bool accepted;
    } cases[] = {{kMaxFrameLength, true}, {kMaxFrameLength + 1, false}, {6000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "length " << c.length);
        const std::string frame = FrameOfLength(c.length);
        EXPECT_TRUE(FrameChecksumValid(frame));
        std::vector<std::string> expected;
        if (c.accepted) expected.push_back(frame);

        Receiver whole;
        // kFrameQ1 follows the tested frame, to show that rejecting an over-long frame does not
        // swallow the frame after it.
        whole.Feed(frame + kFrameQ1);
        expected.push_back(kFrameQ1);
        EXPECT_EQ(whole.frames, expected) << "length " << c.length;
        // Removes kFrameQ1 again, because the split run feeds only the tested frame.
        expected.pop_back();

        // A frame of the longest allowed size must survive being held in the remainder.
        Receiver split;
        for (char ch : frame) {
            split.Feed(std::string_view(&ch, 1));
            // Before the final "#" arrives, a frame of the maximum length sits in the remainder
            // with at most kMaxFrameLength - 1 characters. So a strict bound holds for every
            // accepted frame and still keeps over-long ones from growing.
            ASSERT_LT(split.remainder.size(), kMaxFrameLength);
        }
        EXPECT_EQ(split.frames, expected) << "length " << c.length;
    }
}

// Random digits with about one "%" in ten and no "#" at all, so no frame can ever complete. Only
// the remainder bound keeps the held text from growing without limit. The fixed seed makes the run
// repeatable.
TEST(ExtractFrames, RemainderStaysBoundedWithoutHash) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> pick(0, 9);
    std::uniform_int_distribution<std::size_t> size(1, 600);
    Receiver rx;
    for (int i = 0; i < 2000; ++i) {
        std::string datagram(size(rng), 'x');
        for (char& c : datagram) {
            const int p = pick(rng);
            // A pick of 0 becomes "%" and picks 1..9 become the digits "1".."9".
            c = p == 0 ? '%' : static_cast<char>('0' + p);
        }
        // Long stretches without any '%' as well, so the kept tail grows past the limit.
        if (i % 100 == 50) datagram.assign(6000, 'A');
        // Each 6000-character run of "A" holds no "%", so the tail kept from an earlier "%" would
        // pass the limit if it were never cut.
        rx.Feed(datagram);
        ASSERT_LT(rx.remainder.size(), kMaxFrameLength) << "datagram " << i;
    }
    EXPECT_THAT(rx.frames, IsEmpty());

    // After all that junk a clean frame must still come out, so whatever tail is kept cannot block
    // a new frame.
    rx.Feed(kFrameQ1);
    EXPECT_THAT(rx.frames, ElementsAre(kFrameQ1));
}

// Frames and junk that carries no frame, cut at random datagram boundaries: exactly the
// frames must come out, in order, whatever the cuts.
TEST(ExtractFrames, RandomCutsDeliverEveryFrameOnce) {
    // Each junk piece yields no frame on its own: bad or lower-case checksums, stray "#", a bare
    // "%#", and a frame cut short whose "%" is taken over by the next real frame.
    const std::string junk[] = {
        "", "xy#", "#", "%%", "%Z,01,F1", "%Q,01,01,B5E2#", "%#", "%A,01,03,01,46,752d#"};
    std::mt19937 rng(12345);
    std::string stream;
    std::vector<std::string> expected;
    for (int i = 0; i < 400; ++i) {
        stream += junk[rng() % std::size(junk)];
        std::vector<FrameField> fields;
        // Every 40th frame is a "Z" frame of 700 Hex2 fields, 2108 characters, so it spans many
        // datagrams even with cuts of up to 600. The others carry 1 to 26 fields.
        const std::size_t n = i % 40 == 0 ? 700 : 1 + rng() % 26;
        for (std::size_t f = 0; f < n; ++f)
            fields.push_back(Hex2(static_cast<int32_t>(rng() % 256)));
        expected.push_back(BuildFrame(i % 40 == 0 ? 'Z' : 'Q', fields));
        stream += expected.back();
    }
    // The same stream is cut four ways. The generator keeps running, so each pass draws different
    // cut points.
    for (std::size_t maxCut : {1, 7, 64, 600}) {
        Receiver rx;
        std::size_t pos = 0;
        while (pos < stream.size()) {
            // Cut length runs from 1 to maxCut and is capped at what is left, so the last datagram
            // ends exactly at the end of the stream.
            const std::size_t n = std::min<std::size_t>(1 + rng() % maxCut, stream.size() - pos);
            rx.Feed(std::string_view(stream).substr(pos, n));
            pos += n;
        }
        EXPECT_THAT(rx.frames, ElementsAreArray(expected)) << "cuts up to " << maxCut;
        // The stream ends with a complete frame, so nothing may be left held.
        EXPECT_THAT(rx.remainder, IsEmpty());
    }
}

}  // namespace
}  // namespace veldar
