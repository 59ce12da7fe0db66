#include "console/group_actions.h"

#include <vector>

namespace veldar {

namespace {

bool ValidGroupNumber(int group) {
    return group >= 1 && group <= kGroupCount;
}

// The frames that carry a copied block to one member.
std::vector<OutboundCommand> MemberFrames(const StripRef& member, ControlSwitch category,
                                          const LinkedBlock& block) {
    if (member.kind == StripKind::Input) {
        const int n = member.index + 1;
        switch (category) {
            case kSwitchEq:
                if (block.part == LinkedPart::PeqBand) return {{'G', n, block.index}};
                if (block.part == LinkedPart::HighPass) return {{'F', n}};
                if (block.part == LinkedPart::LowPass) return {{'E', n}};
                return {};
            case kSwitchGate:
                return {{'B', n}};
            case kSwitchLimit:
                return {{'C', n}};
            case kSwitchVol:
                return {{'A', StripNumberOf(member)}};
            case kSwitchMatrix:
                if (block.part == LinkedPart::BusSends) return {{'I', n}};
                if (block.part == LinkedPart::EffectSends) return {{'J', n}};
                return {{'I', n}, {'J', n}};
            case kSwitchSolo:
                return {{'K', n + 8}};
            case kSwitchPhase:
                return {{'L', n}};
            case kSwitchGain:
                return {{'O', n}};
            default:
                return {};
        }
    }
    const int o = member.index;
    switch (category) {
        case kSwitchEq:
            return {{'H', o + 1}};
        case kSwitchGate:
            return {{'D', o + 1}};
        case kSwitchVol:
            return {{'A', StripNumberOf(member)}};
        case kSwitchSolo:
            return {{'K', o - 1}};
        case kSwitchSet:
            return {{'P', o + 1}};
        default:
            return {};
    }
}

}  // namespace

GroupActions::GroupActions(MixerState& state, DeviceLink& link, QObject* parent)
    : QObject(parent), state_(state), link_(link) {}

void GroupActions::Changed(const StripRef& strip, bool link) {
    const int number =
        strip.kind == StripKind::Input ? strip.index : kInputStripCount + strip.index;
    if (link) {
        emit linkChanged(number);
    } else {
        emit stripChanged(number);
    }
}

void GroupActions::EngageMuteGroup(int group, bool on) {
    if (!ValidGroupNumber(group)) return;
    const std::vector<int> numbers = ApplyMuteGroup(state_, group, on);
    muteEngaged_[static_cast<size_t>(group - 1)] = on;
    std::vector<OutboundCommand> frames;
    frames.reserve(numbers.size());
    for (int n : numbers) {
        frames.push_back({'A', n});
        if (const auto strip = StripFromNumber(n)) Changed(*strip, false);
    }
    if (link_.Online() && !frames.empty()) link_.SendPaced(frames, kLoopPauseMs);
    emit engagedChanged();
}

bool GroupActions::MuteGroupEngaged(int group) const {
    return ValidGroupNumber(group) && muteEngaged_[static_cast<size_t>(group - 1)];
}

void GroupActions::ClearMuteGroupsEngaged() {
    muteEngaged_ = {};
    emit engagedChanged();
}

void GroupActions::EngageControlGroup(int group, bool on) {
    if (!ValidGroupNumber(group)) return;
    for (const StripRef& strip : ApplyControlGroup(state_, links_, group, on)) Changed(strip, true);
    emit engagedChanged();
}

void GroupActions::Propagate(const StripRef& channel, ControlSwitch category,
                             const LinkedBlock& block, bool sendFrames) {
    std::vector<OutboundCommand> frames;
    for (const StripRef& member : LinkedTargets(state_, links_, channel, category)) {
        if (!CopyLinked(state_, channel, member, category, block)) continue;
        Changed(member, false);
        for (const OutboundCommand& c : MemberFrames(member, category, block)) frames.push_back(c);
    }
    if (!sendFrames || !link_.Online() || frames.empty()) return;
    link_.SendPaced(frames, category == kSwitchSet ? kGroupPickupPauseMs : kLoopPauseMs);
}

}  // namespace veldar
