// The skinned controls driven through real mouse, wheel and key events.
#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <set>

#include "ui/controls/skin_button.h"
#include "ui/controls/skin_dropdown.h"
#include "ui/controls/skin_slider.h"
#include "ui/controls/text_entry.h"
#include "ui/controls/value_label.h"
#include "ui/skin.h"

namespace veldar::ui {
namespace {

// Ints carried by the first argument of each emission.
std::vector<int> Args(const QSignalSpy& spy) {
    // Reads only the first argument of each recorded emission, which suits the one-int signals
    // watched here (moved, released, doubleClicked, chosen).
    std::vector<int> values;
    for (const auto& call : spy) values.push_back(call.at(0).toInt());
    return values;
}

// True when every pixel equals the top-left one, meaning the widget painted one flat colour.
// pixel(0, 0) needs at least one pixel, which is why the painting test checks isNull before
// calling this.
bool Blank(const QImage& image) {
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != first) return false;
        }
    }
    return true;
}

// ---- slider geometry -------------------------------------------------------------------

struct GeometryCase {
    // One geometry row. Widget size, thumb size and track margins (left, top, right, bottom) fix
    // the track, and centre is the expected middle of the thumb along the slider's axis for
    // position.
    Qt::Orientation orientation;
    QSize size;
    QSize thumb;
    QMargins margins;
    int minimum, maximum;
    int position, centre;
};

// Each row follows centre = leading margin + half the thumb + (position - minimum) * L / (maximum
// - minimum), truncated. For example, vertical 0..70 at 35 gives 10 + 20 + 35 * 140 / 70 = 100,
// and horizontal -100..100 at 0 gives 6 + 10 + 100 * 270 / 200 = 151. Positions past the range
// clamp to the end, and a range of zero width puts every position at the start of the track.
TEST(SkinSliderGeometry, ThumbCentreFollowsTheTrackFormula) {
    // Vertical: L = 200 - 10 - 40 - 10 = 140; horizontal: L = 300 - 6 - 20 - 4 = 270.
    const GeometryCase cases[] = {
        {Qt::Vertical, {40, 200}, {30, 40}, {2, 10, 2, 10}, 0, 70, 0, 30},
        {Qt::Vertical, {40, 200}, {30, 40}, {2, 10, 2, 10}, 0, 70, 35, 100},
        {Qt::Vertical, {40, 200}, {30, 40}, {2, 10, 2, 10}, 0, 70, 70, 170},
        {Qt::Vertical, {40, 200}, {30, 40}, {2, 10, 2, 10}, 0, 60, 7, 46},    // 16.33 truncated
        {Qt::Vertical, {40, 200}, {30, 40}, {2, 10, 2, 10}, 0, 70, 99, 170},  // clamped
        {Qt::Horizontal, {300, 20}, {20, 14}, {6, 0, 4, 0}, -100, 100, 0, 151},
        {Qt::Horizontal, {300, 20}, {20, 14}, {6, 0, 4, 0}, -100, 100, -100, 16},
        {Qt::Horizontal, {300, 20}, {20, 14}, {6, 0, 4, 0}, 5, 5, 5, 16},  // empty range
    };
    for (const auto& c : cases) {
        SkinSlider slider(c.orientation);
        slider.resize(c.size);
        slider.SetThumbSize(c.thumb);
        slider.SetTrackMargins(c.margins);
        slider.SetRange(c.minimum, c.maximum);
        // The message names the range and position of a failing row.
        EXPECT_EQ(slider.ThumbCentre(c.position), c.centre)
            << c.minimum << ".." << c.maximum << " at " << c.position;
    }
}

// Checks that PositionAt undoes ThumbCentre in whichever direction is lossless. With at least one
// pixel per step, each position must survive a trip to its pixel and back. With fewer pixels than
// steps, each pixel must survive a trip to its position and back.
TEST(SkinSliderGeometry, PixelsAndPositionsRoundTrip) {
    struct Track { int length; int minimum, maximum; };
    // Track lengths (height - 40 thumb) with more, equal and fewer pixels than steps.
    for (const Track t : {Track{140, 0, 70}, Track{140, 0, 60}, Track{97, -20, 20}, Track{70, 0, 70},
                          Track{50, 0, 300}, Track{33, 30, 330}}) {
        SkinSlider slider(Qt::Vertical);
        slider.SetThumbSize({20, 40});
        slider.SetTrackMargins({0, 0, 0, 0});
        // Zero margins and a 40-pixel thumb leave exactly t.length pixels of track, starting at y
        // = 20, the thumb's half height.
        slider.resize(30, t.length + 40);
        slider.SetRange(t.minimum, t.maximum);
        const int range = t.maximum - t.minimum;
        // 140 pixels over 0..70 is two pixels a step. 50 pixels over 0..300 is six steps per
        // pixel, so only the pixel-side trip can be exact there.
        if (t.length >= range) {
            // Every position reads back from the pixel it is drawn at.
            for (int p = t.minimum; p <= t.maximum; ++p) {
                ASSERT_EQ(slider.PositionAt(slider.ThumbCentre(p)), p) << "L " << t.length;
            }
        } else {
            // Every pixel of the track is where the position under it is drawn.
            for (int x = 20; x <= 20 + t.length; ++x) {
                // x covers both ends of the track, 20 and 20 + length.
                ASSERT_EQ(slider.ThumbCentre(slider.PositionAt(x)), x) << "L " << t.length;
            }
        }
        // Pixels far outside the track clamp to the range ends rather than extrapolating.
        EXPECT_EQ(slider.PositionAt(-500), t.minimum);
        EXPECT_EQ(slider.PositionAt(5000), t.maximum);
    }
}

// ---- slider mouse and keys ----------------------------------------------------------------

class SliderTest : public ::testing::Test {
protected:
    // The track is 200 - 10 - 40 - 10 = 140 pixels. Position 35 puts the thumb's centre at y = 100
    // and the 40-pixel thumb over 80..120, so Thumb(12) and Thumb(-10) land on it and Thumb(60)
    // well below it.
    void SetUp() override {
        slider.resize(40, 200);
        slider.SetThumbSize({30, 40});
        slider.SetTrackMargins({5, 10, 5, 10});
        slider.SetRange(0, 70);  // 140 pixels of track: two per step
        slider.SetPosition(35);
        slider.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&slider));
    }
    // x = 20 is the slider's horizontal middle. dy shifts the point along the track from wherever
    // the thumb currently sits.
    QPoint Thumb(int dy = 0) const { return {20, slider.ThumbCentre(slider.Position()) + dy}; }

    SkinSlider slider{Qt::Vertical};
    // The spies are declared after slider, so they connect to an already constructed object and
    // watch it from the start of every test.
    QSignalSpy moved{&slider, &SkinSlider::moved};
    QSignalSpy released{&slider, &SkinSlider::released};
    QSignalSpy doubled{&slider, &SkinSlider::doubleClicked};
};

TEST_F(SliderTest, PressAndReleaseWithoutMovingPostsOnlyTheRelease) {
    // Off-centre inside the thumb: the grab offset keeps the thumb where it is.
    QTest::mousePress(&slider, Qt::LeftButton, {}, Thumb(12));
    EXPECT_TRUE(slider.Dragging());
    // A move to the press point is no travel, so nothing is posted until the release, which
    // reports the unchanged position.
    QTest::mouseMove(&slider, Thumb(12));
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, Thumb(12));
    EXPECT_EQ(moved.count(), 0);
    EXPECT_EQ(Args(released), std::vector<int>{35});
    EXPECT_EQ(slider.Position(), 35);
    EXPECT_FALSE(slider.Dragging());
}

TEST_F(SliderTest, DragKeepsTheGrabOffsetAndPostsEachChange) {
    const QPoint grab = Thumb(-10);
    QTest::mousePress(&slider, Qt::LeftButton, {}, grab);
    // grab is 10 pixels above the centre. At two pixels a step, +20 pixels gives 35 + 10 = 45, +21
    // would be 45.5 and stays 45, and -500 clamps to 0.
    QTest::mouseMove(&slider, grab + QPoint(0, 20));  // 10 steps down
    QTest::mouseMove(&slider, grab + QPoint(0, 21));  // half a step: no new position
    QTest::mouseMove(&slider, grab + QPoint(0, -500));  // far above: clamped to the top
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, grab + QPoint(0, -500));
    // moved fires once per new position, never for a repeated one.
    EXPECT_EQ(Args(moved), (std::vector<int>{45, 0}));
    EXPECT_EQ(Args(released), std::vector<int>{0});
    // Moves after the release are not a drag.
    QTest::mouseMove(&slider, grab);
    // Still two: with no button held, a move is not a drag.
    EXPECT_EQ(moved.count(), 2);
}

// 60 pixels below the centre is off the thumb. On a vertical slider such a press neither jumps nor
// starts a drag, so the later move does nothing either.
TEST_F(SliderTest, VerticalPressOutsideTheThumbIsIgnored) {
    QTest::mousePress(&slider, Qt::LeftButton, {}, Thumb(60));
    QTest::mouseMove(&slider, Thumb(80));
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, Thumb(80));
    EXPECT_FALSE(slider.Dragging());
    EXPECT_EQ(moved.count() + released.count(), 0);
    EXPECT_EQ(slider.Position(), 35);
}

// The horizontal slider jumps instead. Its track is 220 - 20 = 200 pixels from x = 10, so a press
// at x = 160 maps to (160 - 10) * 100 / 200 = 75. That value is posted through moved at once, and
// the release reports the same.
TEST(SkinSliderMouse, HorizontalPressAwayFromTheThumbJumpsToThePointer) {
    SkinSlider slider(Qt::Horizontal);
    slider.resize(220, 20);
    slider.SetThumbSize({20, 14});
    slider.SetTrackMargins({0, 0, 0, 0});
    slider.SetRange(0, 100);  // L = 200
    slider.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&slider));
    QSignalSpy moved(&slider, &SkinSlider::moved);
    QSignalSpy released(&slider, &SkinSlider::released);
    QTest::mousePress(&slider, Qt::LeftButton, {}, {160, 10});
    EXPECT_EQ(Args(moved), std::vector<int>{75});
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, {160, 10});
    EXPECT_EQ(Args(released), std::vector<int>{75});
}

// As a knob the slider takes a press 70 pixels off the thumb without moving, and only the later
// travel counts: 8 pixels up at two pixels a step takes 35 to 31.
TEST_F(SliderTest, KnobTakesAPressAnywhereWithoutJumping) {
    slider.SetKnob(true);
    const QPoint far = Thumb(70);
    QTest::mousePress(&slider, Qt::LeftButton, {}, far);
    EXPECT_EQ(moved.count(), 0);
    QTest::mouseMove(&slider, far + QPoint(0, -8));
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, far + QPoint(0, -8));
    EXPECT_EQ(Args(moved), std::vector<int>{31});
    EXPECT_EQ(Args(released), std::vector<int>{31});
}

// The page is 10 steps. Up and Left step towards the minimum, Down and Right towards the maximum,
// Home and End jump to the ends, and PageUp and PageDown move by the page, all clamped: 1 + 10 =
// 11, 1 - 10 clamps to 0, and 70 + 10 stays 70.
TEST_F(SliderTest, KeysStepClampAndAlwaysPostTheRelease) {
    slider.SetPage(10);
    struct Step { Qt::Key key; int expected; };
    const Step steps[] = {
        {Qt::Key_Home, 0}, {Qt::Key_Home, 0},  // already at the minimum: still posted
        {Qt::Key_Up, 0},   {Qt::Key_Down, 1},   {Qt::Key_Right, 2}, {Qt::Key_Left, 1},
        {Qt::Key_PageDown, 11}, {Qt::Key_PageUp, 1}, {Qt::Key_PageUp, 0},
        {Qt::Key_End, 70}, {Qt::Key_PageDown, 70},
    };
    std::vector<int> expected;
    for (const Step& s : steps) {
        QTest::keyClick(&slider, s.key);
        EXPECT_EQ(slider.Position(), s.expected) << QKeySequence(s.key).toString().toStdString();
        expected.push_back(s.expected);
    }
    // Every handled key posts a release with the resulting position, even when it did not change,
    // and none posts moved.
    EXPECT_EQ(Args(released), expected);
    EXPECT_EQ(moved.count(), 0);

    // Keys the slider has no use for pass on and post nothing.
    QTest::keyClick(&slider, Qt::Key_A);
    EXPECT_EQ(released.count(), int(expected.size()));
}

// A double-click on the thumb reports the current position through doubleClicked and leaves the
// slider out of drag state, with no move.
TEST_F(SliderTest, DoubleClickPostsThePositionAndStartsNoDrag) {
    QTest::mouseDClick(&slider, Qt::LeftButton, {}, Thumb());
    EXPECT_EQ(Args(doubled), std::vector<int>{35});
    EXPECT_FALSE(slider.Dragging());
    EXPECT_EQ(moved.count(), 0);
}

// Programmatic setters clamp silently. 500 becomes the maximum 70, and a range given backwards is
// swapped to 10..20, pulling the position from 70 down to 20, all without moved or released.
TEST_F(SliderTest, SettersClampAndStaySilentAndDisabledIgnoresInput) {
    slider.SetPosition(500);
    EXPECT_EQ(slider.Position(), 70);
    slider.SetRange(20, 10);  // given backwards
    EXPECT_EQ(slider.Minimum(), 10);
    EXPECT_EQ(slider.Maximum(), 20);
    EXPECT_EQ(slider.Position(), 20);
    EXPECT_EQ(moved.count() + released.count(), 0);

    // While disabled, neither keys nor the mouse change the position or post anything.
    slider.setEnabled(false);
    QTest::keyClick(&slider, Qt::Key_Home);
    QTest::mousePress(&slider, Qt::LeftButton, {}, Thumb());
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, Thumb());
    EXPECT_EQ(slider.Position(), 20);
    EXPECT_EQ(moved.count() + released.count(), 0);
}

// ---- drop-down ------------------------------------------------------------------------------

void Wheel(QWidget* target, int delta) {
    // The event aims at the widget's middle. Only the vertical angle delta is set, in eighths of a
    // degree, so 120 is one standard wheel notch; the pixel delta is left empty.
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Sent straight to the target rather than routed by pointer position, so the test decides
    // exactly which widget sees it.
    QApplication::sendEvent(target, &event);
}

// Deltas add into an accumulator held within -120..120. Reaching ±120 moves one item, with
// positive deltas moving towards index 0, and resets the accumulator to zero. For example, 90 + 90
// is held at 120, steps to index 1 and resets, then the last 60 is left over.
TEST(SkinDropDownWheel, NotchesAccumulateToOneStepAt120) {
    // chosen lists the indices posted. At either end a full notch still posts chosen with the
    // unchanged index, as the rows starting at 0 and 4 show.
    struct Case { int start; std::vector<int> deltas; std::vector<int> chosen; int index; int rest; };
    const Case cases[] = {
        {2, {60, 60}, {1}, 1, 0},             // two half notches: one item up
        {2, {-60, -60}, {3}, 3, 0},           // and down
        {2, {60}, {}, 2, 60},                 // short of a notch: only accumulates
        {2, {60, -30, 90}, {1}, 1, 0},        // 60, 30, then clamped at 120
        {2, {90, 90, 60}, {1}, 1, 60},        // 180 is held at 120; the step resets to 0
        {2, {-500}, {3}, 3, 0},               // one step however large the delta
        {0, {120}, {0}, 0, 0},                // not above the first item
        {4, {-120, -120}, {4, 4}, 4, 0},      // nor past the last
    };
    for (const Case& c : cases) {
        SkinDropDown drop;
        drop.SetItems({"a", "b", "c", "d", "e"});
        drop.SetCurrentIndex(c.start);
        // The list takes the wheel once it has the focus (clicked or tabbed to).
        drop.show();
        // The window is made active before setFocus so the list holds the focus its wheel handling
        // requires.
        QApplication::setActiveWindow(&drop);
        drop.setFocus();
        QSignalSpy chosen(&drop, &SkinDropDown::chosen);
        for (int delta : c.deltas) Wheel(&drop, delta);
        EXPECT_EQ(Args(chosen), c.chosen) << "from " << c.start;
        EXPECT_EQ(drop.CurrentIndex(), c.index);
        EXPECT_EQ(drop.WheelAccumulator(), c.rest);
    }
}

// Scrolling the page over a source list must not switch the channel's input.
TEST(SkinDropDownWheel, AListWithoutFocusLeavesTheWheelToThePage) {
    // Never shown or focused, so every notch is left unhandled and the index stays at 1.
    SkinDropDown drop;
    drop.SetItems({"a", "b", "c"});
    drop.SetCurrentIndex(1);
    QSignalSpy chosen(&drop, &SkinDropDown::chosen);
    for (int delta : {120, 120, -360}) Wheel(&drop, delta);
    EXPECT_EQ(chosen.count(), 0);
    EXPECT_EQ(drop.CurrentIndex(), 1);
}

// The wheel moves a fader or knob one step per notch: up is up on a fader, clockwise on a knob.
TEST(SkinSliderWheel, OneStepPerNotch) {
    // position is the expected result starting from 10 in 0..20; released is the expected number
    // of release posts.
    struct Row {
        const char* what;
        Qt::Orientation orientation;
        std::vector<int> deltas;
        int position;
        int released;
    };
    const Row rows[] = {
        {"fader up a notch", Qt::Vertical, {120}, 9, 1},
        {"fader down two notches", Qt::Vertical, {-120, -120}, 12, 2},
        {"touchpad parts add up", Qt::Vertical, {40, 40, 40}, 9, 1},
        {"short of a notch", Qt::Vertical, {60}, 10, 0},
        {"knob clockwise", Qt::Horizontal, {120}, 11, 1},
        {"stops at the end", Qt::Vertical, {1200 * 2}, 0, 1},
    };
    // Each row uses a fresh slider that is never shown or focused, yet it still takes the wheel,
    // unlike the drop-down. A notch up lowers a vertical fader's position because the minimum is
    // at the top, while it raises a horizontal knob's. Partial deltas add up to a notch before
    // anything moves, and release is posted once per event that changed the position.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        SkinSlider slider(r.orientation);
        slider.SetRange(0, 20);
        slider.SetPosition(10);
        QSignalSpy released(&slider, &SkinSlider::released);
        for (int delta : r.deltas) Wheel(&slider, delta);
        EXPECT_EQ(slider.Position(), r.position);
        EXPECT_EQ(released.count(), r.released);
    }
}

// Gain and pan knobs move by the pointer's travel: up or right raises, four pixels a step here,
// Shift five times finer; a change of Shift mid-drag never jumps the value.
TEST(SkinSliderRelativeDrag, TravelNotPointerPlaceMovesTheKnob) {
    struct Move {
        QPoint to;
        Qt::KeyboardModifiers modifiers;
    };
    struct Row {
        const char* what;
        Qt::Orientation orientation;
        std::vector<Move> moves;
        int position;
    };
    const QPoint o(30, 30);
    // On a vertical knob, up or right lowers the position here: 20 pixels up is 20 / 4 = 5 steps,
    // 30 to 25, and 9 pixels down is two steps to 32 with one pixel held back. On a horizontal
    // knob, right or up raises it: 12 / 4 = 3 steps to 33. In the Shift row, 8 plain pixels give
    // 28, pressing Shift restarts the count at that point, and 20 more shifted pixels give one
    // step to 27.
    const Row rows[] = {
        {"up 20 px on gain: five steps towards the top", Qt::Vertical, {{o + QPoint(0, -20), {}}}, 25},
        {"right 20 px does the same", Qt::Vertical, {{o + QPoint(20, 0), {}}}, 25},
        {"down 9 px: two steps, the rest kept", Qt::Vertical, {{o + QPoint(0, 9), {}}}, 32},
        {"Shift: 20 px is one step", Qt::Vertical, {{o + QPoint(0, -20), Qt::ShiftModifier}}, 29},
        {"pan right 12 px: three steps up", Qt::Horizontal, {{o + QPoint(12, 0), {}}}, 33},
        {"pan dragged up works too", Qt::Horizontal, {{o + QPoint(0, -12), {}}}, 33},
        {"Shift pressed mid-drag starts over from there",
         Qt::Vertical,
         {{o + QPoint(0, -8), {}}, {o + QPoint(0, -8), Qt::ShiftModifier}, {o + QPoint(0, -28), Qt::ShiftModifier}},
         27},
        {"stops at the end", Qt::Vertical, {{o + QPoint(0, -4000), {}}}, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        SkinSlider knob(r.orientation);
        knob.SetKnob(true);
        knob.resize(60, 60);
        knob.SetRange(0, 60);
        knob.SetPosition(30);
        // Four pixels of travel per step, five times that (20 pixels) with Shift.
        knob.SetRelativeDrag(4.0, 5.0);
        QSignalSpy released(&knob, &SkinSlider::released);
        // The press carries the first move's modifiers, so a Shift row is fine-grained from the
        // start.
        QTest::mousePress(&knob, Qt::LeftButton, r.moves.front().modifiers, o);
        EXPECT_EQ(knob.Position(), 30) << "a press alone moves nothing";
        for (const Move& m : r.moves) {
            // Built by hand so each move carries its own modifiers and the held left button, which
            // QTest's move helper does not take.
            QMouseEvent move(QEvent::MouseMove, m.to, knob.mapToGlobal(m.to), Qt::NoButton, Qt::LeftButton, m.modifiers);
            QApplication::sendEvent(&knob, &move);
        }
        // Released where the last move ended, so the release adds no travel; released must report
        // the final position exactly once.
        QTest::mouseRelease(&knob, Qt::LeftButton, {}, r.moves.back().to);
        EXPECT_EQ(knob.Position(), r.position);
        EXPECT_EQ(Args(released), std::vector<int>{r.position});
    }
}

// A top-level window holds the drop-down at a fixed place so the popup's screen position can be
// checked against it.
class DropDownTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(300, 400);
        drop = new SkinDropDown(&window);
        drop->setGeometry(10, 10, 120, 24);
        drop->SetItems({"PRE FADER", "POST FADER", "PRE DSP"});
        drop->SetCurrentIndex(1);
        drop->SetTag(7);
        // The popup is asked for a width of 150 and a height of at most 400.
        drop->SetPopupSize(150, 400);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // A click on the control opens the popup; the list inside it is returned so tests can drive it
    // directly.
    QListWidget* Open() {
        QTest::mouseClick(drop, Qt::LeftButton);
        EXPECT_TRUE(drop->PopupVisible());
        return drop->PopupList();
    }
    QWidget window;
    SkinDropDown* drop = nullptr;
};

TEST_F(DropDownTest, ClickingAnItemChoosesItAndCloses) {
    QSignalSpy chosen(drop, &SkinDropDown::chosen);
    QListWidget* list = Open();
    ASSERT_NE(list, nullptr);
    QWidget* popup = list->window();
    EXPECT_EQ(popup->width(), 150);
    // The popup opens flush below the control: its top equals the control's bottom edge in screen
    // coordinates.
    EXPECT_EQ(popup->geometry().top(), drop->mapToGlobal(QPoint(0, drop->height())).y());
    EXPECT_EQ(list->currentRow(), 1);

    // The click goes to the list's viewport, where item hits are resolved.
    const QRect row = list->visualItemRect(list->item(2));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(Args(chosen), std::vector<int>{2});
    EXPECT_EQ(drop->CurrentIndex(), 2);
    EXPECT_EQ(drop->CurrentText(), "PRE DSP");
    EXPECT_FALSE(drop->PopupVisible());
    // Picking an item leaves the tag set in SetUp untouched.
    EXPECT_EQ(drop->Tag(), 7);
}

TEST_F(DropDownTest, ClosingWithoutAPickKeepsTheSelection) {
    QSignalSpy chosen(drop, &SkinDropDown::chosen);
    QListWidget* list = Open();
    // Arrow keys only move the highlight. Escape then closes without posting chosen or changing
    // the index, and the next opening shows the kept index again.
    QTest::keyClick(list, Qt::Key_Down);  // highlight only
    EXPECT_EQ(list->currentRow(), 2);
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_FALSE(drop->PopupVisible());
    EXPECT_EQ(drop->CurrentIndex(), 1);
    EXPECT_EQ(chosen.count(), 0);

    // Reopened, the list shows the kept selection again.
    EXPECT_EQ(Open()->currentRow(), 1);
}

// The popup's height follows its content up to the cap. Three items fit under 100 pixels, forty
// are cut to exactly 100, and a requested width of 0 falls back to the control's own width.
TEST_F(DropDownTest, PopupHeightIsCappedByTheConfiguredHeight) {
    const QListWidget* list = Open();
    const int fullHeight = list->window()->height();
    drop->HidePopup();
    QStringList many;
    for (int i = 0; i < 40; ++i) many << QString::number(i);
    drop->SetItems(many);
    drop->SetPopupSize(0, 100);  // 0 width: the control's own
    Open();
    EXPECT_EQ(drop->PopupList()->window()->height(), 100);
    EXPECT_EQ(drop->PopupList()->window()->width(), drop->width());
    EXPECT_LT(fullHeight, 100);  // three items stay shorter than the cap
}

TEST(SkinDropDownItems, SettersAreSilentAndBounded) {
    SkinDropDown drop;
    QSignalSpy chosen(&drop, &SkinDropDown::chosen);
    EXPECT_EQ(drop.CurrentIndex(), -1);
    // With no items the index is -1, and a wheel notch has nothing to step to.
    Wheel(&drop, 120);  // an empty list: nothing to step to
    drop.SetItems({"x", "y"});
    // Filling the list selects the first item, and an out-of-range index clears the selection to
    // -1. None of these setters posts chosen.
    EXPECT_EQ(drop.CurrentIndex(), 0);
    drop.SetCurrentIndex(5);
    EXPECT_EQ(drop.CurrentIndex(), -1);
    drop.SetCurrentIndex(1);
    EXPECT_EQ(drop.CurrentText(), "y");
    EXPECT_EQ(chosen.count(), 0);
}

// ---- value label ------------------------------------------------------------------------------

TEST(ValueLabelText, NumbersFollowTheFormatRules) {
    // The shown number is value / divisor - offset, or the raw value when the divisor is 0. It
    // prints without decimals when whole and to one decimal otherwise: 155 / 10 - 15 = 0.5, 157 /
    // 10 - 0.5 = 15.2, and 2 / 3 = 0.67 prints as 0.7.
    struct Case { double value, divisor, offset; const char* text; };
    const Case cases[] = {
        {155, 10, 0, "G 15.5 dB"},
        {150, 10, 0, "G 15 dB"},
        {300, 10, 15, "G 15 dB"},   // raw 0..300 shown as -15..+15
        {0, 10, 15, "G -15 dB"},
        {155, 10, 15, "G 0.5 dB"},
        {-155, 10, 0, "G -15.5 dB"},  // a negative fraction keeps its decimal
        {157, 10, 0.5, "G 15.2 dB"},  // judged on the number shown
        {150, 10, 0.5, "G 14.5 dB"},
        {7, 0, 0, "G 7 dB"},          // no divisor: the value itself
        {2, 3, 0, "G 0.7 dB"},
    };
    ValueLabel label;
    for (const Case& c : cases) {
        label.SetFormat("G ", " dB", c.divisor, c.offset);
        label.SetValue(c.value);
        EXPECT_EQ(label.Text(), c.text) << c.value << "/" << c.divisor << "-" << c.offset;
    }
}

TEST(ValueLabelText, OffModesAndPlainText) {
    ValueLabel label;
    label.SetFormat("Thr ", "dB", 1, 0);
    // In this mode only 0 reads OFF; 1 and 5 print as numbers.
    label.SetOff(1, 0, 5);
    label.SetValue(0);
    EXPECT_EQ(label.Text(), "Thr OFF");
    label.SetValue(1);
    EXPECT_EQ(label.Text(), "Thr 1dB");
    label.SetValue(5);  // value 2 belongs to mode 2
    EXPECT_EQ(label.Text(), "Thr 5dB");

    // Switching to mode 2 redraws the held value 5 as OFF without a new SetValue, while 0 now
    // prints as a number. Mode 0 below shows every value as a number.
    label.SetOff(2, 0, 5);
    EXPECT_EQ(label.Text(), "Thr OFF");
    label.SetValue(0);
    EXPECT_EQ(label.Text(), "Thr 0dB");

    label.SetOff(0, 0, 0);
    EXPECT_EQ(label.Text(), "Thr 0dB");

    // Plain text replaces the formatted text. Values set meanwhile are still held and show once it
    // is cleared.
    label.SetPlainText("BYPASS");
    label.SetValue(42);
    EXPECT_EQ(label.Text(), "BYPASS");
    label.ClearPlainText();
    EXPECT_EQ(label.Text(), "Thr 42dB");
}

// ---- skin button -------------------------------------------------------------------------------

TEST(SkinButtonStates, HoverPressAndDisableChangeTheState) {
    SkinButton button("MUTE");
    button.resize(60, 24);
    // Away from the pointer, so the window does not open under it and start hovered.
    QCursor::setPos(QPoint(1500, 1000));
    button.move(300, 300);
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    QSignalSpy clicked(&button, &QAbstractButton::clicked);
    EXPECT_EQ(button.StateName(), "normal");
    // Enter and Leave are sent by hand rather than by moving the pointer. The state runs normal,
    // over on enter, down while pressed, over again on release with one click, normal after
    // leaving, and gray once disabled.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), button.mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(&button, &enter);
    EXPECT_EQ(button.StateName(), "over");
    QTest::mousePress(&button, Qt::LeftButton);
    EXPECT_EQ(button.StateName(), "down");
    QTest::mouseRelease(&button, Qt::LeftButton);
    EXPECT_EQ(button.StateName(), "over");
    EXPECT_EQ(clicked.count(), 1);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    EXPECT_EQ(button.StateName(), "normal");
    button.setEnabled(false);
    EXPECT_EQ(button.StateName(), "gray");
}

TEST(SkinButtonStates, LitAndCursor) {
    SkinButton button("SOLO");
    button.resize(60, 24);
    button.SetAccent(QColor(230, 200, 0));
    // Grabbed before and after SetLit so the same pixel can be compared.
    const QImage unlit = button.grab().toImage();
    button.SetLit(true);
    EXPECT_TRUE(button.Lit());
    const QImage lit = button.grab().toImage();
    // Beside the text the face takes the accent.
    const QColor face = lit.pixelColor(5, 12);
    // The accent is set to (230, 200, 0), so the checks allow for shading but require high red and
    // green and low blue.
    EXPECT_GT(face.red(), 150);
    EXPECT_GT(face.green(), 130);
    EXPECT_LT(face.blue(), 60);
    EXPECT_NE(unlit.pixelColor(5, 12), face);

    // The cursor is an arrow by default; SetHandCursor switches it to the pointing hand and back.
    EXPECT_EQ(button.cursor().shape(), Qt::ArrowCursor);
    button.SetHandCursor(true);
    EXPECT_EQ(button.cursor().shape(), Qt::PointingHandCursor);
    button.SetHandCursor(false);
    EXPECT_EQ(button.cursor().shape(), Qt::ArrowCursor);
}

// Ten caption names, each plain and with _mini, must be recognised as glyph styles and draw 20
// distinct, non-blank images. Other names, including menu_big and bare mini, are not glyph styles.
TEST(SkinButtonGlyphs, CaptionNamesDrawGlyphsAndEngagedFormsSwapColours) {
    const QStringList glyphs = {"menu", "plus", "color", "top", "toped", "tray",
                                "min",  "max",  "maxed", "exit"};
    std::set<QByteArray> drawn;
    for (const QString& base : glyphs) {
        for (const QString& name : {base, base + "_mini"}) {
            SkinButton button("X");
            button.resize(26, 26);
            button.SetStyleName(name);
            EXPECT_TRUE(button.DrawsGlyph()) << name.toStdString();
            // Converted to one pixel format so the byte comparison in the set reflects only the
            // picture.
            const QImage image = button.grab().toImage().convertToFormat(QImage::Format_RGB32);
            EXPECT_FALSE(Blank(image)) << name.toStdString();
            // The set keeps raw bytes, so two names drawing identical images collapse into one
            // entry and the count falls below 20.
            drawn.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()),
                                    int(image.sizeInBytes())));

            // The corner of the face is the fill: the state's face colour, or its text colour
            // for the engaged forms.
            const bool swapped = base == "toped" || base == "maxed";
            // Compared with the current skin's normal face, since the button is never hovered or
            // pressed.
            const ButtonFace& normal = CurrentSkin().buttonNormal;
            EXPECT_EQ(image.pixelColor(3, 3), swapped ? normal.text : normal.face) << name.toStdString();
        }
    }
    EXPECT_EQ(drawn.size(), 20u);  // every glyph and size draws differently

    SkinButton text("OK");
    for (const char* name : {"", "ok", "menu_big", "mini"}) {
        text.SetStyleName(name);
        EXPECT_FALSE(text.DrawsGlyph()) << name;
    }
}

// ---- text entry ---------------------------------------------------------------------------------

TEST(TextEntryKeys, MaxLengthEnterAndFocus) {
    // The dialog has a default button, so an Enter that got past the entry would click it.
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* entry = new TextEntry(&dialog);
    auto* other = new QPushButton("Other", &dialog);
    auto* fallback = new QPushButton("OK", &dialog);
    fallback->setDefault(true);
    layout->addWidget(entry);
    layout->addWidget(other);
    layout->addWidget(fallback);
    entry->setMaxLength(3);
    entry->SetTag(12);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QSignalSpy accepted(entry, &TextEntry::characterAccepted);
    QSignalSpy enter(entry, &TextEntry::enterPressed);
    QSignalSpy focused(entry, &TextEntry::focused);
    QSignalSpy defaultClicked(fallback, &QPushButton::clicked);

    // Focus starts elsewhere so the entry's setFocus is a real focus change, counted once by
    // focused.
    other->setFocus();
    // This colour is what the entry returns to when focus leaves it.
    entry->SetBackgroundColour(QColor(10, 20, 30));
    entry->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return entry->hasFocus(); }));
    EXPECT_EQ(focused.count(), 1);

    // Only three characters fit, so "." and "5" are refused and characterAccepted counts 3;
    // Backspace is counted as accepted too.
    QTest::keyClicks(entry, "-12.5");
    EXPECT_EQ(entry->text(), "-12");
    EXPECT_EQ(accepted.count(), 3);
    QTest::keyClick(entry, Qt::Key_Backspace);
    EXPECT_EQ(accepted.count(), 4);

    // Both Return and Enter post enterPressed and stop at the entry.
    QTest::keyClick(entry, Qt::Key_Return);
    QTest::keyClick(entry, Qt::Key_Enter);
    EXPECT_EQ(enter.count(), 2);
    EXPECT_EQ(defaultClicked.count(), 0);  // Enter stops at the box
    EXPECT_TRUE(dialog.isVisible());

    // A highlight set by the owner is undone when focus moves.
    QPalette marked = entry->palette();
    marked.setColor(QPalette::Base, Qt::red);
    entry->setPalette(marked);
    other->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !entry->hasFocus(); }));
    // Leaving the box restores Base to the colour from SetBackgroundColour, discarding the owner's
    // red.
    EXPECT_EQ(entry->palette().color(QPalette::Base), QColor(10, 20, 30));
    EXPECT_EQ(entry->Tag(), 12);
}

// ---- painting smoke test ---------------------------------------------------------------------------

TEST(ControlPainting, EveryControlPaintsSomething) {
    // Each control, sized to its own size hint, must paint more than one flat colour. A null grab
    // fails without calling Blank.
    std::vector<std::unique_ptr<QWidget>> widgets;
    auto fader = std::make_unique<SkinSlider>(Qt::Vertical);
    fader->SetRange(0, 70);
    fader->SetPosition(20);
    auto knob = std::make_unique<SkinSlider>(Qt::Vertical);
    knob->SetKnob(true);
    knob->SetRange(0, 60);
    auto pan = std::make_unique<SkinSlider>(Qt::Horizontal);
    auto drop = std::make_unique<SkinDropDown>();
    drop->SetItems({"-12dB/Oct", "-18dB/Oct"});
    auto label = std::make_unique<ValueLabel>();
    label->SetBorder(true);
    label->SetValue(155);
    auto button = std::make_unique<SkinButton>("MUTE");
    auto entry = std::make_unique<TextEntry>();
    entry->setText("0.0");
    widgets.push_back(std::move(fader));
    widgets.push_back(std::move(knob));
    widgets.push_back(std::move(pan));
    widgets.push_back(std::move(drop));
    widgets.push_back(std::move(label));
    widgets.push_back(std::move(button));
    widgets.push_back(std::move(entry));
    for (auto& widget : widgets) {
        widget->resize(widget->sizeHint());
        const QImage image = widget->grab().toImage();
        EXPECT_FALSE(image.isNull()) << widget->metaObject()->className();
        if (!image.isNull()) EXPECT_FALSE(Blank(image)) << widget->metaObject()->className();
    }
}

}  // namespace
}  // namespace veldar::ui
