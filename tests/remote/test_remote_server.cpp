// The stage remote against a console on the loopback mixer: WebSocket clients as a phone's
// page would be, raw HTTP for the access rules, and veldarctl serve as a process of its own.
#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QWebSocket>
#include <csignal>
#include <memory>

#include "console/console.h"
#include "console/state_paths.h"
#include "link/field_frames.h"
#include "link/frame_codec.h"
#include "remote/remote_server.h"
#include "tests/support/loopback_fixture.h"

namespace veldar {
namespace {

// The token the server in SetUp is started with. Open and the HTTP cases pass it as the token
// query parameter, and the access test checks that a wrong value or a prefix of it is refused.
constexpr const char* kToken = "s3cret";

// A WebSocket client that keeps every message it got.
struct Client {
    // The lambdas wired in the constructor capture this, so a Client must stay where it was built.
    // The tests keep it behind unique_ptr or on the stack.
    QWebSocket socket;
    // Every text message in arrival order, parsed as a JSON object. Text that is not a JSON object
    // parses to a null document, so its object() is empty.
    std::vector<QJsonObject> got;
    // Set only by the disconnected signal. The tests poll it to see that the server dropped the
    // connection.
    bool closed = false;

    Client() {
        QObject::connect(&socket, &QWebSocket::textMessageReceived, [this](const QString& text) {
            got.push_back(QJsonDocument::fromJson(text.toUtf8()).object());
        });
        QObject::connect(&socket, &QWebSocket::disconnected, [this] { closed = true; });
    }
    // Serializes the object compactly and sends it as one text frame, as the page would.
    void Send(const QJsonObject& message) {
        socket.sendTextMessage(
            QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
    }
    // Returns copies filtered on the "type" field. Later arrivals do not reach a vector already
    // returned, so the waits call this again on each turn.
    std::vector<QJsonObject> OfType(const QString& type) const {
        std::vector<QJsonObject> out;
        for (const QJsonObject& m : got) {
            if (m.value("type").toString() == type) out.push_back(m);
        }
        return out;
    }
    // True once any "change" message carries exactly this path and this value. Earlier changes of
    // the same path to other values do not matter.
    bool HasChange(const QString& path, const QJsonValue& value) const {
        for (const QJsonObject& m : OfType("change")) {
            if (m.value("path").toString() == path && m.value("value") == value) return true;
        }
        return false;
    }
};

// The dump's settings: without the meters, which move by themselves.
QJsonObject Settings(QJsonObject dump) {
    // Drops "meter" and "outMeter" from each input and output strip. Two dumps taken at different
    // moments then compare equal when only the meters moved.
    for (const char* kind : {"inputs", "outputs"}) {
        QJsonArray strips = dump.value(kind).toArray();
        // Iterating a non-const QJsonArray yields QJsonValueRef, so assigning strip writes the
        // trimmed object back into the array.
        for (auto strip : strips) {
            QJsonObject o = strip.toObject();
            o.remove("meter");
            o.remove("outMeter");
            strip = o;
        }
        // The array goes back into the local copy; the caller's object is untouched because dump
        // is taken by value.
        dump.insert(kind, strips);
    }
    return dump;
}
// Lets a live console state be compared with a received JSON dump, since both pass through the
// same StateToJson form.
QJsonObject Settings(const MixerState& state) {
    return Settings(StateToJson(state));
}

// The message shape the page sends for one field. The server resolves the path, for example
// "outputs.0.volume".
QJsonObject Set(const QString& path, const QJsonValue& value) {
    return {{"type", "set"}, {"path", path}, {"value", value}};
}

class RemoteTest : public test::LoopbackFixture {
protected:
    // console is built in the initializer list, and Options() takes the address of clock. That is
    // sound because the base fixture, which owns clock, is constructed before any member of this
    // class.
    RemoteTest() : console(Options()) {}

    ConsoleOptions Options() {
        ConsoleOptions o;
        // Zero lets the system pick a free local port for the console's end of the link.
        o.localPort = 0;
        // The console's timers run on the manual clock, so WaitUntil and Pump step them instead of
        // sleeping.
        o.clock = &clock;
        return o;
    }

    // The order matters. The mixer is bound by the base SetUp first, the console must be online
    // with meters streaming before the server starts, and the received log is cleared last. Later
    // frame checks then see only frames a test caused.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(LoopbackFixture::SetUp());
        // A seeded random state, so the starting values are varied but the same on every run.
        mixer.RandomizeState(5);
        ASSERT_TRUE(console.SetDeviceAddress(MixerAddress()));
        console.Connect();
        ASSERT_TRUE(WaitUntil([&] { return console.Online() && mixer.StreamingMeters(); }));
        RemoteOptions o;
        o.token = kToken;
        server = std::make_unique<RemoteServer>(console, o);
        ASSERT_TRUE(server->Start());
        // The connect handshake's frames are discarded here. FramesOnceArrived and Received() then
        // hold only what the test itself triggers.
        mixer.ClearReceived();
    }

    QString Base() const { return QStringLiteral("127.0.0.1:%1").arg(server->Port()); }

    // Returns at once; the WebSocket connects asynchronously. A caller that needs the initial
    // state uses OpenWithState, and a caller that expects refusal polls closed.
    std::unique_ptr<Client> Open(const QString& token = kToken) {
        auto c = std::make_unique<Client>();
        c->socket.open(QUrl(QStringLiteral("ws://%1/ws?token=%2").arg(Base(), token)));
        return c;
    }
    // The server sends a "state" message on connect, so its arrival marks the client as fully
    // joined. EXPECT rather than ASSERT is used because the function returns a value.
    std::unique_ptr<Client> OpenWithState() {
        auto c = Open();
        EXPECT_TRUE(WaitUntil([&] { return !c->OfType("state").empty(); }));
        return c;
    }

    // A raw HTTP GET: the status code and the body.
    std::pair<int, QByteArray> Get(const QString& target) {
        // A fresh socket per request. The read loop ends only when the server closes the
        // connection, so every response is expected to end with a close.
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, server->Port());
        s.write("GET " + target.toUtf8() + " HTTP/1.1\r\nHost: x\r\n\r\n");
        QByteArray all;
        // The result is ignored. On timeout whatever arrived is still parsed, and if nothing
        // arrived the code comes out as 0.
        WaitUntil([&] {
            all += s.readAll();
            return s.state() == QAbstractSocket::UnconnectedState;
        });
        all += s.readAll();
        // "HTTP/1.1 " is nine characters, so bytes 9 to 11 hold the status. For "HTTP/1.1 401
        // Unauthorized" the code is 401. An empty reply gives toInt of an empty array, which is 0.
        const int code = all.mid(9, 3).toInt();
        // The body starts after the first blank line. If no separator came, indexOf gives -1 and
        // mid(3) is taken.
        return {code, all.mid(all.indexOf("\r\n\r\n") + 4)};
    }

    // Declared before server, so members are destroyed in reverse order and the server, which is
    // built on this console, goes first.
    Console console;
    std::unique_ptr<RemoteServer> server;
};

TEST_F(RemoteTest, StateOnConnectEqualsTheDumpAndTheHttpState) {
    auto client = OpenWithState();
    const QJsonObject dump = Settings(console.State());
    // Only the first "state" message is compared: the one sent on connect.
    EXPECT_EQ(Settings(client->OfType("state").front().value("state").toObject()), dump);
    ASSERT_TRUE(WaitUntil([&] { return !client->OfType("link").empty(); }));
    // The whole link message is compared, so any extra key in it fails the test.
    EXPECT_EQ(client->OfType("link").front(),
              (QJsonObject{{"type", "link"}, {"online", true}, {"status", "ONLINE"}}));

    // The HTTP state endpoint must agree with the state pushed over the WebSocket, meters aside.
    const auto [code, body] = Get(QStringLiteral("/api/state?token=%1").arg(kToken));
    EXPECT_EQ(code, 200);
    EXPECT_EQ(Settings(QJsonDocument::fromJson(body).object()), dump);
    const auto page = Get(QStringLiteral("/?token=%1").arg(kToken));
    EXPECT_EQ(page.first, 200);
    EXPECT_TRUE(page.second.contains("<html")) << "the page comes from the resources";
}

TEST_F(RemoteTest, ASetRunsTheConsoleActionAndEveryClientHearsOfIt) {
    auto a = OpenWithState();
    auto b = OpenWithState();
    const int32_t before = console.State().outputs[0].volume;
    // Chooses 40 unless the fader already sits there, so the set always changes the value. For
    // example, 40 becomes 41.
    const int32_t wanted = before == 40 ? 41 : 40;
    a->Send(Set("outputs.0.volume", wanted));
    ASSERT_TRUE(WaitUntil([&] { return mixer.State().outputs[0].volume == wanted; }));
    EXPECT_EQ(console.State().outputs[1].volume, wanted) << "MAIN's second side follows";
    MixerState expected = console.State();
    // Waits for at least one frame plus a short settle. The first frame must equal the frame the
    // field table names first for this path, built from the console state after the set.
    const auto frames = FramesOnceArrived(1);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(
        frames.front(),
        BuildOutboundFrame(expected, FindField(expected, "outputs.0.volume")->frames.front()));
    // The sending client a is checked too. The sender hears its own change as a "change" message
    // like every other client.
    for (Client* c : {a.get(), b.get()}) {
        ASSERT_TRUE(WaitUntil([&] { return c->HasChange("outputs.0.volume", wanted); }));
        EXPECT_TRUE(c->HasChange("outputs.1.volume", wanted));
    }
    // An undo step like the desktop's; undoing it is a desktop-side change the clients hear.
    ASSERT_TRUE(console.Undo());
    EXPECT_EQ(console.State().outputs[0].volume, before);
    for (Client* c : {a.get(), b.get()}) {
        ASSERT_TRUE(WaitUntil([&] { return c->HasChange("outputs.0.volume", before); }));
    }
    // Undo must also reach the mixer, not only the console state and the clients.
    ASSERT_TRUE(WaitUntil([&] { return mixer.State().outputs[0].volume == before; }));
}

TEST_F(RemoteTest, FadersAndMutesFollowControlGroupsAndLeaveTheDesktopSelection) {
    // Marks inputs 0 and 1 as members of group 0 and turns on its volume switch. The group is then
    // engaged and a desktop selection of strip 5 is made, which the remote sets must leave alone.
    ControlGroup& group = console.State().controlGroups[0];
    group.channels[0] = group.channels[1] = 1;
    group.memberCount = 2;
    group.switches[kSwitchVol] = 1;
    console.EngageControlGroup(1, true);
    ASSERT_TRUE(console.Select(5, 1));
    const int32_t before0 = console.State().inputs[0].volume;
    const int32_t before1 = console.State().inputs[1].volume;
    auto c = OpenWithState();
    // As in the volume test, picks 33 or 34 so that the set is never a no-op.
    const int32_t level = before0 == 33 ? 34 : 33;
    c->Send(Set("inputs.0.volume", level));
    ASSERT_TRUE(WaitUntil([&] { return mixer.State().inputs[1].volume == level; }))
        << "the member follows";
    EXPECT_EQ(mixer.State().inputs[0].volume, level);
    // The target mute is the opposite of input 0's current mute, and input 1 is then forced to the
    // other value. Both reaching the target shows the member followed rather than already matched.
    const int32_t mute = console.State().inputs[0].mute ? 0 : 1;
    // The member starts the other way, so that following shows.
    console.State().inputs[1].mute = mute ? 0 : 1;
    c->Send(Set("inputs.0.mute", mute));
    ASSERT_TRUE(WaitUntil([&] {
        return mixer.State().inputs[0].mute == mute && mixer.State().inputs[1].mute == mute;
    }));
    EXPECT_EQ(console.SelectedStrip(), 5);
    EXPECT_EQ(console.SelectedCode(), 1);
    // The fader move is one undo step, members and all.
    ASSERT_TRUE(WaitUntil([&] { return console.History().UndoCount() == 2; }));
    ASSERT_TRUE(console.Undo());
    ASSERT_TRUE(console.Undo());
    EXPECT_EQ(console.State().inputs[0].volume, before0);
    EXPECT_EQ(console.State().inputs[1].volume, before1);
}

TEST_F(RemoteTest, DesktopChangesReachEveryClient) {
    auto a = OpenWithState();
    auto b = OpenWithState();
    // Read before the toggle, so the clients must hear the flipped value.
    const int32_t mute = console.State().inputs[3].mute;
    ASSERT_TRUE(console.Strips().ToggleMute(3));
    ASSERT_TRUE(console.Strips().RenameStrip(3, "Kick"));
    for (Client* c : {a.get(), b.get()}) {
        ASSERT_TRUE(WaitUntil([&] { return c->HasChange("inputs.3.mute", mute ? 0 : 1); }));
        ASSERT_TRUE(WaitUntil([&] { return c->HasChange("inputs.3.stripName", "Kick"); }));
    }
    // Meters stream as their own message, never as changes, at most every 50 ms.
    ASSERT_TRUE(WaitUntil([&] {
        clock.Advance(kRemoteMeterIntervalMs);
        return a->OfType("meters").size() >= 2;
    }));
    const QJsonObject meters = a->OfType("meters").front();
    // Meters cover the exchanged inputs only, while every output strip is present.
    EXPECT_EQ(meters.value("inputs").toArray().size(), kExchangedInputs);
    EXPECT_EQ(meters.value("outputs").toArray().size(), kOutputStripCount);
    for (const QJsonObject& m : a->OfType("change"))
        EXPECT_FALSE(m.value("path").toString().endsWith("meter"));

    // The link goes: every client hears it.
    console.Disconnect();
    for (Client* c : {a.get(), b.get()}) {
        ASSERT_TRUE(WaitUntil([&] { return !c->OfType("link").back().value("online").toBool(); }));
        EXPECT_EQ(c->OfType("link").back().value("status").toString(), "OFFLINE");
    }
}

TEST_F(RemoteTest, MetersGoOutAtMostEvery50Ms) {
    // The mixer reports meters on the wall clock at 100 Hz, faster than the server may forward
    // them.
    mixer.SetMeterRateHz(100);
    auto c = OpenWithState();
    ASSERT_TRUE(WaitUntil([&] {
        clock.Advance(kRemoteMeterIntervalMs);
        return !c->OfType("meters").empty();
    }));
    // Reports keep coming on the wall clock while the console's clock stands still: after the
    // one that may be due now, no more.
    test::Pump(50);
    // Counting starts after the settle, so reports.count() covers only the 300 ms window that is
    // checked below.
    QSignalSpy reports(&console, &Console::metersUpdated);
    const std::size_t sent = c->OfType("meters").size();
    test::Pump(300);
    // At 100 Hz, 300 ms of wall time should give about 30 reports. Five is a loose floor that
    // proves reports kept arriving while nothing was forwarded.
    EXPECT_GE(reports.count(), 5);
    EXPECT_EQ(c->OfType("meters").size(), sent);
    // One interval on the console's clock allows exactly one more meters message.
    clock.Advance(kRemoteMeterIntervalMs);
    ASSERT_TRUE(WaitUntil([&] { return c->OfType("meters").size() == sent + 1; }));
}

TEST_F(RemoteTest, RefusedSetsChangeNothingAndOutOfRangeValuesStopAtTheEnds) {
    auto c = OpenWithState();
    struct Refused {
        const char* text;
        const char* says;
    };
    const Refused refused[] = {
        {R"({"type":"set","path":"inputs.99.volume","value":3})", "unknown path"},
        {R"({"type":"set","path":"inputs.2.meter","value":3})", "unknown path"},
        {R"({"type":"set","path":"inputs.2.volume","value":"loud"})", "takes a number"},
        {R"({"type":"set","path":"inputs.2.volume"})", "takes a number"},
        {R"({"type":"jump"})", "unknown message type"},
        {R"(not json)", "not a JSON object"},
    };
    // A snapshot before any refused message, compared without meters afterwards.
    const MixerState before = console.State();
    for (const Refused& r : refused) {
        // Errors are counted before each send, so each refused message must produce a new error
        // whose text matches its own case.
        const std::size_t errors = c->OfType("error").size();
        c->socket.sendTextMessage(QString::fromUtf8(r.text));
        ASSERT_TRUE(WaitUntil([&] { return c->OfType("error").size() > errors; })) << r.text;
        EXPECT_TRUE(c->OfType("error").back().value("message").toString().contains(r.says))
            << r.text;
    }
    // Lets any stray frame arrive before checking that the mixer received none.
    Pump(50);
    EXPECT_TRUE(mixer.Received().empty());
    EXPECT_EQ(Settings(console.State()), Settings(before));

    // The field's declared range. Values far outside it on either side must be clamped to the
    // ends, not refused.
    const auto volume = FindField(console.State(), "inputs.2.volume")->range;
    c->Send(Set("inputs.2.volume", 100000));
    ASSERT_TRUE(WaitUntil([&] { return mixer.State().inputs[2].volume == volume.max; }));
    c->Send(Set("inputs.2.volume", -100000));
    ASSERT_TRUE(WaitUntil([&] { return mixer.State().inputs[2].volume == volume.min; }));
}

TEST_F(RemoteTest, AccessNeedsTheTokenAndLimitsHold) {
    struct Case {
        QString target;
        int code;
    };
    const Case cases[] = {
        {"/api/state", 401},
        {"/api/state?token=wrong", 401},
        {"/?token=s3cre", 401},
        {"/ws?token=s3cret", 400},  // no upgrade
        {"/nothing?token=s3cret", 404},
    };
    // Each target goes through the raw Get. A plain GET on the WebSocket path lacks the upgrade
    // and gets 400.
    for (const Case& c : cases) EXPECT_EQ(Get(c.target).first, c.code) << c.target.toStdString();

    // A wrong token on the WebSocket is closed without any message, not even the initial state.
    auto refused = Open(QStringLiteral("nope"));
    ASSERT_TRUE(WaitUntil([&] { return refused->closed; }));
    EXPECT_TRUE(refused->got.empty()) << "no state without the token";

    auto big = OpenWithState();
    // A QString of ASCII 'x' is one byte per character in UTF-8, so the payload is exactly one
    // byte over the limit. The expected close code is the protocol's too-much-data code.
    big->socket.sendTextMessage(QString(kRemoteMaxMessageBytes + 1, u'x'));
    ASSERT_TRUE(WaitUntil([&] { return big->closed; }));
    EXPECT_EQ(big->socket.closeCode(), QWebSocketProtocol::CloseCodeTooMuchData);

    // 200 sets a second; the clock does not move, so the 201st is refused.
    auto fast = OpenWithState();
    // Alternates 110 and 90 so that each set is a real change. The clock is frozen, so all of them
    // fall in one second and the last one exceeds the limit.
    for (int i = 0; i < kRemoteMaxSetsPerSecond + 1; ++i)
        fast->Send(Set("inputs.4.pan", i % 2 ? 90 : 110));
    ASSERT_TRUE(WaitUntil([&] { return !fast->OfType("error").empty(); }));
    EXPECT_TRUE(fast->OfType("error").front().value("message").toString().contains("a second"));
    // A full second on the manual clock opens a new window. The next set is applied and adds no
    // error.
    clock.Advance(1000);
    const std::size_t errors = fast->OfType("error").size();
    fast->Send(Set("inputs.4.pan", 100));
    ASSERT_TRUE(WaitUntil([&] { return console.State().inputs[4].pan == 100; }));
    EXPECT_EQ(fast->OfType("error").size(), errors);

    std::vector<std::unique_ptr<Client>> many;
    // Clients from earlier in this test may still count, so only the remaining room is filled
    // before the limit is reached.
    const int room = kRemoteMaxClients - server->ClientCount();
    for (int i = 0; i < room; ++i) many.push_back(Open());
    ASSERT_TRUE(WaitUntil([&] { return server->ClientCount() == kRemoteMaxClients; }));
    // One over the limit is closed before it receives any state.
    auto extra = Open();
    ASSERT_TRUE(WaitUntil([&] { return extra->closed; }));
    EXPECT_TRUE(extra->OfType("state").empty());
}

TEST_F(RemoteTest, IdleConnectionsCannotCrowdOutTheServer) {
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    // Plain TCP connections that never send a request.
    for (int i = 0; i < 64; ++i) {
        idle.push_back(std::make_unique<QTcpSocket>());
        idle.back()->connectToHost(QHostAddress::LocalHost, server->Port());
    }
    ASSERT_TRUE(WaitUntil([&] {
        return std::all_of(idle.begin(), idle.end(), [](const auto& s) {
            return s->state() == QAbstractSocket::ConnectedState;
        });
    }));
    Pump(50);
    // 0 is what Get returns when no reply came at all, meaning the server took no request while
    // the idle connections held their places.
    EXPECT_EQ(Get(QStringLiteral("/api/state?token=%1").arg(kToken)).first, 0)
        << "turned away while 64 wait";
    // Aborting the idle sockets frees their places, so the same request then succeeds.
    for (auto& s : idle) s->abort();
    Pump(50);
    EXPECT_EQ(Get(QStringLiteral("/api/state?token=%1").arg(kToken)).first, 200);
}

TEST(RemoteListen, ParsesAddressAndPort) {
    // A bare port binds to the IPv4 loopback address.
    EXPECT_EQ(ParseRemoteListen("8080")->address, QHostAddress(QHostAddress::LocalHost));
    EXPECT_EQ(ParseRemoteListen("8080")->port, 8080);
    EXPECT_EQ(ParseRemoteListen("0.0.0.0:9000")->address, QHostAddress(QHostAddress::AnyIPv4));
    EXPECT_EQ(ParseRemoteListen("[::1]:9000")->address, QHostAddress(QHostAddress::LocalHostIPv6));
    // Empty input, a non-number, a port above 65535, an invalid IPv4 octet and a missing port all
    // give no result.
    for (const char* bad : {"", "x", "70000", "300.1.1.1:80", "1.2.3.4:"})
        EXPECT_FALSE(ParseRemoteListen(bad)) << bad;
}

// veldarctl serve as an operator runs it: URL on stdout, the state of the mixer, and Q 00
// when it is told to stop.
TEST_F(RemoteTest, VeldarctlServeServesUntilTerminated) {
    // The in-process server is dropped so that only the spawned process serves the remote.
    server.reset();
    QProcess dump;
    // Both processes share a data folder in the temporary directory, any free local port, and the
    // loopback mixer as the device.
    const QStringList common = {"--data-dir", DataDir(),  "--local-port",
                                "0",          "--device", MixerAddress()};
    // The dump subcommand prints the mixer state as JSON on stdout, and that becomes the reference
    // for the served state.
    dump.start(QStringLiteral(VELDARCTL_PATH), common + QStringList{"dump"});
    ASSERT_TRUE(WaitUntil([&] { return dump.state() == QProcess::NotRunning; }, 30000));
    const QJsonObject dumped = QJsonDocument::fromJson(dump.readAllStandardOutput()).object();
    ASSERT_FALSE(dumped.isEmpty());

    QProcess serve;
    serve.start(QStringLiteral(VELDARCTL_PATH),
                common + QStringList{"serve", "--remote", "127.0.0.1:0"});
    QString url;
    // Reads stdout until the first newline arrives. On timeout stderr is printed to show why the
    // process failed.
    ASSERT_TRUE(WaitUntil(
        [&] {
            url += QString::fromUtf8(serve.readAllStandardOutput());
            return url.contains(u'\n');
        },
        30000))
        << serve.readAllStandardError().toStdString();
    url = url.trimmed();
    ASSERT_TRUE(url.startsWith("http://127.0.0.1:")) << url.toStdString();
    Client c;
    // Turns the printed page URL into the WebSocket URL on /ws, keeping its query and therefore
    // the token.
    c.socket.open(QUrl(QString(url).replace("http://", "ws://").replace("/?", "/ws?")));
    ASSERT_TRUE(WaitUntil([&] { return !c.OfType("state").empty(); }));
    QJsonObject state = c.OfType("state").front().value("state").toObject();
    EXPECT_EQ(Settings(state), Settings(dumped));

    mixer.ClearReceived();
    c.Send(Set("inputs.6.solo", mixer.State().inputs[6].solo ? 0 : 1));
    // Recomputed from the same mixer state with no event handled in between, so it equals the
    // value just sent.
    const int32_t solo = mixer.State().inputs[6].solo ? 0 : 1;
    ASSERT_TRUE(WaitUntil([&] { return mixer.State().inputs[6].solo == solo; }));

    mixer.ClearReceived();
    ::kill(static_cast<pid_t>(serve.processId()), SIGTERM);
    ASSERT_TRUE(WaitUntil([&] { return serve.state() == QProcess::NotRunning; }, 30000));
    EXPECT_EQ(serve.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(serve.exitCode(), 0);
    // The exact frame is looked for among everything the mixer received since the last clear, so
    // it must come from the shutting-down process.
    EXPECT_NE(std::find(mixer.Received().begin(), mixer.Received().end(), "%Q,01,00,25E0#"),
              mixer.Received().end());
}

}  // namespace
}  // namespace veldar
