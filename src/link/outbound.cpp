/*
 * Turns MixerState into command frames for the device. BuildOutboundFrame starts every frame with
 * the unit number and adds the fields for the command's letter: effect parameters for M and N,
 * strip fields through CommandStrip and AppendStripFields for the rest. It returns an empty string
 * when the command addresses nothing, and BuildFrame then clamps each field and appends the
 * checksum. Eq band types go out one-based and eq gains halved, the inverse of the parser in
 * inbound.cpp. FullStateSequence lists the commands that push a whole state to the device, and
 * PauseAfterMs gives a per-letter delay in milliseconds.
 */
#include "link/outbound.h"

#include "link/frame_codec.h"

namespace veldar {

namespace {

constexpr int32_t kUnitNumber = 1;

// Eq gains travel at half resolution so they fit a byte.
FrameField HalvedGain(int32_t gain) {
    // Integer division truncates, so an odd stored gain loses its low bit: 151 is sent as 75 and
    // reads back as 150.
    return Hex2(gain / 2);
}

// Bit i is set when input i's phantom flag is non-zero. This is the same layout ReadPhantoms
// decodes.
int32_t PhantomMask(const MixerState& state) {
    int32_t mask = 0;
    for (int i = 0; i < kPhantomChannels; ++i) {
        if (state.inputs[static_cast<size_t>(i)].phantom != 0) mask |= 1 << i;
    }
    return mask;
}

// Appends the fields after the strip number; false when the command addresses nothing.
bool AppendStripFields(const MixerState& state, const OutboundCommand& command, const StripRef& ref,
                       std::vector<FrameField>& f) {
    // CommandStrip gives each letter the kind it reads; the strip of the other kind is unused.
    const bool isInput = ref.kind == StripKind::Input;
    const auto index = static_cast<size_t>(ref.index);
    // The reference of the kind the letter does not use is bound to element 0 only so both can be
    // set up before the switch.
    const InputStrip& in = state.inputs[isInput ? index : 0];
    const OutputStrip& out = state.outputs[isInput ? 0 : index];
    switch (command.letter) {
        case 'A': {
            const auto pair = LevelPairOf(state, command.n);
            // No frame is built when LevelPairOf finds no mute and volume pair for this number.
            if (!pair) return false;
            f.insert(f.end(), {Hex2(*pair->mute), Hex2(*pair->volume)});
            return true;
        }
        case 'B':
            f.insert(f.end(), {Hex2(in.gateOn), Hex2(in.gateThreshold), Hex2(in.gateAttack),
                               Hex2(in.gateRelease)});
            return true;
        case 'C':
            f.insert(f.end(), {Hex2(in.compOn), Hex2(in.compRatio), Hex2(in.compThreshold),
                               Hex2(in.compAttack), Hex2(in.compRelease), Hex2(in.compGain)});
            return true;
        case 'D':
            f.insert(f.end(),
                     {Hex2(out.limiterOn), Hex2(out.limiterRatio), Hex2(out.limiterThreshold),
                      Hex2(out.limiterAttack), Hex2(out.limiterRelease), Hex2(out.limiterGain)});
            return true;
        // The final field is a constant 1, not a state value. The dump's filter segments carry a
        // fourth unit that the parser discards.
        case 'E':
            f.insert(f.end(), {Hex2(in.lpfOn), Hex2(in.lpfType), Hex4(in.lpfFrequency),
                               Hex2(in.lpfSlope), Hex2(1)});
            return true;
        case 'F':
            f.insert(f.end(), {Hex2(in.hpfOn), Hex2(in.hpfType), Hex4(in.hpfFrequency),
                               Hex2(in.hpfSlope), Hex2(1)});
            return true;
        case 'G': {
            // Bands are numbered from 1. Band 0 or one past kPeqBandCount makes BuildOutboundFrame
            // return an empty string.
            if (command.band < 1 || command.band > kPeqBandCount) return false;
            const PeqBand& b = in.peqBands[static_cast<size_t>(command.band - 1)];
            f.insert(f.end(), {Hex2(in.peqOn), Hex2(command.band), Hex2(b.type + 1),
                               Hex4(b.frequency), HalvedGain(b.gain), Hex2(b.q)});
            return true;
        }
        case 'H':
            f.push_back(Hex2(out.geqOn));
            // One field per geq band follows the flag, so this frame's length grows with the band
            // count.
            for (const PeqBand& b : out.geqBands) f.push_back(HalvedGain(b.gain));
            return true;
        case 'I':
            f.push_back(Hex2(in.sendMain));
            for (int32_t v : in.sendAux) f.push_back(Hex2(v));
            for (int32_t v : in.sendDante) f.push_back(Hex2(v));
            return true;
        case 'J':
            f.insert(f.end(), {Hex2(in.sendDelay), Hex2(in.sendReverb)});
            return true;
        case 'K':
            f.push_back(Hex2(isInput ? in.solo : out.solo));
            return true;
        case 'L':
            f.push_back(Hex2(isInput ? in.pan : out.pan));
            return true;
        case 'O':
            // Every O frame carries the whole phantom mask, whichever input it names.
            f.insert(f.end(), {Hex2(in.polarity), Hex2(in.source), Hex2(PhantomMask(state)),
                               Hex2(in.inputGain)});
            return true;
        case 'P':
            // Dec2 clamps the pick-up point into 0 to 99, written as two decimal digits.
            f.push_back(Dec2(out.pickupPoint));
            return true;
        default:
            return false;
    }
}

}  // namespace

std::string BuildOutboundFrame(const MixerState& state, const OutboundCommand& command) {
    std::vector<FrameField> f{Hex2(kUnitNumber)};
    switch (command.letter) {
        case 'Z':
            break;
        case 'Q':
            // Any n other than 0 or 1 gives an empty string instead of a frame.
            if (command.n != 0 && command.n != 1) return {};
            f.push_back(Hex2(command.n));
            break;
        case 'M': {
            const auto& fx = state.inputs[kReverbStrip].effectParams;
            // Sends every effect index from kRevDelay1 through kRevTime as one byte each, then the
            // reverb LPF as a four-digit word.
            for (int k = kRevDelay1; k <= kRevTime; ++k)
                f.push_back(Hex2(fx[static_cast<size_t>(k)]));
            f.push_back(Hex4(fx[kRevLpf]));
            break;
        }
        case 'N': {
            const auto& fx = state.inputs[kDelayStrip].effectParams;
            f.insert(f.end(), {Hex4(fx[kPreDelay1]), Hex4(fx[kPreDelay2]), Hex2(fx[kFeedback]),
                               Hex4(fx[kDelayLpf])});
            break;
        }
        default: {
            const auto ref = CommandStrip(command.letter, command.n);
            if (!ref) return {};
            // The pick-up frame numbers AUX 1 .. DANTE 4 from 1.
            f.push_back(Hex2(command.letter == 'P' ? command.n - 2 : command.n));
            // An empty string tells the caller nothing was built.
            if (!AppendStripFields(state, command, *ref, f)) return {};
        }
    }
    return BuildFrame(command.letter, f);
}

// Same text as BuildOutboundFrame for a Z command: "%Z,01," followed by the checksum and '#', 11
// characters in all.
std::string StateRequestFrame() { return BuildFrame('Z', {Hex2(kUnitNumber)}); }

std::vector<OutboundCommand> FullStateSequence() {
    std::vector<OutboundCommand> seq;
    // Only a capacity hint; the sequence grows past it or stays under it without harm.
    seq.reserve(237);
    // The sequence opens and closes with Q 0, so that command is sent both before and after the
    // strip commands.
    seq.push_back({'Q', 0});
    for (int n = 1; n <= 22; ++n) {
        seq.push_back({'A', n});
        seq.push_back({'K', n});
    }
    for (int n = kDelayInputNumber; n <= kReverbOutputNumber; ++n) seq.push_back({'A', n});
    for (int n = 1; n <= kChannelCount; ++n) {
        for (char letter : {'B', 'C', 'E', 'F', 'J', 'O'}) seq.push_back({letter, n});
    }
    for (int n = 1; n <= kOutputStripCount; ++n) {
        seq.push_back({'D', n});
        seq.push_back({'H', n});
    }
    for (int n = 1; n <= kExchangedInputs; ++n) {
        for (int band = 1; band <= 4; ++band) seq.push_back({'G', n, band});
        seq.push_back({'I', n});
    }
    // One more L than there are exchanged inputs, the same count ReadPans reads for the final MAIN
    // balance.
    for (int n = 1; n <= kExchangedInputs + 1; ++n) seq.push_back({'L', n});
    // Starts at 3 because outputs 1 and 2 are MAIN, which has no pick-up point. Subtracting 2 when
    // building the frame makes the first one 1.
    for (int n = 3; n <= kOutputStripCount; ++n) seq.push_back({'P', n});
    seq.push_back({'M'});
    seq.push_back({'N'});
    seq.push_back({'Q', 0});
    return seq;
}

int PauseAfterMs(char letter) {
    // Returns 10 for Z and P and 0 for every other letter.
    return letter == 'Z' || letter == 'P' ? 10 : 0;
}

}  // namespace veldar
