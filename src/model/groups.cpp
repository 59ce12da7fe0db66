/*
 * Turns group actions into changes of a shared MixerState. Engaging a mute group writes mute flags
 * into its members. Engaging a control group builds StripLink records in a GroupLinks table; later
 * edits on a linked strip go through LinkedTargets to find the other members and are copied block
 * by block by CopyLinked. GroupSetup edits the same MixerState records behind the mute, control
 * and view set-up dialogs, keeping each control group to one side and each strip in at most one
 * control group. LinkedTargets also rechecks the engaged flag in the state, so clearing that flag
 * stops copying even while links remain.
 */
#include "model/groups.h"

#include <algorithm>

namespace veldar {

namespace {

// Converts an index the caller has already checked into size_t for std::array subscripts; it does
// no range check itself.
size_t At(int index) {
    return static_cast<size_t>(index);
}

bool ValidGroup(int group) {
    // Group numbers are 1-based, from 1 to kGroupCount, and callers subtract one before indexing a
    // record.
    return group >= 1 && group <= kGroupCount;
}

bool ValidStrip(const StripRef& strip) {
    // Inputs and outputs have different strip counts, so the upper bound depends on the kind.
    const int count = strip.kind == StripKind::Input ? kInputStripCount : kOutputStripCount;
    return strip.index >= 0 && strip.index < count;
}

template <size_t N>
int CountSet(const std::array<int32_t, N>& flags) {
    // Any nonzero flag counts as set, not only 1.
    return static_cast<int>(
        std::count_if(flags.begin(), flags.end(), [](int32_t f) { return f != 0; }));
}

// Fader and mute, which inputs and outputs hold alike.
template <class Strip>
bool CopyLevel(const Strip& s, Strip& d, LinkedPart part) {
    // Only the three VOL parts mean anything here; any other part returns false and leaves d
    // untouched.
    if (part != LinkedPart::Whole && part != LinkedPart::Level && part != LinkedPart::Mute) {
        return false;
    }
    // Whole passes both tests and copies both fields. Level skips the mute and Mute skips the
    // volume. For example, part Mute fails this test and passes the next, so only d.mute changes.
    if (part != LinkedPart::Mute) d.volume = s.volume;
    if (part != LinkedPart::Level) d.mute = s.mute;
    return true;
}

bool CopyInput(const InputStrip& s, InputStrip& d, int target, ControlSwitch category,
               const LinkedBlock& block) {
    const LinkedPart part = block.part;
    switch (category) {
        case kSwitchEq:
            if (part == LinkedPart::PeqBand) {
                // PEQ bands are 1-based in the block, so index 3 copies array slot 2; 0 or any
                // index past kPeqBandCount is rejected.
                if (block.index < 1 || block.index > kPeqBandCount) return false;
                d.peqBands[At(block.index - 1)] = s.peqBands[At(block.index - 1)];
                return true;
            }
            if (part == LinkedPart::HighPass) {
                d.hpfOn = s.hpfOn;
                d.hpfType = s.hpfType;
                d.hpfSlope = s.hpfSlope;
                d.hpfFrequency = s.hpfFrequency;
                return true;
            }
            if (part == LinkedPart::LowPass) {
                d.lpfOn = s.lpfOn;
                d.lpfType = s.lpfType;
                d.lpfSlope = s.lpfSlope;
                d.lpfFrequency = s.lpfFrequency;
                return true;
            }
            // Whole and every other part copy nothing for input EQ, so only one band or one filter
            // moves per call.
            return false;
        case kSwitchGate:
            if (part != LinkedPart::Whole) return false;
            // The kept gate value belongs to the editor of each strip and is not copied.
            d.gateOn = s.gateOn;
            d.gateThreshold = s.gateThreshold;
            d.gateAttack = s.gateAttack;
            d.gateRelease = s.gateRelease;
            return true;
        case kSwitchLimit:
            if (part != LinkedPart::Whole) return false;
            d.compOn = s.compOn;
            d.compThreshold = s.compThreshold;
            d.compRatio = s.compRatio;
            d.compAttack = s.compAttack;
            d.compRelease = s.compRelease;
            d.compGain = s.compGain;
            return true;
        case kSwitchVol:
            return CopyLevel(s, d, part);
        case kSwitchMatrix:
            if (part != LinkedPart::Whole && part != LinkedPart::BusSends &&
                part != LinkedPart::EffectSends)
                return false;
            // Whole passes both tests and copies every send. BusSends skips the effect sends, and
            // EffectSends skips the bus sends.
            if (part != LinkedPart::EffectSends) {
                d.sendMain = s.sendMain;
                d.sendAux = s.sendAux;
                d.sendDante = s.sendDante;
            }
            if (part != LinkedPart::BusSends) {
                d.sendDelay = s.sendDelay;
                d.sendReverb = s.sendReverb;
            }
            return true;
        case kSwitchSolo:
            if (part != LinkedPart::Whole) return false;
            d.solo = s.solo;
            return true;
        case kSwitchPhase:
            if (part != LinkedPart::Whole) return false;
            d.pan = s.pan;
            return true;
        case kSwitchGain:
            // Gain applies only to channels, so a target at or past kChannelCount fails. The
            // source value is clamped into the target's own range: copying 50 from input 2
            // (maximum 60) to input 8 (maximum 20) stores 20.
            if (part != LinkedPart::Whole || target >= kChannelCount) return false;
            d.inputGain = std::clamp(s.inputGain, 0, PreampGainMaximum(target));
            return true;
        default:
            return false;
    }
}

bool CopyOutput(const OutputStrip& s, OutputStrip& d, ControlSwitch category,
                const LinkedBlock& block) {
    const LinkedPart part = block.part;
    switch (category) {
        case kSwitchEq:
            if (part == LinkedPart::GraphicBand) {
                // Graphic bands are 0-based, unlike the input PEQ bands above.
                if (block.index < 0 || block.index >= kGeqBandCount) return false;
                d.geqBands[At(block.index)] = s.geqBands[At(block.index)];
                return true;
            }
            if (part != LinkedPart::Whole) return false;
            // Whole replaces the whole band array together with the graphic EQ switch.
            d.geqBands = s.geqBands;
            d.geqOn = s.geqOn;
            return true;
        case kSwitchGate:
            // On outputs the GATE switch carries the limiter block.
            if (part != LinkedPart::Whole) return false;
            d.limiterOn = s.limiterOn;
            d.limiterThreshold = s.limiterThreshold;
            d.limiterRatio = s.limiterRatio;
            d.limiterAttack = s.limiterAttack;
            d.limiterRelease = s.limiterRelease;
            d.limiterGain = s.limiterGain;
            return true;
        case kSwitchVol:
            return CopyLevel(s, d, part);
        case kSwitchSolo:
            if (part != LinkedPart::Whole) return false;
            d.solo = s.solo;
            return true;
        case kSwitchSet:
            if (part != LinkedPart::Whole) return false;
            d.pickupPoint = s.pickupPoint;
            return true;
        default:
            return false;
    }
}

}  // namespace

// ---- Mute groups ----------------------------------------------------------------------------

std::vector<int> ApplyMuteGroup(MixerState& state, int group, bool on) {
    // Members come from the group's stored flags; strips whose flag is zero keep their current
    // mute.
    std::vector<int> numbers;
    if (!ValidGroup(group)) return numbers;
    const MuteGroup& record = state.muteGroups[At(group - 1)];
    const int32_t value = on ? 1 : 0;
    // The four display-only strips 14-17 never reach the device and are left alone.
    for (int i = 0; i < kExchangedInputs; ++i) {
        if (record.inputs[At(i)] == 0) continue;
        state.inputs[At(i)].mute = value;
        numbers.push_back(StripNumberOf({StripKind::Input, i}));
    }
    for (int j = 0; j < kOutputStripCount; ++j) {
        // Slot 1 is written only as MAIN's partner. A group with slot 0 unset never touches it,
        // even if slot 1's own flag is set.
        if (record.outputs[At(j)] == 0 || j == 1) continue;
        state.outputs[At(j)].mute = value;
        if (j == 0) {
            // MAIN is a pair: its second side goes out in the frame for 14 and must carry the
            // same mute.
            state.outputs[1].mute = value;
            // A group holding input 3 and MAIN returns input 3's number first, then the numbers of
            // outputs 0 and 1.
            numbers.push_back(StripNumberOf({StripKind::Output, 0}));
            numbers.push_back(StripNumberOf({StripKind::Output, 1}));
        } else {
            numbers.push_back(StripNumberOf({StripKind::Output, j}));
        }
    }
    // Only one engaged mute group is recorded. Engaging another overwrites it, and any release
    // stores 0 whichever group was engaged.
    state.engagedMuteGroup = on ? group : 0;
    return numbers;
}

// ---- Control groups -------------------------------------------------------------------------

std::optional<int> ControlOutputMember(int outputIndex) {
    // MAIN's two strips and anything past the last output have no member number; output 5, for
    // example, gives 3.
    if (outputIndex < kFirstControlOutput || outputIndex >= kOutputStripCount) return std::nullopt;
    return outputIndex - kFirstControlOutput;
}

const StripLink& GroupLinks::Of(const StripRef& strip) const {
    // One static default answers every out-of-range query, so callers always get a reference whose
    // group is 0.
    static const StripLink kUnlinked{};
    if (!ValidStrip(strip)) return kUnlinked;
    return strip.kind == StripKind::Input ? inputs[At(strip.index)] : outputs[At(strip.index)];
}

std::vector<StripRef> ApplyControlGroup(MixerState& state, GroupLinks& links, int group, bool on) {
    std::vector<StripRef> changed;
    if (!ValidGroup(group)) return changed;
    // The engaged flag is written first on both engage and release; LinkedTargets reads this flag.
    state.controlGroupEngaged[At(group - 1)] = on ? 1 : 0;

    if (!on) {
        // Every strip this group linked, even one taken out of the record since the engage.
        for (int i = 0; i < kInputStripCount; ++i) {
            if (links.inputs[At(i)].group != group) continue;
            // A default StripLink has group 0, so Linked() turns false for this strip.
            links.inputs[At(i)] = {};
            changed.push_back({StripKind::Input, i});
        }
        for (int o = 0; o < kOutputStripCount; ++o) {
            if (links.outputs[At(o)].group != group) continue;
            links.outputs[At(o)] = {};
            changed.push_back({StripKind::Output, o});
        }
        return changed;
    }

    const ControlGroup& record = state.controlGroups[At(group - 1)];
    // One link is built per side and copied to each member, so every member holds the full member
    // list and the switch words as they stood at engage time.
    StripLink inputLink{.group = group, .switches = record.switches};
    for (int c = 0; c < kChannelCount; ++c) {
        // Channels are scanned in ascending order, so members stays sorted. Only channels 0 to
        // kChannelCount-1 are scanned, so the effect strips are never linked.
        if (record.channels[At(c)] != 0) inputLink.members[At(inputLink.memberCount++)] = c;
    }
    StripLink outputLink{.group = group, .switches = record.switches};
    for (int j = 0; j < kControlOutputCount; ++j) {
        // Outputs are stored as control-output numbers 0-7 and turned back into strip indexes with
        // ControlOutputStrip when the links are written.
        if (record.outputs[At(j)] != 0) outputLink.members[At(outputLink.memberCount++)] = j;
    }
    // A member's entry is overwritten with this group's link whatever it held before.
    for (int k = 0; k < inputLink.memberCount; ++k) {
        const int c = inputLink.members[At(k)];
        links.inputs[At(c)] = inputLink;
        changed.push_back({StripKind::Input, c});
    }
    for (int k = 0; k < outputLink.memberCount; ++k) {
        const int o = ControlOutputStrip(outputLink.members[At(k)]);
        links.outputs[At(o)] = outputLink;
        changed.push_back({StripKind::Output, o});
    }
    return changed;
}

bool CategoryApplies(StripKind kind, ControlSwitch category) {
    switch (category) {
        case kSwitchEq:
        case kSwitchGate:
        case kSwitchVol:
        case kSwitchSolo:
            return true;
        case kSwitchMatrix:
        case kSwitchLimit:
        case kSwitchPhase:
        case kSwitchGain:
            return kind == StripKind::Input;
        case kSwitchSet:
            return kind == StripKind::Output;
        // Any word outside the known switches applies to neither kind.
        default:
            return false;
    }
}

std::vector<StripRef> LinkedTargets(const MixerState& state, const GroupLinks& links,
                                    const StripRef& channel, ControlSwitch category) {
    std::vector<StripRef> targets;
    const StripLink& link = links.Of(channel);
    // Out-of-range strips come back from Of with group 0 and stop here.
    if (!link.Linked() || !CategoryApplies(channel.kind, category)) return targets;
    // A reset or a restored state may have released the group behind the links' back.
    if (state.controlGroupEngaged[At(link.group - 1)] == 0) return targets;
    // The switch values tested are the ones copied into the link at engage time, not the current
    // group record.
    if (link.switches[At(category)] == 0) return targets;
    for (int k = 0; k < link.memberCount; ++k) {
        const int member = link.members[At(k)];
        // Output members are control-output numbers, so they are mapped back to strips; member 0
        // becomes output strip 2.
        const StripRef target = channel.kind == StripKind::Input
                                    ? StripRef{StripKind::Input, member}
                                    : StripRef{StripKind::Output, ControlOutputStrip(member)};
        // The source strip is dropped by index: with members 1, 4 and 7 and a change on input 4,
        // the targets are inputs 1 and 7.
        if (target.index != channel.index) targets.push_back(target);
    }
    return targets;
}

bool CopyLinked(MixerState& state, const StripRef& from, const StripRef& to, ControlSwitch category,
                const LinkedBlock& block) {
    // Mixed kinds or out-of-range indexes fail before any state is read.
    if (from.kind != to.kind || !ValidStrip(from) || !ValidStrip(to)) return false;
    if (from.kind == StripKind::Input) {
        // The source is taken by value before the destination reference is formed, so the copy
        // reads a snapshot of the source.
        const InputStrip source = state.inputs[At(from.index)];
        // The target index is passed so that the gain copy can look up the target's own preamp
        // maximum.
        return CopyInput(source, state.inputs[At(to.index)], to.index, category, block);
    }
    const OutputStrip source = state.outputs[At(from.index)];
    return CopyOutput(source, state.outputs[At(to.index)], category, block);
}

// ---- Set-up dialogs -------------------------------------------------------------------------

std::string GroupButtonLabel(GroupKind kind, int group) {
    const char* stem = kind == GroupKind::Mute      ? "MUTE "
                       : kind == GroupKind::Control ? "CONTROL "
                                                    : "VIEW ";
    return stem + std::to_string(group);
}

std::string GroupButtonLabel(GroupKind kind, int group, Language language) {
    const bool zh = language == Language::Chinese;
    switch (kind) {
        case GroupKind::Mute:
            return (zh ? "静音 " : "Mute ") + std::to_string(group);
        case GroupKind::Control:
            // Only Mute changes its English spelling to mixed case. CONTROL stays upper case, and
            // View falls through to the plain label in both languages.
            return (zh ? "控制 " : "CONTROL ") + std::to_string(group);
        case GroupKind::View:
            break;
    }
    return GroupButtonLabel(kind, group);
}

const char* GroupNameCaption(GroupKind kind) {
    switch (kind) {
        case GroupKind::Mute:
            return "MUTE GROUP NAME";
        case GroupKind::Control:
            return "CONTROL GROUP NAME";
        case GroupKind::View:
            return "VIEW GROUP NAME";
    }
    // Reached only with a GroupKind value outside the three enumerators.
    return "";
}

std::vector<LinkSwitchButton> InputLinkSwitches(Language language) {
    if (language == Language::Chinese) {
        return {{"均衡", kSwitchEq},    {"限幅器", kSwitchGate}, {"压缩器", kSwitchLimit},
                {"音量", kSwitchVol},   {"发送", kSwitchMatrix}, {"监听", kSwitchSolo},
                {"声像", kSwitchPhase}, {"增益", kSwitchGain},   {"48V", std::nullopt}};
    }
    // Both languages give nine buttons in the same order. The last button has no word, so
    // ToggleSwitch can never match it.
    return {{"EQ", kSwitchEq},       {"GATE", kSwitchGate},     {"LIMIT", kSwitchLimit},
            {"VOL", kSwitchVol},     {"MATRIX", kSwitchMatrix}, {"SOLO", kSwitchSolo},
            {"PHASE", kSwitchPhase}, {"Gain", kSwitchGain},     {"48V", std::nullopt}};
}

std::vector<LinkSwitchButton> OutputLinkSwitches(Language language) {
    if (language == Language::Chinese) {
        return {{"均衡", kSwitchEq},
                {"压缩器", kSwitchGate},
                {"音量", kSwitchVol},
                {"监听", kSwitchSolo},
                {"设置", kSwitchSet}};
    }
    // The output row uses kSwitchGate for its LIMIT button and adds kSwitchSet, which the input
    // row never offers.
    return {{"EQ", kSwitchEq},
            {"LIMIT", kSwitchGate},
            {"VOL", kSwitchVol},
            {"SOLO", kSwitchSolo},
            {"SET", kSwitchSet}};
}

int GroupSetup::InputButtonCount() const {
    // Every input-side strip has a button slot, including those the control dialog hides.
    return kInputStripCount;
}

int GroupSetup::OutputButtonCount() const {
    switch (kind_) {
        case GroupKind::Mute:
            return kOutputStripCount;
        case GroupKind::Control:
            return kControlOutputCount;
        case GroupKind::View:
            return 0;
    }
    return 0;
}

bool GroupSetup::InputButtonShown(int index) const {
    if (index < 0 || index >= kInputStripCount) return false;
    // The control dialog hides input buttons from kChannelCount on, so only channels can become
    // control-group members.
    return kind_ != GroupKind::Control || index < kChannelCount;
}

bool GroupSetup::OutputButtonShown(int index) const {
    if (index < 0 || index >= OutputButtonCount()) return false;
    // The mute dialog hides slot 1, MAIN's second side, which ApplyMuteGroup drives through slot
    // 0.
    return kind_ != GroupKind::Mute || index != 1;
}

std::string GroupSetup::InputButtonLabel(int index) const {
    if (index < 0 || index >= kInputStripCount) return {};
    return NameText(state_.inputs[At(index)].stripName);
}

std::string GroupSetup::OutputButtonLabel(int index) const {
    if (index < 0 || index >= OutputButtonCount()) return {};
    // In the control dialog the index is a control-output number, so button 0 shows output strip
    // 2's name.
    const int strip = kind_ == GroupKind::Control ? ControlOutputStrip(index) : index;
    return NameText(state_.outputs[At(strip)].stripName);
}

void GroupSetup::PressGroup(int group) {
    if (!ValidGroup(group)) return;
    // Pressing the selected group again deselects it; pressing another group switches straight to
    // that group.
    selected_ = selected_ == group ? 0 : group;
}

int32_t* GroupSetup::InputFlag(int index) const {
    // Returns a writable pointer into the selected group's record, or null with no selection or a
    // hidden button. The method can be const because state_ is a reference.
    if (selected_ == 0 || !InputButtonShown(index)) return nullptr;
    const size_t g = At(selected_ - 1);
    switch (kind_) {
        case GroupKind::Mute:
            return &state_.muteGroups[g].inputs[At(index)];
        case GroupKind::Control:
            return &state_.controlGroups[g].channels[At(index)];
        case GroupKind::View:
            return &state_.viewGroups[g].members[At(index)];
    }
    return nullptr;
}

int32_t* GroupSetup::OutputFlag(int index) const {
    if (selected_ == 0 || !OutputButtonShown(index)) return nullptr;
    const size_t g = At(selected_ - 1);
    switch (kind_) {
        case GroupKind::Mute:
            return &state_.muteGroups[g].outputs[At(index)];
        case GroupKind::Control:
            return &state_.controlGroups[g].outputs[At(index)];
        case GroupKind::View:
            return nullptr;
    }
    return nullptr;
}

FixedName* GroupSetup::NameOf(int group) const {
    if (!ValidGroup(group)) return nullptr;
    const size_t g = At(group - 1);
    switch (kind_) {
        case GroupKind::Mute:
            return &state_.muteGroups[g].name;
        case GroupKind::Control:
            return &state_.controlGroups[g].name;
        case GroupKind::View:
            return &state_.viewGroups[g].name;
    }
    return nullptr;
}

MemberPress GroupSetup::PressInput(int index) {
    int32_t* flag = InputFlag(index);
    if (flag == nullptr) return MemberPress::Ignored;
    if (*flag != 0) {
        // Removing is always allowed.
        *flag = 0;
    } else if (kind_ == GroupKind::Control) {
        ControlGroup& group = state_.controlGroups[At(selected_ - 1)];
        // A control group holds either inputs or outputs, not both, so an input press on a group
        // that already has outputs is ignored.
        if (CountSet(group.outputs) > 0) return MemberPress::Ignored;
        // The scan includes the selected group, but its flag here is zero, so a match can only
        // come from another group.
        for (const ControlGroup& other : state_.controlGroups) {
            if (other.channels[At(index)] != 0) return MemberPress::AlreadySelected;
        }
        *flag = 1;
    } else if (kind_ == GroupKind::View) {
        // The check runs before the flag is set, so a group already at kViewGroupMaxMembers stays
        // at that size.
        if (MemberCount() >= kViewGroupMaxMembers) return MemberPress::Full;
        *flag = 1;
    } else {
        *flag = 1;
    }
    // The stored count follows the flags, so a record read with a wrong count heals itself.
    if (kind_ == GroupKind::Control) {
        state_.controlGroups[At(selected_ - 1)].memberCount = MemberCount();
    } else if (kind_ == GroupKind::View) {
        state_.viewGroups[At(selected_ - 1)].memberCount = MemberCount();
    }
    return MemberPress::Changed;
}

MemberPress GroupSetup::PressOutput(int index) {
    int32_t* flag = OutputFlag(index);
    if (flag == nullptr) return MemberPress::Ignored;
    // As with inputs, removal always succeeds. Adding a control output is refused while the group
    // has channels or another group holds that output; the mute dialog adds freely.
    if (*flag != 0) {
        *flag = 0;
    } else if (kind_ == GroupKind::Control) {
        ControlGroup& group = state_.controlGroups[At(selected_ - 1)];
        if (CountSet(group.channels) > 0) return MemberPress::Ignored;
        for (const ControlGroup& other : state_.controlGroups) {
            if (other.outputs[At(index)] != 0) return MemberPress::AlreadySelected;
        }
        *flag = 1;
    } else {
        *flag = 1;
    }
    if (kind_ == GroupKind::Control) {
        // Only control records store a count here, since view groups have no output buttons.
        state_.controlGroups[At(selected_ - 1)].memberCount = MemberCount();
    }
    return MemberPress::Changed;
}

bool GroupSetup::InputLit(int index) const {
    const int32_t* flag = InputFlag(index);
    return flag != nullptr && *flag != 0;
}

bool GroupSetup::OutputLit(int index) const {
    const int32_t* flag = OutputFlag(index);
    return flag != nullptr && *flag != 0;
}

int GroupSetup::MemberCount() const {
    if (selected_ == 0) return 0;
    const size_t g = At(selected_ - 1);
    switch (kind_) {
        case GroupKind::Mute: {
            const MuteGroup& m = state_.muteGroups[g];
            // Slot 1 has no button; a stray flag there is not a member.
            return CountSet(m.inputs) + CountSet(m.outputs) - (m.outputs[1] != 0 ? 1 : 0);
        }
        case GroupKind::Control:
            // Both sides are counted, though PressInput and PressOutput keep one of them empty.
            return CountSet(state_.controlGroups[g].channels) +
                   CountSet(state_.controlGroups[g].outputs);
        case GroupKind::View:
            return CountSet(state_.viewGroups[g].members);
    }
    return 0;
}

std::string GroupSetup::Name() const {
    const FixedName* name = NameOf(selected_);
    return name != nullptr ? NameText(*name) : std::string();
}

bool GroupSetup::SetName(std::string_view text) {
    FixedName* name = NameOf(selected_);
    if (name == nullptr) return false;
    // Group names stay in the console's own files: 15 bytes of UTF-8, as before.
    SetNameText(*name, Utf8Prefix(text, kStripNameBytes - 1));
    return true;
}

std::vector<LinkSwitchButton> GroupSetup::OfferedSwitches(Language language) const {
    if (kind_ != GroupKind::Control || selected_ == 0) return {};
    const ControlGroup& group = state_.controlGroups[At(selected_ - 1)];
    // The row follows the current members: any output member gives the output row, and an empty
    // group gets the input row.
    return CountSet(group.outputs) > 0 ? OutputLinkSwitches(language) : InputLinkSwitches(language);
}

bool GroupSetup::ToggleSwitch(ControlSwitch word) {
    // Both languages carry the same words, so English serves only to get the list. A word not
    // offered, such as kSwitchMatrix on an output group, returns false. With no selection the list
    // is empty, so the record is never indexed.
    for (const LinkSwitchButton& button : OfferedSwitches(Language::English)) {
        if (button.word != word) continue;
        int32_t& value = state_.controlGroups[At(selected_ - 1)].switches[At(word)];
        value = value != 0 ? 0 : 1;
        return true;
    }
    return false;
}

bool GroupSetup::SwitchOn(ControlSwitch word) const {
    // Word is range-checked here before indexing, since this method does not go through the
    // offered list.
    if (kind_ != GroupKind::Control || selected_ == 0 || word < 0 || word >= kControlSwitchCount)
        return false;
    return state_.controlGroups[At(selected_ - 1)].switches[At(word)] != 0;
}

}  // namespace veldar
