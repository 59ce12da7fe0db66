/*
 * Plays the device end of the console link. ApplyConsoleFrame checks a console frame's checksum,
 * splits its comma-ended fields by the layout of its letter, and writes the values into a
 * MixerState. BuildStateDump and BuildMeterReport do the reverse: they serialise a state into
 * device frames through DumpWriter or a plain string, closed by FinishFrame. DiffExchangedFields
 * names every field that differs between two states, among the fields these frames carry, so a
 * round trip can be checked. RandomDeviceState and DemoDeviceState build the states used for such
 * checks and for seeds.
 */
#include "sim/device_codec.h"

#include <random>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "link/frame_codec.h"
#include "link/outbound.h"
#include "model/strip_numbers.h"

namespace veldar::sim {

namespace {

// ---- Reading console frames ----

// H is the widest frame: unit, n, on and 31 gains.
constexpr std::size_t kMaxFields = 34;

using FieldValues = std::array<int32_t, kMaxFields>;

// Accepts both upper- and lower-case hex; -1 marks any other character, and ParseField rejects the
// field on it.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// One field in a layout character: '2' two hex digits, '4' four, 'd' two decimal digits.
std::optional<int32_t> ParseField(std::string_view text, char format) {
    // The field must be exactly as wide as its format, so "5" or "005" fails a '2' field. With
    // '2', "1F" gives 1*16+15 = 31; with 'd', "12" gives 12.
    const std::size_t width = format == '4' ? 4 : 2;
    if (text.size() != width) return std::nullopt;
    int32_t value = 0;
    for (char c : text) {
        const int digit = format == 'd' ? (c >= '0' && c <= '9' ? c - '0' : -1) : HexDigit(c);
        if (digit < 0) return std::nullopt;
        value = value * (format == 'd' ? 10 : 16) + digit;
    }
    return value;
}

// Field layout of each letter, the unit number first.
std::optional<std::string_view> LayoutOf(char letter) {
    // Each character describes one field, and the unit is the first. Letters not listed give
    // nullopt, and ParseFields then rejects the frame. H's 34 characters are what kMaxFields is
    // sized to.
    switch (letter) {
        case 'A':
            return "2222";
        case 'B':
            return "222222";
        case 'C':
        case 'D':
            return "22222222";
        case 'E':
        case 'F':
            return "2222422";
        case 'G':
            return "22222422";
        case 'H':
            return "2222222222222222222222222222222222";
        case 'I':
            return "22222222222";
        case 'J':
            return "2222";
        case 'K':
        case 'L':
            return "222";
        case 'M':
            return "2222224";
        case 'N':
            return "24424";
        case 'O':
            return "222222";
        case 'P':
            return "22d";
        case 'Q':
            return "22";
        case 'Z':
            return "2";
        default:
            return std::nullopt;
    }
}

// Splits the text between "%L," and the checksum into fields, each ended by ',', and checks
// them against the letter's layout.
bool ParseFields(std::string_view frame, FieldValues& values) {
    // frame[1] and frame[2] are indexed directly. ApplyConsoleFrame only calls this after
    // FrameChecksumValid has accepted the frame.
    const auto layout = LayoutOf(frame[1]);
    if (!layout || frame[2] != ',') return false;
    // Drops the three-character "%L," head and the last five characters, the four checksum
    // characters and '#'. For "%Q,01,00,XXXX#" this leaves "01,00,".
    std::string_view rest = frame.substr(3, frame.size() - 3 - 5);
    // Every field, the last included, must end in a comma. Leftover text after the layout's fields
    // makes rest non-empty and fails the frame, and so does a missing comma.
    for (std::size_t i = 0; i < layout->size() && i < values.size(); ++i) {
        const std::size_t comma = rest.find(',');
        if (comma == std::string_view::npos) return false;
        const auto value = ParseField(rest.substr(0, comma), (*layout)[i]);
        if (!value) return false;
        values[i] = *value;
        rest.remove_prefix(comma + 1);
    }
    return rest.empty();
}

// Both references are bound, with index 0 standing in for the strip kind not addressed, so only
// the one that matches ref.kind may be written. v[0] is the unit and v[1] the strip number, so
// values start at v[2]. Letters A, M, N, Q and Z never reach here, and others fall to default.
void ApplyStripFields(char letter, const FieldValues& v, const StripRef& ref, MixerState& state) {
    const bool isInput = ref.kind == StripKind::Input;
    const auto index = static_cast<std::size_t>(ref.index);
    InputStrip& in = state.inputs[isInput ? index : 0];
    OutputStrip& out = state.outputs[isInput ? 0 : index];
    switch (letter) {
        case 'B':
            in.gateOn = v[2];
            in.gateThreshold = v[3];
            in.gateAttack = v[4];
            in.gateRelease = v[5];
            break;
        case 'C':
            in.compOn = v[2];
            in.compRatio = v[3];
            in.compThreshold = v[4];
            in.compAttack = v[5];
            in.compRelease = v[6];
            in.compGain = v[7];
            break;
        case 'D':
            out.limiterOn = v[2];
            out.limiterRatio = v[3];
            out.limiterThreshold = v[4];
            out.limiterAttack = v[5];
            out.limiterRelease = v[6];
            out.limiterGain = v[7];
            break;
        case 'E':
            in.lpfOn = v[2];
            in.lpfType = v[3];
            in.lpfFrequency = v[4];
            in.lpfSlope = v[5];
            break;
        case 'F':
            in.hpfOn = v[2];
            in.hpfType = v[3];
            in.hpfFrequency = v[4];
            in.hpfSlope = v[5];
            break;
        case 'G': {
            in.peqOn = v[2];
            // v[3] is a 1-based band number that ApplyConsoleFrame has already range-checked. The
            // type travels as type + 1 and the gain as half, so a field of 90 stores a gain of
            // 180.
            PeqBand& band = in.peqBands[static_cast<std::size_t>(v[3] - 1)];
            band.type = v[4] - 1;
            band.frequency = v[5];
            band.gain = 2 * v[6];
            band.q = v[7];
            break;
        }
        case 'H':
            out.geqOn = v[2];
            for (std::size_t b = 0; b < out.geqBands.size(); ++b)
                out.geqBands[b].gain = 2 * v[3 + b];
            break;
        case 'I':
            in.sendMain = v[2];
            // v[3]..v[6] are the four AUX sends and v[7]..v[10] the four DANTE sends.
            for (std::size_t k = 0; k < 4; ++k) {
                in.sendAux[k] = v[3 + k];
                in.sendDante[k] = v[7 + k];
            }
            break;
        case 'J':
            in.sendDelay = v[2];
            in.sendReverb = v[3];
            break;
        case 'K':
            (isInput ? in.solo : out.solo) = v[2];
            break;
        case 'L':
            if (isInput) {
                in.pan = v[2];
            } else {
                // One balance for both MAIN sides.
                state.outputs[0].pan = v[2];
                state.outputs[1].pan = v[2];
            }
            break;
        case 'O':
            in.polarity = v[2];
            in.source = v[3];
            // v[4] is a phantom bitmask applied to the first kPhantomChannels inputs, whatever
            // strip the frame named, with bit i going to input i. For example, 0x18 turns on
            // inputs 3 and 4 and clears the rest.
            for (int i = 0; i < kPhantomChannels; ++i) {
                state.inputs[static_cast<std::size_t>(i)].phantom = (v[4] >> i) & 1;
            }
            in.inputGain = v[5];
            break;
        case 'P':
            out.pickupPoint = v[2];
            break;
        default:
            break;
    }
}

// ---- Writing device frames ----

class DumpWriter {
public:
    // Every dump starts with the letter Z and unit 01. Callers write values, close each segment
    // with EndSegment, then call Finish once, which moves the text into FinishFrame to append the
    // checksum.
    DumpWriter() : text_("%Z,01,") {}

    void Flag(int32_t v) { Hex(v, 1); }
    void Byte(int32_t v) { Hex(v, 2); }
    void Word(int32_t v) { Hex(v, 4); }
    void Text(std::string_view text) { text_.append(text); }
    void EndSegment() { text_.push_back(','); }
    std::string Finish() { return FinishFrame(std::move(text_)); }

private:
    // Clamps to the largest value the digit count can hold and writes upper-case hex, most
    // significant digit first. Byte(300) becomes "FF", Flag(-1) becomes "0" and Word(20000)
    // becomes "4E20".
    void Hex(int32_t v, int digits) {
        const int32_t max = (1 << (4 * digits)) - 1;
        auto value = static_cast<unsigned>(std::clamp(v, 0, max));
        for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
            text_.push_back("0123456789ABCDEF"[(value >> shift) & 0xF]);
        }
    }

    std::string text_;
};

const InputStrip& In(const MixerState& s, int i) {
    return s.inputs[static_cast<std::size_t>(i)];
}
const OutputStrip& Out(const MixerState& s, int i) {
    return s.outputs[static_cast<std::size_t>(i)];
}

// ---- Comparing states ----

struct InputField {
    // A display name paired with a pointer to member, so one comparison loop can walk a whole
    // table of fields.
    const char* name;
    int32_t InputStrip::*member;
};
struct OutputField {
    const char* name;
    int32_t OutputStrip::*member;
};

// Compared only for the channel strips, 0 up to kChannelCount.
const InputField kChannelFields[] = {
    {"volume", &InputStrip::volume},
    {"mute", &InputStrip::mute},
    {"gateOn", &InputStrip::gateOn},
    {"gateThreshold", &InputStrip::gateThreshold},
    {"gateAttack", &InputStrip::gateAttack},
    {"gateRelease", &InputStrip::gateRelease},
    {"compOn", &InputStrip::compOn},
    {"compRatio", &InputStrip::compRatio},
    {"compThreshold", &InputStrip::compThreshold},
    {"compAttack", &InputStrip::compAttack},
    {"compRelease", &InputStrip::compRelease},
    {"compGain", &InputStrip::compGain},
    {"lpfOn", &InputStrip::lpfOn},
    {"lpfType", &InputStrip::lpfType},
    {"lpfFrequency", &InputStrip::lpfFrequency},
    {"lpfSlope", &InputStrip::lpfSlope},
    {"hpfOn", &InputStrip::hpfOn},
    {"hpfType", &InputStrip::hpfType},
    {"hpfFrequency", &InputStrip::hpfFrequency},
    {"hpfSlope", &InputStrip::hpfSlope},
    {"polarity", &InputStrip::polarity},
    {"inputGain", &InputStrip::inputGain},
    {"source", &InputStrip::source},
};

// Carried for the channels and both effect strips.
const InputField kExchangedInputFields[] = {
    {"peqOn", &InputStrip::peqOn},         {"sendMain", &InputStrip::sendMain},
    {"sendDelay", &InputStrip::sendDelay}, {"sendReverb", &InputStrip::sendReverb},
    {"solo", &InputStrip::solo},           {"pan", &InputStrip::pan},
};

// Compared only for the delay and reverb strips.
const InputField kEffectStripFields[] = {
    {"volume", &InputStrip::volume},
    {"mute", &InputStrip::mute},
    {"outVolume", &InputStrip::outVolume},
    {"outMute", &InputStrip::outMute},
};

// Compared for every output strip. Solo, pick-up point and balance are handled separately because
// they depend on the strip.
const OutputField kOutputFields[] = {
    {"volume", &OutputStrip::volume},
    {"mute", &OutputStrip::mute},
    {"limiterOn", &OutputStrip::limiterOn},
    {"limiterRatio", &OutputStrip::limiterRatio},
    {"limiterThreshold", &OutputStrip::limiterThreshold},
    {"limiterAttack", &OutputStrip::limiterAttack},
    {"limiterRelease", &OutputStrip::limiterRelease},
    {"limiterGain", &OutputStrip::limiterGain},
    {"geqOn", &OutputStrip::geqOn},
};

// Collects one dotted name per unequal pair. Check("inputs", 2, "volume") gives "inputs.2.volume",
// CheckIndexed adds the element, as in "inputs.0.peqBands.1.gain", and an empty field leaves
// "inputs.0.sendAux.3".
class Differ {
public:
    void Check(std::string_view prefix, int index, std::string_view field, int32_t a, int32_t b) {
        if (a == b) return;
        std::string name(prefix);
        name += '.';
        name += std::to_string(index);
        name += '.';
        name += field;
        names_.push_back(std::move(name));
    }

    void CheckIndexed(std::string_view prefix, int index, std::string_view array, int element,
                      std::string_view field, int32_t a, int32_t b) {
        if (a == b) return;
        std::string inner(array);
        inner += '.';
        inner += std::to_string(element);
        if (!field.empty()) {
            inner += '.';
            inner += field;
        }
        Check(prefix, index, inner, a, b);
    }

    void Add(std::string name) { names_.push_back(std::move(name)); }
    std::vector<std::string> Take() { return std::move(names_); }

private:
    std::vector<std::string> names_;
};

}  // namespace

// Returns false for a bad checksum, an unknown letter, malformed fields or a strip number that
// maps to nothing. The state is only written after the frame has fully parsed. The checksum is
// checked first, so ParseFields only sees frames FrameChecksumValid accepted. v starts zeroed, so
// fields the layout lacks read as 0.
bool ApplyConsoleFrame(std::string_view frame, MixerState& state) {
    if (!FrameChecksumValid(frame)) return false;
    FieldValues v{};
    if (!ParseFields(frame, v)) return false;
    const char letter = frame[1];
    switch (letter) {
        case 'Z':
            return true;
        case 'Q':
            // Q changes no state; it succeeds only when its second field is 0 or 1.
            return v[1] == 0 || v[1] == 1;
        case 'M': {
            auto& fx = state.inputs[kReverbStrip].effectParams;
            // v[1] onward fill kRevDelay1 through kRevTime in order, and v[6], the layout's only
            // four-digit field, goes to kRevLpf.
            for (int k = kRevDelay1; k <= kRevTime; ++k) {
                fx[static_cast<std::size_t>(k)] = v[static_cast<std::size_t>(1 + k - kRevDelay1)];
            }
            fx[kRevLpf] = v[6];
            return true;
        }
        case 'N': {
            // The layout gives two four-digit pre-delays, a two-digit feedback and a four-digit
            // low-pass, the same order the dump writes them in.
            auto& fx = state.inputs[kDelayStrip].effectParams;
            fx[kPreDelay1] = v[1];
            fx[kPreDelay2] = v[2];
            fx[kFeedback] = v[3];
            fx[kDelayLpf] = v[4];
            return true;
        }
        case 'A': {
            // v[1] picks the level pair, and an unknown number rejects the frame. v[2] is the mute
            // and v[3] the volume.
            const auto pair = LevelPairOf(state, v[1]);
            if (!pair) return false;
            *pair->mute = v[2];
            *pair->volume = v[3];
            return true;
        }
        default:
            break;
    }
    // The pick-up frame numbers AUX 1 .. DANTE 4 from 1; commands number them from 3.
    const int n = letter == 'P' ? v[1] + 2 : v[1];
    // For example, a P frame with v[1] = 1 looks up strip number 3 as the commands count it.
    const auto ref = CommandStrip(letter, n);
    if (!ref) return false;
    // Checked here because ApplyStripFields indexes peqBands[v[3] - 1], so band 0 would index
    // before the array.
    if (letter == 'G' && (v[3] < 1 || v[3] > kPeqBandCount)) return false;
    ApplyStripFields(letter, v, *ref, state);
    return true;
}

// The dump is positional: each segment is values in a fixed strip order closed by a comma, and
// nothing in it names a field. Any change to the order or widths here must match the reader, and
// DiffExchangedFields lists which fields are expected to survive.
std::string BuildStateDump(const MixerState& s) {
    DumpWriter w;
    // Segments 2 and 3: levels and mutes by position; 22 and 23 address nothing.
    for (int pass = 0; pass < 2; ++pass) {
        // Pass 0 writes volumes as two-digit bytes and pass 1 writes mutes as one-digit flags.
        // Each effect strip adds its volume (or mute) and then its out volume (or out mute).
        const auto put = [&](int32_t v) { pass == 0 ? w.Byte(v) : w.Flag(v); };
        for (int i = 0; i < kChannelCount; ++i) put(pass == 0 ? In(s, i).volume : In(s, i).mute);
        for (int o = 0; o < kOutputStripCount; ++o)
            put(pass == 0 ? Out(s, o).volume : Out(s, o).mute);
        put(0);
        put(0);
        for (int i : {kDelayStrip, kReverbStrip}) {
            put(pass == 0 ? In(s, i).volume : In(s, i).mute);
            put(pass == 0 ? In(s, i).outVolume : In(s, i).outMute);
        }
        w.EndSegment();
    }
    // Each helper writes one value group per strip in a fixed range and then closes the segment:
    // the channels, the first kExchangedInputs inputs, or all outputs.
    const auto perChannel = [&](auto write) {
        for (int i = 0; i < kChannelCount; ++i) write(In(s, i));
        w.EndSegment();
    };
    const auto perExchanged = [&](auto write) {
        for (int i = 0; i < kExchangedInputs; ++i) write(In(s, i));
        w.EndSegment();
    };
    const auto perOutput = [&](auto write) {
        for (const OutputStrip& out : s.outputs) write(out);
        w.EndSegment();
    };
    perChannel([&](const InputStrip& in) { w.Flag(in.gateOn); });
    perChannel([&](const InputStrip& in) {
        w.Byte(in.gateThreshold);
        w.Byte(in.gateAttack);
        w.Byte(in.gateRelease);
    });
    perChannel([&](const InputStrip& in) { w.Flag(in.compOn); });
    perChannel([&](const InputStrip& in) {
        for (int32_t v :
             {in.compRatio, in.compThreshold, in.compAttack, in.compRelease, in.compGain}) {
            w.Byte(v);
        }
    });
    perOutput([&](const OutputStrip& out) { w.Flag(out.limiterOn); });
    perOutput([&](const OutputStrip& out) {
        for (int32_t v : {out.limiterRatio, out.limiterThreshold, out.limiterAttack,
                          out.limiterRelease, out.limiterGain}) {
            w.Byte(v);
        }
    });
    // The filter groups end with the same constant byte the console's E and F frames carry.
    perChannel([&](const InputStrip& in) { w.Flag(in.lpfOn); });
    perChannel([&](const InputStrip& in) {
        w.Byte(in.lpfType);
        w.Word(in.lpfFrequency);
        w.Byte(in.lpfSlope);
        w.Byte(1);
    });
    perChannel([&](const InputStrip& in) { w.Flag(in.hpfOn); });
    perChannel([&](const InputStrip& in) {
        w.Byte(in.hpfType);
        w.Word(in.hpfFrequency);
        w.Byte(in.hpfSlope);
        w.Byte(1);
    });
    perExchanged([&](const InputStrip& in) { w.Flag(in.peqOn); });
    perExchanged([&](const InputStrip& in) {
        // Only four PEQ bands are written. The type goes up by 1 and the gain is halved: 180 goes
        // out as 90 (0x5A), while an odd 131 goes out as 65 and reads back as 130.
        for (int b = 0; b < 4; ++b) {
            const PeqBand& band = in.peqBands[static_cast<std::size_t>(b)];
            w.Byte(band.type + 1);
            w.Word(band.frequency);
            w.Byte(band.gain / 2);
            w.Byte(band.q);
        }
    });
    perOutput([&](const OutputStrip& out) { w.Flag(out.geqOn); });
    perOutput([&](const OutputStrip& out) {
        for (const PeqBand& band : out.geqBands) w.Byte(band.gain / 2);
    });
    perExchanged([&](const InputStrip& in) { w.Byte(in.sendMain); });
    perExchanged([&](const InputStrip& in) {
        for (int32_t v : in.sendAux) w.Byte(v);
        for (int32_t v : in.sendDante) w.Byte(v);
    });
    perExchanged([&](const InputStrip& in) {
        w.Byte(in.sendDelay);
        w.Byte(in.sendReverb);
    });
    // One segment holds the solos of outputs from index 2 (MAIN is skipped), the exchanged inputs'
    // solos, their pans and a single MAIN balance taken from output 0.
    for (int o = 2; o < kOutputStripCount; ++o) w.Flag(Out(s, o).solo);
    perExchanged([&](const InputStrip& in) { w.Flag(in.solo); });
    for (int i = 0; i < kExchangedInputs; ++i) w.Byte(In(s, i).pan);
    w.Byte(Out(s, 0).pan);
    w.EndSegment();
    const auto& delay = In(s, kDelayStrip).effectParams;
    // Word, word, byte, word: the same widths as the N frame layout.
    w.Word(delay[kPreDelay1]);
    w.Word(delay[kPreDelay2]);
    w.Byte(delay[kFeedback]);
    w.Word(delay[kDelayLpf]);
    w.EndSegment();
    const auto& reverb = In(s, kReverbStrip).effectParams;
    for (int k = kRevDelay1; k <= kRevTime; ++k) w.Byte(reverb[static_cast<std::size_t>(k)]);
    w.Word(reverb[kRevLpf]);
    w.EndSegment();
    perChannel([&](const InputStrip& in) { w.Flag(in.polarity); });
    for (int o = 2; o < kOutputStripCount; ++o) w.Flag(Out(s, o).pickupPoint);
    w.EndSegment();
    int32_t mask = 0;
    // Bit i is set when input i has phantom on, so inputs 3 and 4 give 0x18.
    for (int i = 0; i < kPhantomChannels; ++i) mask |= In(s, i).phantom != 0 ? 1 << i : 0;
    w.Byte(mask);
    w.EndSegment();
    perChannel([&](const InputStrip& in) { w.Byte(in.inputGain); });
    perChannel([&](const InputStrip& in) { w.Byte(in.source); });
    // The version text goes in raw, with no hex encoding.
    w.Text(s.deviceVersionText);
    w.EndSegment();
    return w.Finish();
}

// A single Q frame for unit 01. All meters go as two-digit hex in one field with no commas between
// them: channels, then each effect strip's meter and out meter, then outputs. Values are clamped
// to 0..0xFF, so snprintf never needs more than two digits plus the terminator.
std::string BuildMeterReport(const MixerState& s) {
    std::string body = "%Q,01";
    const auto put = [&](int32_t v) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(std::clamp(v, 0, 0xFF)));
        body.append(hex, 2);
    };
    for (int i = 0; i < kChannelCount; ++i) put(In(s, i).meter);
    for (int i : {kDelayStrip, kReverbStrip}) {
        put(In(s, i).meter);
        put(In(s, i).outMeter);
    }
    for (const OutputStrip& out : s.outputs) put(out.meter);
    body.push_back(',');
    return FinishFrame(std::move(body));
}

// Compares only the fields the dump carries and returns their names in a fixed order; the result
// is empty when they all match. Send, PEQ and effect parameters are compared element by element.
std::vector<std::string> DiffExchangedFields(const MixerState& a, const MixerState& b) {
    Differ d;
    const auto inputs = [&](int from, int to, const auto& fields) {
        for (int i = from; i < to; ++i) {
            for (const InputField& f : fields) {
                d.Check("inputs", i, f.name, In(a, i).*f.member, In(b, i).*f.member);
            }
        }
    };
    inputs(0, kChannelCount, kChannelFields);
    inputs(0, kExchangedInputs, kExchangedInputFields);
    inputs(kDelayStrip, kReverbStrip + 1, kEffectStripFields);
    // Phantom exists only on the first kPhantomChannels inputs, matching the dump's bitmask.
    inputs(0, kPhantomChannels, std::array{InputField{"phantom", &InputStrip::phantom}});

    for (int i = 0; i < kExchangedInputs; ++i) {
        const InputStrip& x = In(a, i);
        const InputStrip& y = In(b, i);
        for (int k = 0; k < 4; ++k) {
            const auto ks = static_cast<std::size_t>(k);
            d.CheckIndexed("inputs", i, "sendAux", k, "", x.sendAux[ks], y.sendAux[ks]);
            d.CheckIndexed("inputs", i, "sendDante", k, "", x.sendDante[ks], y.sendDante[ks]);
            // Band 5 never travels.
            const PeqBand& p = x.peqBands[ks];
            const PeqBand& q = y.peqBands[ks];
            d.CheckIndexed("inputs", i, "peqBands", k, "type", p.type, q.type);
            d.CheckIndexed("inputs", i, "peqBands", k, "frequency", p.frequency, q.frequency);
            d.CheckIndexed("inputs", i, "peqBands", k, "gain", p.gain, q.gain);
            d.CheckIndexed("inputs", i, "peqBands", k, "q", p.q, q.q);
        }
    }
    // Both ranges are inclusive index spans of effectParams, matching what the dump writes for
    // each effect strip.
    const std::pair<int, int> delayParams{kPreDelay1, kDelayLpf};
    const std::pair<int, int> reverbParams{kRevDelay1, kRevLpf};
    for (const auto& [strip, range] :
         {std::pair{kDelayStrip, delayParams}, std::pair{kReverbStrip, reverbParams}}) {
        for (int k = range.first; k <= range.second; ++k) {
            const auto ks = static_cast<std::size_t>(k);
            d.CheckIndexed("inputs", strip, "effectParams", k, "", In(a, strip).effectParams[ks],
                           In(b, strip).effectParams[ks]);
        }
    }

    for (int o = 0; o < kOutputStripCount; ++o) {
        for (const OutputField& f : kOutputFields) {
            d.Check("outputs", o, f.name, Out(a, o).*f.member, Out(b, o).*f.member);
        }
        for (int band = 0; band < kGeqBandCount; ++band) {
            const auto bs = static_cast<std::size_t>(band);
            d.CheckIndexed("outputs", o, "geqBands", band, "gain", Out(a, o).geqBands[bs].gain,
                           Out(b, o).geqBands[bs].gain);
        }
        // MAIN has no solo or pick-up point; only MAIN has a balance.
        if (o >= 2) {
            d.Check("outputs", o, "solo", Out(a, o).solo, Out(b, o).solo);
            d.Check("outputs", o, "pickupPoint", Out(a, o).pickupPoint, Out(b, o).pickupPoint);
        } else {
            d.Check("outputs", o, "pan", Out(a, o).pan, Out(b, o).pan);
        }
    }
    // The version text is compared whole and named without an index.
    if (a.deviceVersionText != b.deviceVersionText) d.Add("deviceVersionText");
    return d.Take();
}

namespace {

// Seeded mt19937, so a given seed always yields the same sequence. In includes both ends. Even(0,
// 300) is 2 * In(0, 150), giving even values from 0 to 300, which survive the dump's halving of
// gains unchanged.
class Random {
public:
    explicit Random(unsigned seed) : rng_(seed) {}
    int32_t In(int32_t lo, int32_t hi) {
        return std::uniform_int_distribution<int32_t>(lo, hi)(rng_);
    }
    int32_t Even(int32_t lo, int32_t hi) { return 2 * In(lo / 2, hi / 2); }

private:
    std::mt19937 rng_;
};

}  // namespace

// Starts from the reset state and draws every exchanged field within the given ranges, effect
// strips included. Filter types are fixed at 2, and every PEQ and GEQ is switched on.
MixerState RandomDeviceState(unsigned seed) {
    Random r(seed);
    MixerState s;
    ResetMixerState(s, Language::English);
    for (InputStrip& in : s.inputs) {
        in.volume = r.In(0, 70);
        in.outVolume = r.In(0, 70);
        in.mute = r.In(0, 1);
        in.outMute = r.In(0, 1);
        in.solo = r.In(0, 1);
        in.pan = r.In(0, 200);
        in.gateOn = r.In(0, 1);
        in.gateThreshold = r.In(0, 60);
        in.gateAttack = r.In(1, 250);
        in.gateRelease = r.In(20, 250);
        in.compOn = r.In(0, 1);
        in.compRatio = r.In(10, 100);
        in.compThreshold = r.In(0, 60);
        in.compAttack = r.In(1, 250);
        in.compRelease = r.In(20, 250);
        in.compGain = r.In(0, 200);
        in.lpfOn = r.In(0, 1);
        in.hpfOn = r.In(0, 1);
        in.lpfType = in.hpfType = 2;
        in.lpfFrequency = r.In(20, 20000);
        in.hpfFrequency = r.In(20, 20000);
        in.lpfSlope = r.In(2, 8);
        in.hpfSlope = r.In(2, 8);
        in.peqOn = 1;
        for (PeqBand& band : in.peqBands) {
            band.frequency = r.In(20, 20000);
            band.gain = r.Even(0, 300);
            band.q = r.In(1, 200);
            band.type = r.In(0, 2);
        }
        in.sendMain = r.In(0, 70);
        for (int32_t& v : in.sendAux) v = r.In(0, 70);
        for (int32_t& v : in.sendDante) v = r.In(0, 70);
        // Never 0, the reset value, so a send that does not travel shows.
        in.sendDelay = r.In(1, 70);
        in.sendReverb = r.In(1, 70);
        in.polarity = r.In(0, 1);
        in.phantom = r.In(0, 1);
        // std::max keeps the range non-empty when PreampGainMaximum returns 0, since the
        // distribution needs lo <= hi.
        in.inputGain = r.In(0, std::max(PreampGainMaximum(in.stripIndex), 1));
        in.source = r.In(0, 4);
        in.meter = r.In(0, 70);
        in.outMeter = r.In(0, 70);
    }
    auto& delay = s.inputs[kDelayStrip].effectParams;
    delay[kPreDelay1] = r.In(10, 1000);
    delay[kPreDelay2] = r.In(10, 1000);
    delay[kFeedback] = r.In(0, 100);
    delay[kDelayLpf] = r.In(20, 20000);
    auto& reverb = s.inputs[kReverbStrip].effectParams;
    for (int k = kRevDelay1; k <= kRevDelay4; ++k) reverb[static_cast<size_t>(k)] = r.In(30, 100);
    reverb[kRevTime] = r.In(1, 100);
    reverb[kRevLpf] = r.In(20, 20000);
    for (OutputStrip& out : s.outputs) {
        out.volume = r.In(0, 70);
        out.mute = r.In(0, 1);
        out.solo = r.In(0, 1);
        out.pan = r.In(0, 200);
        out.pickupPoint = r.In(1, 3);
        out.limiterOn = r.In(0, 1);
        out.limiterRatio = r.In(10, 100);
        out.limiterThreshold = r.In(0, 60);
        out.limiterAttack = r.In(1, 250);
        out.limiterRelease = r.In(1, 250);
        out.limiterGain = r.In(0, 200);
        out.geqOn = 1;
        for (PeqBand& band : out.geqBands) band.gain = r.Even(0, 300);
        out.meter = r.In(0, 70);
    }
    // Copied because the link carries one MAIN balance: the dump writes only output 0's pan, and
    // an L frame sets both sides.
    s.outputs[1].pan = s.outputs[0].pan;
    s.deviceVersionText = "13";
    return s;
}


// A fixed state for seeds and demos, the same on every call. Channel faders and pans come from the
// tables, the effect strips get fixed levels, and inputs 0 and 1 get some shaping.
MixerState DemoDeviceState() {
    MixerState s;
    ResetMixerState(s, Language::English);
    s.deviceVersionText = "13";
    static constexpr std::array<int32_t, kChannelCount> kFaders = {58, 60, 55, 57, 52, 50, 62, 54, 48, 56, 45, 40};
    static constexpr std::array<int32_t, kChannelCount> kPans = {100, 100, 70, 130, 60, 140, 100, 85, 115, 100, 40, 160};
    for (int i = 0; i < kExchangedInputs; ++i) {
        InputStrip& in = s.inputs[static_cast<size_t>(i)];
        in.peqOn = 1;
        if (i < kChannelCount) {
            in.volume = kFaders[static_cast<size_t>(i)];
            in.pan = kPans[static_cast<size_t>(i)];
            // inputGain is 20 + 4 * i capped at the preamp maximum; channel 3, for example, asks
            // for 32.
            in.inputGain = std::min<int32_t>(PreampGainMaximum(i), 20 + 4 * i);
            in.sendMain = 60;
            in.sendAux[0] = 50 + i;
        } else {
            in.volume = 55;
            in.outVolume = 50;
            in.pan = 100;
        }
    }
    // A vocal channel with some shaping: high-pass, a presence lift, gate and compressor.
    InputStrip& vocal = s.inputs[0];
    vocal.hpfOn = 1;
    vocal.hpfFrequency = 100;
    vocal.hpfSlope = 4;
    // All PEQ gains set here are even, so they survive the halving in the dump.
    vocal.peqBands[2].gain = 180;
    vocal.peqBands[2].frequency = 3000;
    vocal.peqBands[2].q = 14;
    vocal.peqBands[0].gain = 130;
    vocal.compOn = 1;
    vocal.compThreshold = 40;
    vocal.compRatio = 30;
    vocal.gateOn = 1;
    vocal.gateThreshold = 15;
    s.inputs[1].peqBands[1].gain = 120;
    // These two phantom inputs make the dump's mask 0x18.
    s.inputs[3].phantom = 1;
    s.inputs[4].phantom = 1;
    for (int o = 0; o < kOutputStripCount; ++o) {
        OutputStrip& out = s.outputs[static_cast<size_t>(o)];
        out.geqOn = 1;
        // The MAIN pair gets 60 and the other outputs 55. Every pan is 100, so the two MAIN sides
        // agree.
        out.volume = o < 2 ? 60 : 55;
        out.pan = 100;
        out.limiterThreshold = 50;
    }
    // Graphic EQ gains travel halved: only even steps exist on the device.
    s.outputs[0].geqBands[5].gain = 134;
    s.outputs[1].geqBands[5].gain = 134;
    s.outputs[2].geqBands[20].gain = 160;
    return s;
}

}  // namespace veldar::sim
