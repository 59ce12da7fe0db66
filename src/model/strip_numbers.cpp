/*
 * Maps among the protocol's strip numbers, references to strips in MixerState, and the readout's
 * numbering. StripFromNumber and StripNumberOf invert each other for every number StripFromNumber
 * accepts. LevelPairOf resolves a number to the mute and level words it controls.
 */
#include "model/strip_numbers.h"

namespace veldar {

// Examples: 5 gives input 4, 14 gives output 1, and 26 gives the delay strip with its output pair.
std::optional<StripRef> StripFromNumber(int number) {
    if (number >= 1 && number <= kChannelCount) return StripRef{StripKind::Input, number - 1};
    if (number >= 13 && number <= 22) return StripRef{StripKind::Output, number - 13};
    switch (number) {
        case kDelayInputNumber: return StripRef{StripKind::Input, kDelayStrip, false};
        case kDelayOutputNumber: return StripRef{StripKind::Input, kDelayStrip, true};
        case kReverbInputNumber: return StripRef{StripKind::Input, kReverbStrip, false};
        case kReverbOutputNumber: return StripRef{StripKind::Input, kReverbStrip, true};
        default: return std::nullopt;
    }
}

int StripNumberOf(const StripRef& ref) {
    if (ref.kind == StripKind::Output) {
        return ref.index >= 0 && ref.index < kOutputStripCount ? ref.index + 13 : 0;
    }
    // A channel strip has no effect-output pair, so a reference asking for one has no number.
    if (ref.index >= 0 && ref.index < kChannelCount) return ref.effectOutput ? 0 : ref.index + 1;
    if (ref.index == kDelayStrip) return ref.effectOutput ? kDelayOutputNumber : kDelayInputNumber;
    if (ref.index == kReverbStrip) {
        return ref.effectOutput ? kReverbOutputNumber : kReverbInputNumber;
    }
    return 0;
}

namespace {

// One body serves both const and mutable states. The returned pointers point into state and are
// only valid while it lives.
template <class State, class Pair>
std::optional<Pair> LevelPairIn(State& state, int number) {
    const auto ref = StripFromNumber(number);
    if (!ref) return std::nullopt;
    if (ref->kind == StripKind::Output) {
        auto& out = state.outputs[static_cast<size_t>(ref->index)];
        return Pair{&out.mute, &out.volume};
    }
    auto& in = state.inputs[static_cast<size_t>(ref->index)];
    // 26 and 28 reach an effect strip's outMute/outVolume, while 25 and 27 reach its mute/volume.
    if (ref->effectOutput) return Pair{&in.outMute, &in.outVolume};
    return Pair{&in.mute, &in.volume};
}

}  // namespace

std::optional<LevelPair> LevelPairOf(MixerState& state, int number) {
    return LevelPairIn<MixerState, LevelPair>(state, number);
}

std::optional<ConstLevelPair> LevelPairOf(const MixerState& state, int number) {
    return LevelPairIn<const MixerState, ConstLevelPair>(state, number);
}

// Examples: 20 gives output 2, 27 gives output 9, and 28 gives nullopt.
std::optional<StripRef> StripOfReadout(int strip) {
    if (IsInputStrip(strip)) return StripRef{StripKind::Input, strip};
    if (IsOutputStrip(strip)) return StripRef{StripKind::Output, strip - kFirstOutputStrip};
    return std::nullopt;
}

// There is no range check here: an output reference with index 12 yields 30, which StripOfReadout
// rejects.
int ReadoutNumberOf(const StripRef& ref) {
    return ref.kind == StripKind::Input ? ref.index : kFirstOutputStrip + ref.index;
}

}  // namespace veldar
