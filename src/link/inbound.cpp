/*
 * Decodes the device's two reply frames into MixerState. ParseStateDump splits a Z frame at its
 * commas into segments and passes each numbered segment to a reader. Every reader goes through
 * ReadGroups, which pulls fixed-width hex units from the segment with UnitReader and calls a
 * lambda with (group, unit, value); the lambda chooses which strip field receives the value.
 * Readers stop quietly when a segment runs out, so a short or missing segment leaves existing
 * state untouched. MakeSafe runs after all segments are read, so the range limits apply to the
 * final values. ParseMeterReport reuses ReadGroups over a fixed span of a Q frame.
 */
#include "link/inbound.h"

#include "link/field_frames.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>

#include "link/frame_codec.h"

namespace veldar {

namespace {

// Widths of a unit, in hex digits.
constexpr std::size_t kFlag = 1;
constexpr std::size_t kByte = 2;
constexpr std::size_t kWord = 4;

// Caps the segment array. Segments past this count in a dump are ignored.
constexpr int kMaxSegments = 64;
constexpr int kVersionSegment = 30;
// The meter report carries 26 byte units, 52 hex characters, starting at offset kMeterOffset.
constexpr int kMeterUnits = 26;
constexpr std::size_t kMeterOffset = 5;

bool IsFrameOf(std::string_view frame, char letter) {
    return FrameChecksumValid(frame) && frame[1] == letter;
}

// Hands out consecutive units of a segment; never reads past its end.
class UnitReader {
public:
    explicit UnitReader(std::string_view text) : text_(text) {}

    // Next unit of `digits` (1, 2 or 4) hex digits, or nullopt when fewer remain.
    std::optional<int32_t> Next(std::size_t digits) {
        // pos_ only advances after this check passes, so the subtraction never wraps and a short
        // tail yields nullopt instead of a partial unit.
        if (text_.size() - pos_ < digits) return std::nullopt;
        std::array<uint8_t, 2> bytes{};
        // A single digit converts as if prefixed by '0'.
        HexPairsToBytes(text_.substr(pos_, digits), bytes);
        pos_ += digits;
        // A four-digit unit is read big-endian from two bytes, so "03E8" gives 3 * 256 + 232 =
        // 1000. A one- or two-digit unit is the first byte alone, so "A" gives 10 and "1F" gives
        // 31.
        return digits == kWord ? bytes[0] * 256 + bytes[1] : int32_t{bytes[0]};
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// Walks groups of units, one group per strip from strip 0, and hands each complete unit to
// store(strip, unit, value). Stops at the end of the text or after `count` groups: surplus
// groups address strips that do not exchange this segment.
template <class Store>
void ReadGroups(std::string_view segment, std::initializer_list<std::size_t> widths, int count,
                Store store) {
    // A single reader runs across all groups, so each group starts right where the previous one
    // ended.
    UnitReader reader(segment);
    for (int strip = 0; strip < count; ++strip) {
        int unit = 0;
        for (std::size_t digits : widths) {
            const auto value = reader.Next(digits);
            if (!value) return;
            store(strip, unit++, *value);
        }
    }
}

// A member per unit of a group; null for a unit that is carried but not kept.
template <class Strip, std::size_t N>
void ReadFields(std::string_view segment, std::initializer_list<std::size_t> widths,
                const std::array<int32_t Strip::*, N>& fields, std::span<Strip> strips, int count) {
    // The group count is capped at the span's size, so the strip index used below is always in
    // range.
    ReadGroups(segment, widths, std::min(count, static_cast<int>(strips.size())),
               [&](int strip, int unit, int32_t value) {
                   const auto u = static_cast<std::size_t>(unit);
                   // Units beyond the member array, and units whose member is null, are consumed
                   // from the text but not stored.
                   if (u < N && fields[u] != nullptr)
                       strips[static_cast<std::size_t>(strip)].*fields[u] = value;
               });
}

using InputField = int32_t InputStrip::*;
using OutputField = int32_t OutputStrip::*;

template <std::size_t N>
void ReadInputs(std::string_view segment, std::initializer_list<std::size_t> widths,
                const std::array<InputField, N>& fields, MixerState& state, int count) {
    ReadFields<InputStrip, N>(segment, widths, fields, state.inputs, count);
}

template <std::size_t N>
void ReadOutputs(std::string_view segment, std::initializer_list<std::size_t> widths,
                 const std::array<OutputField, N>& fields, MixerState& state) {
    ReadFields<OutputStrip, N>(segment, widths, fields, state.outputs, kOutputStripCount);
}

// The level and mute segments share one position layout; 22 and 23 address nothing.
void ReadLevels(std::string_view segment, std::size_t digits, InputField inField,
                InputField effectOutField, OutputField outField, MixerState& state) {
    // Reads 28 positions of one unit each. Example: position 24 writes the delay strip's inField,
    // 25 its effectOutField, 26 the reverb strip's inField and 27 the reverb strip's
    // effectOutField.
    ReadGroups(segment, {digits}, 28, [&](int pos, int, int32_t value) {
        if (pos < kChannelCount) {
            state.inputs[static_cast<std::size_t>(pos)].*inField = value;
        } else if (pos < kChannelCount + kOutputStripCount) {
            state.outputs[static_cast<std::size_t>(pos - kChannelCount)].*outField = value;
        } else if (pos >= 24) {
            InputStrip& fx = state.inputs[pos < 26 ? kDelayStrip : kReverbStrip];
            fx.*(pos % 2 == 0 ? inField : effectOutField) = value;
        }
    });
}

void ReadPeqBands(std::string_view segment, MixerState& state) {
    constexpr int kCarriedBands = 4;
    // Each input carries four bands of type, frequency, gain and q. Group 9 therefore lands on
    // input 2, band 1, counting from zero.
    ReadGroups(segment, {kByte, kWord, kByte, kByte}, kExchangedInputs * kCarriedBands,
               [&](int group, int unit, int32_t value) {
                   PeqBand& band = state.inputs[static_cast<std::size_t>(group / kCarriedBands)]
                                       .peqBands[static_cast<std::size_t>(group % kCarriedBands)];
                   switch (unit) {
                       case 0:
                           // The wire type is one-based, the stored type zero-based;
                           // BuildOutboundFrame adds the 1 back.
                           band.type = value - 1;
                           break;
                       case 1:
                           band.frequency = value;
                           break;
                       case 2:
                           // The wire gain is half the stored gain, so 0x4B (75) is stored as 150.
                           // This matches HalvedGain on the sending side.
                           band.gain = 2 * value;
                           break;
                       default:
                           band.q = value;
                           break;
                   }
               });
}

void ReadGeqGains(std::string_view segment, MixerState& state) {
    ReadGroups(segment, {kByte}, kOutputStripCount * kGeqBandCount,
               [&](int pos, int, int32_t value) {
                   // Consecutive bytes fill every geq band of one output before moving to the next
                   // output.
                   state.outputs[static_cast<std::size_t>(pos / kGeqBandCount)]
                       .geqBands[static_cast<std::size_t>(pos % kGeqBandCount)]
                       .gain = 2 * value;
               });
}

void ReadSends(std::string_view segment, MixerState& state) {
    // Eight bytes per input: units 0 to 3 go to sendAux and 4 to 7 to sendDante, indexed by unit %
    // 4.
    ReadGroups(segment, {kByte, kByte, kByte, kByte, kByte, kByte, kByte, kByte}, kExchangedInputs,
               [&](int strip, int unit, int32_t value) {
                   InputStrip& in = state.inputs[static_cast<std::size_t>(strip)];
                   auto& sends = unit < 4 ? in.sendAux : in.sendDante;
                   sends[static_cast<std::size_t>(unit % 4)] = value;
               });
}

void ReadSolos(std::string_view segment, MixerState& state) {
    // MAIN has no solo, so the outputs start at AUX 1.
    ReadGroups(segment, {kFlag}, 8 + kExchangedInputs, [&](int pos, int, int32_t value) {
        if (pos < 8) {
            // Position 0 goes to output 2, the first strip after the two MAIN sides.
            state.outputs[static_cast<std::size_t>(pos + 2)].solo = value;
        } else {
            state.inputs[static_cast<std::size_t>(pos - 8)].solo = value;
        }
    });
}

void ReadPans(std::string_view segment, MixerState& state) {
    // One byte per exchanged input, then one more byte for MAIN.
    ReadGroups(segment, {kByte}, kExchangedInputs + 1, [&](int pos, int, int32_t value) {
        if (pos < kExchangedInputs) {
            state.inputs[static_cast<std::size_t>(pos)].pan = value;
        } else {
            // One balance for both MAIN sides.
            state.outputs[0].pan = value;
            state.outputs[1].pan = value;
        }
    });
}

void ReadEffectParams(std::string_view segment, std::initializer_list<std::size_t> widths,
                      std::initializer_list<int> params, InputStrip& strip) {
    // A single group. params maps each unit's position to an index in effectParams, so units can
    // land in any order of parameters.
    ReadGroups(segment, widths, 1, [&](int, int unit, int32_t value) {
        const auto u = static_cast<std::size_t>(unit);
        if (u < params.size())
            strip.effectParams[static_cast<std::size_t>(params.begin()[u])] = value;
    });
}

void ReadPhantoms(std::string_view segment, MixerState& state) {
    // One byte in which bit i is input i's phantom flag. A mask of 0x05 turns on inputs 0 and 2
    // and writes 0 to every other phantom channel.
    ReadGroups(segment, {kByte}, 1, [&](int, int, int32_t mask) {
        for (int i = 0; i < kPhantomChannels; ++i) {
            state.inputs[static_cast<std::size_t>(i)].phantom = (mask >> i) & 1;
        }
    });
}

// The console's editors assume these ranges; a dump from older firmware may hold anything.
void MakeSafe(MixerState& state) {
    // Clamps each ranged field of the exchanged inputs and of all outputs. The eq flags and filter
    // types assigned outright come out fixed, whatever the dump held.
    for (int i = 0; i < kExchangedInputs; ++i) {
        InputStrip& in = state.inputs[static_cast<std::size_t>(i)];
        in.source = std::clamp(in.source, 0, 4);
        in.peqOn = 1;
        in.hpfType = 2;
        in.lpfType = 2;
        in.hpfFrequency = std::clamp(in.hpfFrequency, 20, 20000);
        in.lpfFrequency = std::clamp(in.lpfFrequency, 20, 20000);
        in.hpfSlope = std::clamp(in.hpfSlope, 2, 8);
        in.lpfSlope = std::clamp(in.lpfSlope, 2, 8);
        for (int b = 0; b < 4; ++b) {
            PeqBand& band = in.peqBands[static_cast<std::size_t>(b)];
            band.frequency = std::clamp(band.frequency, 20, 20000);
            band.gain = std::clamp(band.gain, 0, 300);
            band.q = std::clamp(band.q, 1, 200);
            band.type = std::clamp(band.type, 0, 2);
        }
    }
    for (OutputStrip& out : state.outputs) {
        out.geqOn = 1;
        out.pickupPoint = std::clamp(out.pickupPoint, 1, 3);
        for (PeqBand& band : out.geqBands) band.gain = std::clamp(band.gain, 0, 300);
    }
    // A forged or damaged dump must not put a fader at 195 dB or a gain past its channel's
    // preamp: every field with a range is put into it.
    ClampFields(state);
}

}  // namespace

bool ParseStateDump(std::string_view frame, MixerState& state) {
    if (!IsFrameOf(frame, 'Z')) return false;

    // Segments end at a ','; the checksum after the last one is not a segment.
    const std::string_view body = frame.substr(1, frame.size() - 2);
    std::array<std::string_view, kMaxSegments> segments{};
    int segmentCount = 0;
    std::size_t start = 0;
    // A segment is stored only when a comma ends it, so the checksum after the last comma is never
    // stored. For "Z,01,AB,1F2C" the segments are "Z", "01" and "AB".
    while (segmentCount < kMaxSegments) {
        const std::size_t comma = body.find(',', start);
        if (comma == std::string_view::npos) break;
        segments[static_cast<std::size_t>(segmentCount++)] = body.substr(start, comma - start);
        start = comma + 1;
    }
    // A segment the dump does not hold reads as empty, which stores nothing.
    const auto seg = [&](int i) { return segments[static_cast<std::size_t>(i)]; };

    using I = InputStrip;
    using O = OutputStrip;
    // Segments of one group per input fill consecutive strips from the first as far as they
    // go; those that name a fixed set of inputs stop at it.
    constexpr int kAsFarAsItGoes = kInputStripCount;
    // Segments 0 and 1 are not read into the state.
    ReadLevels(seg(2), kByte, &I::volume, &I::outVolume, &O::volume, state);
    ReadLevels(seg(3), kFlag, &I::mute, &I::outMute, &O::mute, state);
    ReadInputs(seg(4), {kFlag}, std::array{&I::gateOn}, state, kChannelCount);
    ReadInputs(seg(5), {kByte, kByte, kByte},
               std::array{&I::gateThreshold, &I::gateAttack, &I::gateRelease}, state,
               kAsFarAsItGoes);
    ReadInputs(seg(6), {kFlag}, std::array{&I::compOn}, state, kChannelCount);
    ReadInputs(
        seg(7), {kByte, kByte, kByte, kByte, kByte},
        std::array{&I::compRatio, &I::compThreshold, &I::compAttack, &I::compRelease, &I::compGain},
        state, kAsFarAsItGoes);
    ReadOutputs(seg(8), {kFlag}, std::array{&O::limiterOn}, state);
    ReadOutputs(seg(9), {kByte, kByte, kByte, kByte, kByte},
                std::array{&O::limiterRatio, &O::limiterThreshold, &O::limiterAttack,
                           &O::limiterRelease, &O::limiterGain},
                state);
    ReadInputs(seg(10), {kFlag}, std::array{&I::lpfOn}, state, kChannelCount);
    ReadInputs(seg(11), {kByte, kWord, kByte, kByte},
               std::array<InputField, 4>{&I::lpfType, &I::lpfFrequency, &I::lpfSlope, nullptr},
               state, kAsFarAsItGoes);
    ReadInputs(seg(12), {kFlag}, std::array{&I::hpfOn}, state, kChannelCount);
    ReadInputs(seg(13), {kByte, kWord, kByte, kByte},
               std::array<InputField, 4>{&I::hpfType, &I::hpfFrequency, &I::hpfSlope, nullptr},
               state, kAsFarAsItGoes);
    ReadInputs(seg(14), {kFlag}, std::array{&I::peqOn}, state, kExchangedInputs);
    ReadPeqBands(seg(15), state);
    ReadOutputs(seg(16), {kFlag}, std::array{&O::geqOn}, state);
    ReadGeqGains(seg(17), state);
    ReadInputs(seg(18), {kByte}, std::array{&I::sendMain}, state, kExchangedInputs);
    ReadSends(seg(19), state);
    ReadInputs(seg(20), {kByte, kByte}, std::array{&I::sendDelay, &I::sendReverb}, state,
               kExchangedInputs);
    ReadSolos(seg(21), state);
    ReadPans(seg(22), state);
    ReadEffectParams(seg(23), {kWord, kWord, kByte, kWord},
                     {kPreDelay1, kPreDelay2, kFeedback, kDelayLpf}, state.inputs[kDelayStrip]);
    ReadEffectParams(seg(24), {kByte, kByte, kByte, kByte, kByte, kWord},
                     {kRevDelay1, kRevDelay2, kRevDelay3, kRevDelay4, kRevTime, kRevLpf},
                     state.inputs[kReverbStrip]);
    ReadInputs(seg(25), {kFlag}, std::array{&I::polarity}, state, kAsFarAsItGoes);
    // Outputs 0 and 1 are MAIN, which has no pick-up point.
    ReadFields<OutputStrip, 1>(seg(26), {kFlag}, std::array{&O::pickupPoint},
                               std::span(state.outputs).subspan(2), kOutputStripCount - 2);
    ReadPhantoms(seg(27), state);
    ReadInputs(seg(28), {kByte}, std::array{&I::inputGain}, state, kAsFarAsItGoes);
    ReadInputs(seg(29), {kByte}, std::array{&I::source}, state, kAsFarAsItGoes);
    // Assigned even when the dump has no segment 30, in which case the version text becomes empty.
    state.deviceVersionText = std::string(seg(kVersionSegment));

    // Runs after every segment so the clamps apply to the final loaded values.
    MakeSafe(state);
    return true;
}

bool ParseMeterReport(std::string_view frame, MixerState& state) {
    if (!IsFrameOf(frame, 'Q')) return false;
    // The meters must all lie before the ",XXXX#" tail.
    if (frame.size() < kMeterOffset + 2 * kMeterUnits + 6) return false;

    // Positions below kChannelCount go to input meters. Positions 12 to 15 alternate meter and
    // outMeter on the delay strip (below 14) or the reverb strip. Position 16 and above go to
    // outputs 0 onward.
    ReadGroups(frame.substr(kMeterOffset, 2 * kMeterUnits), {kByte}, kMeterUnits,
               [&](int pos, int, int32_t value) {
                   if (pos < kChannelCount) {
                       state.inputs[static_cast<std::size_t>(pos)].meter = value;
                   } else if (pos < 16) {
                       InputStrip& fx = state.inputs[pos < 14 ? kDelayStrip : kReverbStrip];
                       (pos % 2 == 0 ? fx.meter : fx.outMeter) = value;
                   } else {
                       state.outputs[static_cast<std::size_t>(pos - 16)].meter = value;
                   }
               });
    return true;
}

}  // namespace veldar
