// The top bar on its own: presses go out as signals and change nothing by themselves; what the
// bar shows comes from the Console.
#include <gtest/gtest.h>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "console/console.h"
#include "console/group_actions.h"
#include "ui/controls/skin_button.h"
#include "ui/controls/text_entry.h"
#include "ui/main/page_tab.h"
#include "ui/main/top_bar.h"

namespace veldar::ui {
namespace {

// Builds a Console over a temporary data directory and a manual clock, with a TopBar on it shown
// at 1280x80. dataDir and clock are declared before console, so Options() reads them after they
// are constructed.
class TopBarTest : public ::testing::Test {
protected:
    TopBarTest() : console(Options()), bar(console) {
        bar.resize(1280, 80);
        bar.show();
    }

    ConsoleOptions Options() {
        ConsoleOptions o;
        o.dataDir = dataDir.path();
        o.localPort = 0;
        o.clock = &clock;
        return o;
    }

    QTemporaryDir dataDir;
    ManualClock clock;
    Console console;
    TopBar bar;
};

// Clicks at the widget's centre, so the press lands on it whatever its size.
void Click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

TEST_F(TopBarTest, PressesOnlyAskAndTheButtonsShowTheConsolesGroups) {
    QSignalSpy mute(&bar, &TopBar::muteGroupPressed);
    QSignalSpy control(&bar, &TopBar::controlGroupPressed);
    QSignalSpy page(&bar, &TopBar::pageRequested);
    Click(bar.MuteGroupButton(3));
    Click(bar.ControlGroupButton(2));
    Click(bar.Tab(4));
    ASSERT_EQ(mute.count(), 1);
    // Each signal carries the number as pressed: mute group 3, control group 2 and page 4.
    EXPECT_EQ(mute[0][0].toInt(), 3);
    ASSERT_EQ(control.count(), 1);
    EXPECT_EQ(control[0][0].toInt(), 2);
    ASSERT_EQ(page.count(), 1);
    EXPECT_EQ(page[0][0].toInt(), 4);
    // Nobody carried the presses out, so nothing is engaged or lit.
    EXPECT_FALSE(console.Groups().MuteGroupEngaged(3));
    // controlGroupEngaged is indexed from 0, so control group 2 is element 1.
    EXPECT_EQ(console.State().controlGroupEngaged[1], 0);
    // The lamps are redrawn from the console's state, not from the presses, so they stay dark.
    bar.RefreshGroupButtons();
    EXPECT_FALSE(bar.MuteGroupButton(3)->Lit());
    EXPECT_FALSE(bar.ControlGroupButton(2)->Lit());

    console.EngageMuteGroup(3, true);
    console.EngageControlGroup(2, true);
    bar.RefreshGroupButtons();
    // All four groups are checked, so in each row only the engaged group lights.
    for (int g = 1; g <= 4; ++g) {
        SCOPED_TRACE(g);
        EXPECT_EQ(bar.MuteGroupButton(g)->Lit(), g == 3);
        EXPECT_EQ(bar.ControlGroupButton(g)->Lit(), g == 2);
    }
}

TEST_F(TopBarTest, EnterInEitherBoxHandsOnItsTextAndWhichBoxItCameFrom) {
    QSignalSpy entered(&bar, &TopBar::valueEntered);
    const int volume = console.State().inputs[0].volume;
    struct Case {
        TextEntry* box;
        const char* text;
        bool frequency;
    };
    for (const Case& c :
         {Case{bar.ValueBox(), "-6", false}, Case{bar.FrequencyBox(), "1k", true}}) {
        SCOPED_TRACE(c.text);
        entered.clear();
        c.box->setFocus();
        c.box->setText(QString::fromLatin1(c.text));
        // QLineEdit's setText resets the modified flag, so it is set again as if the text had been
        // typed.
        c.box->setModified(true);
        QTest::keyClick(c.box, Qt::Key_Return);
        ASSERT_EQ(entered.count(), 1);
        EXPECT_EQ(entered[0][0].toString(), QString::fromLatin1(c.text));
        // The second argument tells the boxes apart: false for the value box, true for the
        // frequency box.
        EXPECT_EQ(entered[0][1].toBool(), c.frequency);
        EXPECT_FALSE(c.box->isModified()) << "the typed text is handed over";
    }
    // Neither entry changes the console, because the bar only emits.
    EXPECT_EQ(console.State().inputs[0].volume, volume);
}

// The SOLO indicator lights while any strip is soloed; a click asks to clear them.
TEST(TopBarSolo, LightsWhileAnySoloIsOn) {
    ConsoleOptions options;
    options.localPort = 0;
    Console console(options);
    TopBar bar(console);
    EXPECT_FALSE(bar.SoloIndicator()->Lit());
    console.Strips().ToggleSolo(3);
    EXPECT_TRUE(bar.SoloIndicator()->Lit());
    console.Strips().ToggleSolo(kFirstOutputStrip + 4);
    // The output strip stays soloed after strip 3 is toggled off, so the lamp follows any solo,
    // not the last one pressed.
    console.Strips().ToggleSolo(3);
    EXPECT_TRUE(bar.SoloIndicator()->Lit()) << "AUX 3 still soloed";
    QSignalSpy clear(&bar, &TopBar::clearSoloRequested);
    bar.SoloIndicator()->click();
    // The click only emits clearSoloRequested; the solos are cleared by the console call below,
    // and only then does the lamp go dark.
    EXPECT_EQ(clear.count(), 1);
    console.Strips().ClearSolo();
    EXPECT_FALSE(bar.SoloIndicator()->Lit());
}

}  // namespace
}  // namespace veldar::ui
