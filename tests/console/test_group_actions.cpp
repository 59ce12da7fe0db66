// Group actions against a virtual mixer over loopback.
#include <gtest/gtest.h>
#include <QSignalSpy>

#include <string>
#include <vector>

#include "console/group_actions.h"
#include "link/device_link.h"
#include "link/outbound.h"
#include "model/groups.h"
#include "sim/device_codec.h"
#include "sim/virtual_mixer.h"
#include "tests/support/loopback_fixture.h"

namespace veldar {
namespace {

// Builds a reference to input strip `index`, counted from zero: In(1) is CH 2 and In(8) is CH 9 in
// the tests below.
constexpr StripRef In(int index) {
    return {StripKind::Input, index};
}
// Builds a reference to output strip `index`, counted from zero, as the controlGroups outputs and
// console.outputs tables are indexed.
constexpr StripRef Out(int index) {
    return {StripKind::Output, index};
}

// Uses the console state, device link, virtual mixer and clock from test::LinkFixture, and waits
// on them to collect what the mixer receives.
class GroupActionsTest : public test::LinkFixture {
protected:
    // Tests call this through ASSERT_NO_FATAL_FAILURE, because a failed ASSERT here returns only
    // from this helper. Clearing the mixer's record drops the connection's own traffic, so only
    // frames caused by the test are compared.
    void ConnectAndWait() {
        ASSERT_TRUE(ConnectLink());
        mixer.ClearReceived();
    }

    // The frames the mixer should have taken, with the console's values as they are now.
    std::vector<std::string> Frames(const std::vector<OutboundCommand>& commands) const {
        std::vector<std::string> frames;
        // Frames are built from the console state at the time of the call, so call this after the
        // action that filled in the copied values. The order of `commands` is the order the mixer
        // must have received them.
        for (const auto& c : commands) frames.push_back(BuildOutboundFrame(console, c));
        return frames;
    }

    // Declared after the base class, so the console and link it holds references to already exist.
    GroupActions groups{console, link};
};

// Mute groups hold zero-based strip indexes, while `numbers` holds the 'A' frame numbers the mixer
// should see. Group 2 holds input 2 and output 0 and expects frames 3, 13 and 14, so output 0
// alone accounts for two frames.
TEST_F(GroupActionsTest, MuteGroupSendsOneLevelFramePerMemberInOrder) {
    ASSERT_NO_FATAL_FAILURE(ConnectAndWait());
    struct Case {
        int group;
        std::vector<int> inputs;
        std::vector<int> outputs;
        std::vector<int> numbers;
    };
    const std::vector<Case> cases = {
        {2, {2}, {0}, {3, 13, 14}},  // CH 3 and MAIN
        {3, {13}, {}, {27}},         // the Reverb strip
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        // Groups are numbered from 1, so group 2 is muteGroups[1].
        for (int i : c.inputs)
            console.muteGroups[static_cast<size_t>(c.group - 1)].inputs[static_cast<size_t>(i)] = 1;
        for (int j : c.outputs)
            console.muteGroups[static_cast<size_t>(c.group - 1)].outputs[static_cast<size_t>(j)] =
                1;
        std::vector<OutboundCommand> expected;
        for (int n : c.numbers) expected.push_back({'A', n});

        // Engaging and then releasing the same group must address the same frames, with the mute
        // field following `on`.
        for (bool on : {true, false}) {
            mixer.ClearReceived();
            QSignalSpy changed(&groups, &GroupActions::stripChanged);
            groups.EngageMuteGroup(c.group, on);
            // Waits for the expected count, then pumps 50 ms more so that an extra or late frame
            // still shows up in the comparison.
            EXPECT_TRUE(WaitForFrames(c.numbers.size()));
            Pump(50);
            EXPECT_EQ(mixer.Received(), Frames(expected));
            for (int n : c.numbers)
                EXPECT_EQ(*LevelPairOf(mixer.State(), n)->mute, on ? 1 : 0) << n;
            // The signal is counted once per frame number, not once per strip: group 2 has two
            // members but fires three times.
            EXPECT_EQ(changed.count(), static_cast<int>(c.numbers.size()));
        }
    }
}

// Control group CH 1, CH 2, CH 5 engaged; band 3 of CH 2 raised and sent, then propagated.
class EqLinkTest : public GroupActionsTest {
protected:
    // Channels 0, 1 and 4 are CH 1, CH 2 and CH 5. Volume linking is always on, and only the EQ
    // switch varies between the tests.
    void RaiseBand3OnCh2(bool eqSwitch) {
        ASSERT_NO_FATAL_FAILURE(ConnectAndWait());
        ControlGroup& g = console.controlGroups[0];
        g.channels[0] = g.channels[1] = g.channels[4] = 1;
        g.switches[kSwitchEq] = eqSwitch ? 1 : 0;
        g.switches[kSwitchVol] = 1;
        QSignalSpy linked(&groups, &GroupActions::linkChanged);
        groups.EngageControlGroup(1, true);
        // One linkChanged per member strip.
        EXPECT_EQ(linked.count(), 3);

        // Index 2 is band 3. The first two values are the frequency and gain that the tests later
        // expect on the other members.
        console.inputs[1].peqBands[2] = {2500, 240, 33, {}, 0};
        // Sends CH 2's own band-3 frame, numbered one-based, before propagation. That is why the
        // mixer sees CH 2 first.
        link.SendPeqBand(2, 3);
        // Taken after the edited strip's send, so the pacing check below measures only the copies.
        startMs = clock.NowMs();
        groups.Propagate(In(1), kSwitchEq, {LinkedPart::PeqBand, 3});
    }
    int64_t startMs = 0;
};

// The spy starts before the setup, yet it expects only the two copies, CH 1 and CH 5. Neither the
// engage step nor the edited strip adds a stripChanged.
TEST_F(EqLinkTest, ABandRaisedOnOneMemberReachesTheOthers) {
    QSignalSpy changed(&groups, &GroupActions::stripChanged);
    ASSERT_NO_FATAL_FAILURE(RaiseBand3OnCh2(true));
    // Right after Propagate, one copy is still queued behind the pause.
    EXPECT_EQ(link.FramesWaiting(), 1u) << "the second member waits out the pause";
    ASSERT_TRUE(WaitForFrames(3));
    const int64_t elapsed = clock.NowMs() - startMs;
    Pump(50);
    EXPECT_EQ(mixer.Received(), Frames({{'G', 2, 3}, {'G', 1, 3}, {'G', 5, 3}}));
    // The copies are spaced, so all three frames take at least 15 ms from the start of
    // propagation.
    EXPECT_GE(elapsed, 15) << "members are paced";
    for (int c : {0, 4}) {
        EXPECT_EQ(console.inputs[static_cast<size_t>(c)].peqBands[2].gain, 240);
        EXPECT_EQ(console.inputs[static_cast<size_t>(c)].peqBands[2].frequency, 2500);
    }
    // Only the propagated band is copied: band 2 keeps its frequency on the member.
    EXPECT_EQ(console.inputs[0].peqBands[1].frequency, 500) << "other bands stay";
    // Console and mixer agree on every exchanged field once the copies have arrived.
    EXPECT_EQ(sim::DiffExchangedFields(console, mixer.State()), std::vector<std::string>{});
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed[0][0].toInt(), 0);
    // The first argument is the zero-based strip index, in member order: CH 1 before CH 5.
    EXPECT_EQ(changed[1][0].toInt(), 4);
}

TEST_F(EqLinkTest, WithTheEqSwitchOffOnlyTheEditedChannelChanges) {
    ASSERT_NO_FATAL_FAILURE(RaiseBand3OnCh2(false));
    ASSERT_TRUE(WaitForFrames(1));
    // Pumps longer than in the test above, so any paced copy would have had time to arrive.
    Pump(80);
    EXPECT_EQ(mixer.Received(), Frames({{'G', 2, 3}}));
    // 150 is the member's band-3 gain, which the test expects to be untouched because no copy was
    // made.
    EXPECT_EQ(console.inputs[0].peqBands[2].gain, 150);
    EXPECT_EQ(console.inputs[4].peqBands[2].gain, 150);
}

TEST_F(GroupActionsTest, EveryCategorySendsItsOwnFrameForEachMember) {
    ASSERT_NO_FATAL_FAILURE(ConnectAndWait());
    // CH 3 and CH 9; AUX 2 and DANTE 3 (control outputs 1 and 6). Every switch on.
    ControlGroup& in = console.controlGroups[0];
    in.channels[2] = in.channels[8] = 1;
    ControlGroup& out = console.controlGroups[1];
    out.outputs[1] = out.outputs[6] = 1;
    in.switches.fill(1);
    out.switches.fill(1);
    groups.EngageControlGroup(1, true);
    groups.EngageControlGroup(2, true);

    // New values on the edited strips, kept local: only the copies travel.
    const MixerState fresh = sim::RandomDeviceState(11);
    // Copies every field of the random strip except its name, so the edited strips differ from the
    // device while keeping their names.
    const auto keepName = [](auto& strip, const auto& from) {
        const auto name = strip.stripName;
        strip = from;
        strip.stripName = name;
    };
    keepName(console.inputs[2], fresh.inputs[2]);
    keepName(console.outputs[3], fresh.outputs[3]);
    // The copy to CH 9 lands at 20, not 45; the checks after the loop expect 20 on both the
    // console and the mixer.
    console.inputs[2].inputGain = 45;

    struct Case {
        StripRef from;
        ControlSwitch category;
        LinkedBlock block;
        std::vector<OutboundCommand> frames;
    };
    // One frame number can vary with the command letter: CH 9 is 9 for most letters but 17 for
    // 'K'. The output member is 9, but 21 for 'A' and 7 for 'K'. Matrix sends two frames, 'I' and
    // 'J'.
    const std::vector<Case> cases = {
        {In(2), kSwitchEq, {LinkedPart::PeqBand, 2}, {{'G', 9, 2}}},
        {In(2), kSwitchEq, {LinkedPart::HighPass}, {{'F', 9}}},
        {In(2), kSwitchEq, {LinkedPart::LowPass}, {{'E', 9}}},
        {In(2), kSwitchGate, {}, {{'B', 9}}},
        {In(2), kSwitchLimit, {}, {{'C', 9}}},
        {In(2), kSwitchVol, {LinkedPart::Level}, {{'A', 9}}},
        {In(2), kSwitchVol, {LinkedPart::Mute}, {{'A', 9}}},
        {In(2), kSwitchMatrix, {}, {{'I', 9}, {'J', 9}}},
        {In(2), kSwitchSolo, {}, {{'K', 17}}},
        {In(2), kSwitchPhase, {}, {{'L', 9}}},
        {In(2), kSwitchGain, {}, {{'O', 9}}},
        {Out(3), kSwitchEq, {}, {{'H', 9}}},
        {Out(3), kSwitchGate, {}, {{'D', 9}}},
        {Out(3), kSwitchVol, {}, {{'A', 21}}},
        {Out(3), kSwitchSolo, {}, {{'K', 7}}},
        {Out(3), kSwitchSet, {}, {{'P', 9}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "switch " << c.category << " part " << static_cast<int>(c.block.part));
        mixer.ClearReceived();
        groups.Propagate(c.from, c.category, c.block);
        EXPECT_TRUE(WaitForFrames(c.frames.size()));
        // Waiting for the send queue to empty, not only for the frame count, catches a trailing
        // frame that should not be there.
        EXPECT_TRUE(WaitUntil([&] { return link.SendingIdle(); }));
        EXPECT_EQ(mixer.Received(), Frames(c.frames));
    }
    EXPECT_EQ(console.inputs[8].inputGain, 20) << "CH 9 goes up to 20";
    EXPECT_EQ(mixer.State().inputs[8].inputGain, 20);
    // Whatever differs now belongs to the edited strips, which sent nothing themselves.
    for (const std::string& field : sim::DiffExchangedFields(console, mixer.State())) {
        // rfind(prefix, 0) == 0 is a starts-with test. Differences may remain only under the two
        // edited strips.
        EXPECT_TRUE(field.rfind("inputs.2.", 0) == 0 || field.rfind("outputs.3.", 0) == 0) << field;
    }
}

TEST_F(GroupActionsTest, PickupCopiesWaitForTheDeviceAfterEachFrame) {
    ASSERT_NO_FATAL_FAILURE(ConnectAndWait());
    // Group 4 is controlGroups[3], with only the Set switch on.
    ControlGroup& g = console.controlGroups[3];
    g.outputs[0] = g.outputs[2] = g.outputs[4] = 1;  // AUX 1, AUX 3, DANTE 1
    g.switches[kSwitchSet] = 1;
    groups.EngageControlGroup(4, true);
    console.outputs[2].pickupPoint = 3;
    const int64_t start = clock.NowMs();
    // Out(2) is the edited strip. The two copies go out as 'P' 5 and 'P' 7.
    groups.Propagate(Out(2), kSwitchSet);
    ASSERT_TRUE(WaitForFrames(2));
    // At least 110 ms pass before the second copy arrives, because each copy waits on the device
    // before the next one is sent.
    EXPECT_GE(clock.NowMs() - start, 110);
    EXPECT_EQ(mixer.Received(), Frames({{'P', 5}, {'P', 7}}));
    EXPECT_EQ(mixer.State().outputs[4].pickupPoint, 3);
    EXPECT_EQ(mixer.State().outputs[6].pickupPoint, 3);
}

TEST_F(GroupActionsTest, AFaderDragCopiesAtOnceAndSendsOnRelease) {
    ASSERT_NO_FATAL_FAILURE(ConnectAndWait());
    ControlGroup& g = console.controlGroups[0];
    g.channels[0] = g.channels[1] = 1;
    g.switches[kSwitchVol] = 1;
    groups.EngageControlGroup(1, true);

    console.inputs[0].volume = 44;
    // The final false makes the copy local only: CH 2 takes 44 at once, and the 50 ms pump shows
    // nothing was sent.
    groups.Propagate(In(0), kSwitchVol, {LinkedPart::Level}, false);
    EXPECT_EQ(console.inputs[1].volume, 44);
    Pump(50);
    EXPECT_TRUE(mixer.Received().empty());

    // Without the flag, the same call also sends the member's level frame, 'A' 2 for CH 2.
    groups.Propagate(In(0), kSwitchVol, {LinkedPart::Level});
    ASSERT_TRUE(WaitForFrames(1));
    EXPECT_EQ(mixer.Received(), Frames({{'A', 2}}));
    EXPECT_EQ(mixer.State().inputs[1].volume, 44);

    // Released, the group copies nothing more.
    groups.EngageControlGroup(1, false);
    console.inputs[0].volume = 10;
    groups.Propagate(In(0), kSwitchVol, {LinkedPart::Level});
    EXPECT_EQ(console.inputs[1].volume, 44);
    EXPECT_FALSE(groups.LinkOf(In(1)).Linked());
}

// ConnectAndWait is never called, so the link is offline. Group actions still set the console's
// mute and solo values but queue no frame.
TEST_F(GroupActionsTest, OfflineGroupsChangeTheStateOnly) {
    console.muteGroups[0].inputs[0] = 1;
    ControlGroup& g = console.controlGroups[0];
    g.channels[3] = g.channels[4] = 1;
    g.switches[kSwitchSolo] = 1;
    groups.EngageMuteGroup(1, true);
    groups.EngageControlGroup(1, true);
    console.inputs[3].solo = 1;
    groups.Propagate(In(3), kSwitchSolo);
    EXPECT_EQ(console.inputs[0].mute, 1);
    EXPECT_EQ(console.inputs[4].solo, 1);
    EXPECT_EQ(link.FramesWaiting(), 0u);
    Pump(50);
    EXPECT_TRUE(mixer.Received().empty());
}

}  // namespace
}  // namespace veldar
