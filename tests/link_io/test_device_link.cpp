// The link against a virtual mixer over real loopback sockets.
#include <QSignalSpy>
#include <QUdpSocket>
#include <gtest/gtest.h>

#include "link/device_link.h"
#include "link/frame_codec.h"
#include "link/outbound.h"
#include "sim/device_codec.h"
#include "sim/virtual_mixer.h"
#include "tests/support/loopback_fixture.h"

namespace veldar {
namespace {

class LinkTest : public test::LinkFixture {
protected:
    // Online, and the mixer has taken the meter start that follows the dump.
    bool ConnectAndWait() { return ConnectLink(); }
};

TEST_F(LinkTest, ConnectCopiesTheWholeMixerAndStartsMeters) {
    // The state is randomized from seed 7, so the copy is checked against values other than
    // defaults.
    mixer.RandomizeState(7);
    mixer.State().deviceVersionText = "13";
    QSignalSpy dumps(&link, &DeviceLink::stateDumpAccepted);
    ASSERT_TRUE(ConnectAndWait());
    EXPECT_EQ(link.Status(), LinkStatus::Online);
    EXPECT_FALSE(console.link.connecting);
    EXPECT_EQ(dumps.count(), 1);
    // An empty diff means every field the protocol exchanges now matches the mixer.
    EXPECT_EQ(sim::DiffExchangedFields(console, mixer.State()), std::vector<std::string>{});
    EXPECT_EQ(console.deviceVersionText, "13");
    // The version text "13" is shown with a dot as 1.3.
    EXPECT_EQ(VersionText(console.deviceVersionText, Language::English), "Current version：1.3");
    // Q 00 and Z on connect, then Q 01 once the dump is in.
    ASSERT_TRUE(WaitUntil([&] { return mixer.StreamingMeters(); }));
    // At least three frames must have arrived before they are indexed: the meter stop, the state
    // request, and then the meter start.
    ASSERT_GE(mixer.Received().size(), 3u);
    EXPECT_EQ(mixer.Received()[0], "%Q,01,00,25E0#");
    EXPECT_EQ(mixer.Received()[1], "%Z,01,F143#");
    EXPECT_EQ(mixer.Received()[2], "%Q,01,01,B5E1#");
    QSignalSpy meters(&link, &DeviceLink::metersUpdated);
    ASSERT_TRUE(WaitUntil([&] { return meters.count() >= 2; }));
    // Once meter reports flow, the console's output meters take the mixer's values.
    EXPECT_EQ(console.outputs[3].meter, mixer.State().outputs[3].meter);
}

TEST_F(LinkTest, EditsAndAFullPushReachTheMixer) {
    ASSERT_TRUE(ConnectAndWait());
    mixer.ClearReceived();

    console.inputs[2].volume = 41;
    console.inputs[2].mute = 1;
    console.inputs[4].peqBands[1] = {3150, 212, 14, {}, 2};
    console.outputs[6].pickupPoint = 3;
    console.inputs[kReverbStrip].effectParams[kRevTime] = 55;
    const std::vector<OutboundCommand> edits = {{'A', 3}, {'G', 5, 2}, {'P', 7}, {'M'}};
    // Each Send builds its frame from the console at that moment, so the edits above are what the
    // mixer receives.
    for (const auto& c : edits) link.Send(c);
    ASSERT_TRUE(WaitUntil([&] { return mixer.Received().size() == edits.size(); }));
    EXPECT_EQ(sim::DiffExchangedFields(console, mixer.State()), std::vector<std::string>{});

    // A whole new state, pushed: 237 frames in order, and the mixer ends up equal.
    const MixerState pushed = sim::RandomDeviceState(99);
    // The link bookkeeping is saved and put back so that replacing the whole console state does
    // not overwrite the live connection state.
    const LinkState live = console.link;
    console = pushed;
    console.link = live;
    mixer.ClearReceived();
    link.PushFullState();
    ASSERT_TRUE(WaitUntil([&] { return mixer.Received().size() == 237u; }, 10000));
    const auto sequence = FullStateSequence();
    for (std::size_t i = 0; i < sequence.size(); ++i) {
        // The push must match the sequence frame for frame, each built from the console; the
        // ASSERT stops at the first mismatch and reports its index.
        ASSERT_EQ(mixer.Received()[i], BuildOutboundFrame(console, sequence[i])) << i;
    }
    // The push sends effect sends for the twelve channels only.
    EXPECT_EQ(sim::DiffExchangedFields(console, mixer.State()),
              (std::vector<std::string>{"inputs.12.sendDelay", "inputs.12.sendReverb",
                                        "inputs.13.sendDelay", "inputs.13.sendReverb"}));
}

TEST_F(LinkTest, EachPauseHoldsTheNextFrameForItsTimeOnTheClock) {
    ASSERT_TRUE(ConnectAndWait());
    mixer.ClearReceived();
    std::vector<int64_t> sentAt;
    // sentAt records the manual clock's time for each frameSent signal.
    QObject::connect(&link, &DeviceLink::frameSent, &link, [&] { sentAt.push_back(clock.NowMs()); });
    const int64_t start = clock.NowMs();
    const std::vector<OutboundCommand> order = {{'P', 3}, {'A', 1}, {'A', 2}, {'A', 3}, {'A', 4}, {'A', 5}};
    link.Send(order[0]);  // 10 ms after a pickup point
    link.Send(order[1]);  // none after a level
    link.SendPaced({order[2], order[3], order[4]});  // 20 ms after each
    link.Send(order[5]);
    EXPECT_EQ(sentAt.size(), 1u);
    test::Pump(40);  // wall time alone lets nothing out
    EXPECT_EQ(sentAt.size(), 1u);
    clock.Advance(9);
    EXPECT_EQ(sentAt.size(), 1u);
    clock.Advance(1);
    // At 10 ms the pickup pause ends, so A 1 leaves and A 2 follows it at once.
    EXPECT_EQ(sentAt.size(), 3u);
    clock.Advance(100);
    // Trace: P at start; A 1 and A 2 at +10; A 3 and A 4 each wait 20 ms after the paced frame
    // before them (+30, +50); A 5 waits out A 4's pause (+70).
    EXPECT_EQ(sentAt, (std::vector<int64_t>{start, start + 10, start + 10, start + 30, start + 50, start + 70}));
    EXPECT_TRUE(link.SendingIdle());
    ASSERT_TRUE(WaitForFrames(order.size()));
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(mixer.Received()[i], BuildOutboundFrame(console, order[i])) << i;
    }

    // A disconnect drops what waits behind a pause.
    link.SendPaced({{'A', 1}, {'A', 2}});
    link.Disconnect();
    clock.Advance(100);
    EXPECT_TRUE(link.SendingIdle());
    // Both queued frames are dropped, so nothing is left waiting after the clock moves on.
    EXPECT_EQ(link.FramesWaiting(), 0u);
}

TEST_F(LinkTest, OfflineEditsStayLocal) {
    console.inputs[0].volume = 12;
    link.Send({'A', 1});
    // Nothing reaches the mixer because the link was never connected.
    link.Send({'Z'});  // state requests may always leave, but there is no socket yet
    Pump(50);
    EXPECT_TRUE(mixer.Received().empty());
}

TEST_F(LinkTest, AMixerThatNeverAnswersGetsThreeRequestsThenTheConsoleGivesUp) {
    mixer.SetFaults({.silent = true});
    QSignalSpy failed(&link, &DeviceLink::connectFailed);
    link.Connect();
    // Thirty seconds are stepped in one-second ticks with the event loop pumped between them, so
    // the link has the time to send each retry.
    for (int second = 0; second < 30; ++second) {
        clock.Advance(1000);
        link.Tick();
        Pump(5);
    }
    ASSERT_TRUE(WaitUntil([&] { return failed.count() == 1; }));
    Pump(30);
    // Exactly three requests go out before the link gives up: one connect signal, then Offline
    // with the receiver stopped.
    EXPECT_EQ(mixer.ReceivedCount('Z'), 3);
    EXPECT_EQ(failed.count(), 1);
    EXPECT_EQ(link.Status(), LinkStatus::Offline);
    EXPECT_FALSE(link.ReceiverRunning());
    EXPECT_EQ(CannotConnectText(Language::English), "CANNOT CONNECT.");
}

TEST_F(LinkTest, RetriesAreSixSecondsApart) {
    mixer.SetFaults({.silent = true});
    link.Connect();
    ASSERT_TRUE(WaitUntil([&] { return mixer.ReceivedCount('Z') == 1; }));
    // At 5999 ms no retry has gone out yet; the single extra millisecond to 6000 sends the second
    // request.
    clock.Advance(5999);
    link.Tick();
    Pump(30);
    EXPECT_EQ(mixer.ReceivedCount('Z'), 1);
    clock.Advance(1);
    link.Tick();
    EXPECT_TRUE(WaitUntil([&] { return mixer.ReceivedCount('Z') == 2; }));
}

TEST_F(LinkTest, AMixerThatAnswersOnlyTheSecondRequestGoesOnline) {
    // Only the second Z is answered, so the first attempt stays unanswered.
    mixer.SetFaults({.answerOnlyNthZ = 2});
    QSignalSpy failed(&link, &DeviceLink::connectFailed);
    link.Connect();
    ASSERT_TRUE(WaitUntil([&] { return mixer.ReceivedCount('Z') == 1; }));
    Pump(30);
    EXPECT_FALSE(link.Online());
    clock.Advance(6000);
    link.Tick();
    ASSERT_TRUE(WaitUntil([&] { return link.Online(); }));
    // Once online, further six-second ticks send no more Z, so the count stays at 2 and no failure
    // is reported.
    for (int i = 0; i < 4; ++i) {
        clock.Advance(6000);
        link.Tick();
    }
    EXPECT_EQ(failed.count(), 0);
    EXPECT_EQ(mixer.ReceivedCount('Z'), 2);
}

TEST_F(LinkTest, ASilentMixerShowsOfflineAndIsProbedEveryFiveSeconds) {
    ASSERT_TRUE(ConnectAndWait());
    mixer.SetFaults({.silent = true});
    Pump(30);
    mixer.ClearReceived();
    // After 19999 ms without replies the link is still Online; at 20000 ms it turns Silent.
    clock.Advance(19999);
    link.Tick();
    EXPECT_EQ(link.Status(), LinkStatus::Online);
    clock.Advance(1);
    link.Tick();
    EXPECT_EQ(link.Status(), LinkStatus::Silent);
    EXPECT_EQ(StatusText(link.Status(), Language::English), "OFFLINE");
    // Silent shows the status text OFFLINE, yet Online() stays true, so the button still offers
    // DISCONNECT.
    EXPECT_TRUE(link.Online());
    EXPECT_EQ(ConnectButtonText(link.Online(), Language::English), "DISCONNECT");

    // One state request per 5 s of silence, however often the tick runs.
    for (int i = 0; i < 150; ++i) {
        clock.Advance(100);
        link.Tick();
    }
    Pump(30);
    EXPECT_EQ(mixer.ReceivedCount('Z'), 3);

    // A fader moved meanwhile is stored and held, not sent.
    console.inputs[0].volume = 5;
    link.Send({'A', 1});
    Pump(30);
    EXPECT_EQ(mixer.ReceivedCount('A'), 0);
    // The fader frame is kept as a command to send later instead of going to a silent mixer.
    EXPECT_EQ(link.HeldFrames(), (std::vector<OutboundCommand>{{'A', 1}}));

    // Disconnecting stops the probes and forgets what was held.
    link.Disconnect();
    EXPECT_TRUE(link.HeldFrames().empty());
    mixer.ClearReceived();
    clock.Advance(10000);
    link.Tick();
    Pump(30);
    EXPECT_EQ(mixer.ReceivedCount('Z'), 0);
}

// The mixer falls silent for 25 s, then answers again; `changed` gives it other settings.
class ReturnTest : public LinkTest {
protected:
    void GoSilent() {
        // Twenty-five one-second ticks pass the 20 s silence threshold, which the final ASSERT
        // confirms.
        ASSERT_TRUE(ConnectAndWait());
        mixer.SetFaults({.silent = true});
        for (int i = 0; i < 25; ++i) {
            clock.Advance(1000);
            link.Tick();
        }
        Pump(30);
        ASSERT_EQ(link.Status(), LinkStatus::Silent);
    }
    // Back, meters off: the time from the return to the first state request it hears.
    int64_t ComeBack() {
        mixer.ClearReceived();
        mixer.SetFaults({});
        const int64_t back = clock.NowMs();
        // The clock advances in 250 ms steps, capped at 10 s, until the mixer hears a state
        // request. The elapsed time is returned so that tests can bound it.
        while (mixer.ReceivedCount('Z') == 0 && clock.NowMs() - back < 10000) {
            clock.Advance(250);
            link.Tick();
            Pump(5);
        }
        const int64_t took = clock.NowMs() - back;
        EXPECT_TRUE(WaitUntil([&] { return link.Status() == LinkStatus::Online && link.SendingIdle(); }));
        Pump(30);
        return took;
    }
};

TEST_F(ReturnTest, AChangedMixerIsReadBackAndItsStateTaken) {
    GoSilent();
    console.inputs[0].volume = 5;  // moved while silent
    link.Send({'A', 1});
    // The mixer's own state changes while it is silent, which makes the returned dump differ from
    // what the console shows.
    mixer.State().inputs[2].mute = 1;
    mixer.State().inputs[2].volume = 17;
    QSignalSpy dumps(&link, &DeviceLink::stateDumpAccepted);
    EXPECT_LE(ComeBack(), 5000);
    EXPECT_EQ(dumps.count(), 1);
    // A changed dump is taken whole: the console adopts the mixer's values and the held A 1 frame
    // is never sent.
    EXPECT_EQ(link.LastDumpOrigin(), DumpOrigin::ReturnedChanged);
    // Z, then the meter start; the held fader frame is dropped.
    const std::vector<std::string> got = mixer.Received();
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got[0], "%Z,01,F143#");
    EXPECT_EQ(got[1], "%Q,01,01,B5E1#");
    EXPECT_EQ(mixer.ReceivedCount('A'), 0);
    EXPECT_EQ(sim::DiffExchangedFields(console, mixer.State()), std::vector<std::string>{});
    EXPECT_EQ(console.inputs[2].mute, 1);
    // What was shown before the return is kept for the notice and for "send mine instead".
    EXPECT_EQ(link.StateBeforeDump().inputs[0].volume, 5);
    EXPECT_EQ(link.StateBeforeDump().inputs[2].mute, 0);
}

TEST_F(ReturnTest, AnUnchangedMixerGoesOnlineAndGetsTheHeldFrames) {
    GoSilent();
    console.inputs[0].volume = 5;
    console.inputs[0].mute = 1;
    link.Send({'A', 1});
    // Two sends of the same command are held as one frame, built from the console when it is
    // finally sent.
    link.Send({'A', 1});  // one frame carries both; held once
    // Names and switches the mixer does not report are no sign of a changed mixer.
    SetNameText(console.inputs[3].stripName, "Vox");
    console.inputs[3].peqOn = 0;
    EXPECT_LE(ComeBack(), 5000);
    // Only the exchanged fields decide "same", so the local name and the peqOn switch do not mark
    // the mixer as changed.
    EXPECT_EQ(link.LastDumpOrigin(), DumpOrigin::ReturnedSame);
    const std::vector<std::string> got = mixer.Received();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], "%Z,01,F143#");
    EXPECT_EQ(got[1], "%Q,01,01,B5E1#");
    // After Z and the meter start, the held frame goes out and carries both the volume and the
    // mute.
    EXPECT_EQ(got[2], BuildOutboundFrame(console, {'A', 1}));
    // The operator's move survives the dump and reaches the mixer.
    EXPECT_EQ(console.inputs[0].volume, 5);
    EXPECT_EQ(mixer.State().inputs[0].volume, 5);
    EXPECT_EQ(mixer.State().inputs[0].mute, 1);
    EXPECT_EQ(NameText(console.inputs[3].stripName), "Vox");
    EXPECT_EQ(console.inputs[3].peqOn, 0);
}

TEST_F(ReturnTest, MetersHeardWhileSilentAskForTheStateBeforeTheLampLights) {
    GoSilent();
    mixer.ClearReceived();
    mixer.SetFaults({});
    std::vector<LinkStatus> seen;
    QObject::connect(&link, &DeviceLink::statusChanged, &link, [&](LinkStatus s) { seen.push_back(s); });
    QSignalSpy meters(&link, &DeviceLink::metersUpdated);
    // Meters only (a mixer that kept streaming): the state request goes out at once.
    mixer.SetFaults({.answerOnlyNthZ = 99});
    link.Send({'Q', 1});
    ASSERT_TRUE(WaitUntil([&] { return meters.count() >= 3; }));
    EXPECT_EQ(link.Status(), LinkStatus::Silent);
    // Hearing meters while Silent sends one state request at once, but the status stays Silent and
    // no statusChanged signal is emitted.
    EXPECT_EQ(mixer.ReceivedCount('Z'), 1);
    EXPECT_TRUE(seen.empty());
    mixer.SetFaults({});
    clock.Advance(5000);
    link.Tick();
    ASSERT_TRUE(WaitUntil([&] { return link.Status() == LinkStatus::Online; }));
    // After the next five-second tick with faults cleared, the status changes once, straight to
    // Online.
    EXPECT_EQ(seen, std::vector<LinkStatus>{LinkStatus::Online});
    EXPECT_EQ(link.LastDumpOrigin(), DumpOrigin::ReturnedSame);
}

TEST_F(LinkTest, CorruptAndForeignFramesChangeNothing) {
    // Every reply is corrupted, so the single state request goes unanswered and the link stays
    // offline.
    mixer.SetFaults({.corruptRate = 1.0});
    link.Connect();
    Pump(100);
    EXPECT_FALSE(link.Online());
    EXPECT_EQ(mixer.ReceivedCount('Z'), 1);

    // Another host sends a valid G frame, an unknown letter and a dump with a bad checksum.
    const MixerState before = console;
    QUdpSocket stranger;
    ASSERT_TRUE(stranger.bind(QHostAddress::LocalHost, 0));
    std::string dump = sim::BuildStateDump(sim::RandomDeviceState(3));
    // The character before the final '#' is a checksum digit. Swapping 0 and 1, or setting
    // anything else to 0, always changes it, so the checksum no longer matches.
    dump[dump.size() - 2] = dump[dump.size() - 2] == '0' ? '1' : '0';
    for (const std::string& frame :
         {BuildFrame('G', {Hex2(1), Hex2(2)}), BuildFrame('X', {Hex2(1)}), dump}) {
        stranger.writeDatagram(frame.data(), static_cast<qint64>(frame.size()),
                               QHostAddress::LocalHost, link.BoundPort());
    }
    Pump(100);
    EXPECT_EQ(sim::DiffExchangedFields(console, before), std::vector<std::string>{});
    EXPECT_FALSE(link.Online());
}

// A valid, checksummed dump and meter report from another address (a forger on the same
// network, a second mixer) change nothing: only the chosen device speaks for the mixer.
TEST_F(LinkTest, OnlyTheChosenDeviceIsHeard) {
    // The mixer goes silent so that any meter or dump the console takes could only come from the
    // forger.
    ASSERT_TRUE(ConnectAndWait());
    mixer.SetFaults({.silent = true});
    Pump(30);
    const MixerState before = console;
    QUdpSocket forger;
    ASSERT_TRUE(forger.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0));
    MixerState forged = sim::RandomDeviceState(5);
    for (InputStrip& in : forged.inputs) in.meter = 55;
    for (const std::string& frame : {sim::BuildStateDump(forged), sim::BuildMeterReport(forged)}) {
        forger.writeDatagram(frame.data(), static_cast<qint64>(frame.size()), QHostAddress::LocalHost,
                             link.BoundPort());
    }
    Pump(100);
    EXPECT_EQ(sim::DiffExchangedFields(console, before), std::vector<std::string>{});
    // Forged meters of 55 would show here had the report been accepted.
    EXPECT_NE(console.inputs[0].meter, 55);
}

TEST_F(LinkTest, BytesAfterANulAreIgnored) {
    ASSERT_TRUE(ConnectAndWait());
    mixer.SetFaults({.silent = true});
    Pump(30);
    MixerState device = mixer.State();
    device.inputs[0].meter = 11;
    const std::string first = sim::BuildMeterReport(device);
    device.inputs[0].meter = 22;
    const std::string second = sim::BuildMeterReport(device);
    QByteArray datagram = QByteArray::fromStdString(first);
    // One datagram carries a meter report, a NUL and a second report; only the part before the NUL
    // is read.
    datagram.append('\0');
    datagram.append(QByteArray::fromStdString(second));
    QUdpSocket stranger;
    stranger.writeDatagram(datagram, QHostAddress::LocalHost, link.BoundPort());
    ASSERT_TRUE(WaitUntil([&] { return console.inputs[0].meter == 11; }));
    Pump(50);
    // After extra pumping the meter is still 11, so the second report was not applied later.
    EXPECT_EQ(console.inputs[0].meter, 11);
}

TEST_F(LinkTest, ASecondConsoleOnTheSamePortReportsTheBindFailure) {
    ASSERT_TRUE(ConnectAndWait());
    MixerState other;
    DeviceLink second(other, clock);
    // The second link binds the port the first already holds, so its Connect fails.
    second.SetLocalPort(link.BoundPort());
    ASSERT_TRUE(second.SetDeviceAddress(QStringLiteral("127.0.0.1:%1").arg(mixer.Port())));
    QSignalSpy errors(&second, &DeviceLink::socketError);
    second.Connect();
    // The bind failure is reported through one socketError signal with the two texts shown, and
    // the second link's receiver stays stopped.
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.at(0).at(0).toString(), "Winsock error!");
    EXPECT_EQ(errors.at(0).at(1).toString(), "Warming");
    EXPECT_FALSE(second.ReceiverRunning());

    // The first keeps working.
    QSignalSpy meters(&link, &DeviceLink::metersUpdated);
    // The first link's socket is unaffected and keeps receiving meter reports.
    EXPECT_TRUE(WaitUntil([&] { return meters.count() >= 1; }));
}

TEST_F(LinkTest, DisconnectAndCloseStopTheMeters) {
    ASSERT_TRUE(ConnectAndWait());
    ASSERT_TRUE(WaitUntil([&] { return mixer.StreamingMeters(); }));
    // Disconnect turns the link Offline and makes the mixer stop streaming meters.
    link.Disconnect();
    EXPECT_EQ(link.Status(), LinkStatus::Offline);
    EXPECT_FALSE(link.Online());
    ASSERT_TRUE(WaitUntil([&] { return !mixer.StreamingMeters(); }));

    ASSERT_TRUE(ConnectAndWait());
    ASSERT_TRUE(WaitUntil([&] { return mixer.StreamingMeters(); }));
    QSignalSpy closed(&link, &DeviceLink::closed);
    link.Close();
    ASSERT_TRUE(WaitUntil([&] { return closed.count() == 1; }));
    EXPECT_FALSE(mixer.StreamingMeters());
    // Close sends the meter stop Q 00 as its last frame before emitting closed.
    EXPECT_EQ(mixer.Received().back(), "%Q,01,00,25E0#");

    // Closing while offline sends nothing.
    mixer.ClearReceived();
    // Closing again while offline puts nothing on the wire.
    link.Close();
    Pump(50);
    EXPECT_TRUE(mixer.Received().empty());
}

TEST(DeviceAddress, AcceptsHostAndHostPort) {
    // Without a port the default argument is used; surrounding spaces are trimmed and "localhost"
    // resolves to loopback.
    EXPECT_EQ(ParseDeviceAddress("192.168.1.20", 39030)->port, 39030);
    EXPECT_EQ(ParseDeviceAddress(" 10.0.0.7:4000 ", 39030)->port, 4000);
    EXPECT_EQ(ParseDeviceAddress("localhost:5", 39030)->address, QHostAddress(QHostAddress::LocalHost));
    // Empty text, other host names, three-part addresses, port 0, ports above 65535, a non-numeric
    // port and "::1" are all rejected.
    for (const char* bad : {"", "mixer", "1.2.3", "1.2.3.4:0", "1.2.3.4:70000", "1.2.3.4:x", "::1"}) {
        EXPECT_FALSE(ParseDeviceAddress(bad, 39030)) << bad;
    }
}

}  // namespace
}  // namespace veldar
