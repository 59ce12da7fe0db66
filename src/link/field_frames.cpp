/*
 * Describes every int32 field of the input and output strip records as table rows: name, band
 * field, element count, an accessor, the block whose frame carries it, and a range function.
 * Blocks map to frame letters through kLetters. Strips map to frame numbers through the kNumbering
 * spans, which FrameNumber and CommandStrip read in opposite directions. Describe joins a row with
 * a strip into a FieldInfo holding the path, a pointer into the state, MAIN's mirror, the range
 * and the frames from BlockFrames. LocateField goes back from a pointer to its row through byte
 * offsets measured once on a default record.
 */
#include "link/field_frames.h"

#include <array>
#include <algorithm>
#include <limits>

namespace veldar {

namespace {

// ---- Strip numbers by letter ----------------------------------------------------------------

// A run of strip numbers that addresses consecutive strips of one kind.
struct NumberSpan {
    char letter;
    int first;  // first strip number of the run
    int last;
    StripKind kind;
    int firstIndex;  // strip index that `first` addresses
    // FrameNumber skips spans whose flag differs from the strip's; each span here leaves it false,
    // so an effect-output strip gets no number from these spans.
    bool effectOutput = false;
};

// Every letter's numbering but A's, which is the strip number itself (model/strip_numbers.h).
// Inputs past an editor's limit never reach the device: gate,
// compressor and effect sends exist on the twelve channels, filters and input settings on the
// first sixteen inputs, the parametric bands on all eighteen, the bus sends and pan on the
// fourteen exchanged inputs.
constexpr NumberSpan kNumbering[] = {
    {'B', 1, 12, StripKind::Input, 0},
    {'C', 1, 12, StripKind::Input, 0},
    {'D', 1, 10, StripKind::Output, 0},
    {'E', 1, 16, StripKind::Input, 0},
    {'F', 1, 16, StripKind::Input, 0},
    {'G', 1, 18, StripKind::Input, 0},
    {'H', 1, 10, StripKind::Output, 0},
    {'I', 1, 14, StripKind::Input, 0},
    {'J', 1, 12, StripKind::Input, 0},
    // MAIN has no solo: 1-8 are AUX 1 .. DANTE 4.
    {'K', 1, 8, StripKind::Output, 2},
    {'K', 9, 22, StripKind::Input, 0},
    {'L', 1, 14, StripKind::Input, 0},
    {'L', 15, 15, StripKind::Output, 0},
    {'O', 1, 16, StripKind::Input, 0},
    // The pick-up command numbers outputs 3-10; the frame itself carries n - 2.
    {'P', 3, 10, StripKind::Output, 2},
};

// Indexed by Block's value in enum order: Level and EffectOutLevel share A, while None and
// EffectParam hold 0 because they have no letter of their own.
constexpr char kLetters[] = {0,   'A', 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H',
                             'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P', 0};
// The table needs one entry per Block up to EffectParam; a Block inserted before EffectParam
// without a letter here stops the build.
static_assert(std::size(kLetters) == static_cast<size_t>(Block::EffectParam) + 1);

// ---- Ranges ---------------------------------------------------------------------------------

constexpr ScaleRange kAny{std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};

template <Scale S>
ScaleRange Ranged(int, int) {
    // Only the scale matters; strip and element are ignored.
    return RangeOf(S);
}
template <int32_t Min, int32_t Max>
ScaleRange Between(int, int) {
    // Literal bounds, for fields with no scale of their own.
    return {Min, Max};
}
ScaleRange Unbounded(int, int) { return kAny; }
// The preamp's ceiling depends on the input, so the strip index is passed on.
ScaleRange PreampRange(int index, int) { return {0, PreampGainMaximum(index)}; }

// Only the DELAY strip's first four and the Reverb strip's last six parameters mean anything.
ScaleRange EffectParamRange(int index, int k) {
    if (index == kDelayStrip) {
        switch (k) {
            case kPreDelay1:
            case kPreDelay2: return RangeOf(Scale::PreDelay);
            case kFeedback: return RangeOf(Scale::Feedback);
            case kDelayLpf: return RangeOf(Scale::Frequency);
            default: return kAny;
        }
    }
    // On the Reverb strip, elements from kRevDelay1 on are ranged: up to kRevDelay4 as delay
    // times, kRevTime as a reverb time, and any other as a frequency.
    if (index == kReverbStrip && k >= kRevDelay1) {
        if (k <= kRevDelay4) return RangeOf(Scale::DelayTime);
        return RangeOf(k == kRevTime ? Scale::ReverbTime : Scale::Frequency);
    }
    // Reverb elements before kRevDelay1 and every other strip stay unbounded.
    return kAny;
}

// ---- Rows -----------------------------------------------------------------------------------

template <class S, int32_t S::*M>
int32_t& Plain(S& s, int) {
    return s.*M;
}
template <class S, size_t N, std::array<int32_t, N> S::*M>
int32_t& Element(S& s, int k) {
    // k is not checked here; callers keep it below the row's count.
    return (s.*M)[static_cast<size_t>(k)];
}
template <class S, size_t N, std::array<PeqBand, N> S::*M, int32_t PeqBand::*F>
int32_t& BandField(S& s, int k) {
    return (s.*M)[static_cast<size_t>(k)].*F;
}

// Each macro fills a row's first four members, and #name makes the path name the member's own
// spelling. S must be a local alias wherever the macros expand.
#define VELDAR_PLAIN(name) #name, nullptr, 1, &Plain<S, &S::name>
#define VELDAR_ARRAY(name, n) #name, nullptr, n, &Element<S, n, &S::name>
#define VELDAR_BAND(bands, n, field) #bands, #field, n, &BandField<S, n, &S::bands, &PeqBand::field>

// A lambda supplies the S alias the macros need, and the array length is deduced. A row's index
// here is what LocateField stores and DescribeField looks up, so reordering rows changes those
// indices and ListFields' order.
const std::array kInputRows = [] {
    using S = InputStrip;
    using R = FieldRow<S>;
    return std::array{
        R{VELDAR_BAND(peqBands, kPeqBandCount, frequency), Block::PeqBand, &Ranged<Scale::Frequency>},
        R{VELDAR_BAND(peqBands, kPeqBandCount, gain), Block::PeqBand, &Ranged<Scale::EqGain>},
        R{VELDAR_BAND(peqBands, kPeqBandCount, q), Block::PeqBand, &Ranged<Scale::Q>},
        R{VELDAR_BAND(peqBands, kPeqBandCount, type), Block::PeqBand, &Between<0, 2>},
        R{VELDAR_PLAIN(peqOn), Block::PeqBand, &Ranged<Scale::Switch>},
        R{VELDAR_PLAIN(hpfFrequency), Block::HighPass, &Ranged<Scale::Frequency>},
        R{VELDAR_PLAIN(hpfType), Block::HighPass, &Between<0, 255>},
        R{VELDAR_PLAIN(hpfSlope), Block::HighPass, &Ranged<Scale::Slope>},
        R{VELDAR_PLAIN(hpfOn), Block::HighPass, &Ranged<Scale::Switch>},
        R{VELDAR_PLAIN(lpfFrequency), Block::LowPass, &Ranged<Scale::Frequency>},
        R{VELDAR_PLAIN(lpfType), Block::LowPass, &Between<0, 255>},
        R{VELDAR_PLAIN(lpfSlope), Block::LowPass, &Ranged<Scale::Slope>},
        R{VELDAR_PLAIN(lpfOn), Block::LowPass, &Ranged<Scale::Switch>},
        R{VELDAR_PLAIN(mute), Block::Level, &Ranged<Scale::Switch>},
        R{VELDAR_PLAIN(outMute), Block::EffectOutLevel, &Ranged<Scale::Switch>},
        R{VELDAR_PLAIN(pan), Block::Pan, &Ranged<Scale::Pan>},
        R{VELDAR_PLAIN(volume), Block::Level, &Ranged<Scale::Level>},
        R{VELDAR_PLAIN(outVolume), Block::EffectOutLevel, &Ranged<Scale::Level>},
        R{VELDAR_PLAIN(solo), Block::Solo, &Ranged<Scale::Switch>},
        R{VELDAR_PLAIN(meter), Block::None, &Unbounded},
        R{VELDAR_PLAIN(outMeter), Block::None, &Unbounded},
        R{VELDAR_PLAIN(phantom), Block::InputSettings, &Ranged<Scale::Switch>},
        R{VELDAR_PLAIN(polarity), Block::InputSettings, &Ranged<Scale::Switch>},
        R{VELDAR_PLAIN(source), Block::InputSettings, &Between<0, 4>},
        R{VELDAR_PLAIN(inputGain), Block::InputSettings, &PreampRange},
        R{VELDAR_PLAIN(compOn), Block::Compressor, &Ranged<Scale::Switch>},
        R{VELDAR_PLAIN(compThreshold), Block::Compressor, &Ranged<Scale::Threshold>},
        R{VELDAR_PLAIN(compAttack), Block::Compressor, &Ranged<Scale::Attack>},
        R{VELDAR_PLAIN(compRelease), Block::Compressor, &Ranged<Scale::Release>},
        R{VELDAR_PLAIN(compGain), Block::Compressor, &Ranged<Scale::MakeupGain>},
        R{VELDAR_PLAIN(compRatio), Block::Compressor, &Ranged<Scale::Ratio>},
        R{VELDAR_PLAIN(gateOn), Block::Gate, &Ranged<Scale::Switch>},
        R{VELDAR_PLAIN(gateThreshold), Block::Gate, &Ranged<Scale::Threshold>},
        R{VELDAR_PLAIN(gateKept), Block::None, &Unbounded},
        R{VELDAR_PLAIN(gateAttack), Block::Gate, &Ranged<Scale::Attack>},
        R{VELDAR_PLAIN(gateRelease), Block::Gate, &Ranged<Scale::Release>},
        R{VELDAR_PLAIN(sendMain), Block::BusSends, &Ranged<Scale::Level>},
        R{VELDAR_ARRAY(sendAux, 4), Block::BusSends, &Ranged<Scale::Level>},
        R{VELDAR_ARRAY(sendDante, 4), Block::BusSends, &Ranged<Scale::Level>},
        R{VELDAR_PLAIN(sendDelay), Block::EffectSends, &Ranged<Scale::Level>},
        R{VELDAR_PLAIN(sendReverb), Block::EffectSends, &Ranged<Scale::Level>},
        R{VELDAR_ARRAY(effectParams, kEffectParamCount), Block::EffectParam, &EffectParamRange},
        R{VELDAR_PLAIN(stripIndex), Block::None, &Unbounded},
    };
}();

// The geq band rows other than gain have Block None and no bounds, so they give no frames and
// clamping never changes them.
const std::array kOutputRows = [] {
    using S = OutputStrip;
    using R = FieldRow<S>;
    return std::array{
        // The graphic bands' frequencies are fixed centres; only their gains travel.
        R{VELDAR_BAND(geqBands, kGeqBandCount, frequency), Block::None, &Unbounded},
        R{VELDAR_BAND(geqBands, kGeqBandCount, gain), Block::GraphicEq, &Ranged<Scale::EqGain>},
        R{VELDAR_BAND(geqBands, kGeqBandCount, q), Block::None, &Unbounded},
        R{VELDAR_BAND(geqBands, kGeqBandCount, type), Block::None, &Unbounded},
        R{VELDAR_PLAIN(geqOn), Block::GraphicEq, &Ranged<Scale::Switch>},
        R{VELDAR_PLAIN(mute), Block::Level, &Ranged<Scale::Switch>},
        R{VELDAR_PLAIN(pan), Block::Pan, &Ranged<Scale::Pan>},
        R{VELDAR_PLAIN(volume), Block::Level, &Ranged<Scale::Level>},
        R{VELDAR_PLAIN(solo), Block::Solo, &Ranged<Scale::Switch>},
        R{VELDAR_PLAIN(meter), Block::None, &Unbounded},
        R{VELDAR_PLAIN(pickupPoint), Block::Pickup, &Between<1, 3>},
        R{VELDAR_PLAIN(limiterOn), Block::Limiter, &Ranged<Scale::Switch>},
        R{VELDAR_PLAIN(limiterThreshold), Block::Limiter, &Ranged<Scale::Threshold>},
        R{VELDAR_PLAIN(limiterAttack), Block::Limiter, &Ranged<Scale::Attack>},
        R{VELDAR_PLAIN(limiterRelease), Block::Limiter, &Ranged<Scale::LimiterRelease>},
        R{VELDAR_PLAIN(limiterGain), Block::Limiter, &Ranged<Scale::MakeupGain>},
        R{VELDAR_PLAIN(limiterRatio), Block::Limiter, &Ranged<Scale::Ratio>},
        R{VELDAR_PLAIN(stripIndex), Block::None, &Unbounded},
    };
}();

#undef VELDAR_PLAIN
#undef VELDAR_ARRAY
#undef VELDAR_BAND

// Byte offset of every element of every row inside its record, for LocateField.
template <class S>
struct Offsets {
    struct Entry {
        size_t offset;
        int row;
        int k;
    };
    std::vector<Entry> entries;

    // Calls every row's accessor on one default-built record and stores each element's distance
    // from the record's start. A pointer can then be matched to its row and element by offset
    // alone.
    explicit Offsets(std::span<const FieldRow<S>> rows) {
        S probe{};
        const auto* base = reinterpret_cast<const char*>(&probe);
        for (size_t r = 0; r < rows.size(); ++r) {
            for (int k = 0; k < rows[r].count; ++k) {
                const auto* at = reinterpret_cast<const char*>(&rows[r].at(probe, k));
                entries.push_back({static_cast<size_t>(at - base), static_cast<int>(r), k});
            }
        }
    }

    // A linear scan. An offset where no element starts, such as one inside a field, gives nullptr,
    // and the first entry wins if two share an offset.
    const Entry* Find(size_t offset) const {
        for (const Entry& e : entries) {
            if (e.offset == offset) return &e;
        }
        return nullptr;
    }
};

// The byte offset of `p` inside the array of records starting at `first`, as (record, offset).
template <class S, size_t N>
std::optional<std::pair<int, size_t>> Inside(const std::array<S, N>& strips, const int32_t* p) {
    const auto begin = reinterpret_cast<uintptr_t>(strips.data());
    const auto at = reinterpret_cast<uintptr_t>(p);
    // The end bound excludes the address one past the last record.
    if (at < begin || at >= begin + sizeof(S) * N) return std::nullopt;
    const uintptr_t delta = at - begin;
    // Splits by record size: with 400-byte records, a pointer 1208 bytes in gives record 3, offset
    // 8.
    return std::pair{static_cast<int>(delta / sizeof(S)), static_cast<size_t>(delta % sizeof(S))};
}

// Strip 3 of "inputs" with the peqBands row, sub "gain" and k 1 gives "inputs.3.peqBands.1.gain";
// a plain row gives "inputs.3.volume" with no index.
template <class S>
std::string PathOf(const char* top, int index, const FieldRow<S>& row, int k) {
    std::string path = std::string(top) + "." + std::to_string(index) + "." + row.name;
    // A band row keeps its index even with count 1, so every band field is spelled the same way.
    if (row.count > 1 || row.sub) path += "." + std::to_string(k);
    if (row.sub) path += std::string(".") + row.sub;
    return path;
}

// BlockFrames numbers parametric bands from 1 and keeps 0 for every band, so element k becomes
// band k + 1. Effect parameters pass the element index itself.
int BandOf(Block block, int k) {
    if (block == Block::PeqBand) return k + 1;
    if (block == Block::EffectParam) return k;
    return 0;
}

template <class S>
FieldInfo Describe(MixerState& state, const StripRef& strip, const FieldRow<S>& row, int k) {
    constexpr bool input = std::is_same_v<S, InputStrip>;
    FieldInfo info;
    // if constexpr picks the array at compile time, so the lambda has a single return type.
    auto& strips = [&state]() -> auto& {
        if constexpr (input) {
            return state.inputs;
        } else {
            return state.outputs;
        }
    }();
    // strip.index is not checked against the array's size.
    S& s = strips[static_cast<size_t>(strip.index)];
    info.path = PathOf(input ? "inputs" : "outputs", strip.index, row, k);
    info.value = &row.at(s, k);
    info.block = row.block;
    info.band = BandOf(row.block, k);
    // peqOn travels in every band's frame.
    if (row.block == Block::PeqBand && row.count == 1) info.band = 0;
    info.range = row.range(strip.index, k);
    if constexpr (!input) {
        // Output 0 is MAIN's first side, so in paired blocks the same element of output 1 becomes
        // its mirror.
        if (strip.index == 0 && MainPaired(row.block)) info.mirror = &row.at(state.outputs[1], k);
    }
    StripRef ref = strip;
    // Only the effect-output level rows use effect-output numbering, which BlockFrames' Level
    // branch reads from this flag.
    ref.effectOutput = row.block == Block::EffectOutLevel;
    info.frames = BlockFrames(row.block, ref, info.band);
    return info;
}

}  // namespace

// No bounds check, so the value must be a declared Block.
char BlockLetter(Block block) { return kLetters[static_cast<size_t>(block)]; }

// Level is paired in BlockFrames' own branch; Limiter and GraphicEq use the generic pairing at its
// end.
bool MainPaired(Block block) {
    return block == Block::Level || block == Block::Limiter || block == Block::GraphicEq;
}

std::optional<int> FrameNumber(char letter, const StripRef& strip) {
    // A uses its own numbering, where 0 means the strip has no number.
    if (letter == 'A') {
        const int n = StripNumberOf(strip);
        return n != 0 ? std::optional<int>(n) : std::nullopt;
    }
    // Spans that do not match, or that place n outside their run, are skipped, so a letter with
    // two spans, such as K or L, tries both.
    for (const NumberSpan& span : kNumbering) {
        if (span.letter != letter || span.kind != strip.kind ||
            span.effectOutput != strip.effectOutput) {
            continue;
        }
        // Output index 2 on K's first span gives 1 + 2 - 2 = 1. Output 0 gives -1, which is out of
        // range, so MAIN gets no K number. Input 0 on K's second span gives 9.
        const int n = span.first + strip.index - span.firstIndex;
        if (n >= span.first && n <= span.last) return n;
    }
    return std::nullopt;
}

// Reverses FrameNumber using the letter's first span whose run holds n: K 9 gives input 0, and P 5
// gives output 4.
std::optional<StripRef> CommandStrip(char letter, int n) {
    if (letter == 'A') return StripFromNumber(n);
    for (const NumberSpan& span : kNumbering) {
        if (span.letter == letter && n >= span.first && n <= span.last) {
            return StripRef{span.kind, span.firstIndex + n - span.first, span.effectOutput};
        }
    }
    return std::nullopt;
}

std::vector<OutboundCommand> BlockFrames(Block block, const StripRef& strip, int band) {
    switch (block) {
        case Block::None:
            return {};
        case Block::Reverb:
            // Reverb and Delay frames carry no strip number.
            return {{'M'}};
        case Block::Delay:
            return {{'N'}};
        case Block::EffectParam:
            // Here band is the effect parameter index. Only DELAY and Reverb input parameters in
            // these index ranges are sent, each in its effect's frame.
            if (strip.kind != StripKind::Input) return {};
            if (strip.index == kDelayStrip && band >= kPreDelay1 && band <= kDelayLpf) return {{'N'}};
            if (strip.index == kReverbStrip && band >= kRevDelay1 && band <= kRevLpf) return {{'M'}};
            return {};
        case Block::Pan:
            // Every output's pan knob drives the main balance.
            if (strip.kind == StripKind::Output) return {{'L', *FrameNumber('L', {StripKind::Output, 0})}};
            break;
        case Block::EffectOutLevel:
        case Block::Level: {
            StripRef ref = strip;
            ref.effectOutput = block == Block::EffectOutLevel;
            // Only input strips have effect outputs to number.
            if (ref.effectOutput && ref.kind != StripKind::Input) return {};
            const auto n = FrameNumber('A', ref);
            if (!n) return {};
            std::vector<OutboundCommand> frames{{'A', *n}};
            // MAIN's level goes out for both sides, first side first.
            if (strip.kind == StripKind::Output && strip.index == 0) {
                frames.push_back({'A', *FrameNumber('A', {StripKind::Output, 1})});
            }
            return frames;
        }
        case Block::PeqBand: {
            const auto n = FrameNumber('G', strip);
            if (!n) return {};
            // A band outside 1..kPeqBandCount other than 0 gives no frame. Band 0 gives one frame
            // per band, in band order.
            if (band >= 1 && band <= kPeqBandCount) return {{'G', *n, band}};
            if (band != 0) return {};
            std::vector<OutboundCommand> frames;
            for (int b = 1; b <= kPeqBandCount; ++b) frames.push_back({'G', *n, b});
            return frames;
        }
        default:
            break;
    }
    const char letter = BlockLetter(block);
    StripRef ref = strip;
    // Effect-output strips match no span in kNumbering, so the generic path numbers the plain
    // strip.
    ref.effectOutput = false;
    // Gate on input index 12 gives B 13, outside 1..12, so no frame is sent.
    const auto n = FrameNumber(letter, ref);
    if (!n) return {};
    std::vector<OutboundCommand> frames{{letter, *n}};
    // Limiter and GraphicEq of output 0 also send output 1's frame, for example D 1 then D 2.
    if (MainPaired(block) && strip.kind == StripKind::Output && strip.index == 0) {
        frames.push_back({letter, *FrameNumber(letter, {StripKind::Output, 1})});
    }
    return frames;
}

std::span<const FieldRow<InputStrip>> InputFieldRows() { return kInputRows; }
std::span<const FieldRow<OutputStrip>> OutputFieldRows() { return kOutputRows; }

std::optional<FieldLocation> LocateField(const MixerState& state, const int32_t* field) {
    // Built on the first call and kept, since both row tables are fixed.
    static const Offsets<InputStrip> kInputOffsets(kInputRows);
    static const Offsets<OutputStrip> kOutputOffsets(kOutputRows);
    // A pointer inside the input array that starts no element returns nullopt without trying
    // outputs, because it cannot lie in both arrays.
    if (const auto in = Inside(state.inputs, field)) {
        if (const auto* e = kInputOffsets.Find(in->second)) {
            return FieldLocation{{StripKind::Input, in->first}, e->row, e->k};
        }
        return std::nullopt;
    }
    if (const auto out = Inside(state.outputs, field)) {
        if (const auto* e = kOutputOffsets.Find(out->second)) {
            return FieldLocation{{StripKind::Output, out->first}, e->row, e->k};
        }
    }
    return std::nullopt;
}

// The state is non-const because the returned value and mirror pointers allow writes.
std::optional<FieldInfo> DescribeField(MixerState& state, const int32_t* field) {
    const auto at = LocateField(state, field);
    if (!at) return std::nullopt;
    if (at->strip.kind == StripKind::Input) {
        return Describe(state, at->strip, kInputRows[static_cast<size_t>(at->row)], at->k);
    }
    return Describe(state, at->strip, kOutputRows[static_cast<size_t>(at->row)], at->k);
}

std::vector<FieldInfo> ListFields(MixerState& state) {
    // Each FieldInfo points into state, so the list stays valid only while state does.
    std::vector<FieldInfo> fields;
    fields.reserve(2200);
    for (int i = 0; i < kInputStripCount; ++i) {
        for (const auto& row : kInputRows) {
            for (int k = 0; k < row.count; ++k) {
                fields.push_back(Describe(state, {StripKind::Input, i}, row, k));
            }
        }
    }
    for (int o = 0; o < kOutputStripCount; ++o) {
        for (const auto& row : kOutputRows) {
            for (int k = 0; k < row.count; ++k) {
                fields.push_back(Describe(state, {StripKind::Output, o}, row, k));
            }
        }
    }
    return fields;
}

std::optional<FieldInfo> FindField(MixerState& state, std::string_view path) {
    // Builds the whole list for each lookup, then compares paths in order.
    for (FieldInfo& field : ListFields(state)) {
        // Moves the match out of the temporary list.
        if (field.path == path) return std::move(field);
    }
    return std::nullopt;
}

std::vector<std::string> ClampFields(MixerState& state) {
    std::vector<std::string> changed;
    const auto clampAll = [&changed](auto& strips, auto rows, const char* top) {
        for (size_t i = 0; i < strips.size(); ++i) {
            for (const auto& row : rows) {
                for (int k = 0; k < row.count; ++k) {
                    int32_t& v = row.at(strips[i], k);
                    const ScaleRange r = row.range(static_cast<int>(i), k);
                    // std::clamp requires min no greater than max, which every range function must
                    // keep.
                    const int32_t clamped = std::clamp(v, r.min, r.max);
                    if (clamped == v) continue;
                    v = clamped;
                    // Paths come out in strip, row and element order, inputs first.
                    changed.push_back(PathOf(top, static_cast<int>(i), row, k));
                }
            }
        }
    };
    clampAll(state.inputs, InputFieldRows(), "inputs");
    clampAll(state.outputs, OutputFieldRows(), "outputs");
    return changed;
}

}  // namespace veldar
