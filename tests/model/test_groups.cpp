/*
 * Exercises the group logic of the mixer state: mute groups that set and clear the mute of their
 * members, control groups that link members so a change on one strip is copied to the others, and
 * the GroupSetup dialog model that edits the group records. Engaging a control group fills a
 * GroupLinks table from the record; LinkedTargets then reads the links together with the engaged
 * flags, and CopyLinked copies exactly one category or block between two strips. Strip copies are
 * checked byte by byte, against strips filled so that every word is distinct.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <type_traits>
#include <vector>

#include "model/groups.h"
#include "model/mixer_state.h"
#include "model/strip_numbers.h"

namespace veldar {
namespace {

// The index counts from 0 into inputs or outputs and is not a device strip number.
constexpr StripRef In(int index) {
    return {StripKind::Input, index};
}
constexpr StripRef Out(int index) {
    return {StripKind::Output, index};
}

// Every word of a strip set to a value of its own, so a copy of the wrong word shows.
template <class Strip>
void FillWords(Strip& strip, int32_t seed) {
    // The type must have no padding and be made of whole 4-byte words, so the memcpy below sets
    // every byte and the memcmp in SameBytes compares only meaningful bytes.
    static_assert(std::has_unique_object_representations_v<Strip> && sizeof(Strip) % 4 == 0);
    std::vector<int32_t> words(sizeof(Strip) / 4);
    // Word k holds seed + k, so word k of a strip filled from 1000 never equals word k of one
    // filled from 5000, and any copied word shows up in the byte comparison.
    for (size_t k = 0; k < words.size(); ++k) words[k] = seed + static_cast<int32_t>(k);
    std::memcpy(static_cast<void*>(&strip), words.data(), sizeof(Strip));
}

template <class Strip>
bool SameBytes(const Strip& a, const Strip& b) {
    return std::memcmp(&a, &b, sizeof(Strip)) == 0;
}

class GroupsTest : public ::testing::Test {
protected:
    // Each test starts from English defaults; the group records, engaged flags and names are
    // cleared by the reset.
    void SetUp() override { ResetMixerState(s, Language::English); }
    MixerState s;
};

// ---- Mute groups ----------------------------------------------------------------------------

TEST_F(GroupsTest, MuteGroupSetsAndClearsItsMembersAndNamesTheirLevelFrames) {
    struct Case {
        const char* what;
        std::vector<int> inputs;
        std::vector<int> outputs;
        std::vector<int> numbers;
    };
    // Numbers are device strip numbers: inputs 1-12, outputs from 13, and 25 and 27 for the input
    // sides of the DELAY and Reverb strips. Inputs 14-17 have no number and are not muted. MAIN
    // (output 0) brings 13 and 14, while output 1 on its own brings nothing.
    const std::vector<Case> cases = {
        {"CH 3 and MAIN", {2}, {0}, {3, 13, 14}},
        {"effect strips; display strips left alone", {13, 12, 14, 15, 16, 17}, {}, {25, 27}},
        {"unused slot 1, AUX 1, DANTE 4", {}, {1, 2, 9}, {15, 22}},
        {"inputs before outputs, ascending", {11, 0}, {6, 0}, {1, 12, 13, 14, 19}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetMixerState(s, Language::English);
        // Group numbers start at 1, so muteGroups[1] is group 2.
        MuteGroup& g = s.muteGroups[1];
        for (int i : c.inputs) g.inputs[static_cast<size_t>(i)] = 1;
        for (int j : c.outputs) g.outputs[static_cast<size_t>(j)] = 1;

        // The result lists inputs before outputs, each in ascending order, whatever order the
        // members were marked in.
        EXPECT_EQ(ApplyMuteGroup(s, 2, true), c.numbers);
        EXPECT_EQ(s.engagedMuteGroup, 2);
        int muted = 0;
        for (const auto& in : s.inputs) muted += in.mute;
        for (const auto& out : s.outputs) muted += out.mute;
        // The count relies on each case's release undoing its mutes, because ResetMixerState
        // leaves mute fields as they are.
        EXPECT_EQ(muted, static_cast<int>(c.numbers.size())) << "only the members change";
        for (int n : c.numbers) EXPECT_EQ(*LevelPairOf(s, n)->mute, 1) << "strip " << n;

        // Releasing returns the same numbers, clears their mutes and sets the engaged group back
        // to 0.
        EXPECT_EQ(ApplyMuteGroup(s, 2, false), c.numbers);
        EXPECT_EQ(s.engagedMuteGroup, 0);
        for (int n : c.numbers) EXPECT_EQ(*LevelPairOf(s, n)->mute, 0) << "strip " << n;
    }
}

TEST_F(GroupsTest, ReleasingOneMuteGroupUnmutesAChannelAnotherStillHolds) {
    s.muteGroups[0].inputs[4] = 1;
    s.muteGroups[1].inputs[4] = 1;
    ApplyMuteGroup(s, 1, true);
    ApplyMuteGroup(s, 2, true);
    // Only the most recently engaged group is recorded.
    EXPECT_EQ(s.engagedMuteGroup, 2);
    // Release does not check other groups: CH 5 is unmuted although group 2 still holds it, and
    // the engaged group goes to 0 even though group 1 was not the one recorded.
    EXPECT_EQ(ApplyMuteGroup(s, 1, false), std::vector<int>{5});
    EXPECT_EQ(s.inputs[4].mute, 0);
    EXPECT_EQ(s.engagedMuteGroup, 0);
}

TEST_F(GroupsTest, AMuteGroupNumberOutOfRangeDoesNothing) {
    s.engagedMuteGroup = 3;
    // Only group numbers 1-4 are accepted; outside that range nothing is returned and the engaged
    // group keeps its value.
    for (int group : {0, 5, -1}) EXPECT_TRUE(ApplyMuteGroup(s, group, true).empty());
    EXPECT_EQ(s.engagedMuteGroup, 3);
}

// ---- Control groups -------------------------------------------------------------------------

TEST_F(GroupsTest, EngagingAControlGroupLinksItsMembersAndReleasingUnlinksThem) {
    ControlGroup& inputs = s.controlGroups[1];
    inputs.channels[0] = inputs.channels[1] = inputs.channels[4] = 1;
    inputs.switches[kSwitchEq] = inputs.switches[kSwitchVol] = 1;
    ControlGroup& outputs = s.controlGroups[2];
    // Output members are numbered 0-7 from AUX 1, so member 0 becomes Out(2) and member 7 becomes
    // Out(9).
    outputs.outputs[0] = outputs.outputs[7] = 1;  // AUX 1 and DANTE 4
    outputs.switches[kSwitchSet] = 1;
    GroupLinks links;

    EXPECT_EQ(ApplyControlGroup(s, links, 2, true), (std::vector<StripRef>{In(0), In(1), In(4)}));
    EXPECT_EQ(ApplyControlGroup(s, links, 3, true), (std::vector<StripRef>{Out(2), Out(9)}));
    // Engaged flags are indexed by group number minus 1.
    EXPECT_EQ(s.controlGroupEngaged, (std::array<int32_t, 4>{0, 1, 1, 0}));

    // Each linked strip receives the group number, the member list in the group's own numbering,
    // and a copy of the group's switches as they were when the group was engaged.
    const StripLink& ch5 = links.Of(In(4));
    EXPECT_EQ(ch5.group, 2);
    ASSERT_EQ(ch5.memberCount, 3);
    EXPECT_EQ((std::vector<int>{ch5.members[0], ch5.members[1], ch5.members[2]}),
              (std::vector<int>{0, 1, 4}));
    EXPECT_EQ(ch5.switches, inputs.switches);
    EXPECT_FALSE(links.Of(In(2)).Linked());
    const StripLink& dante4 = links.Of(Out(9));
    ASSERT_EQ(dante4.memberCount, 2);
    EXPECT_EQ(dante4.members[1], 7) << "output members are numbered 0-7";
    EXPECT_FALSE(links.Of(Out(0)).Linked()) << "MAIN is never linked";

    // A member taken out of the record while engaged is still unlinked on release.
    inputs.channels[1] = 0;
    // Release walks the links rather than the record, so CH 2, taken out of the record while
    // engaged, is still returned and unlinked.
    EXPECT_EQ(ApplyControlGroup(s, links, 2, false), (std::vector<StripRef>{In(0), In(1), In(4)}));
    EXPECT_EQ(s.controlGroupEngaged[1], 0);
    for (int c : {0, 1, 4}) {
        const StripLink& l = links.Of(In(c));
        EXPECT_FALSE(l.Linked());
        // An unlinked strip has no members and all switches zero, so no stale category survives.
        EXPECT_EQ(l.memberCount, 0);
        EXPECT_EQ(l.switches, (std::array<int32_t, kControlSwitchCount>{}));
    }
    EXPECT_EQ(links.Of(Out(2)).group, 3) << "the other group stays linked";
}

TEST_F(GroupsTest, LinkedTargetsNeedAnEngagedGroupAndTheCategorysSwitch) {
    ControlGroup& g = s.controlGroups[0];
    g.channels[0] = g.channels[1] = g.channels[4] = 1;
    g.switches[kSwitchEq] = 1;
    g.switches[kSwitchSet] = 1;  // an output switch in an input group means nothing
    ControlGroup& o = s.controlGroups[1];
    o.outputs[1] = o.outputs[3] = 1;
    o.switches[kSwitchPhase] = o.switches[kSwitchSet] = 1;
    GroupLinks links;
    // Members and a switch in the record are not enough; targets appear only after the group is
    // engaged.
    EXPECT_TRUE(LinkedTargets(s, links, In(1), kSwitchEq).empty()) << "not engaged yet";
    ApplyControlGroup(s, links, 1, true);
    ApplyControlGroup(s, links, 2, true);

    struct Case {
        StripRef channel;
        ControlSwitch category;
        std::vector<StripRef> targets;
    };
    // Targets are the other members of the strip's engaged group, in member order, without the
    // strip itself. The switch must be on and must belong to the strip's kind: Out(3) is member 1
    // and reaches member 3, Out(5); PHASE is set on the output group but yields nothing; MAIN has
    // no link.
    const std::vector<Case> cases = {
        {In(1), kSwitchEq, {In(0), In(4)}},
        {In(4), kSwitchEq, {In(0), In(1)}},
        {In(1), kSwitchVol, {}},
        {In(1), kSwitchSet, {}},
        {In(2), kSwitchEq, {}},
        {Out(3), kSwitchSet, {Out(5)}},
        {Out(3), kSwitchPhase, {}},
        {Out(0), kSwitchSet, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LinkedTargets(s, links, c.channel, c.category), c.targets)
            << (c.channel.kind == StripKind::Input ? "input " : "output ") << c.channel.index
            << " switch " << c.category;
    }

    // A reset clears the engaged flags; links left over from before copy nothing.
    ResetMixerState(s, Language::English);
    EXPECT_TRUE(LinkedTargets(s, links, In(1), kSwitchEq).empty());
}

TEST_F(GroupsTest, ALinkedCopyTakesExactlyItsBlock) {
    using InEdit = std::function<void(const InputStrip&, InputStrip&)>;
    // The lambda applies the expected copy to a snapshot of the target, naming every field the
    // copy may change.
    struct InCase {
        ControlSwitch category;
        LinkedBlock block;
        InEdit expect;
    };
    // Parametric bands are numbered from 1 (band 3 is peqBands[2]); the graphic band in the output
    // cases is used as an index as it stands.
    const std::vector<InCase> inputCases = {
        {kSwitchEq,
         {LinkedPart::PeqBand, 3},
         [](auto& a, auto& b) { b.peqBands[2] = a.peqBands[2]; }},
        {kSwitchEq,
         {LinkedPart::HighPass},
         [](auto& a, auto& b) {
             b.hpfOn = a.hpfOn, b.hpfType = a.hpfType, b.hpfSlope = a.hpfSlope;
             b.hpfFrequency = a.hpfFrequency;
         }},
        {kSwitchEq,
         {LinkedPart::LowPass},
         [](auto& a, auto& b) {
             b.lpfOn = a.lpfOn, b.lpfType = a.lpfType, b.lpfSlope = a.lpfSlope;
             b.lpfFrequency = a.lpfFrequency;
         }},
        {kSwitchGate,
         {},
         [](auto& a, auto& b) {
             b.gateOn = a.gateOn, b.gateThreshold = a.gateThreshold;
             b.gateAttack = a.gateAttack, b.gateRelease = a.gateRelease;
         }},
        {kSwitchLimit,
         {},
         [](auto& a, auto& b) {
             b.compOn = a.compOn, b.compThreshold = a.compThreshold, b.compRatio = a.compRatio;
             b.compAttack = a.compAttack, b.compRelease = a.compRelease, b.compGain = a.compGain;
         }},
        {kSwitchVol, {LinkedPart::Level}, [](auto& a, auto& b) { b.volume = a.volume; }},
        {kSwitchVol, {LinkedPart::Mute}, [](auto& a, auto& b) { b.mute = a.mute; }},
        {kSwitchMatrix,
         {LinkedPart::BusSends},
         [](auto& a, auto& b) {
             b.sendMain = a.sendMain, b.sendAux = a.sendAux, b.sendDante = a.sendDante;
         }},
        {kSwitchMatrix,
         {LinkedPart::EffectSends},
         [](auto& a, auto& b) { b.sendDelay = a.sendDelay, b.sendReverb = a.sendReverb; }},
        {kSwitchSolo, {}, [](auto& a, auto& b) { b.solo = a.solo; }},
        {kSwitchPhase, {}, [](auto& a, auto& b) { b.pan = a.pan; }},
    };
    // Both strips are refilled for each case, so no case depends on the one before, and SameBytes
    // proves that no field outside the lambda was touched.
    for (const InCase& c : inputCases) {
        SCOPED_TRACE(testing::Message() << "input switch " << c.category << " part "
                                        << static_cast<int>(c.block.part));
        FillWords(s.inputs[1], 1000);
        FillWords(s.inputs[4], 5000);
        InputStrip expected = s.inputs[4];
        c.expect(s.inputs[1], expected);
        EXPECT_TRUE(CopyLinked(s, In(1), In(4), c.category, c.block));
        EXPECT_TRUE(SameBytes(s.inputs[4], expected));
    }

    using OutEdit = std::function<void(const OutputStrip&, OutputStrip&)>;
    struct OutCase {
        ControlSwitch category;
        LinkedBlock block;
        OutEdit expect;
    };
    // On outputs, EQ with no part copies every graphic band together with geqOn, the gate category
    // copies the limiter fields, and VOL copies volume and mute together, where inputs split them
    // into Level and Mute.
    const std::vector<OutCase> outputCases = {
        {kSwitchEq,
         {LinkedPart::GraphicBand, 7},
         [](auto& a, auto& b) { b.geqBands[7] = a.geqBands[7]; }},
        {kSwitchEq, {}, [](auto& a, auto& b) { b.geqBands = a.geqBands, b.geqOn = a.geqOn; }},
        {kSwitchGate,
         {},
         [](auto& a, auto& b) {
             b.limiterOn = a.limiterOn, b.limiterThreshold = a.limiterThreshold;
             b.limiterRatio = a.limiterRatio, b.limiterAttack = a.limiterAttack;
             b.limiterRelease = a.limiterRelease, b.limiterGain = a.limiterGain;
         }},
        {kSwitchVol, {}, [](auto& a, auto& b) { b.volume = a.volume, b.mute = a.mute; }},
        {kSwitchSolo, {}, [](auto& a, auto& b) { b.solo = a.solo; }},
        {kSwitchSet, {}, [](auto& a, auto& b) { b.pickupPoint = a.pickupPoint; }},
    };
    for (const OutCase& c : outputCases) {
        SCOPED_TRACE(testing::Message() << "output switch " << c.category << " part "
                                        << static_cast<int>(c.block.part));
        FillWords(s.outputs[3], 1000);
        FillWords(s.outputs[8], 5000);
        OutputStrip expected = s.outputs[8];
        c.expect(s.outputs[3], expected);
        EXPECT_TRUE(CopyLinked(s, Out(3), Out(8), c.category, c.block));
        EXPECT_TRUE(SameBytes(s.outputs[8], expected));
    }
}

TEST_F(GroupsTest, ACopyThatDoesNotFitTheStripChangesNothing) {
    struct Case {
        StripRef from, to;
        ControlSwitch category;
        LinkedBlock block;
    };
    // Each case pairs strips, a category or a block that the copy does not accept; every such call
    // must return false.
    const std::vector<Case> cases = {
        {In(0), In(1), kSwitchSet, {}},
        {In(0), In(1), kSwitchEq, {}},
        {In(0), In(1), kSwitchEq, {LinkedPart::PeqBand, 6}},
        {In(0), In(1), kSwitchGate, {LinkedPart::PeqBand, 1}},
        {In(0), In(12), kSwitchGain, {}},
        {In(0), Out(2), kSwitchVol, {}},
        {Out(2), Out(3), kSwitchPhase, {}},
        {Out(2), Out(3), kSwitchEq, {LinkedPart::GraphicBand, 31}},
        {Out(2), Out(10), kSwitchVol, {}},
    };
    FillWords(s.inputs[0], 1000);
    FillWords(s.outputs[2], 1000);
    // A full copy of the state, so the checks below catch a refused copy that still wrote part of
    // a strip.
    const MixerState before = s;
    for (const Case& c : cases) {
        EXPECT_FALSE(CopyLinked(s, c.from, c.to, c.category, c.block))
            << "switch " << c.category << " part " << static_cast<int>(c.block.part);
    }
    for (int i = 0; i < kInputStripCount; ++i)
        EXPECT_TRUE(
            SameBytes(s.inputs[static_cast<size_t>(i)], before.inputs[static_cast<size_t>(i)]));
    for (int o = 0; o < kOutputStripCount; ++o)
        EXPECT_TRUE(
            SameBytes(s.outputs[static_cast<size_t>(o)], before.outputs[static_cast<size_t>(o)]));
}

TEST_F(GroupsTest, PreampGainIsLimitedToTheMembersOwnMaximum) {
    struct Case {
        int from;
        int32_t gain;
        int to;
        int32_t expected;
    };
    // The copy is clamped to the target's own maximum: CH 8 allows 20, so 45 becomes 20, while CH
    // 6 allows 60 and keeps 45. Copying from a channel with a lower maximum to one with a higher
    // maximum keeps the value unchanged.
    const std::vector<Case> cases = {
        {0, 45, 7, 20},  // CH 8 goes up to 20
        {0, 45, 5, 45},  // CH 6 up to 60
        {0, 60, 4, 60},
        {11, 15, 0, 15},  // from a small channel to a large one, as is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "CH " << c.from + 1 << " to CH " << c.to + 1);
        s.inputs[static_cast<size_t>(c.from)].inputGain = c.gain;
        EXPECT_TRUE(CopyLinked(s, In(c.from), In(c.to), kSwitchGain, {}));
        EXPECT_EQ(s.inputs[static_cast<size_t>(c.to)].inputGain, c.expected);
    }
}

// ---- Set-up dialogs -------------------------------------------------------------------------

TEST_F(GroupsTest, GroupButtonsSelectAndDeselect) {
    s.muteGroups[1].inputs[3] = 1;
    s.muteGroups[1].outputs[0] = 1;
    SetNameText(s.muteGroups[1].name, "drums");
    // The dialog edits the records in s directly; no group is selected until PressGroup is called.
    GroupSetup mute(s, GroupKind::Mute);

    // Member presses are ignored while no group is selected, and no record changes.
    EXPECT_EQ(mute.PressInput(0), MemberPress::Ignored) << "no group selected";
    EXPECT_EQ(s.muteGroups[0].inputs[0], 0);
    mute.PressGroup(2);
    EXPECT_EQ(mute.Selected(), 2);
    EXPECT_TRUE(mute.InputLit(3));
    EXPECT_FALSE(mute.InputLit(2));
    EXPECT_TRUE(mute.OutputLit(0));
    EXPECT_EQ(mute.Name(), "drums");
    // The count covers both input and output members: CH 4 plus MAIN.
    EXPECT_EQ(mute.MemberCount(), 2);

    // Selecting another group shows that group's members and name in place of the first group's.
    mute.PressGroup(4);
    EXPECT_EQ(mute.Selected(), 4);
    EXPECT_FALSE(mute.InputLit(3));
    EXPECT_EQ(mute.Name(), "");

    // Pressing the selected group again deselects it to 0; with nothing selected the name reads
    // empty and SetName fails.
    mute.PressGroup(4);
    EXPECT_EQ(mute.Selected(), 0);
    EXPECT_FALSE(mute.InputLit(3));
    EXPECT_EQ(mute.Name(), "");
    EXPECT_FALSE(mute.SetName("x"));
}

TEST_F(GroupsTest, MuteMembersToggleFreelyExceptTheHiddenSecondMain) {
    GroupSetup mute(s, GroupKind::Mute);
    mute.PressGroup(1);
    EXPECT_EQ(mute.PressInput(5), MemberPress::Changed);
    EXPECT_EQ(mute.PressInput(17), MemberPress::Changed);
    // The second MAIN button is hidden; presses on it are ignored and it never becomes a member.
    EXPECT_EQ(mute.PressOutput(1), MemberPress::Ignored);
    EXPECT_FALSE(mute.OutputButtonShown(1));
    EXPECT_EQ(s.muteGroups[0].outputs[1], 0);
    mute.PressGroup(2);
    // Mute groups may share channels; the second press on the same group removes the channel from
    // that group only.
    EXPECT_EQ(mute.PressInput(5), MemberPress::Changed) << "a channel may be in several";
    EXPECT_EQ(s.muteGroups[0].inputs[5], 1);
    EXPECT_EQ(s.muteGroups[1].inputs[5], 1);
    EXPECT_EQ(mute.PressInput(5), MemberPress::Changed);
    EXPECT_EQ(s.muteGroups[1].inputs[5], 0);
}

TEST_F(GroupsTest, AChannelInOneControlGroupIsRefusedByAnother) {
    GroupSetup control(s, GroupKind::Control);
    control.PressGroup(1);
    // The record keeps its own member count, updated by each press.
    ASSERT_EQ(control.PressInput(3), MemberPress::Changed);
    EXPECT_EQ(s.controlGroups[0].memberCount, 1);

    control.PressGroup(3);
    // A channel held by control group 1 is refused by group 3, and neither the flag nor the count
    // of group 3 changes.
    EXPECT_EQ(control.PressInput(3), MemberPress::AlreadySelected);
    EXPECT_EQ(s.controlGroups[2].channels[3], 0);
    EXPECT_EQ(s.controlGroups[2].memberCount, 0);
    EXPECT_STREQ(kAlreadySelectText, "Already select");

    // Removing the channel from group 1 first lets group 3 take it.
    control.PressGroup(1);
    EXPECT_EQ(control.PressInput(3), MemberPress::Changed);
    EXPECT_EQ(s.controlGroups[0].memberCount, 0);
    control.PressGroup(3);
    EXPECT_EQ(control.PressInput(3), MemberPress::Changed);
    EXPECT_TRUE(control.InputLit(3));
    EXPECT_EQ(s.controlGroups[2].memberCount, 1);

    // Outputs follow the same rule.
    ASSERT_EQ(control.PressInput(3), MemberPress::Changed);
    // Input 3 was removed first so that the group is empty again; a control group holds inputs or
    // outputs but not both.
    ASSERT_EQ(control.PressOutput(6), MemberPress::Changed);
    control.PressGroup(2);
    EXPECT_EQ(control.PressOutput(6), MemberPress::AlreadySelected);
}

TEST_F(GroupsTest, AControlGroupHoldsInputsOrOutputsAndOffersTheirSwitches) {
    GroupSetup control(s, GroupKind::Control);
    control.PressGroup(2);
    // An empty group offers the full list of switches; once its first member is chosen, the offer
    // narrows to that member's kind.
    EXPECT_EQ(control.OfferedSwitches(Language::English).size(), 9u) << "an empty group";
    // The first output member fixes the group to outputs, so inputs are ignored from then on.
    ASSERT_EQ(control.PressOutput(0), MemberPress::Changed);
    EXPECT_EQ(control.PressInput(0), MemberPress::Ignored);
    EXPECT_EQ(s.controlGroups[1].channels[0], 0);
    // Output buttons are numbered 0-7 from AUX 1, the same numbering as the group record.
    EXPECT_EQ(control.OutputButtonLabel(0), "AUX 1");
    EXPECT_EQ(control.OutputButtonLabel(7), "DANTE 4");

    const auto offered = control.OfferedSwitches(Language::English);
    std::vector<std::string> labels;
    for (const auto& b : offered) labels.push_back(b.label);
    EXPECT_EQ(labels, (std::vector<std::string>{"EQ", "LIMIT", "VOL", "SOLO", "SET"}));
    EXPECT_TRUE(control.ToggleSwitch(kSwitchSet));
    EXPECT_EQ(s.controlGroups[1].switches[kSwitchSet], 1);
    EXPECT_TRUE(control.ToggleSwitch(kSwitchGate));  // the output "LIMIT"
    EXPECT_EQ(s.controlGroups[1].switches[kSwitchGate], 1);
    EXPECT_TRUE(control.ToggleSwitch(kSwitchSet));
    EXPECT_FALSE(control.SwitchOn(kSwitchSet));
    // A switch that is not offered cannot be toggled, and its record word stays 0.
    EXPECT_FALSE(control.ToggleSwitch(kSwitchPhase)) << "not offered for outputs";
    EXPECT_EQ(s.controlGroups[1].switches[kSwitchPhase], 0);

    ASSERT_EQ(control.PressOutput(0), MemberPress::Changed);
    EXPECT_EQ(control.PressInput(0), MemberPress::Changed) << "empty again: inputs allowed";
    EXPECT_EQ(control.PressOutput(2), MemberPress::Ignored);
    // Input 12 has a hidden button, so pressing it does nothing and the count stays at 1.
    EXPECT_EQ(control.PressInput(12), MemberPress::Ignored) << "hidden and inert";
    EXPECT_EQ(control.MemberCount(), 1);
    // Once the group holds inputs, PHASE is offered and SET is refused.
    EXPECT_TRUE(control.ToggleSwitch(kSwitchPhase));
    EXPECT_FALSE(control.ToggleSwitch(kSwitchSet));

    std::vector<std::string> zh;
    for (const auto& b : control.OfferedSwitches(Language::Chinese)) zh.push_back(b.label);
    // The Chinese labels list the same nine switches in order; the last entry's word flag is
    // false.
    EXPECT_EQ(zh, (std::vector<std::string>{"均衡", "限幅器", "压缩器", "音量", "发送", "监听",
                                            "声像", "增益", "48V"}));
    EXPECT_FALSE(control.OfferedSwitches(Language::Chinese).back().word) << "48V has no word";
}

TEST_F(GroupsTest, AViewGroupTakesEightMembers) {
    GroupSetup view(s, GroupKind::View);
    view.PressGroup(4);
    for (int i = 0; i < 8; ++i) ASSERT_EQ(view.PressInput(i * 2), MemberPress::Changed);
    // A view group holds at most eight members; a ninth press returns Full and leaves the record
    // unchanged.
    EXPECT_EQ(view.PressInput(1), MemberPress::Full);
    EXPECT_EQ(s.viewGroups[3].members[1], 0);
    EXPECT_EQ(s.viewGroups[3].memberCount, 8);
    // Removal is allowed at the limit, and it frees a place for the member that was refused
    // before.
    EXPECT_EQ(view.PressInput(14), MemberPress::Changed) << "removing is always allowed";
    EXPECT_EQ(s.viewGroups[3].memberCount, 7);
    EXPECT_EQ(view.PressInput(1), MemberPress::Changed);
    EXPECT_EQ(s.viewGroups[3].memberCount, 8);
}

TEST_F(GroupsTest, NamesHoldFifteenBytes) {
    GroupSetup control(s, GroupKind::Control);
    control.PressGroup(3);
    // A 20-character name is cut to its first 15 bytes, and byte 15 keeps the terminating NUL.
    EXPECT_TRUE(control.SetName("ABCDEFGHIJKLMNOPQRST"));
    EXPECT_EQ(NameText(s.controlGroups[2].name), "ABCDEFGHIJKLMNO");
    EXPECT_EQ(control.Name(), "ABCDEFGHIJKLMNO");
    EXPECT_EQ(s.controlGroups[2].name[15], '\0');
}

TEST(GroupLabels, ButtonsAndCaptions) {
    struct Case {
        GroupKind kind;
        int group;
        const char* own;
        const char* english;
        const char* chinese;
    };
    // Three label forms: the plain label is upper case, the English mute label is mixed case, and
    // the view label is the same in every form.
    const std::vector<Case> cases = {
        {GroupKind::Mute, 1, "MUTE 1", "Mute 1", "静音 1"},
        {GroupKind::Control, 4, "CONTROL 4", "CONTROL 4", "控制 4"},
        {GroupKind::View, 2, "VIEW 2", "VIEW 2", "VIEW 2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GroupButtonLabel(c.kind, c.group), c.own);
        EXPECT_EQ(GroupButtonLabel(c.kind, c.group, Language::English), c.english);
        EXPECT_EQ(GroupButtonLabel(c.kind, c.group, Language::Chinese), c.chinese);
    }
    EXPECT_STREQ(GroupNameCaption(GroupKind::Control), "CONTROL GROUP NAME");
}

}  // namespace
}  // namespace veldar
