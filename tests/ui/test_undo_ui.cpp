// UNDO and REDO in the main window, their shortcuts, the change log window and the recall
// safes' grid, driven through the real widgets.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "console/console.h"
#include "tests/support/loopback_fixture.h"
#include "ui/app/settings.h"
#include "ui/controls/skin_button.h"
#include "ui/controls/skin_slider.h"
#include "ui/controls/value_label.h"
#include "ui/main/change_log_panel.h"
#include "ui/main/device_panel.h"
#include "ui/main/main_window.h"
#include "ui/main/recall_safes_dialog.h"
#include "ui/main/side_panel.h"
#include "ui/main/strip_widgets.h"
#include "ui/main/top_bar.h"

namespace veldar::ui {
namespace {

// Builds a shown 1920x1080 main window over a Console with a manual clock and temporary data and
// config directories. The clock and both directories are declared before settings, console and
// window, so they exist when those are built.
class UndoUiTest : public ::testing::Test {
protected:
    UndoUiTest() : settings(configDir.path()), console(Options()), window(console, settings) {
        window.resize(1920, 1080);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        test::StepFor(clock, 20);
    }

    ConsoleOptions Options() {
        ConsoleOptions o;
        o.dataDir = dataDir.path();
        o.localPort = 0;
        o.clock = &clock;
        return o;
    }

    // Presses on the thumb's centre, moves halfway, then moves to ThumbCentre(position) and
    // releases there, so the slider sees a real vertical drag rather than a jump. Afterwards it
    // steps the clock so the change is processed.
    void DragFader(SkinSlider* fader, int position) {
        const QPoint start = fader->ThumbRect().center();
        const int end = fader->ThumbCentre(position);
        QTest::mousePress(fader, Qt::LeftButton, {}, start);
        QTest::mouseMove(fader, QPoint(start.x(), (start.y() + end) / 2));
        QTest::mouseMove(fader, QPoint(start.x(), end));
        QTest::mouseRelease(fader, Qt::LeftButton, {}, QPoint(start.x(), end));
        test::StepFor(clock, 10);
    }

    ManualClock clock;
    QTemporaryDir dataDir;
    QTemporaryDir configDir;
    Settings settings;
    Console console;
    MainWindow window;
};

TEST_F(UndoUiTest, ADragIsOneStepTakenBackByButtonsAndShortcuts) {
    SkinButton* undo = window.Top()->UndoButton();
    SkinButton* redo = window.Top()->RedoButton();
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    const int32_t before = console.State().inputs[2].volume;

    DragFader(window.InputStrip(2)->Fader(), 10);
    const int32_t after = console.State().inputs[2].volume;
    ASSERT_NE(after, before);
    // The midway move gives the drag motion between press and release, and the whole drag must
    // still count as one history step.
    EXPECT_EQ(console.History().Size(), 1u) << "press to release is one step";
    EXPECT_TRUE(undo->isEnabled());
    // The tip names the strip counting from 1, so input index 2 is CH 3.
    EXPECT_TRUE(undo->toolTip().startsWith("Undo CH 3 ")) << undo->toolTip().toStdString();
    EXPECT_TRUE(undo->toolTip().endsWith("-> 0dB")) << undo->toolTip().toStdString();

    QTest::mouseClick(undo, Qt::LeftButton, {}, undo->rect().center());
    test::StepFor(clock, 10);
    EXPECT_EQ(console.State().inputs[2].volume, before);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_TRUE(redo->isEnabled());
    EXPECT_EQ(console.History().Size(), 1u) << "pressing UNDO is no step";

    struct Key {
        QKeyCombination keys;
        int32_t volume;
    };
    // In order: Ctrl+Shift+Z redoes to after, Ctrl+Z undoes to before, and Ctrl+Y redoes again, so
    // both redo shortcuts are checked.
    for (const Key& k : {Key{Qt::CTRL | Qt::SHIFT | Qt::Key_Z, after}, Key{Qt::CTRL | Qt::Key_Z, before},
                         Key{Qt::CTRL | Qt::Key_Y, after}}) {
        // key() and keyboardModifiers() split the combination into the two arguments
        // QTest::keyClick takes.
        QTest::keyClick(&window, k.keys.key(), k.keys.keyboardModifiers());
        EXPECT_EQ(console.State().inputs[2].volume, k.volume);
    }
}

TEST_F(UndoUiTest, TheChangeLogListsStepsAndARowSelectsItsControl) {
    DragFader(window.InputStrip(4)->Fader(), 20);
    // The selection is first moved to strip 0, so the row click below has to change it to strip 4.
    console.Select(0, 1);
    QMenu* menu = window.findChild<SidePanel*>()->SystemMenu();
    QAction* open = menu->findChild<QAction*>(QStringLiteral("changeLogAction"));
    ASSERT_NE(open, nullptr);
    open->trigger();
    ChangeLogPanel* panel = nullptr;
    // The panel is a top-level window found among the visible ones; if several match, the last one
    // wins.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* p = qobject_cast<ChangeLogPanel*>(w); p && p->isVisible()) panel = p;
    }
    ASSERT_NE(panel, nullptr) << "the SYSTEM menu opens the change log";
    QTableWidget* table = panel->Table();
    // Only the drag is logged, because selecting is no step.
    ASSERT_EQ(table->rowCount(), 1);
    // Column 1 names the strip counting from 1, so index 4 is CH 5; column 4 gives the source,
    // which is "desk" for a change made in the window.
    EXPECT_EQ(table->item(0, 1)->text(), "CH 5");
    EXPECT_EQ(table->item(0, 4)->text(), "desk");

    // Clicking a cell in the row selects the strip and control that the step changed.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(0, 2)).center());
    EXPECT_EQ(console.SelectedStrip(), 4);
    EXPECT_EQ(console.SelectedCode(), kCodeVolume);

    ASSERT_TRUE(console.Undo());
    // Undo adds its own row, with source "undo", instead of removing the step's row.
    EXPECT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->item(1, 4)->text(), "undo");
}

TEST_F(UndoUiTest, SafesComeFromTheProfileAndTheGridGivesThemBack) {
    // "inputs.0-3" covers a range of inputs and "outputs.*.geq" the graphic EQ of every output.
    // LoadRecallSafes moves them from the profile into the console, which lights the button and
    // fills the indicator.
    settings.SetRecallSafes({"inputs.0-3", "outputs.*.geq"});
    LoadRecallSafes(console, settings);
    auto* indicator = window.Devices()->findChild<ValueLabel*>(QStringLiteral("recallSafesIndicator"));
    auto* button = window.Devices()->findChild<SkinButton*>(QStringLiteral("recallSafes"));
    ASSERT_NE(indicator, nullptr);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->Lit());
    EXPECT_EQ(indicator->Text(), "SAFE: inputs.0-3, outputs.*.geq");

    RecallSafesDialog dialog(console.Safes());
    // Box takes whether the strip is an output, the strip index, and a column. Column 0 is the
    // whole strip, and block columns start at 1 plus the SafeBlock value.
    EXPECT_TRUE(dialog.Box(false, 3, 0)->isChecked());
    EXPECT_FALSE(dialog.Box(false, 4, 0)->isChecked());
    EXPECT_TRUE(dialog.Box(true, 9, 1 + static_cast<int>(SafeBlock::GraphicEq))->isChecked());
    dialog.Box(false, 3, 0)->setChecked(false);
    dialog.Box(false, 7, 1 + static_cast<int>(SafeBlock::Eq))->setChecked(true);
    // Unchecking input 3 narrows the range to 0-2, and a single checked block is written as
    // strip.block. Chosen builds the selectors from the grid, not from the console.
    EXPECT_EQ(dialog.Chosen().Selectors(), (QStringList{"inputs.0-2", "inputs.7.eq", "outputs.*.geq"}));

    // A damaged profile entry is dropped, the rest kept.
    settings.SetRecallSafes({"inputs.99", "outputs.2"});
    LoadRecallSafes(console, settings);
    EXPECT_EQ(console.Safes().Selectors(), QStringList{"outputs.2"});
    console.Safes().Clear();
    // Clear acts on the safes alone. After NotifySafesChanged is called, the button goes dark and
    // the indicator hides.
    console.NotifySafesChanged();
    EXPECT_FALSE(button->Lit());
    // isVisibleTo the parent tests the indicator's own hidden state, whether or not the panel
    // itself is on screen.
    EXPECT_FALSE(indicator->isVisibleTo(indicator->parentWidget()));
}

}  // namespace
}  // namespace veldar::ui
