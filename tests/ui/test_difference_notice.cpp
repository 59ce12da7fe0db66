// The notice shown when the mixer comes back changed, and the CONNECT page's interface list,
// driven through their widgets against a virtual mixer on loopback.
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "console/console.h"
#include "sim/virtual_mixer.h"
#include "tests/support/loopback_fixture.h"
#include "ui/app/settings.h"
#include "ui/controls/skin_button.h"
#include "ui/main/device_panel.h"
#include "ui/main/difference_notice.h"
#include "ui/main/main_window.h"

namespace veldar::ui {
namespace {

// Asserts visibility first, so a hidden target fails by its object name instead of the click
// quietly going nowhere.
void Click(QWidget* widget) {
    ASSERT_TRUE(widget->isVisible()) << widget->objectName().toStdString();
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// Scans the top-level windows and returns the first visible notice, or nullptr once it has closed.
DifferenceNotice* OpenNotice() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* n = qobject_cast<DifferenceNotice*>(w); n && n->isVisible()) return n;
    }
    return nullptr;
}

class NoticeTest : public test::LoopbackFixture {
protected:
    // Members are built in declaration order after the fixture. Both temporary directories exist
    // before settings and console read their paths, and window comes last because it is built from
    // console and settings.
    NoticeTest() : LoopbackFixture(false), settings(configDir.path()), console(Options()), window(console, settings) {}

    ConsoleOptions Options() {
        ConsoleOptions o;
        o.dataDir = dataDir.path();
        o.localPort = 0;
        // clock is the fixture's manual clock, which the tests advance by hand below.
        o.clock = &clock;
        return o;
    }
    void Show() {
        window.resize(1600, 900);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        Pump(20);
    }
    // Connects to the virtual mixer, then silences it for 25 simulated seconds of ticks, long
    // enough for the link to lose it. It applies change to the mixer's state while unheard, lifts
    // the silence, and ticks in 250 ms steps (up to 5 s) until the link is Online again. The final
    // pump gives the notice time to open.
    void GoSilentAndComeBack(const std::function<void(MixerState&)>& change) {
        ASSERT_TRUE(mixer.Bind(QHostAddress::LocalHost, 0));
        ASSERT_TRUE(console.SetDeviceAddress(MixerAddress()));
        console.Connect();
        ASSERT_TRUE(WaitUntil([&] { return console.Online() && mixer.StreamingMeters() && console.Link().SendingIdle(); }));
        mixer.SetFaults({.silent = true});
        for (int i = 0; i < 25; ++i) {
            clock.Advance(1000);
            console.Link().Tick();
        }
        change(mixer.State());
        mixer.SetFaults({});
        for (int i = 0; i < 20 && console.Link().Status() != LinkStatus::Online; ++i) {
            clock.Advance(250);
            console.Link().Tick();
            Pump(5);
        }
        ASSERT_TRUE(WaitUntil([&] { return console.Link().Status() == LinkStatus::Online && console.Link().SendingIdle(); }));
        Pump(30);
    }

    QTemporaryDir dataDir;
    QTemporaryDir configDir;
    Settings settings;
    Console console;
    MainWindow window;
};

// The summary names the first difference with channels counted from 1, so index 2 is CH 3, and
// folds the rest into "1 more". The details list stays hidden until its button is pressed. sendOwn
// closes the notice and restores the console's earlier mute (off), which the mixer follows within
// the 10 s wait.
TEST_F(NoticeTest, AChangedReturnShowsTheListAndCanSendTheConsolesSettings) {
    Show();
    GoSilentAndComeBack([](MixerState& s) {
        s.inputs[2].mute = 1;
        s.inputs[6].pan = 40;
    });
    DifferenceNotice* notice = OpenNotice();
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->isModal());
    EXPECT_EQ(notice->findChild<QLabel*>(QStringLiteral("summary"))->text(), "CH 3 mute: off -> on; 1 more");
    auto* details = notice->findChild<QListWidget*>(QStringLiteral("details"));
    EXPECT_FALSE(details->isVisible());
    Click(notice->findChild<SkinButton*>(QStringLiteral("detailsButton")));
    EXPECT_TRUE(details->isVisible());
    ASSERT_EQ(details->count(), 2);
    EXPECT_TRUE(details->item(1)->text().startsWith("CH 7 pan: "));
    // The window stays usable meanwhile: the console's state is the mixer's.
    EXPECT_EQ(console.State().inputs[2].mute, 1);

    Click(notice->findChild<SkinButton*>(QStringLiteral("sendOwn")));
    Pump(10);
    EXPECT_EQ(OpenNotice(), nullptr);
    EXPECT_EQ(console.State().inputs[2].mute, 0);
    EXPECT_TRUE(WaitUntil([&] { return mixer.State().inputs[2].mute == 0 && console.Link().SendingIdle(); }, 10000));
}

// keepMixer closes the notice, leaves the mixer's mute in the console and clears
// CanSendOwnSettings.
TEST_F(NoticeTest, ClosingTheNoticeKeepsTheMixersSettings) {
    Show();
    GoSilentAndComeBack([](MixerState& s) { s.inputs[0].mute = 1; });
    DifferenceNotice* notice = OpenNotice();
    ASSERT_NE(notice, nullptr);
    Click(notice->findChild<SkinButton*>(QStringLiteral("keepMixer")));
    Pump(10);
    EXPECT_EQ(OpenNotice(), nullptr);
    EXPECT_FALSE(console.CanSendOwnSettings());
    EXPECT_EQ(console.State().inputs[0].mute, 1);
}

// The mixer starts as a copy of the console's inputs and outputs, so the only difference at
// connect is the mute toggled offline on index 4 (CH 5). The notice asks, the console shows the
// mixer's value until answered, and sendOwn applies the offline edit to both.
TEST_F(NoticeTest, AConnectAfterOfflineEditsAsksAndCanSendTheConsolesSettings) {
    Show();
    ASSERT_TRUE(mixer.Bind(QHostAddress::LocalHost, 0));
    mixer.State().inputs = console.State().inputs;
    mixer.State().outputs = console.State().outputs;
    ASSERT_TRUE(console.Strips().ToggleMute(4));  // not connected
    Pump(10);
    ASSERT_TRUE(console.SetDeviceAddress(MixerAddress()));
    console.Connect();
    ASSERT_TRUE(WaitUntil([&] { return console.Online() && console.Link().SendingIdle(); }));
    Pump(20);
    DifferenceNotice* notice = OpenNotice();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->Case(), DifferenceCase::ConnectAsking);
    EXPECT_EQ(notice->findChild<QLabel*>(QStringLiteral("summary"))->text(), "CH 5 mute: on -> off");
    EXPECT_EQ(notice->findChild<SkinButton*>(QStringLiteral("keepMixer"))->text(), "Take the mixer's settings");
    // Until answered the console shows the mixer's settings.
    EXPECT_EQ(console.State().inputs[4].mute, 0);
    Click(notice->findChild<SkinButton*>(QStringLiteral("sendOwn")));
    EXPECT_EQ(console.State().inputs[4].mute, 1);
    EXPECT_TRUE(WaitUntil([&] { return mixer.State().inputs[4].mute == 1 && console.Link().SendingIdle(); }, 10000));
}

TEST_F(NoticeTest, TheConnectPageListsTheInterfacesAndSearchesTheChosenOne) {
    // Injected: nothing here reads or sweeps the machine's real networks.
    console.Finder().SetInterfaceLister([] {
        return std::vector<NetInterface>{{"wlan0", QHostAddress(QStringLiteral("127.0.1.1")), 24},
                                         {"eth0", QHostAddress(QStringLiteral("127.0.2.1")), 28}};
    });
    ASSERT_TRUE(console.SetDeviceAddress(QStringLiteral("127.0.2.9")));
    sim::VirtualMixer onWlan;
    ASSERT_TRUE(mixer.Bind(QHostAddress(QStringLiteral("127.0.2.5")), 0));
    ASSERT_TRUE(onWlan.Bind(QHostAddress(QStringLiteral("127.0.1.10")), mixer.Port()));
    console.Finder().SetDevicePort(mixer.Port());
    console.Finder().SetSendIntervalMs(0);
    Show();
    DevicePanel* panel = window.Devices();
    panel->RefreshInterfaces();
    QTreeWidget* list = panel->InterfaceList();
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(1)->text(0), "eth0");
    EXPECT_EQ(list->topLevelItem(1)->text(1), "127.0.2.1");
    EXPECT_EQ(list->topLevelItem(1)->text(2), "255.255.255.240");
    EXPECT_EQ(list->topLevelItem(2)->text(0), "All");
    // The device's subnet is chosen; Search finds only what is on it.
    EXPECT_EQ(list->currentItem(), list->topLevelItem(1));
    // The lamp is clicked before the search button, which Click requires to be visible.
    Click(window.OnlineLamp());
    Click(panel->SearchButton());
    ASSERT_TRUE(WaitUntil([&] { return !console.Finder().Sweeping(); }, 5000));
    Pump(50);
    EXPECT_EQ(console.Finder().Devices(), QStringList{"127.0.2.5"});
    // "All": each interface in turn.
    list->setCurrentItem(list->topLevelItem(2));
    Click(panel->SearchButton());
    ASSERT_TRUE(WaitUntil([&] { return !console.Finder().Sweeping(); }, 5000));
    Pump(50);
    EXPECT_EQ(console.Finder().Devices(), (QStringList{"127.0.1.10", "127.0.2.5"}));
    EXPECT_EQ(panel->DeviceList()->topLevelItemCount(), 2);
}

}  // namespace
}  // namespace veldar::ui
