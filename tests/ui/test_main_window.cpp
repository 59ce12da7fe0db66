// The main window driven through its real widgets, against a virtual mixer on loopback.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "model/scales.h"
#include <map>

#include "console/console.h"
#include "console/group_actions.h"
#include "console/maintenance_actions.h"
#include "link/outbound.h"
#include "sim/virtual_mixer.h"
#include "ui/skin.h"
#include "tests/support/loopback_fixture.h"
#include "ui/app/settings.h"
#include "ui/controls/skin_button.h"
#include "ui/controls/skin_dropdown.h"
#include "ui/controls/skin_slider.h"
#include "ui/controls/text_entry.h"
#include "ui/controls/value_label.h"
#include "ui/main/device_panel.h"
#include "ui/main/firmware_sources.h"
#include "ui/main/group_panel.h"
#include "ui/main/top_bar.h"
#include "ui/main/shortcuts.h"
#include "ui/main/main_layout.h"
#include "ui/editors/editor_host.h"
#include "ui/editors/editor_page.h"
#include "ui/main/main_window.h"
#include "ui/main/name_dialog.h"
#include "ui/main/page_tab.h"
#include "ui/main/phantom_panel.h"
#include "ui/main/side_panel.h"
#include "ui/main/strip_widgets.h"
#include "ui/meters/bar_chart.h"

namespace veldar::ui {
namespace {

using test::Pump;
using test::WaitUntil;

// Asserts visibility first, because a click sent to a hidden widget reaches no handler and the
// test would fail later with a less clear message. The widget's object name is printed when the
// assertion fails. Being an ASSERT in a void helper, a failure returns only from this helper; the
// calling test runs on.
void Click(QWidget* widget) {
    ASSERT_TRUE(widget->isVisible()) << widget->objectName().toStdString();
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// The message box on show, if any: "messageBox" for information, "questionBox" for OK/Cancel.
QMessageBox* OpenBox(const QString& name = QStringLiteral("messageBox")) {
    // Matches on object name as well as type, so an information box and an OK/Cancel question that
    // are open together can be told apart. A box that exists but is hidden is skipped.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (box && box->isVisible() && box->objectName() == name) return box;
    }
    return nullptr;
}

// Waits for a message box, closes it and gives its text; empty when none came.
QString TakeMessage(int timeoutMs = 2000) {
    // WaitUntil assigns the found box as a side effect of its predicate, so after the wait `box`
    // holds the box, or stays null when the timeout passed with none.
    QMessageBox* box = nullptr;
    WaitUntil([&] { return (box = OpenBox()) != nullptr; }, timeoutMs);
    if (!box) return {};
    const QString text = box->text();
    // Only the OK button is pressed. A box without one would give a null button here. The short
    // pump afterwards lets the box close before the caller looks for the next one.
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    Pump(10);
    return text;
}

void Choose(SkinDropDown* list, int row) {
    // The row is picked by clicking its rectangle in the popup's list, as a user would. Setting
    // the index directly would skip the handler that a real choice runs.
    list->ShowPopup();
    QListWidget* items = list->PopupList();
    ASSERT_TRUE(items && items->isVisible());
    QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, items->visualItemRect(items->item(row)).center());
}

// The first visible top-level widget of a type, e.g. the NAME dialog.
template <class T>
T* OpenWindow() {
    // qobject_cast returns null for other types, so the if-with-initializer keeps only widgets of
    // type T that are showing.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) return t;
    }
    return nullptr;
}

void AnswerNameDialog(const QString& text) {
    NameDialog* dialog = nullptr;
    // The dialog may open after a queued step, so this polls for up to two seconds and stops the
    // helper if none appears.
    ASSERT_TRUE(WaitUntil([&] { return (dialog = OpenWindow<NameDialog>()) != nullptr; }, 2000));
    dialog->Field()->setText(text);
    // The text is set straight on the field; only the OK press goes through a real click, so the
    // dialog's own accept path runs.
    Click(dialog->findChild<SkinButton*>(QStringLiteral("nameOk")));
    Pump(10);
}

// The test binds the mixer itself: some search for it on another loopback address.
class MainWindowTest : public test::LoopbackFixture {
protected:
    // Members are built in declaration order. The two temporary directories come first, so their
    // paths already exist when the settings and the console are built from them. The window comes
    // last because it takes the console and the settings.
    MainWindowTest()
        : LoopbackFixture(false), settings(configDir.path()), console(Options()), window(console, settings) {}

    ConsoleOptions Options() {
        // Port 0 lets the operating system pick a free local port. The fixture's clock replaces
        // real time, so tests move the console's timers forward with clock.Advance instead of
        // sleeping.
        ConsoleOptions o;
        o.dataDir = dataDir.path();
        o.localPort = 0;
        o.clock = &clock;
        return o;
    }

    void Show(int width = 1920, int height = 1080) {
        // Resizing before show() gives the first layout pass the size under test. Waiting for
        // exposure, then pumping, lets the deferred layout and paint events settle before geometry
        // is read.
        window.resize(width, height);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        Pump(20);
    }

    // Through the device panel: the address with OK, then CONNECT.
    void ConnectFromPanel() {
        ASSERT_TRUE(mixer.Bind(QHostAddress::LocalHost, 0));
        Click(window.OnlineLamp());
        // Overlay 1 is the device panel. Offline, a click on the lamp opens it.
        ASSERT_EQ(window.CurrentOverlay(), 1);
        DevicePanel* panel = window.Devices();
        panel->AddressBox()->setText(QStringLiteral("127.0.0.1:%1").arg(mixer.Port()));
        Click(panel->AddressOk());
        Click(panel->ConnectButton());
        // Waits for both conditions, because the link reports online before the mixer starts
        // streaming meters. The received list is cleared at the end, so each test counts only the
        // frames its own actions cause.
        ASSERT_TRUE(WaitUntil([&] { return console.Online() && mixer.StreamingMeters(); }));
        Pump(30);
        mixer.ClearReceived();
    }

    // Frames the mixer took, once `count` have come.
    std::vector<std::string> Received(std::size_t count) {
        // EXPECT rather than ASSERT: on a timeout the test records the shortfall and goes on with
        // what did arrive. The pump after the wait can let more than `count` frames in, so callers
        // compare the tail or the whole list.
        EXPECT_TRUE(WaitUntil([&] { return mixer.Received().size() >= count; }))
            << "got " << mixer.Received().size() << " of " << count;
        Pump(30);
        return mixer.Received();
    }

    // The expected frame is built from the console's current state with the shared outbound
    // builder, so a test compares bytes without spelling out the encoding. In the tests here the
    // number is one more than the state index, for example inputs[2] pairs with Frame('A', 3).
    std::string Frame(char letter, int n) { return BuildOutboundFrame(console.State(), {letter, n}); }

    // Drags a vertical fader from its thumb to `position`, through one pixel in between.
    void DragFader(SkinSlider* fader, int position) {
        // The press lands on the thumb's centre, so the slider treats it as a drag and not as a
        // click on the track.
        const QPoint start = fader->ThumbRect().center();
        const int x = start.x();
        const int end = fader->ThumbCentre(position);
        QTest::mousePress(fader, Qt::LeftButton, {}, start);
        // The midpoint move gives one intermediate step before the final one. With the release, a
        // drag makes at least three sends.
        QTest::mouseMove(fader, QPoint(x, (start.y() + end) / 2));
        QTest::mouseMove(fader, QPoint(x, end));
        QTest::mouseRelease(fader, Qt::LeftButton, {}, QPoint(x, end));
    }

    QTemporaryDir dataDir;
    QTemporaryDir configDir;
    Settings settings;
    Console console;
    MainWindow window;
};

// Laptop screens: whole strips with no vertical scrolling; the top bar and the side panel stay
// put while the row scrolls sideways.
TEST_F(MainWindowTest, SmallScreensScrollOnlyTheRowSideways) {
    // Each size is shown in turn on the same window. Show() only resizes, so every pass begins
    // from the previous layout.
    for (const QSize size : {QSize(1366, 768), QSize(1280, 800), QSize(1024, 700)}) {
        Show(size.width(), size.height());
        QScrollArea* scroll = window.ScrollArea();
        EXPECT_FALSE(scroll->verticalScrollBar()->isVisible()) << size.width();
        EXPECT_LE(kStripTop + window.StripHeight(), scroll->viewport()->height()) << "the faders' feet show";
        EXPECT_FALSE(scroll->widget()->isAncestorOf(window.Top())) << "the top bar does not scroll";
        EXPECT_FALSE(scroll->widget()->isAncestorOf(window.Side()));
        EXPECT_LE(window.Side()->geometry().right(), size.width() - 1);
        // The row overflows when the side panel's natural left edge (9 strips plus gaps, 9w+18)
        // plus its own width and a 4-pixel margin passes the window width. Only then should the
        // horizontal bar have room to move.
        const bool narrow = 9 * window.StripWidth() + 18 + window.StripWidth() + 4 > size.width();
        EXPECT_EQ(scroll->horizontalScrollBar()->maximum() > 0, narrow) << size.width();
        if (narrow) {
            const QPoint sideBefore = window.Side()->mapToGlobal(QPoint());
            // Scrolling to the maximum must not move the side panel, because it lives outside the
            // scrolled widget.
            scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum());
            Pump(5);
            EXPECT_EQ(window.Side()->mapToGlobal(QPoint()), sideBefore);
            // The last place in the row (the shown output) comes fully into view.
            const QRect outRect(window.OutputStrip(0)->mapTo(&window, QPoint()), window.OutputStrip(0)->size());
            // The output strip's right edge is compared with the side panel's left edge, in window
            // coordinates, after the full scroll.
            EXPECT_LE(outRect.right(), window.Side()->x());
        }
    }
}

TEST_F(MainWindowTest, LayoutFollowsTheWindowSize) {
    struct Case {
        int width, height, strip, stripHeight;
    };
    // Each case gives the window size and the strip width and height the layout must pick for it.
    // For 1920x1080 the strip is 182 wide and 970 high.
    for (const Case& c : {Case{1920, 1080, 182, 970}, Case{800, 600, 120, 520}, Case{2100, 1300, 200, 1190}}) {
        Show(c.width, c.height);
        const int w = window.StripWidth();
        EXPECT_EQ(w, c.strip) << c.width;
        EXPECT_EQ(window.StripHeight(), c.stripHeight) << c.height;
        for (int i = 0; i < 8; ++i) {
            // Strips stand with a 2-pixel gap, so strip i starts at i*(w+2). At w=182 that is 0,
            // 184, 368 and so on.
            EXPECT_EQ(window.InputStrip(i)->geometry(), QRect(i * (w + 2), kStripTop, w, c.stripHeight)) << i;
        }
        // 8w+16 equals 8*(w+2), the first place after eight input strips. At w=182 that is 1472.
        EXPECT_EQ(window.OutputStrip(0)->x(), 8 * w + 16) << "MAIN stands at the right";
        // Too narrow for the row: the side panel is pinned to the right edge.
        EXPECT_EQ(window.Side()->geometry(), QRect(std::min(9 * w + 18, c.width - w - 4), kStripTop, w, c.stripHeight));
        // An overlay covers the strips up to the side panel.
        Click(window.Side()->Button(QStringLiteral("phantomPage")));
        // The overlay is 9w+18 wide from x=0, the same span as the eight inputs and MAIN, whatever
        // the side panel's position. The same button shows it and hides it again.
        EXPECT_EQ(window.PhantomPage()->geometry(), QRect(0, kStripTop, 9 * w + 18, c.stripHeight));
        EXPECT_FALSE(window.InputStrip(0)->isVisible());
        Click(window.Side()->Button(QStringLiteral("phantomPage")));
        EXPECT_EQ(window.CurrentOverlay(), 0);
        EXPECT_TRUE(window.InputStrip(0)->isVisible());
    }
}

TEST_F(MainWindowTest, PagesAndTheOutputsRowScrollByDragging) {
    Show();
    const int w = window.StripWidth();
    // Tab 2 shows inputs 9 to 16. InputStrip(15), the sixteenth, takes the eighth place at
    // 7*(w+2).
    Click(window.Tab(2));
    EXPECT_EQ(window.CurrentPage(), 2);
    EXPECT_TRUE(window.Tab(2)->Marked());
    EXPECT_FALSE(window.InputStrip(0)->isVisible());
    EXPECT_EQ(window.InputStrip(15)->x(), 7 * (w + 2));

    // Ten outputs in eight places: the row moves in strip steps, never past either end.
    Click(window.Tab(4));
    EXPECT_TRUE(window.OutputStrip(7)->isVisible());
    EXPECT_FALSE(window.OutputStrip(8)->isVisible());
    StripWidget* grip = window.OutputStrip(3);
    // The grab point is 3 pixels above the strip's bottom edge, below its controls, so the press
    // starts a row drag and moves no fader.
    const QPoint from(grip->width() / 2, grip->height() - 3);  // below the controls
    QTest::mousePress(grip, Qt::LeftButton, {}, from);
    // One strip step plus 10 pixels moves the row by exactly one place. Leftover pixels short of a
    // further step do not move it again.
    QTest::mouseMove(grip, from - QPoint(w + 2 + 10, 0));
    EXPECT_EQ(window.RowOffset(), 1);
    // Five steps left would need offset 5, but with ten outputs in eight places the offset stops
    // at 10 - 8 = 2.
    QTest::mouseMove(grip, from - QPoint(5 * (w + 2), 0));
    QTest::mouseRelease(grip, Qt::LeftButton, {}, from - QPoint(5 * (w + 2), 0));
    EXPECT_EQ(window.RowOffset(), 2);
    EXPECT_FALSE(window.OutputStrip(1)->isVisible());
    EXPECT_EQ(window.OutputStrip(2)->x(), 0);
    EXPECT_EQ(window.OutputStrip(9)->x(), 7 * (w + 2));
    // A tab starts its page from the left again.
    Click(window.Tab(4));
    EXPECT_EQ(window.RowOffset(), 0);
    EXPECT_EQ(window.OutputStrip(0)->x(), 0);
}

TEST_F(MainWindowTest, ConnectFromTheDevicePanelGoesOnlineAndMetersMove) {
    Show();
    ConnectFromPanel();
    // A successful connect stores the address as typed, host and port, in the settings.
    EXPECT_EQ(settings.HostIp(), QStringLiteral("127.0.0.1:%1").arg(mixer.Port()));
    // CONNECT returns to the first page, where the meters run.
    EXPECT_EQ(window.CurrentOverlay(), 0);
    EXPECT_EQ(window.CurrentPage(), 1);
    EXPECT_EQ(window.OnlineLamp()->text(), "ONLINE");
    EXPECT_TRUE(window.OnlineLamp()->Lit());
    EXPECT_EQ(window.Devices()->ConnectButton()->text(), "DISCONNECT");
    EXPECT_TRUE(WaitUntil([&] {
        // Both the strip's own meter and the page tab's copy of it must show a level above zero.
        // Each polls until meter frames have arrived.
        return window.InputStrip(0)->Meter()->Level(0) > 0 && window.Tab(1)->Meter(0) > 0;
    }));
    // Online, the lamp no longer opens the device panel.
    Click(window.OnlineLamp());
    EXPECT_EQ(window.CurrentOverlay(), 0);

    EXPECT_TRUE(window.OnlineLamp()->Lit());
    EXPECT_EQ(window.OnlineLamp()->Accent(), CurrentSkin().accentOnline);

    // The mixer goes silent: after a second the meters fall and grey out ...
    sim::Faults silent;
    silent.silent = true;
    mixer.SetFaults(silent);
    Pump(100);
    EXPECT_FALSE(window.InputStrip(0)->Meter()->Stale());
    clock.Advance(1100);
    Pump(50);
    EXPECT_TRUE(window.InputStrip(0)->Meter()->Stale());
    EXPECT_TRUE(window.OutputStrip(0)->Meter()->Stale());
    // Slots 0 to 7 are the eight strips the tab stands for; every copied level must drop to 0 with
    // the stale meters.
    for (int slot = 0; slot < 8; ++slot) EXPECT_EQ(window.Tab(1)->Meter(slot), 0) << "the tab's copy falls too";
    // ... and OFFLINE lights in the alarm colour.
    clock.Advance(21000);  // the watchdog's 20 s, on the console's clock
    // The lamp stays lit but switches to the alarm accent. A lost link and a deliberate disconnect
    // are told apart by the lamp's lit state.
    Pump(200);
    EXPECT_EQ(window.OnlineLamp()->text(), "OFFLINE");
    EXPECT_TRUE(window.OnlineLamp()->Lit());
    EXPECT_EQ(window.OnlineLamp()->Accent(), CurrentSkin().accentAlarm);
    mixer.SetFaults({});

    // Online, the lamp no longer opens the panel, so the device overlay is shown directly for page
    // 1 and output 1.
    window.ShowPage(1, 1, kDeviceOverlay);
    Click(window.Devices()->ConnectButton());
    EXPECT_FALSE(console.Online());
    EXPECT_EQ(window.Devices()->ConnectButton()->text(), "CONNECT");
    EXPECT_EQ(window.Devices()->StatusLabel()->Text(), "OFFLINE");
    EXPECT_EQ(window.OnlineLamp()->text(), "OFFLINE");
    EXPECT_FALSE(window.OnlineLamp()->Lit()) << "disconnected on purpose: no alarm";
}

TEST_F(MainWindowTest, ClosingWhileOnlineStopsTheMetersBeforeTheWindowGoes) {
    Show();
    ConnectFromPanel();
    // close() does not hide the window at once while online. The window stays until the link has
    // sent its stop frame, then goes.
    window.close();
    EXPECT_TRUE(window.isVisible()) << "the window waits for the link";
    ASSERT_TRUE(WaitUntil([&] { return !window.isVisible(); }));
    // Exactly one Q frame, and it is the last frame the mixer took. The expected bytes are
    // compared as a whole.
    EXPECT_EQ(mixer.ReceivedCount('Q'), 1);
    EXPECT_EQ(mixer.Received().back(), "%Q,01,00,25E0#");
    EXPECT_FALSE(console.Online());
}

TEST_F(MainWindowTest, AnAddressThatIsNoAddressIsNeitherUsedNorStored) {
    Show();
    Click(window.OnlineLamp());
    // The first address is valid and is stored. The second is refused, so the stored and the used
    // address must both still be the first one.
    window.Devices()->AddressBox()->setText(QStringLiteral("10.0.0.7"));
    Click(window.Devices()->AddressOk());
    window.Devices()->AddressBox()->setText(QStringLiteral("not an address"));
    Click(window.Devices()->AddressOk());
    EXPECT_FALSE(TakeMessage().isEmpty());
    EXPECT_EQ(settings.HostIp(), "10.0.0.7");
    EXPECT_EQ(console.Link().DeviceAddressText(), "10.0.0.7");
}

TEST_F(MainWindowTest, FaderDragSendsAtEveryStepAndOnceMoreOnRelease) {
    Show();
    ConnectFromPanel();
    SkinSlider* fader = window.InputStrip(2)->Fader();
    DragFader(fader, 10);
    // Position 10 maps to level 60, which the value label shows as "0dB".
    EXPECT_EQ(console.State().inputs[2].volume, 60);
    const auto frames = Received(3);
    // Every frame of the drag is an A frame. The prefix check ignores the channel and level
    // fields.
    for (const std::string& f : frames) EXPECT_EQ(f.substr(0, 6), "%A,01,") << f;
    // The drag's last step and the release both carry the final level.
    ASSERT_GE(frames.size(), 3u);
    // The last two frames are compared with a frame built from the final state, so the final drag
    // step and the release carry the same level.
    EXPECT_EQ(frames[frames.size() - 2], Frame('A', 3));
    EXPECT_EQ(frames.back(), Frame('A', 3));
    EXPECT_EQ(mixer.State().inputs[2].volume, 60);
    // The strip's value label, the page tab's copy, the readout name and the value box all update
    // from the one drag. The drag also selects CH 3.
    EXPECT_EQ(window.InputStrip(2)->findChild<ValueLabel*>(QStringLiteral("faderValue"))->Text(), "0dB");
    EXPECT_EQ(window.Tab(1)->Volume(2), 60) << "the page tab keeps a copy";
    EXPECT_EQ(window.ReadoutName()->Text(), "CH 3");
    EXPECT_EQ(window.ValueBox()->text(), "0dB");
}

TEST_F(MainWindowTest, ADoubleClickPutsAFaderAtZeroDb) {
    Show();
    ConnectFromPanel();
    SkinSlider* fader = window.InputStrip(4)->Fader();
    // Position 40 is first moved to, so the double-click then has a level other than 60 to reset.
    DragFader(fader, 40);
    ASSERT_NE(console.State().inputs[4].volume, 60);
    mixer.ClearReceived();
    // The double-click alone sets the level to 60 and sends one frame; the mixer's own state
    // confirms it arrived.
    QTest::mouseDClick(fader, Qt::LeftButton, {}, fader->ThumbRect().center());
    EXPECT_EQ(console.State().inputs[4].volume, 60);
    Received(1);
    EXPECT_EQ(mixer.State().inputs[4].volume, 60);
}

TEST_F(MainWindowTest, ControlGroupSetUpOnItsPanelLinksTheFaders) {
    Show();
    ConnectFromPanel();
    SidePanel* side = window.Side();
    Click(side->Button(QStringLiteral("controlSetup")));
    GroupSetupPanel* setup = window.ControlSetup();
    ASSERT_TRUE(setup->isVisible());
    // Group 1 takes inputs 0 and 1 and the VOL switch. Switch 3 is the VOL button, as the text
    // check confirms.
    Click(setup->GroupButton(1));
    Click(setup->InputButton(0));
    Click(setup->InputButton(1));
    Click(setup->SwitchButton(3));  // VOL
    ASSERT_EQ(setup->SwitchButton(3)->text(), "VOL");
    EXPECT_TRUE(setup->SwitchButton(3)->Lit());
    EXPECT_EQ(console.State().controlGroups[0].switches[kSwitchVol], 1);
    // A channel belongs to one control group only.
    Click(setup->GroupButton(2));
    // Input 0 already belongs to group 1, so choosing it for group 2 is refused with the message,
    // and group 2's membership entry for it stays 0.
    Click(setup->InputButton(0));
    EXPECT_EQ(TakeMessage(), "Already select");
    EXPECT_EQ(console.State().controlGroups[1].channels[0], 0);
    // The same side button closes the set-up panel again.
    Click(side->Button(QStringLiteral("controlSetup")));
    EXPECT_EQ(window.CurrentOverlay(), 0);

    Click(window.ControlGroupButton(1));
    EXPECT_TRUE(window.ControlGroupButton(1)->Lit());
    // Only members of an engaged group light their name buttons. Input 2 is outside the group and
    // stays dark.
    EXPECT_TRUE(window.InputStrip(1)->NameButton()->Lit()) << "a linked strip shows its group";
    EXPECT_FALSE(window.InputStrip(2)->NameButton()->Lit());
    mixer.ClearReceived();
    SkinSlider* fader = window.InputStrip(0)->Fader();
    const QPoint start = fader->ThumbRect().center();
    QTest::mousePress(fader, Qt::LeftButton, {}, start);
    // Only a move, no release: during the drag only strip 0's own frames go out, while the linked
    // member's level changes on screen only.
    QTest::mouseMove(fader, QPoint(start.x(), fader->ThumbCentre(20)));
    Pump(60);
    for (const std::string& f : mixer.Received()) EXPECT_EQ(f.substr(0, 9), "%A,01,01,") << "only CH 1 during the drag";
    // Position 20 maps to level 50 on the member as well, so the member takes the same level, not
    // an offset.
    EXPECT_EQ(console.State().inputs[1].volume, 50) << "the member follows on screen";
    mixer.ClearReceived();
    QTest::mouseRelease(fader, Qt::LeftButton, {}, QPoint(start.x(), fader->ThumbCentre(20)));
    const auto frames = Received(2);
    // The release sends both linked strips, in strip order: strip 0 first, then strip 1.
    EXPECT_EQ(frames, (std::vector<std::string>{Frame('A', 1), Frame('A', 2)}));
}

TEST_F(MainWindowTest, TypedValuesGoThroughTheReadoutBoxes) {
    Show();
    ConnectFromPanel();
    // Select(2, 3) points the readout at CH 3's fader, code 3, as the readout name shows.
    console.Select(2, 3);
    EXPECT_EQ(window.ReadoutName()->Text(), "CH 3");
    window.ValueBox()->setText(QStringLiteral("25"));
    QTest::keyClick(window.ValueBox(), Qt::Key_Return);
    // Typed values are held to the fader's range. +25 becomes level 70, shown as "10dB", which is
    // fader position 0 at the top.
    EXPECT_EQ(console.State().inputs[2].volume, 70) << "+25 dB is held at +10";
    EXPECT_EQ(Received(1), std::vector<std::string>{Frame('A', 3)});
    EXPECT_EQ(window.ValueBox()->text(), "10dB");
    EXPECT_EQ(window.InputStrip(2)->Fader()->Position(), 0);

    // A parametric graph point takes its frequency from the second box.
    console.Select(0, 23);
    EXPECT_EQ(window.FrequencyBox()->text(), "500");
    window.FrequencyBox()->setText(QStringLiteral("800"));
    QTest::keyClick(window.FrequencyBox(), Qt::Key_Enter);
    EXPECT_EQ(console.State().inputs[0].peqBands[1].frequency, 800);
    EXPECT_EQ(window.FrequencyBox()->text(), "800");

    // Text being typed survives a refresh of the same control, not a change of control.
    console.Select(2, 3);
    window.ValueBox()->setFocus();
    QTest::keyClicks(window.ValueBox(), QStringLiteral("-1"));
    // A refresh of the selected control leaves the focused box's text alone. Selecting another
    // strip replaces it with that strip's formatted level.
    console.UpdateReadout();
    EXPECT_EQ(window.ValueBox()->text(), "10dB-1") << "the operator's keys stay";
    console.Select(4, 3);
    EXPECT_EQ(window.ValueBox()->text(), QString::fromStdString(FormatValue(Scale::Level, console.State().inputs[4].volume)));
}

TEST_F(MainWindowTest, StripControlsChangeTheirStrip) {
    Show();
    InputStripWidget* ch1 = window.InputStrip(0);
    // A reference into the console's state, so each check below reads the value at that moment.
    const auto& in = console.State().inputs[0];
    Click(ch1->MuteButton());
    Click(ch1->SoloButton());
    Click(ch1->PhantomButton());
    EXPECT_EQ(in.mute, 1);
    EXPECT_EQ(in.solo, 1);
    EXPECT_EQ(in.phantom, 1);
    EXPECT_TRUE(ch1->MuteButton()->Lit());
    EXPECT_TRUE(ch1->PhantomButton()->Lit());
    // A double-click on the pan knob sets pan to 100.
    QTest::mouseDClick(ch1->PanKnob(), Qt::LeftButton, {}, ch1->PanKnob()->rect().center());
    EXPECT_EQ(in.pan, 100);
    ch1->GainSlider()->setFocus();
    // Home drives the gain slider to its top, which is the highest gain: 60 on strip 0 and 20 on
    // strip index 7.
    QTest::keyClick(ch1->GainSlider(), Qt::Key_Home);
    EXPECT_EQ(in.inputGain, 60) << "the top of the gain slider is the most gain";
    QTest::keyClick(window.InputStrip(7)->GainSlider(), Qt::Key_Home);
    EXPECT_EQ(console.State().inputs[7].inputGain, 20) << "channels 7-12 reach 20";

    // MAIN's MUTE mutes both sides.
    Click(window.OutputStrip(0)->MuteButton());
    EXPECT_EQ(console.State().outputs[0].mute, 1);
    EXPECT_EQ(console.State().outputs[1].mute, 1);
    // AUX 1 at the right of the page, its pick-up point from the list.
    Click(window.Side()->Button(QStringLiteral("showOutput3")));
    OutputStripWidget* aux1 = window.OutputStrip(2);
    ASSERT_TRUE(aux1->isVisible());
    EXPECT_FALSE(window.OutputStrip(0)->isVisible());
    EXPECT_EQ(aux1->x(), 8 * window.StripWidth() + 16);
    // List row 2 stores pickup point 3, so the stored value is one above the row number, and the
    // list then shows "PRE DSP".
    Choose(aux1->PickupList(), 2);
    EXPECT_EQ(console.State().outputs[2].pickupPoint, 3);
    EXPECT_EQ(aux1->PickupList()->CurrentText(), "PRE DSP");

    // CLEAR MUTE and CLEAR SOLO take everything back.
    Click(window.Side()->Button(QStringLiteral("clearMute")));
    Click(window.Side()->Button(QStringLiteral("clearSolo")));
    EXPECT_EQ(in.mute, 0);
    EXPECT_EQ(in.solo, 0);
    EXPECT_EQ(console.State().outputs[0].mute, 0);
    EXPECT_FALSE(ch1->MuteButton()->Lit());

    // The 48 V page switches the same flag as the strip's button.
    Click(window.Side()->Button(QStringLiteral("phantomPage")));
    // Phantom power was turned on from the strip earlier in this test, so page button 1, which
    // stands for input 0, starts lit.
    ASSERT_TRUE(window.PhantomPage()->Button(1)->Lit());
    Click(window.PhantomPage()->Button(1));
    EXPECT_EQ(in.phantom, 0);
    EXPECT_FALSE(window.PhantomPage()->Button(1)->Lit());
}

TEST_F(MainWindowTest, EditorButtonsOpenTheirEditorsBesideTheSelectedStrips) {
    Show();
    EXPECT_TRUE(window.InputStrip(2)->DynamicsButton()->isEnabled());
    // The spy records the strip index and editor kind the window asks for. Both are checked from
    // the first emission's two arguments.
    QSignalSpy requested(&window, &MainWindow::editorRequested);
    Click(window.InputStrip(2)->DynamicsButton());
    ASSERT_EQ(requested.count(), 1);
    EXPECT_EQ(requested[0][0].toInt(), 2);
    EXPECT_EQ(requested[0][1].value<EditorKind>(), EditorKind::Dynamics);
    EXPECT_EQ(window.CurrentViewMode(), MainWindow::kInputEditorView);
    const int w = window.StripWidth();
    EXPECT_EQ(window.SelectedInputStrip()->Strip(), 2);
    // In editor view the selected strip takes the first place at x=0, and the selected output
    // stands at the MAIN place, 8w+16. The editor fills EditorArea() between them.
    EXPECT_EQ(window.SelectedInputStrip()->geometry(), QRect(0, kStripTop, w, window.StripHeight()));
    EXPECT_EQ(window.SelectedOutputStrip()->x(), 8 * w + 16);
    EXPECT_FALSE(window.InputStrip(2)->isVisible());
    // Opening an editor from the strip leaves the console's selected code at 0.
    EXPECT_EQ(console.SelectedCode(), 0);
    ASSERT_NE(window.Editors()->Current(), nullptr);
    EXPECT_EQ(window.Editors()->Current()->Kind(), EditorKind::Dynamics);
    EXPECT_EQ(window.Editors()->Current()->Index(), 2);
    EXPECT_TRUE(window.Editors()->Current()->isVisible());
    EXPECT_EQ(window.Editors()->Current()->geometry(), window.EditorArea());
    // The strip beside the editor is a working strip of its own.
    Click(window.SelectedInputStrip()->MuteButton());
    EXPECT_EQ(console.State().inputs[2].mute, 1);
    EXPECT_TRUE(window.InputStrip(2)->MuteButton()->Lit());

    // The graphic EQ button on the output beside the editor switches to the output editor view and
    // hides the dynamics page.
    Click(window.SelectedOutputStrip()->GraphicEqButton());
    EXPECT_EQ(window.CurrentViewMode(), MainWindow::kOutputEditorView);
    EXPECT_EQ(window.SelectedOutputStrip()->Strip(), 18);
    EXPECT_EQ(window.Editors()->Current()->Kind(), EditorKind::GraphicEq);
    EXPECT_FALSE(window.Editors()->Page(EditorKind::Dynamics)->isVisible());
    // HOME leaves editor view, closes the current editor and shows the row again.
    Click(window.HomeButton());
    EXPECT_EQ(window.CurrentViewMode(), MainWindow::kStripsView);
    EXPECT_EQ(window.Editors()->Current(), nullptr);
    EXPECT_TRUE(window.InputStrip(2)->isVisible());
}

TEST_F(MainWindowTest, RenamingAStripKeepsFifteenBytes) {
    Show();
    Click(window.InputStrip(0)->NameButton());
    auto* menu = window.InputStrip(0)->findChild<QMenu*>(QStringLiteral("nameMenu"));
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), "NAME");
    // The menu's one action, NAME, is triggered directly; the menu itself is never shown.
    menu->actions()[0]->trigger();
    // Twenty letters go in and the first fifteen survive, in the state, on the name button and in
    // the readout.
    AnswerNameDialog(QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    EXPECT_EQ(NameText(console.State().inputs[0].stripName), "ABCDEFGHIJKLMNO");
    EXPECT_EQ(window.InputStrip(0)->NameButton()->text(), "ABCDEFGHIJKLMNO");
    EXPECT_EQ(window.ReadoutName()->Text(), "ABCDEFGHIJKLMNO");
}

TEST_F(MainWindowTest, ADanteInputTakenElsewhereIsRefusedWithAMessage) {
    Show();
    // Row 2 is the source that only one channel may take. Strip 1 takes it with no message; strip
    // 4 is then refused.
    Choose(window.InputStrip(1)->SourceList(), 2);
    EXPECT_EQ(console.State().inputs[1].source, 2);
    EXPECT_EQ(OpenBox(), nullptr);
    Choose(window.InputStrip(4)->SourceList(), 2);
    EXPECT_EQ(TakeMessage(), QString::fromUtf8("已经设了Dante输入源"));
    EXPECT_EQ(console.State().inputs[4].source, 0);
    // After the refusal the state and the list both go back to source 0.
    EXPECT_EQ(window.InputStrip(4)->SourceList()->CurrentIndex(), 0) << "the list goes back";
    // Any number of channels may take the analogue input.
    Choose(window.InputStrip(1)->SourceList(), 0);
    Choose(window.InputStrip(4)->SourceList(), 0);
    EXPECT_EQ(OpenBox(), nullptr);
}

TEST_F(MainWindowTest, SceneSavedRenamedRecalledAndDeletedFromTheShowPage) {
    Show();
    // The first action of the system menu opens the device overlay.
    window.Side()->SystemMenu()->actions().front()->trigger();  // DEVICE SETTING
    ASSERT_EQ(window.CurrentOverlay(), 1);
    DevicePanel* panel = window.Devices();
    Click(panel->TabButton(DevicePanel::Tab::Show));
    // Before any save no scene button is visible.
    EXPECT_FALSE(panel->SceneButton(0)->isVisible());
    // Moves strip 0 to position 10 (level 60) so that the saved scene holds a known level for the
    // recall below.
    console.Strips().ReleaseFader(0, 10);
    // SAVE asks for the name, offering the default.
    Click(panel->SaveSceneButton());
    NameDialog* dialog = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (dialog = OpenWindow<NameDialog>()) != nullptr; }, 2000));
    // The offered default name is SAVE1; it is accepted unchanged.
    EXPECT_EQ(dialog->Field()->text(), "SAVE1");
    Click(dialog->findChild<SkinButton*>(QStringLiteral("nameOk")));
    Pump(10);
    ASSERT_TRUE(panel->SceneButton(0)->isVisible());
    // Scene buttons read "number:name". The tooltip repeats the full text for names too long for
    // the button.
    EXPECT_EQ(panel->SceneButton(0)->text(), "1:SAVE1");
    EXPECT_FALSE(panel->SceneButton(1)->isVisible());
    Click(panel->SaveSceneButton());
    AnswerNameDialog(QStringLiteral("Band B with a long name"));
    EXPECT_EQ(panel->SceneButton(1)->text(), "2:Band B with a long name");
    EXPECT_EQ(panel->SceneButton(1)->toolTip(), "2:Band B with a long name");
    EXPECT_GE(panel->SceneButton(1)->width(), 100) << "the names have room";

    // Opens a scene's menu with a real click and triggers one action by index: 0 NAME, 1 RECALL, 2
    // DELETE. The menu is hidden afterwards, because a triggered action does not close it here.
    const auto command = [&](int button, int action) {
        Click(panel->SceneButton(button));
        ASSERT_TRUE(panel->SceneMenu()->isVisible());
        panel->SceneMenu()->actions()[action]->trigger();
        panel->SceneMenu()->hide();
    };
    command(0, 0);  // NAME
    AnswerNameDialog(QStringLiteral("Live"));
    EXPECT_EQ(panel->SceneButton(0)->text(), "1:Live");

    // A recall asks first; Cancel changes nothing.
    console.Strips().ReleaseFader(0, 40);
    command(0, 1);  // RECALL
    QMessageBox* question = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (question = OpenBox(QStringLiteral("questionBox"))) != nullptr; }, 2000));
    EXPECT_EQ(question->text(), "Recall scene 1 'Live'? Every setting on the mixer changes.");
    Click(question->button(QMessageBox::Cancel));
    Pump(10);
    EXPECT_EQ(console.State().inputs[0].volume, LevelFromFaderPosition(40));
    command(0, 1);
    ASSERT_TRUE(WaitUntil([&] { return (question = OpenBox(QStringLiteral("questionBox"))) != nullptr; }, 2000));
    Click(question->button(QMessageBox::Ok));
    Pump(10);
    // Only after OK: the state and the fader position return to the scene's values, and the
    // overlay closes.
    EXPECT_EQ(console.State().inputs[0].volume, 60);
    EXPECT_EQ(window.InputStrip(0)->Fader()->Position(), 10);
    EXPECT_EQ(window.CurrentOverlay(), 0) << "a recall shows the mixer again";
    EXPECT_EQ(panel->LastRecalledScene(), 1);
    EXPECT_TRUE(panel->SceneButton(0)->Lit()) << "the last recalled scene is marked";
    EXPECT_FALSE(panel->SceneButton(1)->Lit());

    // "Do not ask again" recalls at once from then on, until ASK FIRST is lit again.
    window.ShowPage(1, 1, kDeviceOverlay);
    EXPECT_TRUE(panel->AskBeforeRecallButton()->Lit());
    command(1, 1);
    ASSERT_TRUE(WaitUntil([&] { return (question = OpenBox(QStringLiteral("questionBox"))) != nullptr; }, 2000));
    // Checking the box before OK turns off the ask-first setting, and the panel's button loses its
    // light. The recall itself still happens.
    question->checkBox()->setChecked(true);
    Click(question->button(QMessageBox::Ok));
    Pump(10);
    EXPECT_FALSE(settings.AskBeforeRecall());
    EXPECT_FALSE(panel->AskBeforeRecallButton()->Lit());
    EXPECT_EQ(panel->LastRecalledScene(), 2);
    window.ShowPage(1, 1, kDeviceOverlay);
    console.Strips().ReleaseFader(0, 40);
    command(0, 1);
    Pump(10);
    // With asking turned off, RECALL opens no question and sets the level back at once.
    EXPECT_EQ(OpenBox(QStringLiteral("questionBox")), nullptr);
    EXPECT_EQ(console.State().inputs[0].volume, 60);

    window.ShowPage(1, 1, kDeviceOverlay);
    command(0, 2);  // DELETE
    // After scene 1 is deleted, scene 2 moves to the first button and keeps its number 2, so
    // numbers are not reassigned.
    EXPECT_EQ(panel->SceneButton(0)->text(), "2:Band B with a long name");
    EXPECT_FALSE(panel->SceneButton(1)->isVisible());
}

TEST_F(MainWindowTest, SearchListsTheMixerAndAClickMakesItTheDevice) {
    Show();
    ASSERT_TRUE(mixer.Bind(QHostAddress(QStringLiteral("127.0.0.23")), 0));
    console.Finder().SetDevicePort(mixer.Port());
    console.Finder().SetSendIntervalMs(1);
    DevicePanel* panel = window.Devices();
    panel->SetSearchSubnet(ParseSubnet(QStringLiteral("127.0.0.23/30")));
    Click(window.OnlineLamp());
    Click(panel->SearchButton());
    QTreeWidget* list = panel->DeviceList();
    // Waits for both one listed device and the end of the sweep, since the list can fill before
    // the sweep stops.
    ASSERT_TRUE(WaitUntil([&] { return list->topLevelItemCount() == 1 && !console.Finder().Sweeping(); }, 5000));
    Pump(20);
    EXPECT_FALSE(panel->SearchProgress()->isVisible()) << "the bar goes with the sweep";
    QTreeWidgetItem* row = list->topLevelItem(0);
    EXPECT_EQ(row->text(0), "127.0.0.23");
    EXPECT_EQ(row->text(1), QString::number(mixer.Port()));
    // Clicking the row makes it the device: the address box, the stored setting and the link all
    // take "host:port".
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(row).center());
    const QString address = QStringLiteral("127.0.0.23:%1").arg(mixer.Port());
    EXPECT_EQ(panel->AddressBox()->text(), address);
    EXPECT_EQ(settings.HostIp(), address);
    EXPECT_EQ(console.Link().DeviceAddressText(), address);
    Click(panel->ConnectButton());
    EXPECT_TRUE(WaitUntil([&] { return console.Online(); }));
}

TEST_F(MainWindowTest, MuteAndViewGroupsFromTheirPanels) {
    Show();
    // Mute group 1 holds CH 3 and MAIN.
    Click(window.Side()->Button(QStringLiteral("muteSetup")));
    GroupSetupPanel* mute = window.MuteSetup();
    Click(mute->GroupButton(1));
    Click(mute->InputButton(2));
    // Output button 0 is MAIN. Its second side, output 1, has no button of its own but is muted
    // with it below.
    Click(mute->OutputButton(0));
    EXPECT_FALSE(mute->OutputButton(1)->isVisible()) << "MAIN's second side has no button";
    mute->NameBox()->setText(QStringLiteral("Band"));
    // Return commits the group name from the name box into the state.
    QTest::keyClick(mute->NameBox(), Qt::Key_Return);
    EXPECT_EQ(NameText(console.State().muteGroups[0].name), "Band");
    Click(window.Side()->Button(QStringLiteral("viewSetup")));
    // Overlay 3 is the view set-up panel. Opening it closes the mute set-up panel.
    EXPECT_EQ(window.CurrentOverlay(), 3) << "one set-up panel replaces the other";
    GroupSetupPanel* view = window.ViewSetup();
    Click(view->GroupButton(2));
    Click(view->InputButton(1));
    // View group 2 gets inputs 1 and 9.
    Click(view->InputButton(9));
    Click(window.Side()->Button(QStringLiteral("return")));

    Click(window.MuteGroupButton(1));
    EXPECT_TRUE(window.MuteGroupButton(1)->Lit());
    EXPECT_TRUE(console.Groups().MuteGroupEngaged(1));
    // Engaging mute group 1 mutes input 2 and both MAIN outputs, the hidden output 1 too.
    EXPECT_EQ(console.State().inputs[2].mute, 1);
    EXPECT_EQ(console.State().outputs[1].mute, 1);
    EXPECT_TRUE(window.InputStrip(2)->MuteButton()->Lit());
    Click(window.MuteGroupButton(1));
    EXPECT_EQ(console.State().inputs[2].mute, 0);
    EXPECT_FALSE(window.MuteGroupButton(1)->Lit());
    // A group engaged without the button still lights it, and its next press releases it.
    console.EngageMuteGroup(1, true);
    EXPECT_TRUE(window.MuteGroupButton(1)->Lit());
    Click(window.MuteGroupButton(1));
    EXPECT_FALSE(console.Groups().MuteGroupEngaged(1));
    EXPECT_EQ(console.State().inputs[2].mute, 0);

    // View group 2: only its members, from the left; the page tabs wait.
    Click(window.Side()->Button(QStringLiteral("viewGroup2")));
    const int w = window.StripWidth();
    EXPECT_EQ(window.CurrentViewGroup(), 2);
    // Only members show, packed from the left: input 1 at 0 and input 9 at w+2.
    EXPECT_EQ(window.InputStrip(1)->x(), 0);
    EXPECT_EQ(window.InputStrip(9)->x(), w + 2);
    EXPECT_FALSE(window.InputStrip(0)->isVisible());
    // A page tab does not leave the view group; input 8 stays hidden because it is no member.
    Click(window.Tab(2));
    EXPECT_EQ(window.CurrentViewGroup(), 2);
    EXPECT_FALSE(window.InputStrip(8)->isVisible());
    // Pressing the same view button again ends the view group and restores page 1.
    Click(window.Side()->Button(QStringLiteral("viewGroup2")));
    EXPECT_EQ(window.CurrentViewGroup(), 0);
    EXPECT_TRUE(window.InputStrip(0)->isVisible());
    EXPECT_FALSE(window.InputStrip(9)->isVisible());

    // The tables are kept for the next run.
    Console again(Options());
    EXPECT_EQ(again.State().viewGroups[1].members[9], 1);
    EXPECT_EQ(NameText(again.State().muteGroups[0].name), "Band");
}

TEST_F(MainWindowTest, LocalUpdateAsksWhenTheVersionIsUnreadAndShowsItsProgress) {
    Show();
    ASSERT_TRUE(mixer.Bind(QHostAddress::LocalHost, 0));
    // Per the fault's own comment, the version request goes unanswered, which the update reports
    // as a version error before asking.
    mixer.SetFaults({.answerOnlyNthZ = 99});  // the version request goes unanswered
    for (const auto& [name, size] : {std::pair{"Rarevuv-Eraro12.bin", 1500}, std::pair{"12KDSP-21489.bin", 500}}) {
        QFile image(QDir(dataDir.path()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(image.open(QIODevice::WriteOnly));
        // Each image file is filled with a constant byte: 1500 bytes for the first and 500 for the
        // second.
        image.write(QByteArray(size, '\x5a'));
    }
    // Shortens the update's waits so the whole transfer fits in the test's timeouts.
    FirmwareTiming fast;
    fast.versionSettleMs = 0;
    fast.versionAnswerMs = 300;
    fast.drainPauseMs = 5;
    fast.startQuietMs = 20;
    fast.endQuietMs = 20;
    fast.betweenImagesMs = 0;
    console.Maintenance().SetTiming(fast);

    Click(window.OnlineLamp());
    DevicePanel* panel = window.Devices();
    // The update takes the address as typed, confirmed or not.
    panel->AddressBox()->setText(QStringLiteral("127.0.0.1:%1").arg(mixer.Port()));
    Click(panel->TabButton(DevicePanel::Tab::Help));
    Click(panel->LocalButton());
    QMessageBox* question = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (question = OpenBox(QStringLiteral("questionBox"))) != nullptr; }, 5000));
    // The error box and the question can be open together. TakeMessage closes the error first; the
    // question is left open for the checks below.
    EXPECT_EQ(TakeMessage(), "Get version error.");
    EXPECT_EQ(question->text(), QString::fromUtf8("If do you continue to update the device？"));
    QTest::mouseClick(question->button(QMessageBox::Ok), Qt::LeftButton);
    // A long timeout, since the transfer of both images runs before the final message.
    EXPECT_EQ(TakeMessage(10000), "Update successfully.");
    EXPECT_FALSE(console.Maintenance().Busy());
    ASSERT_EQ(mixer.Firmware().Images().size(), 2u);
    EXPECT_TRUE(mixer.Firmware().Images()[1].checksumValid);
    // The bar ends full on the last image: one block of data and checksum.
    EXPECT_EQ(panel->UpdateProgress()->value(), panel->UpdateProgress()->maximum());
    EXPECT_EQ(panel->OtherVersionLabel()->Text(), QString::fromUtf8("Local version：1.1"));
    EXPECT_EQ(settings.HostIp(), QString::fromLatin1(kDefaultDeviceAddress)) << "typed, not stored";
}

TEST_F(MainWindowTest, ShortcutsWorkPagesViewsAndTheSelectedStrip) {
    Show();
    // Shortcuts reach the window only when it is active, so activation is awaited before any key
    // is sent.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const auto press = [&](const char* keys) {
        // Parses the shortcut text and sends only its first key combination, key and modifiers, to
        // the window.
        const QKeySequence sequence(QString::fromLatin1(keys));
        const QKeyCombination combination = sequence[0];
        QTest::keyClick(&window, combination.key(), combination.keyboardModifiers());
        Pump(10);
    };
    press("Ctrl+2");
    EXPECT_EQ(window.CurrentPage(), 2);
    press("Ctrl+3");
    // As the test expects, the third page shortcut shows page 4.
    EXPECT_EQ(window.CurrentPage(), 4);
    press("Ctrl+1");
    EXPECT_EQ(window.CurrentPage(), 1);

    // CH 3's fader is touched: the strip and its fader are selected.
    DragFader(window.InputStrip(2)->Fader(), FaderPositionFromLevel(50));
    const int32_t level = console.State().inputs[2].volume;
    press("Ctrl+Up");
    EXPECT_EQ(console.State().inputs[2].volume, level + 1);
    press("Ctrl+PgDown");
    // Ctrl+PgDown lowers the level by the fader's page step from where Ctrl+Up left it.
    EXPECT_EQ(console.State().inputs[2].volume, level + 1 - window.InputStrip(2)->Fader()->Page());
    press("Alt+M");
    EXPECT_EQ(console.State().inputs[2].mute, 1);
    press("Alt+S");
    EXPECT_EQ(console.State().inputs[2].solo, 1);
    // Ctrl+Shift+S and Ctrl+Shift+M clear every solo and mute, CH 3's included.
    press("Ctrl+Shift+S");
    EXPECT_EQ(console.State().inputs[2].solo, 0);
    press("Ctrl+Shift+M");
    EXPECT_EQ(console.State().inputs[2].mute, 0);

    // Typing into the value box is text, never a shortcut.
    window.ValueBox()->setFocus();
    // Plain letters typed into the focused box stay text; mute and solo keep their cleared values.
    QTest::keyClicks(window.ValueBox(), QStringLiteral("ms"));
    EXPECT_EQ(console.State().inputs[2].mute, 0);
    EXPECT_EQ(console.State().inputs[2].solo, 0);

    // The HELP page lists every shortcut.
    const QString help = window.Devices()->findChild<QLabel*>(QStringLiteral("shortcutList"))->text();
    for (const ShortcutInfo& s : Shortcuts()) {
        EXPECT_TRUE(help.contains(QKeySequence(QString::fromLatin1(s.keys)).toString(QKeySequence::NativeText)))
            << s.keys;
    }
}

TEST_F(MainWindowTest, EveryStripControlSaysWhatItIsAndItsValue) {
    Show();
    // Sets strip 0 to the fader position for level 54 and its pan to 70. The tooltips below must
    // show these as "-6dB" and "L30".
    console.Strips().ReleaseFader(0, FaderPositionFromLevel(54));
    console.Strips().SetPan(0, 70);
    InputStripWidget* strip = window.InputStrip(0);
    // Every visible child of the strip must carry a tooltip; hidden ones are skipped.
    for (QWidget* control : strip->findChildren<QWidget*>()) {
        if (!control->isVisible()) continue;
        EXPECT_FALSE(control->toolTip().isEmpty()) << control->objectName().toStdString();
    }
    // Only the tooltip's first line is compared; later lines are not checked.
    EXPECT_EQ(strip->Fader()->toolTip().section(QLatin1Char('\n'), 0, 0), QStringLiteral("Fader of input 1: -6dB"));
    EXPECT_TRUE(strip->PanKnob()->toolTip().contains(QStringLiteral("L30")));
    EXPECT_TRUE(strip->GainSlider()->toolTip().contains(QStringLiteral(" dB")));
    for (QWidget* control : window.OutputStrip(0)->findChildren<QWidget*>()) {
        if (control->isVisible()) EXPECT_FALSE(control->toolTip().isEmpty()) << control->objectName().toStdString();
    }
    for (QWidget* control : window.Top()->findChildren<QWidget*>()) {
        // Value labels in the top bar are exempt from the tooltip rule; every other visible
        // control is checked.
        if (control->isVisible() && !qobject_cast<ValueLabel*>(control)) {
            EXPECT_FALSE(control->toolTip().isEmpty()) << control->objectName().toStdString();
        }
    }
    // The meters read on the fader's marks: their bars span 0 dB to -60 dB.
    SkinSlider* fader = strip->Fader();
    // The meter's top lines up with the thumb centre at level 60, 0 dB, and its bottom with the
    // thumb centre at level 0. Both are in the strip's coordinates, within 2 pixels.
    const int zero = fader->y() + fader->ThumbCentre(FaderPositionFromLevel(60));
    const int bottom = fader->y() + fader->ThumbCentre(FaderPositionFromLevel(0));
    EXPECT_NEAR(strip->Meter()->y(), zero, 2);
    EXPECT_NEAR(strip->Meter()->geometry().bottom(), bottom, 2);
}

TEST_F(MainWindowTest, PeakHoldIsASettingAndTheMetersShowAClip) {
    Show();
    BarChart* meter = window.InputStrip(0)->Meter();
    EXPECT_FALSE(meter->PeakHold()) << "plain bars unless asked";
    // The action toggles the stored setting and every meter's peak hold together.
    window.Side()->PeakHoldAction()->trigger();
    EXPECT_TRUE(settings.MeterPeakHold());
    EXPECT_TRUE(meter->PeakHold());
    // Level 60 counts as a clip. The clip mark stays for kClipHoldUpdates lower readings after the
    // last clip, then goes out.
    meter->SetLevel(0, 60);
    EXPECT_TRUE(meter->Clipped(0));
    for (int i = 0; i < BarChart::kClipHoldUpdates; ++i) meter->SetLevel(0, 20);
    EXPECT_FALSE(meter->Clipped(0)) << "the cap goes out a while after the last clip";
    meter->SetLevel(0, 60);
    // A stale meter hides the clip at once, even just after a clipping level.
    meter->SetStale(true);
    EXPECT_FALSE(meter->Clipped(0)) << "a silent meter shows no clip";
    window.Side()->PeakHoldAction()->trigger();
    EXPECT_FALSE(settings.MeterPeakHold());
    // Turning the setting off reaches the outputs' right meters as well.
    EXPECT_FALSE(window.OutputStrip(3)->RightMeter()->PeakHold());
}

TEST_F(MainWindowTest, FailedLocalUpdateSaysWhyAndOffersToReconnect) {
    Show();
    ASSERT_TRUE(mixer.Bind(QHostAddress::LocalHost, 0));
    // Empty images are never sent: the update fails before the first frame of a transfer.
    for (const char* name : {"Rarevuv-Eraro12.bin", "12KDSP-21489.bin"}) {
        QFile image(QDir(dataDir.path()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(image.open(QIODevice::WriteOnly));
    }
    FirmwareTiming fast;
    fast.versionSettleMs = 0;
    fast.drainPauseMs = 5;
    console.Maintenance().SetTiming(fast);
    Click(window.OnlineLamp());
    DevicePanel* panel = window.Devices();
    // The address is set in the console as well as typed, so connect uses this mixer and
    // reconnecting after the failure goes to the same place.
    ASSERT_TRUE(console.SetDeviceAddress(QStringLiteral("127.0.0.1:%1").arg(mixer.Port())));
    panel->AddressBox()->setText(QStringLiteral("127.0.0.1:%1").arg(mixer.Port()));
    Click(panel->ConnectButton());
    ASSERT_TRUE(WaitUntil([&] { return console.Online(); }, 5000));
    // Online, the lamp no longer opens the device panel, so the overlay is shown directly on the
    // current page and output.
    window.ShowPage(window.CurrentPage(), window.ShownOutput(), kDeviceOverlay);
    Click(panel->TabButton(DevicePanel::Tab::Help));
    Click(panel->LocalButton());
    // The failure message gives its heading and the reason on two lines.
    EXPECT_EQ(TakeMessage(10000), "update fail\nThe firmware image could not be read.");
    QMessageBox* again = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (again = OpenBox(QStringLiteral("reconnectQuestion"))) != nullptr; }, 5000));
    // The failed update leaves the console offline. Its reconnect question is a separate box named
    // "reconnectQuestion", and its OK brings the link back.
    EXPECT_FALSE(console.Online());
    QTest::mouseClick(again->button(QMessageBox::Ok), Qt::LeftButton);
    EXPECT_TRUE(WaitUntil([&] { return console.Online(); }, 5000)) << "OK connects again";
}

// Without the images under their fixed names, LOCAL asks for each in turn, starting in the
// folder it was last given, and loads what was picked.
TEST_F(MainWindowTest, LocalAsksForImagesItCannotFindAndLoadsThePickedOnes) {
    Show();
    ASSERT_TRUE(mixer.Bind(QHostAddress::LocalHost, 0));
    // The images go into a subfolder under names the update does not look for, so the
    // shipped-image check below fails and LOCAL must ask.
    const QString picked = QDir(dataDir.path()).filePath("picked");
    ASSERT_TRUE(QDir().mkpath(picked));
    const QByteArray controller(1500, '\x11');
    const QByteArray dsp(700, '\x22');
    for (const auto& [name, bytes] : {std::pair{"ctl.bin", controller}, std::pair{"dsp.bin", dsp}}) {
        QFile image(QDir(picked).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(image.open(QIODevice::WriteOnly));
        image.write(bytes);
    }
    FirmwareTiming fast;
    fast.versionSettleMs = 0;
    fast.drainPauseMs = 5;
    fast.startQuietMs = 20;
    fast.endQuietMs = 20;
    fast.betweenImagesMs = 0;
    console.Maintenance().SetTiming(fast);
    ASSERT_FALSE(console.Maintenance().ShippedImagesFound());

    Click(window.OnlineLamp());
    DevicePanel* panel = window.Devices();
    panel->AddressBox()->setText(QStringLiteral("127.0.0.1:%1").arg(mixer.Port()));
    Click(panel->TabButton(DevicePanel::Tab::Help));
    Click(panel->LocalButton());
    // The dialog is asked for in a fixed order, controller image first. Its title names the fixed
    // file it stands for.
    for (const char* file : {"ctl.bin", "dsp.bin"}) {
        QFileDialog* dialog = panel->Sources()->ImageDialog();
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(dialog->windowTitle().contains(file == std::string("ctl.bin") ? "Rarevuv-Eraro12.bin" : "12KDSP-21489.bin"));
        EXPECT_FALSE(console.Maintenance().Busy()) << "nothing starts before both are chosen";
        // As the dialog's OK does with a file chosen (its own file checks are Qt's).
        emit dialog->fileSelected(QDir(picked).filePath(file));
        dialog->close();
        Pump(20);
    }
    // Busy only after both files are chosen.
    EXPECT_TRUE(console.Maintenance().Busy());
    const QString said = TakeMessage(15000);
    // On failure the message says whether a question box was left open in place of the result.
    EXPECT_EQ(said, "Update successfully.") << (OpenBox("questionBox") ? "a question is open" : "");
    ASSERT_EQ(mixer.Firmware().Images().size(), 2u);
    // The first image sent goes to target 1 and holds the controller file's bytes; the second goes
    // to target 0.
    EXPECT_EQ(mixer.Firmware().Images()[0].target, 1);
    EXPECT_EQ(mixer.Firmware().Images()[0].bytes.size(), static_cast<size_t>(controller.size()));
    EXPECT_EQ(mixer.Firmware().Images()[1].target, 0);
    // The folder of the picked files is stored as the starting folder for the next time.
    EXPECT_EQ(settings.Folder("firmwareImages"), picked);
}

TEST_F(MainWindowTest, TheUpdateAddressIsTypedOnTheHelpPageAndKept) {
    Show();
    Click(window.OnlineLamp());
    DevicePanel* panel = window.Devices();
    Click(panel->TabButton(DevicePanel::Tab::Help));
    TextEntry* box = panel->Sources()->AddressBox();
    ASSERT_TRUE(box->isVisible());
    // An ftp address is refused with a message naming the accepted schemes. Nothing is stored, and
    // the box goes back to the address in use, here empty.
    box->setText("ftp://veldar.example/fw");
    Click(panel->Sources()->AddressOk());
    EXPECT_TRUE(TakeMessage().contains("http:// or https://"));
    EXPECT_TRUE(settings.UpdateAddress().isEmpty());
    EXPECT_TRUE(box->text().isEmpty()) << "the box shows the address in use";

    const QString page = "https://veldar.example/cn/index.php?c=article&id=344";
    box->setText(page);
    Click(panel->Sources()->AddressOk());
    // An https page is accepted as given, query string included, and reaches both the settings and
    // the console.
    EXPECT_EQ(settings.UpdateAddress(), page);
    EXPECT_EQ(console.Maintenance().UpdateAddress(), page);
    // The next start takes it from the profile.
    Console next(Options());
    FirmwareSources sources(next, settings);
    EXPECT_EQ(next.Maintenance().UpdateAddress(), page);
    EXPECT_EQ(sources.AddressBox()->text(), page);
}


TEST_F(MainWindowTest, ResetFromTheHelpPageRestoresDefaultsAndSaysSo) {
    Show();
    // Moves strip 3 to position 0 and engages mute group 2, so the reset has changes to undo.
    console.Strips().ReleaseFader(3, 0);
    Click(window.MuteGroupButton(2));
    Click(window.OnlineLamp());
    DevicePanel* panel = window.Devices();
    // LIMIT keeps its toggles while other pages are shown.
    Click(panel->TabButton(DevicePanel::Tab::Limit));
    // Button 0 is clicked twice and ends off; button 27 ends on. Their flags persist after the tab
    // changes and the buttons hide.
    Click(panel->LimitButton(0));
    Click(panel->LimitButton(27));
    Click(panel->LimitButton(0));
    EXPECT_FALSE(panel->LimitFlag(0));
    EXPECT_TRUE(panel->LimitFlag(27));
    EXPECT_TRUE(panel->LimitButton(27)->Lit());
    Click(panel->TabButton(DevicePanel::Tab::Help));
    EXPECT_FALSE(panel->LimitButton(27)->isVisible());
    // Before any connect the device version reads 0.0. The local version shows 1.1 from the images
    // the program has.
    EXPECT_EQ(panel->DeviceVersionLabel()->Text(), QString::fromUtf8("Current version：0.0"));
    EXPECT_EQ(panel->OtherVersionLabel()->Text(), QString::fromUtf8("Local version：1.1"));
    Click(panel->ResetButton());
    EXPECT_EQ(TakeMessage(), "Reset successfully.");
    // The reset puts strip 3 back at level 60, fader position 10, and returns to page 1 with no
    // overlay.
    EXPECT_EQ(console.State().inputs[3].volume, 60);
    EXPECT_EQ(window.InputStrip(3)->Fader()->Position(), 10);
    EXPECT_EQ(window.CurrentOverlay(), 0);
    EXPECT_EQ(window.CurrentPage(), 1);
    // A reset also releases engaged mute groups, on screen and in the console.
    EXPECT_FALSE(window.MuteGroupButton(2)->Lit()) << "a reset releases the mute groups";
    EXPECT_FALSE(console.Groups().MuteGroupEngaged(2));
}

// Chinese for the labels this test reads, as the translation file gives them.
class ChineseLabels : public QTranslator {
public:
    // Always reports non-empty. The base class would report empty, since this translator loads no
    // file.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* disambiguation, int) const override {
        // Answers only the "MainTexts" context. An empty result lets Qt fall back to the source
        // text or ask the next translator.
        if (qstrcmp(context, "MainTexts") != 0) return {};
        // Keys pair a source text with its disambiguation, so the side panel's "MUTE" and the
        // strip's "MUTE" map to different texts.
        static const std::map<std::pair<std::string, std::string>, const char*> kTexts = {
            {{"CH1-8", ""}, "通道1-8"},          {{"AUX", ""}, "辅助输出"},
            {{"HOME", ""}, "主页"},              {{"MUTE GROUP", ""}, "静音分组"},
            {{"SYSTEM", ""}, "系统"},            {{"MUTE", "side panel"}, "静音分组"},
            {{"MUTE", ""}, "静音"},              {{"DEVICE SETTING", ""}, "设备设置"},
            {{"CONNECT", "device page"}, "连接"}, {{"PRE FADER", ""}, "推子前"},
        };
        // A null disambiguation is looked up as an empty one, matching the table's plain entries.
        const auto it = kTexts.find({source, disambiguation ? disambiguation : ""});
        return it == kTexts.end() ? QString() : QString::fromUtf8(it->second);
    }
};

TEST_F(MainWindowTest, SwitchingToChineseRelabelsTheWindowStripsAndPanels) {
    Show();
    // The shipped translation when it has these labels, else the same texts from the table.
    QTranslator shipped;
    ChineseLabels table;
    // The shipped file counts only when it loads and translates "CH1-8". Otherwise the table above
    // gives the same labels.
    const bool useShipped = shipped.load(QStringLiteral(":/i18n/veldar_zh_CN.qm")) &&
                            !shipped.translate("MainTexts", "CH1-8").isEmpty();
    QTranslator* translator = useShipped ? static_cast<QTranslator*>(&shipped) : &table;
    // The translator is installed before the language switch, so the relabelling triggered by
    // SetLanguage already finds it.
    QCoreApplication::installTranslator(translator);
    console.SetLanguage(Language::Chinese);
    Pump(30);
    EXPECT_EQ(window.Tab(1)->text(), QString::fromUtf8("通道1-8"));
    EXPECT_EQ(window.Tab(4)->text(), QString::fromUtf8("辅助输出"));
    EXPECT_EQ(window.HomeButton()->text(), QString::fromUtf8("主页"));
    EXPECT_EQ(window.MuteGroupCaption()->Text(), QString::fromUtf8("静音分组"));
    EXPECT_EQ(window.Side()->SystemButton()->text(), QString::fromUtf8("系统"));
    EXPECT_EQ(window.Side()->Button(QStringLiteral("muteSetup"))->text(), QString::fromUtf8("静音分组"));
    EXPECT_EQ(window.InputStrip(0)->MuteButton()->text(), QString::fromUtf8("静音"));
    EXPECT_EQ(window.OutputStrip(0)->PickupList()->Items().front(), QString::fromUtf8("推子前"));
    EXPECT_EQ(window.Devices()->findChild<ValueLabel*>(QStringLiteral("heading"))->Text(), QString::fromUtf8("设备设置"));
    EXPECT_EQ(window.Devices()->TabButton(DevicePanel::Tab::Connect)->text(), QString::fromUtf8("连接"));
    // Texts the console gives follow its language.
    EXPECT_EQ(window.OnlineLamp()->text(), QString::fromUtf8("离线"));
    EXPECT_EQ(window.Devices()->ConnectButton()->text(), QString::fromUtf8("连接"));
    EXPECT_EQ(window.VersionLabel()->Text(), QString::fromUtf8("当前版本：0.0"));
    EXPECT_EQ(window.InputStrip(0)->NameButton()->text(), QString::fromUtf8("通道 1"));
    EXPECT_EQ(window.ReadoutName()->Text(), QString::fromUtf8("通道 1"));
    // The tooltip checks need the shipped file; the table has no tooltip texts.
    if (useShipped) {
        EXPECT_TRUE(window.InputStrip(0)->MuteButton()->toolTip().contains(QString::fromUtf8("单击静音")));
        EXPECT_TRUE(window.InputStrip(0)->MuteButton()->toolTip().endsWith(QString::fromUtf8("按 Alt+M）")));
    }

    // Removing the translator and switching back must restore every English label, the console's
    // texts included.
    QCoreApplication::removeTranslator(translator);
    console.SetLanguage(Language::English);
    Pump(30);
    EXPECT_EQ(window.Tab(1)->text(), "CH1-8");
    EXPECT_EQ(window.InputStrip(0)->MuteButton()->text(), "MUTE");
    EXPECT_EQ(window.OnlineLamp()->text(), "OFFLINE");
    EXPECT_EQ(window.InputStrip(0)->NameButton()->text(), "CH 1");
}

TEST_F(MainWindowTest, SystemMenuAsksForAboutAndLanguage) {
    Show();
    QSignalSpy about(&window, &MainWindow::aboutRequested);
    QSignalSpy language(&window, &MainWindow::languageRequested);
    QStringList texts;
    for (QAction* action : window.Side()->SystemMenu()->actions()) {
        texts << action->text();
        // Only the Chinese language action and the ABOUT action are triggered; the other texts are
        // only collected.
        if (action->text() == QString::fromUtf8("中文") || action->text().startsWith("ABOUT")) action->trigger();
    }
    EXPECT_TRUE(texts.contains("ABOUT VELDAR12 1.3(&A)..."));
    EXPECT_EQ(about.count(), 1);
    ASSERT_EQ(language.count(), 1);
    // The request carries the chosen language. The window title stays the same English text.
    EXPECT_EQ(language[0][0].value<Language>(), Language::Chinese);
    EXPECT_EQ(window.windowTitle(), "VELDAR12  1.3");
}

}

TEST_F(MainWindowTest, TheNameEncodingIsChosenInTheSystemMenuAndKept) {
    Show();
    // The encoding actions are found by object name under the system menu.
    auto* gbk = window.Side()->SystemMenu()->findChild<QAction*>("nameEncoding-gbk");
    auto* cp1252 = window.Side()->SystemMenu()->findChild<QAction*>("nameEncoding-cp1252");
    ASSERT_TRUE(gbk && cp1252);
    EXPECT_TRUE(gbk->isChecked()) << "GBK by default";
    cp1252->trigger();
    EXPECT_EQ(console.CurrentNameEncoding(), NameEncoding::Cp1252);
    EXPECT_TRUE(cp1252->isChecked());
    EXPECT_FALSE(gbk->isChecked());
    // A fresh Settings on the same folder reads Cp1252 back, so the choice is stored at once.
    EXPECT_EQ(Settings(configDir.path()).Names(), NameEncoding::Cp1252);
    // A typed name the encoding cannot hold is refused.
    EXPECT_FALSE(console.Strips().RenameStrip(0, QString::fromUtf8("主唱")));
}

TEST_F(MainWindowTest, TheSystemMenuImportsAnOldDatabaseThroughAFileDialog) {
    Show();
    auto* import = window.Side()->SystemMenu()->findChild<QAction*>("importLegacy");
    ASSERT_TRUE(import);
    import->trigger();
    auto* dialog = window.findChild<QFileDialog*>("legacyDatabaseDialog");
    ASSERT_TRUE(dialog);
    // A text file is refused with a message and remembered as the folder to start in.
    const QString notes = QDir(dataDir.path()).filePath("notes.mdb");
    {
        QFile f(notes);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A file with the right extension but plain text content, so the check must look at the
        // content, not the name.
        f.write("plain text");
    }
    QSignalSpy messages(&console, &Console::message);
    dialog->selectFile(notes);
    // accept() is invoked by name, so the dialog finishes as if OK had been pressed with this file
    // selected.
    QMetaObject::invokeMethod(dialog, "accept");
    Pump(20);
    // Exactly one message is sent, naming the file as the wrong kind of database.
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages[0][0].toString().contains("is not an Access database"));
    // Even a refused file stores its folder as the starting point for the next import.
    EXPECT_EQ(Settings(configDir.path()).Folder("legacyDatabase"), QDir(dataDir.path()).absolutePath());

}  // namespace
}  // namespace veldar::ui
