/*
 * Turns one processing block of a MixerState into a fixed-width hex text and back, using a single
 * field walk per family. Walk picks the strip from the family's target and hands each field, in
 * text order, to a Writer, Checker or Reader, so the three always agree on the layout. Encoding
 * clamps each value into its width. Decoding checks the strip and the length, runs Checker over
 * the whole text, and runs Reader to store values only when no position failed.
 */
#include "library/preset_text.h"

#include <algorithm>
#include <cstdio>

namespace veldar {

namespace {

// Indexed by the PresetFamily value, so its order must follow the enum. Each textLength is the sum
// of the walk's widths: REV is 5 × 2 + 4 + 4 bands × 14 = 70, and PEQ is 4 × 14 + 2 separators + 2
// × 12 = 82.
constexpr std::array<PresetFamilyInfo, 7> kInfos = {{
    {"REV", "REVDATA", 70, PresetTarget::ReverbStrip},
    {"DELAY", "DELAYDTA", 14, PresetTarget::DelayStrip},
    {"NOISE", "NOISEDATA", 8, PresetTarget::Input},
    {"Compressor", "CompressorDATA", 12, PresetTarget::Input},
    {"PEQ", "PEQDATA", 82, PresetTarget::Input},
    {"LIMIT", "LIMITDATA", 12, PresetTarget::Output},
    {"GEQ", "GEQDATA", 124, PresetTarget::Output},
}};

constexpr int kBandsInPreset = 4;

// One walk over a family's layout serves writing, checking and reading: the Io sees each
// field in text order with its width (2 or 4 hex digits) or a separator.
template <class Band, class Io>
void WalkBand(Band& band, Io& io) {
    io.Field(2, band.type);
    io.Field(4, band.q);
    io.Field(4, band.gain);
    io.Field(4, band.frequency);
}

template <class In, class Io>
void WalkInput(PresetFamily family, In& in, Io& io) {
    auto& fx = in.effectParams;
    switch (family) {
        case PresetFamily::Rev:
            io.Field(2, fx[kRevDelay1]);
            io.Field(2, fx[kRevDelay2]);
            io.Field(2, fx[kRevDelay3]);
            io.Field(2, fx[kRevDelay4]);
            io.Field(2, fx[kRevTime]);
            io.Field(4, fx[kRevLpf]);
            for (int b = 0; b < kBandsInPreset; ++b)
                WalkBand(in.peqBands[static_cast<size_t>(b)], io);
            return;
        case PresetFamily::Delay:
            io.Field(4, fx[kPreDelay1]);
            io.Field(4, fx[kPreDelay2]);
            io.Field(2, fx[kFeedback]);
            io.Field(4, fx[kDelayLpf]);
            return;
        case PresetFamily::Noise:
            io.Field(2, in.gateOn);
            io.Field(2, in.gateThreshold);
            io.Field(2, in.gateAttack);
            io.Field(2, in.gateRelease);
            return;
        case PresetFamily::Compressor:
            // Not the compressor frame's order: the stored texts have always used this one.
            io.Field(2, in.compOn);
            io.Field(2, in.compThreshold);
            io.Field(2, in.compRatio);
            io.Field(2, in.compAttack);
            io.Field(2, in.compRelease);
            io.Field(2, in.compGain);
            return;
        case PresetFamily::Peq:
            for (int b = 0; b < kBandsInPreset; ++b)
                WalkBand(in.peqBands[static_cast<size_t>(b)], io);
            io.Separator();
            io.Field(2, in.hpfOn);
            io.Field(2, in.hpfType);
            io.Field(4, in.hpfSlope);
            io.Field(4, in.hpfFrequency);
            io.Separator();
            io.Field(2, in.lpfOn);
            io.Field(2, in.lpfType);
            io.Field(4, in.lpfSlope);
            io.Field(4, in.lpfFrequency);
            return;
        // LIMIT and GEQ never get here, because Walk sends their Output target to WalkOutput.
        default:
            return;
    }
}

template <class Out, class Io>
void WalkOutput(PresetFamily family, Out& out, Io& io) {
    if (family == PresetFamily::Limit) {
        io.Field(2, out.limiterOn);
        io.Field(2, out.limiterThreshold);
        io.Field(2, out.limiterRatio);
        io.Field(2, out.limiterAttack);
        io.Field(2, out.limiterRelease);
        io.Field(2, out.limiterGain);
    } else if (family == PresetFamily::Geq) {
        for (auto& band : out.geqBands) io.Field(4, band.gain);
    }
}

// Templated on State so the same walk takes a const MixerState for writing and a mutable one for
// reading. REV and DELAY always use their fixed strip and ignore `strip`. The other targets index
// by `strip`, so it must already pass PresetStripValid.
template <class State, class Io>
void Walk(PresetFamily family, State& state, int strip, Io& io) {
    const auto index = static_cast<size_t>(strip);
    switch (InfoOf(family).target) {
        case PresetTarget::ReverbStrip:
            WalkInput(family, state.inputs[kReverbStrip], io);
            return;
        case PresetTarget::DelayStrip:
            WalkInput(family, state.inputs[kDelayStrip], io);
            return;
        case PresetTarget::Input:
            WalkInput(family, state.inputs[index], io);
            return;
        case PresetTarget::Output:
            WalkOutput(family, state.outputs[index], io);
            return;
    }
}

class Writer {
public:
    // Clamps before printing so the text keeps its width: 300 in a 2-digit field becomes FF, -5
    // becomes 00, and 0x1234 in a 4-digit field prints 1234. %0*X zero-pads to `width` in
    // upper-case hex, and four digits plus the terminator fit the 8-byte buffer.
    void Field(int width, int32_t value) {
        const int32_t top = width == 2 ? 0xFF : 0xFFFF;
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "%0*X", width,
                      static_cast<unsigned>(std::clamp<int32_t>(value, 0, top)));
        text += buffer;
    }
    void Separator() { text += ','; }
    std::string text;
};

// -1 marks a non-hex character. Checker tests for it, and Reader only runs once no field position
// returned it.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Checks every position before anything is stored; reading only starts once this passed.
class Checker {
public:
    explicit Checker(std::string_view text) : text_(text) {}
    // Ignores the value, so the state is never written. Only the first bad position is kept: once
    // error is set, later Field calls skip their loop. Positions are reported 1-based, so a bad
    // first character reads "character 1".
    void Field(int width, const int32_t&) {
        for (int i = 0; i < width && !error; ++i, ++at_) {
            if (HexDigit(text_[at_]) < 0) {
                error = "character " + std::to_string(at_ + 1) + " is not a hexadecimal digit";
            }
        }
    }
    // Always steps past the separator position, even after an error, so at_ stays in line with the
    // layout.
    void Separator() {
        if (!error && text_[at_] != ',') {
            error = "character " + std::to_string(at_ + 1) + " should be ','";
        }
        ++at_;
    }
    std::optional<std::string> error;

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}
    // Does no checking and relies on Checker having passed on the same text; the two digits "1a"
    // give 1 × 16 + 10 = 26.
    void Field(int width, int32_t& value) {
        int32_t v = 0;
        for (int i = 0; i < width; ++i) v = v * 16 + HexDigit(text_[at_++]);
        value = v;
    }
    void Separator() { ++at_; }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace

// No bounds check, so the family must be one of the seven enum values.
const PresetFamilyInfo& InfoOf(PresetFamily family) {
    return kInfos[static_cast<size_t>(family)];
}

bool PresetStripValid(PresetFamily family, int strip) {
    switch (InfoOf(family).target) {
        case PresetTarget::ReverbStrip:
        case PresetTarget::DelayStrip:
            return true;
        case PresetTarget::Input:
            return strip >= 0 && strip < kInputStripCount;
        case PresetTarget::Output:
            return strip >= 0 && strip < kOutputStripCount;
    }
    // Only reached for a target value outside the four enumerators.
    return false;
}

std::string EncodePreset(PresetFamily family, const MixerState& state, int strip) {
    Writer writer;
    Walk(family, state, strip, writer);
    return writer.text;
}

std::optional<std::string> DecodePreset(PresetFamily family, std::string_view text,
                                        MixerState& state, int strip) {
    const PresetFamilyInfo& info = InfoOf(family);
    // Checked first because Walk indexes the state by the strip.
    if (!PresetStripValid(family, strip)) return "there is no such strip";
    // Must come before Checker, which reads text_[at_] without bounds and relies on the text
    // having exactly the layout's length.
    if (text.size() != info.textLength) {
        return "the data has " + std::to_string(text.size()) + " characters where " +
               std::to_string(info.textLength) + " are expected";
    }
    Checker checker(text);
    Walk(family, state, strip, checker);
    if (checker.error) return checker.error;

    Reader reader(text);
    Walk(family, state, strip, reader);
    // The two MAIN outputs are one pair: the editors keep them equal, and so does a recall.
    if (info.target == PresetTarget::Output && strip == 0) {
        Reader mirror(text);
        WalkOutput(family, state.outputs[1], mirror);
    }
    return std::nullopt;
}

}  // namespace veldar
