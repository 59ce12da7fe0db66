// The processing editors driven through their real widgets in the main window, online to a
// virtual mixer on loopback. Time moves only through the manual clock, which also drives the
// editors' 50 ms timer.
#include <gtest/gtest.h>
#include <QListWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/control_codes.h"
#include "console/library_actions.h"
#include "link/outbound.h"
#include "model/scales.h"
#include "tests/support/loopback_fixture.h"
#include "ui/app/settings.h"
#include "ui/controls/skin_button.h"
#include "ui/controls/skin_dropdown.h"
#include "ui/controls/skin_slider.h"
#include "ui/editors/dynamics_editor.h"
#include "ui/editors/editor_host.h"
#include "ui/editors/editor_widgets.h"
#include "ui/editors/effects_editor.h"
#include "ui/editors/geq_editor.h"
#include "ui/editors/limiter_editor.h"
#include "ui/editors/peq_editor.h"
#include "ui/editors/sends_editor.h"
#include "ui/main/main_window.h"
#include "ui/meters/response_graph_view.h"

namespace veldar::ui {
namespace {

// Presses and releases the left button at the widget's centre; the visibility check comes first so
// a hidden control fails here rather than as a missing state change later.
void Click(QWidget* widget) {
    ASSERT_TRUE(widget->isVisible());
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// One key step on a knob: what a user's arrow key does, one `released` notification.
void StepKnob(LabeledKnob* knob, Qt::Key key = Qt::Key_Right) {
    // keyClick delivers press and release to the knob itself, so the step does not depend on which
    // widget holds focus.
    ASSERT_TRUE(knob->Knob()->isVisible());
    QTest::keyClick(knob->Knob(), key);
}

// A vertical fader grabbed at its thumb and dragged to `position` through one pixel between.
void DragFader(SkinSlider* fader, int position) {
    // Starting at the thumb's centre makes the press grab the thumb; the midway move gives the
    // slider a step between, e.g. thumb at y 300 and target at y 100 moves through y 200 then y
    // 100 before the release there.
    const QPoint start = fader->ThumbRect().center();
    const int end = fader->ThumbCentre(position);
    QTest::mousePress(fader, Qt::LeftButton, {}, start);
    QTest::mouseMove(fader, QPoint(start.x(), (start.y() + end) / 2));
    QTest::mouseMove(fader, QPoint(start.x(), end));
    QTest::mouseRelease(fader, Qt::LeftButton, {}, QPoint(start.x(), end));
}

// Compares all four fields of a PEQ band one by one, so a failure names the field that differs.
void ExpectSameBand(const PeqBand& a, const PeqBand& b) {
    EXPECT_EQ(a.gain, b.gain);
    EXPECT_EQ(a.frequency, b.frequency);
    EXPECT_EQ(a.q, b.q);
    EXPECT_EQ(a.type, b.type);
}

// Frames start with a marker character and then their letter, so the letter sits at index 1:
// '%I,...' is kept for 'I', and frames shorter than two characters are dropped.
std::vector<std::string> OfLetter(const std::vector<std::string>& frames, char letter) {
    std::vector<std::string> out;
    for (const std::string& f : frames) {
        if (f.size() > 1 && f[1] == letter) out.push_back(f);
    }
    return out;
}

// As in the look fixture, the temporary directories are declared before settings, console and
// window, which read their paths while being built; this console also takes the fixture's manual
// clock.
class EditorsTest : public test::LoopbackFixture {
protected:
    EditorsTest() : settings(configDir.path()), console(Options()), window(console, settings) {}

    ConsoleOptions Options() {
        ConsoleOptions o;
        o.dataDir = dataDir.path();
        o.localPort = 0;
        o.clock = &clock;
        return o;
    }

    // Connects to the loopback mixer and waits until the console is online, meters stream and
    // nothing is left to send, then pumps and clears what the mixer received, so each test sees
    // only the frames its own actions cause.
    void SetUp() override {
        LoopbackFixture::SetUp();
        window.resize(1920, 1080);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_TRUE(console.SetDeviceAddress(MixerAddress()));
        console.Connect();
        ASSERT_TRUE(WaitUntil([&] {
            return console.Online() && mixer.StreamingMeters() && console.Link().SendingIdle();
        }));
        Pump(30);
        mixer.ClearReceived();
    }

    // Editors of one kind share one page, which is retargeted to the new index; the check confirms
    // it is shown and now points at that strip.
    template <class Editor>
    Editor* Open(EditorKind kind, int index) {
        window.OpenEditor(kind, index);
        auto* page = qobject_cast<Editor*>(window.Editors()->Page(kind));
        EXPECT_TRUE(page && page->isVisible() && page->Index() == index);
        // A short pump after opening so the page has settled before the test drives it.
        Pump(10);
        return page;
    }

    // Everything queued has gone out and reached the mixer.
    void Settle() {
        // Waits for the link's send queue to empty, then pumps a further 50 so frames already
        // written reach the mixer's received list.
        ASSERT_TRUE(WaitUntil([&] { return console.Link().SendingIdle(); }));
        Pump(50);
    }

    std::string Frame(char letter, int n, int band = 0) {
        // Builds the frame the console would send from its current state, so expected frames carry
        // whatever values the test left there; n is the one-based strip number, e.g. In(2) pairs
        // with Frame('G', 3, ...).
        return BuildOutboundFrame(console.State(), {letter, n, band});
    }
    // Direct references into the console's state, so tests can both read and preset strip values.
    InputStrip& In(int i) { return console.State().inputs[static_cast<size_t>(i)]; }
    OutputStrip& Out(int o) { return console.State().outputs[static_cast<size_t>(o)]; }

    QTemporaryDir dataDir;
    QTemporaryDir configDir;
    Settings settings;
    Console console;
    MainWindow window;
};

TEST_F(EditorsTest, PeqBandKnobSendsItsBandOnce) {
    PeqEditor* peq = Open<PeqEditor>(EditorKind::Peq, 2);
    const int32_t before = In(2).peqBands[1].gain;
    // BandKnob(2, 0) is band 2's gain, stored in peqBands[1]; its code 2 + 3 * 2 = 8 becomes the
    // selected control, and the one frame is G for strip number 3, band 2.
    StepKnob(peq->BandKnob(2, 0));
    EXPECT_EQ(In(2).peqBands[1].gain, before + 1);
    EXPECT_EQ(console.SelectedCode(), 2 + 3 * 2) << "band 2 gain is the readout's control";
    EXPECT_EQ(FramesOnceArrived(1), std::vector<std::string>{Frame('G', 3, 2)});
}

TEST_F(EditorsTest, PeqGraphDragSendsOnceThePointHasRested) {
    PeqEditor* peq = Open<PeqEditor>(EditorKind::Peq, 0);
    ResponseGraphView* graph = peq->Graph();
    const PeqBand start = In(0).peqBands[1];
    QPointF centre;
    for (const GraphMarker& m : graph->Markers()) {
        if (m.index == 2) centre = graph->MarkerCentre(m);
    }
    const QPoint from = centre.toPoint();
    // Marker index 2 is the second band (peqBands[1]); moving right and up must raise its
    // frequency and gain.
    QTest::mousePress(graph, Qt::LeftButton, {}, from);
    QTest::mouseMove(graph, from + QPoint(15, -10));
    QTest::mouseMove(graph, from + QPoint(30, -20));
    // Each pump is shorter than the 200 ms rest and the last move restarts it, so nothing may be
    // sent yet.
    Pump(150);
    QTest::mouseMove(graph, from + QPoint(40, -30));
    Pump(150);
    // The point moved but has not rested 200 ms since its last step.
    EXPECT_TRUE(mixer.Received().empty()) << mixer.Received().front();
    EXPECT_GT(In(0).peqBands[1].frequency, start.frequency);
    EXPECT_GT(In(0).peqBands[1].gain, start.gain);
    // Releasing sends the point: exactly one G frame for strip 1, band 2, and the 300 of pumping
    // after it shows no second frame follows.
    QTest::mouseRelease(graph, Qt::LeftButton, {}, from + QPoint(40, -30));
    const std::vector<std::string> frames = FramesOnceArrived(1);
    Pump(300);
    EXPECT_EQ(mixer.Received(), std::vector<std::string>{Frame('G', 1, 2)});
    EXPECT_EQ(frames.front(), Frame('G', 1, 2));
}

// One point dragged and let go, another taken before the first has rested: the first point's
// frame must still reach the device.
TEST_F(EditorsTest, PeqGraphDragOfAnotherPointStillSendsTheFirst) {
    PeqEditor* peq = Open<PeqEditor>(EditorKind::Peq, 0);
    ResponseGraphView* graph = peq->Graph();
    // Finds the marker's centre by index and drags it by `by` in two moves, then releases.
    const auto drag = [&](int index, QPoint by) {
        QPoint from;
        for (const GraphMarker& m : graph->Markers()) {
            if (m.index == index) from = graph->MarkerCentre(m).toPoint();
        }
        QTest::mousePress(graph, Qt::LeftButton, {}, from);
        QTest::mouseMove(graph, from + by / 2);
        QTest::mouseMove(graph, from + by);
        QTest::mouseRelease(graph, Qt::LeftButton, {}, from + by);
    };
    // Band marker 1 is let go and after only 50 of pumping the high-pass point is taken; both
    // frames must arrive, the band's G frame before the filter's F frame.
    drag(1, QPoint(20, -25));
    Pump(50);
    drag(kHighPassPoint, QPoint(30, 0));
    EXPECT_GT(In(0).hpfFrequency, 20);
    FramesOnceArrived(2);
    Pump(300);
    EXPECT_EQ(mixer.Received(), (std::vector<std::string>{Frame('G', 1, 1), Frame('F', 1)}));
}

// The editor closed (another page opened) before the dragged point rested: its frame still goes.
TEST_F(EditorsTest, ClosingThePeqEditorSendsAnUnrestedDrag) {
    PeqEditor* peq = Open<PeqEditor>(EditorKind::Peq, 0);
    ResponseGraphView* graph = peq->Graph();
    QPoint from;
    for (const GraphMarker& m : graph->Markers()) {
        if (m.index == 3) from = graph->MarkerCentre(m).toPoint();
    }
    QTest::mousePress(graph, Qt::LeftButton, {}, from);
    QTest::mouseMove(graph, from + QPoint(10, -15));
    QTest::mouseMove(graph, from + QPoint(20, -30));
    QTest::mouseRelease(graph, Qt::LeftButton, {}, from + QPoint(20, -30));
    Pump(50);
    EXPECT_TRUE(mixer.Received().empty());
    // Only 50 has passed, short of the rest, so nothing was sent; switching pages closes the PEQ
    // editor, which must still send the pending G frame for band 3.
    window.OpenEditor(EditorKind::Dynamics, 0);
    FramesOnceArrived(1);
    Pump(300);
    EXPECT_EQ(mixer.Received(), std::vector<std::string>{Frame('G', 1, 3)});
}

TEST_F(EditorsTest, FilterAndPolarityButtonsSendTheirBlocks) {
    PeqEditor* peq = Open<PeqEditor>(EditorKind::Peq, 4);
    // Each case pairs a user action with the frame letter it must send and a check of the stored
    // value; frame number 5 is strip 4 counted from one.
    struct Case {
        const char* what;
        std::function<void()> act;
        char letter;
        std::function<bool()> stored;
    };
    const std::vector<Case> cases = {
        {"HPF on", [&] { Click(peq->FilterOn(true)); }, 'F', [&] { return In(4).hpfOn == 1; }},
        {"HPF slope -30",
         [&] {
             // The slope is picked by clicking row 3 of the drop-down's popup list, as a user
             // would, and the case expects hpfSlope 5 stored.
             SkinDropDown* list = peq->Slope(true);
             list->ShowPopup();
             QListWidget* rows = list->PopupList();
             ASSERT_TRUE(rows && rows->isVisible());
             QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                               rows->visualItemRect(rows->item(3)).center());
         },
         'F', [&] { return In(4).hpfSlope == 5; }},
        {"LPF on", [&] { Click(peq->FilterOn(false)); }, 'E', [&] { return In(4).lpfOn == 1; }},
        {"POLAR", [&] { Click(peq->Polar()); }, 'O', [&] { return In(4).polarity == 1; }},
    };
    // Cases run in order on the same strip and the received list is cleared before each, so every
    // action must send exactly one frame; the lit buttons checked afterwards are HPF and POLAR
    // left on by the cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mixer.ClearReceived();
        c.act();
        EXPECT_TRUE(c.stored());
        EXPECT_EQ(FramesOnceArrived(1), std::vector<std::string>{Frame(c.letter, 5)});
    }
    EXPECT_TRUE(peq->FilterOn(true)->Lit());
    // The frequency knob follows its filter, so with HPF switched on it must be enabled.
    EXPECT_TRUE(peq->FilterKnob(true)->isEnabled()) << "the frequency knob follows its filter";
    EXPECT_TRUE(peq->Polar()->Lit());
}

TEST_F(EditorsTest, BypassKeepsAStorePerStrip) {
    // Both strips get non-default bands and filters and CH 2's strip is copied whole, so the
    // release on CH 2 can be compared field by field and any leak of CH 1's values shows.
    In(0).peqBands[0].gain = 210;
    In(0).hpfOn = 1;
    In(1).peqBands[0].gain = 90;
    In(1).peqBands[2].gain = 170;
    In(1).lpfOn = 1;
    In(1).lpfFrequency = 8000;
    const InputStrip ch2 = In(1);

    PeqEditor* peq = Open<PeqEditor>(EditorKind::Peq, 0);
    // Bypass on CH 1 sets its band 1 gain to 150 and its HPF off.
    Click(peq->Bypass());
    EXPECT_EQ(In(0).peqBands[0].gain, 150);
    EXPECT_EQ(In(0).hpfOn, 0);
    // Opening CH 2 reuses the same page, so peq now drives strip 1 and its Bypass light must show
    // CH 2's own state.
    Open<PeqEditor>(EditorKind::Peq, 1);
    EXPECT_FALSE(peq->Bypass()->Lit()) << "CH 2 is not bypassed";
    Click(peq->Bypass());
    EXPECT_TRUE(peq->Bypass()->Lit());
    EXPECT_EQ(In(1).peqBands[0].gain, 150);
    EXPECT_EQ(In(1).lpfOn, 0);
    Settle();
    mixer.ClearReceived();

    // Releasing bypass on CH 2 restores its four bands and filters from CH 2's own store, sent as
    // G for each band then E and F, six frames in that order.
    Click(peq->Bypass());
    EXPECT_FALSE(peq->Bypass()->Lit());
    for (size_t b = 0; b < 4; ++b) {
        SCOPED_TRACE(b + 1);
        ExpectSameBand(In(1).peqBands[b], ch2.peqBands[b]);
    }
    EXPECT_EQ(In(1).lpfOn, 1);
    EXPECT_EQ(In(1).lpfFrequency, 8000);
    EXPECT_EQ(In(1).hpfOn, ch2.hpfOn) << "never CH 1's filters";
    EXPECT_EQ(FramesOnceArrived(6),
              (std::vector<std::string>{Frame('G', 2, 1), Frame('G', 2, 2), Frame('G', 2, 3),
                                        Frame('G', 2, 4), Frame('E', 2), Frame('F', 2)}));
    // CH 1's bypass and its 150 gain are untouched by CH 2's release.
    EXPECT_TRUE(console.Peq().BypassOn(0)) << "CH 1 stays bypassed";
    EXPECT_EQ(In(0).peqBands[0].gain, 150);
}

TEST_F(EditorsTest, GateKnobSendsOnlyOnTheTwelveChannels) {
    struct Case {
        int input;
        bool sends;
    };
    // Input 13 lies past the twelve gated channels, so its knob still changes state and shows it
    // but nothing is sent; input 11 sends one B frame numbered 12.
    for (const Case c : {Case{13, false}, Case{11, true}}) {
        SCOPED_TRACE(c.input);
        DynamicsEditor* dyn = Open<DynamicsEditor>(EditorKind::Dynamics, c.input);
        mixer.ClearReceived();
        const int32_t before = In(c.input).gateThreshold;
        // The step direction depends on the threshold's sign, and the next check requires the
        // stored value to have changed.
        StepKnob(dyn->Knob(kCodeGateThreshold), before > 0 ? Qt::Key_Left : Qt::Key_Right);
        EXPECT_NE(In(c.input).gateThreshold, before);
        EXPECT_EQ(dyn->Knob(kCodeGateThreshold)->Position(), In(c.input).gateThreshold);
        if (c.sends) {
            EXPECT_EQ(FramesOnceArrived(1), std::vector<std::string>{Frame('B', c.input + 1)});
        } else {
            // 200 of pumping with nothing received shows no frame was merely delayed.
            Pump(200);
            EXPECT_TRUE(mixer.Received().empty());
        }
    }
}

TEST_F(EditorsTest, MainLimiterSendsBothSidesAlike) {
    LimiterEditor* lim = Open<LimiterEditor>(EditorKind::Limiter, 0);
    const int32_t before = Out(0).limiterThreshold;
    // MAIN's limiter is held in outputs 0 and 1; one knob step must set both alike and send a D
    // frame for each.
    StepKnob(lim->Knob(kCodeLimiterThreshold), before > 0 ? Qt::Key_Left : Qt::Key_Right);
    EXPECT_NE(Out(0).limiterThreshold, before);
    EXPECT_EQ(Out(1).limiterThreshold, Out(0).limiterThreshold);
    const std::vector<std::string> frames = FramesOnceArrived(2);
    ASSERT_EQ(frames, (std::vector<std::string>{Frame('D', 1), Frame('D', 2)}));
    // "%D,unit,number,values...,checksum#": the values are the same.
    const auto values = [](const std::string& f) {
        // Skips the unit and number fields and cuts at the last comma before the checksum: for
        // "%D,1,1,5,6,9#" the first find gives index 4, the next 6, and the result is ",5,6".
        const size_t from = f.find(',', f.find(',', 3) + 1);
        return f.substr(from, f.rfind(',') - from);
    };
    EXPECT_EQ(values(frames[0]), values(frames[1]));
}

TEST_F(EditorsTest, GraphicEqDrawSendsOncePerSpanAndTheDragsEnd) {
    GeqEditor* geq = Open<GeqEditor>(EditorKind::GraphicEq, 3);
    // The span is 100 on the manual clock; the moves below are timed against it.
    ASSERT_EQ(console.Geq().SpanTimeMs(), 100);
    Click(geq->Draw());
    ASSERT_TRUE(geq->Draw()->Lit());
    SkinSlider* band = geq->Band(10);
    const QPoint start = band->ThumbRect().center();
    const auto at = [&](int position) { return QPoint(start.x(), band->ThumbCentre(position)); };

    std::vector<std::string> expected;
    QTest::mousePress(band, Qt::LeftButton, {}, start);
    // The first move sends at once and opens a span; moves to 130 and 120 at time 0 and to 110 at
    // 60 fall within it and send nothing.
    QTest::mouseMove(band, at(140));
    expected.push_back(Frame('H', 4));  // the first step goes at once
    QTest::mouseMove(band, at(130));
    QTest::mouseMove(band, at(120));
    clock.Advance(60);
    QTest::mouseMove(band, at(110));  // still within the span of the first send
    clock.Advance(50);
    // At 110 the span has passed, so this move sends and opens a new span, inside which the move
    // to 90 falls.
    QTest::mouseMove(band, at(100));
    expected.push_back(Frame('H', 4));
    QTest::mouseMove(band, at(90));
    // The stored gain follows each step even when no frame goes out.
    EXPECT_EQ(Out(3).geqBands[10].gain, GeqEditor::PositionOf(band->Position()))
        << "the state follows every step";
    EXPECT_LT(band->Position(), 110);
    // Release sends the drag's end at 90, which differs from the frame sent at 100: three frames
    // in all, and none more after 200 of pumping.
    QTest::mouseRelease(band, Qt::LeftButton, {}, at(90));
    expected.push_back(Frame('H', 4));
    ASSERT_NE(expected[1], expected[2]);
    EXPECT_EQ(FramesOnceArrived(3), expected);
    Pump(200);
    EXPECT_EQ(mixer.Received().size(), 3u);
}

TEST_F(EditorsTest, SendFaderAndMuteAndTheMuteMemoryAfterAReplacedState) {
    SendsEditor* sends = Open<SendsEditor>(EditorKind::Sends, 0);
    LabeledFader* aux1 = sends->Fader(1);
    DragFader(aux1->Fader(), 20);
    const int32_t level = In(0).sendAux[0];
    EXPECT_EQ(level, LevelFromFaderPosition(20));
    Settle();
    ASSERT_FALSE(mixer.Received().empty());
    EXPECT_EQ(OfLetter(mixer.Received(), 'I').size(), mixer.Received().size());
    EXPECT_EQ(mixer.Received().back(), Frame('I', 1));
    // The scene keeps the send at its level.
    ASSERT_TRUE(console.Library().SaveScene());

    mixer.ClearReceived();
    // MUTE zeroes the stored send but leaves the fader at 20, and the zero goes out as one frame
    // at once.
    Click(aux1->Mute());
    EXPECT_EQ(In(0).sendAux[0], 0);
    EXPECT_TRUE(aux1->Mute()->Lit());
    EXPECT_EQ(aux1->Fader()->Position(), 20) << "the fader keeps its place while muted";
    EXPECT_EQ(FramesOnceArrived(1), std::vector<std::string>{Frame('I', 1)})
        << "a mute is sent at once";

    struct Case {
        const char* what;
        std::function<void()> replace;
        int32_t after;  // the send's level once replaced
    };
    // Two ways the state is replaced under a held mute: a state dump from the mixer carrying 44,
    // and recalling the scene saved above at the dragged level; either must clear the mute memory.
    const std::vector<Case> cases = {
        {"state dump",
         [&] {
             mixer.State().inputs[0].sendAux[0] = 44;
             // The spy is made before the request so the allChanged from the answering dump cannot
             // be missed.
             QSignalSpy all(&console, &Console::allChanged);
             console.Link().SendStateRequest();
             ASSERT_TRUE(WaitUntil([&] { return all.count() > 0; }));
         },
         44},
        {"scene recall",
         [&] {
             Result<QStringList> scenes = console.Library().SceneButtons();
             ASSERT_TRUE(scenes && !scenes.value().isEmpty());
             ASSERT_TRUE(console.Library().RecallScene(scenes.value().front()));
         },
         level},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts muted; the previous case's round trip left the mute released, so it is
        // clicked again.
        if (!console.Sends().Muted(0, 1)) Click(aux1->Mute());
        ASSERT_TRUE(console.Sends().Muted(0, 1));
        c.replace();
        Settle();
        // If the replacement left another page current, the sends editor is reopened on strip 0
        // before its widgets are checked.
        if (window.Editors()->Current() != sends) Open<SendsEditor>(EditorKind::Sends, 0);
        EXPECT_FALSE(console.Sends().Muted(0, 1));
        EXPECT_FALSE(aux1->Mute()->Lit());
        EXPECT_EQ(In(0).sendAux[0], c.after);
        // The fader moves to the replacing level rather than staying at 20.
        EXPECT_EQ(aux1->Fader()->Position(), FaderPositionFromLevel(c.after));
        // MUTE now mutes what the state holds, and its release gives that back.
        mixer.ClearReceived();
        Click(aux1->Mute());
        EXPECT_EQ(In(0).sendAux[0], 0);
        Click(aux1->Mute());
        EXPECT_EQ(In(0).sendAux[0], c.after);
        // Mute and unmute each send a frame; the second carries the restored level.
        EXPECT_EQ(FramesOnceArrived(2).back(), Frame('I', 1));
    }
}

TEST_F(EditorsTest, GatePresetSavedOnOneStripRecallsOnAnother) {
    DynamicsEditor* dyn = Open<DynamicsEditor>(EditorKind::Dynamics, 0);
    // Three PageDown steps on the threshold code and the two codes after it move the gate off its
    // starting values before the preset is saved.
    for (int code = kCodeGateThreshold; code <= kCodeGateThreshold + 2; ++code) {
        for (int i = 0; i < 3; ++i) StepKnob(dyn->Knob(code), Qt::Key_PageDown);
    }
    Click(dyn->GateOn());
    const InputStrip ch1 = In(0);
    QListWidget* list = dyn->GatePresets()->List();
    QStringList before;
    for (int r = 0; r < list->count(); ++r) before << list->item(r)->text();
    // Clicking row 0 saves the current gate as a new preset; the new row is found as the one text
    // not listed before, and it must not land at row 0.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(0)).center());
    ASSERT_EQ(list->count(), before.size() + 1) << "the saved preset is listed";
    int saved = -1;
    for (int r = 0; r < list->count(); ++r) {
        if (!before.contains(list->item(r)->text())) saved = r;
    }
    ASSERT_GT(saved, 0);

    // Opening strip 5 reuses the same page, so dyn's preset list and knobs now act on strip 5.
    Open<DynamicsEditor>(EditorKind::Dynamics, 5);
    ASSERT_NE(In(5).gateThreshold, ch1.gateThreshold);
    Settle();
    mixer.ClearReceived();
    // Recall must apply all four gate values to strip 5, update the knob and send one B frame for
    // strip number 6, leaving strip 0 as it was.
    dyn->GatePresets()->Recall(saved);
    EXPECT_EQ(In(5).gateOn, ch1.gateOn);
    EXPECT_EQ(In(5).gateThreshold, ch1.gateThreshold);
    EXPECT_EQ(In(5).gateAttack, ch1.gateAttack);
    EXPECT_EQ(In(5).gateRelease, ch1.gateRelease);
    EXPECT_EQ(dyn->Knob(kCodeGateThreshold)->Position(), ch1.gateThreshold)
        << "the editor shows it";
    EXPECT_EQ(FramesOnceArrived(1), std::vector<std::string>{Frame('B', 6)});
    EXPECT_EQ(In(0).gateThreshold, ch1.gateThreshold);
}

TEST_F(EditorsTest, EffectResetsAndTheDelayInputFader) {
    EffectsEditor* fx = Open<EffectsEditor>(EditorKind::Effects, kDelayStrip);
    struct Case {
        const char* what;
        int param;  // a knob moved off its reset value first
        SkinButton* reset;
        char letter;
        int strip;
        std::vector<int32_t> values;  // the engine's parameters after RESET
        int firstParam;
    };
    // Each case moves one knob off its reset value, clears what was sent and presses RESET; the
    // engine's parameters from firstParam on must then equal values, in order.
    const std::vector<Case> cases = {
        {"reverb",
         kRevTime,
         fx->ResetReverb(),
         'M',
         kReverbStrip,
         {45, 42, 50, 48, 9, 20000},
         kRevDelay1},
        {"delay", kFeedback, fx->ResetDelay(), 'N', kDelayStrip, {133, 232, 38, 20000}, kPreDelay1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The PageDown step moves the knob away first, so the reload check is not met by a knob
        // that never moved.
        StepKnob(fx->Knob(c.param), Qt::Key_PageDown);
        Settle();
        mixer.ClearReceived();
        Click(c.reset);
        const auto& params = In(c.strip).effectParams;
        for (size_t k = 0; k < c.values.size(); ++k) {
            EXPECT_EQ(params[static_cast<size_t>(c.firstParam) + k], c.values[k])
                << "param " << c.firstParam + k;
        }
        EXPECT_EQ(fx->Knob(c.param)->Position(), params[static_cast<size_t>(c.param)])
            << "the knob is reloaded";
        // A RESET goes out as a single frame of the engine's letter with number 0.
        EXPECT_EQ(FramesOnceArrived(1), std::vector<std::string>{Frame(c.letter, 0)});
    }

    mixer.ClearReceived();
    LabeledFader* input = fx->Fader(kDelayStrip, false);
    // The delay strip's input fader behaves as a channel level: dragging it stores the volume and
    // sends only A frames, the last for strip number 25.
    DragFader(input->Fader(), 30);
    EXPECT_EQ(In(kDelayStrip).volume, LevelFromFaderPosition(30));
    Settle();
    const std::vector<std::string> frames = mixer.Received();
    EXPECT_EQ(OfLetter(frames, 'A').size(), frames.size());
    EXPECT_EQ(frames.back(), Frame('A', 25));
}

}  // namespace
}  // namespace veldar::ui
