// The mute groups' engaged flags kept by GroupActions, which the top bar's buttons read.
#include <gtest/gtest.h>
#include <QSignalSpy>

#include <array>

#include "console/group_actions.h"
#include "link/device_link.h"
#include "model/groups.h"
#include "sim/virtual_mixer.h"
#include "tests/support/loopback_fixture.h"

namespace veldar {
namespace {


class MuteGroupStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetMixerState(state, Language::English);
        // Group 1 holds CH 3, group 2 holds CH 3 and CH 5.
        state.muteGroups[0].inputs[2] = 1;
        state.muteGroups[1].inputs[2] = 1;
        state.muteGroups[1].inputs[4] = 1;
    }

    std::array<bool, 4> Flags() const {
        std::array<bool, 4> flags{};
        for (int g = 1; g <= 4; ++g) flags[static_cast<size_t>(g - 1)] = groups.MuteGroupEngaged(g);
        return flags;
    }

    MixerState state;
    ManualClock clock;
    DeviceLink link{state, clock};
    GroupActions groups{state, link};
};

TEST_F(MuteGroupStateTest, EachGroupLatchesOnItsOwnAndOutOfRangeGroupsChangeNothing) {
    struct Step {
        int group;
        bool on;
        std::array<bool, 4> flags;
    };
    const Step steps[] = {
        {1, true, {true, false, false, false}},
        {2, true, {true, true, false, false}},
        {1, false, {false, true, false, false}},
        {0, true, {false, true, false, false}},
        {5, true, {false, true, false, false}},
        {-1, false, {false, true, false, false}},
        {4, true, {false, true, false, true}},
        {4, true, {false, true, false, true}},  // engaging twice leaves it engaged
    };
    QSignalSpy changed(&groups, &GroupActions::engagedChanged);
    int valid = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "group " << s.group << (s.on ? " on" : " off"));
        groups.EngageMuteGroup(s.group, s.on);
        EXPECT_EQ(Flags(), s.flags);
        if (s.group >= 1 && s.group <= 4) ++valid;
        EXPECT_EQ(changed.count(), valid) << "only a real group tells its listeners";
    }
    for (int group : {0, 5, -1, 100}) EXPECT_FALSE(groups.MuteGroupEngaged(group));
    // Releasing group 1 unmuted CH 3 although group 2 still holds it: the flags are the
    // buttons' latches, not the channels' mutes.
    EXPECT_EQ(state.inputs[2].mute, 0);
    EXPECT_EQ(state.inputs[4].mute, 1);
}

TEST_F(MuteGroupStateTest, ClearingAfterAResetDropsEveryFlagAndSendsNothing) {
    sim::VirtualMixer mixer;
    ASSERT_TRUE(mixer.Bind(QHostAddress::LocalHost, 0));
    link.SetLocalPort(0);
    ASSERT_TRUE(link.SetDeviceAddress(QStringLiteral("127.0.0.1:%1").arg(mixer.Port())));
    link.Connect();
    ASSERT_TRUE(test::StepUntil(clock, [&] { return link.Online() && mixer.StreamingMeters(); }, 3000));
    groups.EngageMuteGroup(1, true);
    groups.EngageMuteGroup(2, true);
    ASSERT_TRUE(test::StepUntil(clock, [&] { return link.SendingIdle(); }, 3000));
    mixer.ClearReceived();

    QSignalSpy changed(&groups, &GroupActions::engagedChanged);
    groups.ClearMuteGroupsEngaged();
    EXPECT_EQ(Flags(), (std::array<bool, 4>{}));
    EXPECT_EQ(changed.count(), 1);
    // The reset already set the channels; the flags go without touching them or the device.
    EXPECT_EQ(state.inputs[4].mute, 1);
    test::StepFor(clock, 60);
    EXPECT_TRUE(mixer.Received().empty());

    // A released group engages again from the first press.
    groups.EngageMuteGroup(2, true);
    EXPECT_TRUE(groups.MuteGroupEngaged(2));
}

}  // namespace
}  // namespace veldar
