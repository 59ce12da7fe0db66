/*
 * Turns the mute-group and control-group buttons, and linked edits, into model changes plus
 * outgoing frames. EngageMuteGroup and EngageControlGroup let ApplyMuteGroup and ApplyControlGroup
 * change MixerState and the shared links_ table, report each touched strip through stripChanged or
 * linkChanged, and then emit engagedChanged. Propagate reads links_ to find the other members of
 * an engaged control group and copies the changed block into each one. MemberBlocks maps the
 * category to the member's device blocks, and those frames go out paced through DeviceLink, only
 * while it is online.
 */
#include "console/group_actions.h"

#include <vector>

#include "link/field_frames.h"

namespace veldar {

namespace {

// Groups are numbered from 1 and muteEngaged_ is indexed by group - 1, so 0 or kGroupCount + 1 is
// refused before any index is formed.
bool ValidGroupNumber(int group) {
    return group >= 1 && group <= kGroupCount;
}

// The blocks that carry a copied category to one member.
std::vector<std::pair<Block, int>> MemberBlocks(const StripRef& member, ControlSwitch category,
                                                const LinkedBlock& block) {
    // One category maps to different blocks on inputs and outputs. An empty list means the
    // member's state is copied but no frame is sent, for example kSwitchLimit on an output, or an
    // EQ change on an input whose part is not a PEQ band, high-pass or low-pass.
    const bool input = member.kind == StripKind::Input;
    switch (category) {
        case kSwitchEq:
            if (!input) return {{Block::GraphicEq, 0}};
            if (block.part == LinkedPart::PeqBand) return {{Block::PeqBand, block.index}};
            if (block.part == LinkedPart::HighPass) return {{Block::HighPass, 0}};
            if (block.part == LinkedPart::LowPass) return {{Block::LowPass, 0}};
            return {};
        case kSwitchGate:  // "LIMIT" on outputs: the output limiter
            return {{input ? Block::Gate : Block::Limiter, 0}};
        case kSwitchLimit:
            if (!input) return {};
            return {{Block::Compressor, 0}};
        case kSwitchVol:
            return {{Block::Level, 0}};
        case kSwitchMatrix:
            if (!input) return {};
            if (block.part == LinkedPart::BusSends) return {{Block::BusSends, 0}};
            if (block.part == LinkedPart::EffectSends) return {{Block::EffectSends, 0}};
            // A matrix change with no specific part sends both send blocks.
            return {{Block::BusSends, 0}, {Block::EffectSends, 0}};
        case kSwitchSolo:
            return {{Block::Solo, 0}};
        case kSwitchPhase:
            if (!input) return {};
            return {{Block::Pan, 0}};
        case kSwitchGain:
            if (!input) return {};
            return {{Block::InputSettings, 0}};
        case kSwitchSet:
            if (input) return {};
            return {{Block::Pickup, 0}};
        default:
            return {};
    }
}

}  // namespace

GroupActions::GroupActions(MixerState& state, DeviceLink& link, QObject* parent)
    : QObject(parent), state_(state), link_(link) {}

void GroupActions::Changed(const StripRef& strip, bool link) {
    const int number = ReadoutNumberOf(strip);
    if (link) {
        emit linkChanged(number);
    } else {
        emit stripChanged(number);
    }
}

void GroupActions::EngageMuteGroup(int group, bool on) {
    if (!ValidGroupNumber(group)) return;
    const std::vector<int> numbers = ApplyMuteGroup(state_, group, on);
    // The latch follows `on` even when ApplyMuteGroup returned no numbers.
    muteEngaged_[static_cast<size_t>(group - 1)] = on;
    std::vector<OutboundCommand> frames;
    frames.reserve(numbers.size());
    for (int n : numbers) {
        const auto strip = StripFromNumber(n);
        // A number that maps to no strip is skipped, with no frame and no signal.
        if (!strip) continue;
        // One level frame per number: MAIN's two sides are listed one by one.
        frames.push_back(BlockFrames(Block::Level, *strip).front());
        Changed(*strip, false);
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
    // Only link markers change here, so each returned strip gets linkChanged and no frames are
    // sent.
    for (const StripRef& strip : ApplyControlGroup(state_, links_, group, on)) Changed(strip, true);
    emit engagedChanged();
}

void GroupActions::Propagate(const StripRef& channel, ControlSwitch category,
                             const LinkedBlock& block, bool sendFrames) {
    std::vector<OutboundCommand> frames;
    for (const StripRef& member : LinkedTargets(state_, links_, channel, category)) {
        // A member for which CopyLinked returns false gets neither a signal nor frames.
        if (!CopyLinked(state_, channel, member, category, block)) continue;
        Changed(member, false);
        for (const auto& [carrier, band] : MemberBlocks(member, category, block)) {
            for (const OutboundCommand& c : BlockFrames(carrier, member, band)) frames.push_back(c);
        }
    }
    // State and signals are already updated for every member by this point, so a drag step with
    // sendFrames false still redraws them and only the frames wait.
    if (!sendFrames || !link_.Online() || frames.empty()) return;
    // kSwitchSet maps to the output Pickup block, which takes the longer pause after each frame.
    link_.SendPaced(frames, category == kSwitchSet ? kGroupPickupPauseMs : kLoopPauseMs);
}

}  // namespace veldar
