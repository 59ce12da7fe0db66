// The mixer coming back after silence, and a connect after offline edits: what the console
// keeps, what it tells the operator, and what reaches the mixer.
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "console/console.h"
#include "console/library_actions.h"
#include "console/state_differences.h"
#include "library/scenes.h"
#include "sim/device_codec.h"
#include "sim/virtual_mixer.h"
#include "tests/support/loopback_fixture.h"

namespace veldar {
namespace {

// A console on the fixture's clock and virtual mixer, with helpers that silence the mixer and
// bring it back.
class DeviceReturnTest : public test::LoopbackFixture {
protected:
    DeviceReturnTest() : console(Options()) {}

    ConsoleOptions Options() {
        ConsoleOptions o;
        o.localPort = 0;
        o.clock = &clock;
        return o;
    }
    void Connect() {
        ASSERT_TRUE(console.SetDeviceAddress(MixerAddress()));
        console.Connect();
        // SendingIdle also waits until the connect's own frames are sent, so clearing below drops
        // all connect traffic.
        ASSERT_TRUE(WaitUntil([&] { return console.Online() && mixer.StreamingMeters() && console.Link().SendingIdle(); }));
        Pump(30);
        mixer.ClearReceived();
    }
    // Twenty-five 1 s ticks with no answer from the mixer must leave the link Silent.
    void GoSilentFor25s() {
        mixer.SetFaults({.silent = true});
        for (int i = 0; i < 25; ++i) {
            clock.Advance(1000);
            console.Link().Tick();
        }
        ASSERT_EQ(console.Link().Status(), LinkStatus::Silent);
    }
    // Ticks 250 ms at a time, up to 20 times (5 s), until the link is Online, then waits for
    // outgoing frames to finish.
    void ComeBack() {
        mixer.SetFaults({});
        for (int i = 0; i < 20 && console.Link().Status() != LinkStatus::Online; ++i) {
            clock.Advance(250);
            console.Link().Tick();
            Pump(5);
        }
        ASSERT_TRUE(WaitUntil([&] { return console.Link().Status() == LinkStatus::Online && console.Link().SendingIdle(); }));
        Pump(30);
    }

    Console console;
};

TEST_F(DeviceReturnTest, AChangedMixerIsTakenListedAndCanBeOverruledAsAnUndoStep) {
    Connect();
    GoSilentFor25s();
    // A power-cycled mixer: CH 3 muted, CH 5 at another level.
    mixer.State().inputs[2].mute = 1;
    mixer.State().inputs[4].volume = 20;
    QSignalSpy differs(&console, &Console::mixerDiffers);
    ComeBack();
    // The return raises one notice; the console takes the mixer's values.
    ASSERT_EQ(differs.count(), 1);
    EXPECT_EQ(differs.at(0).at(0).value<DifferenceCase>(), DifferenceCase::Returned);
    EXPECT_EQ(console.State().inputs[2].mute, 1);
    const QStringList lines = DifferenceLines(console.MixerDifferences());
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "CH 3 mute: off -> on");
    EXPECT_TRUE(lines[1].startsWith("CH 5 level: ")) << lines[1].toStdString();
    // The summary gives the first line and counts the rest.
    EXPECT_EQ(DifferenceSummary(console.MixerDifferences()), "CH 3 mute: off -> on; 1 more");

    // "Send this console's settings instead": the state from before the return, pushed.
    mixer.ClearReceived();
    // Pushes the console's state from before the return. This is offered only once, so
    // CanSendOwnSettings is false afterwards.
    ASSERT_TRUE(console.SendOwnSettings());
    EXPECT_FALSE(console.CanSendOwnSettings());
    // Waits for at least 237 frames, with a 10 s timeout.
    ASSERT_TRUE(WaitUntil([&] { return mixer.Received().size() >= 237u; }, 10000));
    EXPECT_EQ(mixer.State().inputs[2].mute, 0);
    EXPECT_EQ(sim::DiffExchangedFields(console.State(), mixer.State()), std::vector<std::string>{});
    // One undo step gives the mixer's settings back.
    ASSERT_TRUE(console.Undo());
    EXPECT_EQ(console.State().inputs[2].mute, 1);
    EXPECT_FALSE(console.SendOwnSettings());
}

// Returning with unchanged settings must leave the undo history at one step and raise no notice.
TEST_F(DeviceReturnTest, AnUnchangedMixerKeepsTheHistoryAndShowsNoNotice) {
    Connect();
    console.Strips().ToggleMute(0);
    Pump(30);
    ASSERT_EQ(console.History().Size(), 1u);
    GoSilentFor25s();
    QSignalSpy differs(&console, &Console::mixerDiffers);
    ComeBack();
    EXPECT_EQ(differs.count(), 0);
    EXPECT_EQ(console.History().Size(), 1u);
    EXPECT_TRUE(console.MixerDifferences().empty());
}

TEST_F(DeviceReturnTest, OfflineEditsThenConnectFollowTheChosenAnswer) {
    struct Case {
        OnConnect choice;
        DifferenceCase signalled;
        int32_t consoleMute;  // CH 3 after the connect
        int32_t mixerMute;
    };
    // Take keeps the mixer's values, Send pushes the console's, and Ask keeps the mixer's values
    // for now and lists the difference.
    const Case cases[] = {
        {OnConnect::Take, DifferenceCase::ConnectTook, 0, 0},
        {OnConnect::Send, DifferenceCase::ConnectSent, 1, 1},
        {OnConnect::Ask, DifferenceCase::ConnectAsking, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.choice));
        Console offline(Options());
        offline.SetOnConnect(c.choice);
        // The mixer as a fresh console knows it, so that the offline edit is the only difference.
        mixer.State().inputs = offline.State().inputs;
        mixer.State().outputs = offline.State().outputs;
        mixer.State().inputs[2].mute = 0;
        ASSERT_TRUE(offline.Strips().ToggleMute(2));  // while never connected
        Pump(10);
        EXPECT_TRUE(offline.EditedOffline());
        QSignalSpy differs(&offline, &Console::mixerDiffers);
        ASSERT_TRUE(offline.SetDeviceAddress(MixerAddress()));
        offline.Connect();
        ASSERT_TRUE(WaitUntil([&] { return offline.Online() && offline.Link().SendingIdle(); }, 10000));
        Pump(30);
        ASSERT_EQ(differs.count(), 1);
        EXPECT_EQ(differs.at(0).at(0).value<DifferenceCase>(), c.signalled);
        // With Send no difference is listed, and value(0) on an empty list gives an empty string.
        EXPECT_EQ(DifferenceLines(offline.MixerDifferences()).value(0).toStdString(),
                  c.choice == OnConnect::Send ? "" : "CH 3 mute: on -> off");
        EXPECT_EQ(offline.State().inputs[2].mute, c.consoleMute);
        EXPECT_EQ(mixer.State().inputs[2].mute, c.mixerMute);
        EXPECT_FALSE(offline.EditedOffline());
        if (c.choice == OnConnect::Ask) {
            // The answer "send" comes later and pushes what the console held.
            ASSERT_TRUE(offline.SendOwnSettings());
            ASSERT_TRUE(WaitUntil([&] { return mixer.State().inputs[2].mute == 1 && offline.Link().SendingIdle(); }, 10000));
        }
        // Disconnects so the next case's console connects alone.
        offline.Disconnect();
        Pump(30);
    }
}

// No SetOnConnect here, and the case signalled is ConnectAsking.
TEST_F(DeviceReturnTest, ASceneRecalledOfflineIsAnOfflineEditToo) {
    ConsoleOptions o = Options();
    o.dataDir = tmpDir.path();
    Console offline(o);
    mixer.State().inputs = offline.State().inputs;
    mixer.State().outputs = offline.State().outputs;
    MixerState scene = offline.State();
    scene.inputs[2].mute = 1;
    ASSERT_TRUE(SaveScene(offline.Database(), scene).value());
    ASSERT_TRUE(offline.Library().RecallScene("1:SAVE1"));
    EXPECT_TRUE(offline.EditedOffline());
    QSignalSpy differs(&offline, &Console::mixerDiffers);
    ASSERT_TRUE(offline.SetDeviceAddress(MixerAddress()));
    offline.Connect();
    ASSERT_TRUE(WaitUntil([&] { return offline.Online() && offline.Link().SendingIdle(); }));
    ASSERT_EQ(differs.count(), 1);
    EXPECT_EQ(differs.at(0).at(0).value<DifferenceCase>(), DifferenceCase::ConnectAsking);
    EXPECT_EQ(DifferenceLines(offline.MixerDifferences()), QStringList{"CH 3 mute: on -> off"});
    // Closing the question without an answer keeps the mixer's settings.
    offline.KeepMixerSettings();
    EXPECT_FALSE(offline.SendOwnSettings());
    EXPECT_EQ(offline.State().inputs[2].mute, 0);
}

// With no offline edit, a differing mixer raises no notice and no send is offered.
TEST_F(DeviceReturnTest, AConnectWithoutOfflineEditsAsksNothing) {
    mixer.State().inputs[2].mute = 1;
    QSignalSpy differs(&console, &Console::mixerDiffers);
    Connect();
    EXPECT_EQ(differs.count(), 0);
    EXPECT_FALSE(console.CanSendOwnSettings());
}

}  // namespace
}  // namespace veldar
