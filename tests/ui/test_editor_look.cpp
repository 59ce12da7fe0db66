// The processing editors as an operator meets them in the main window, on a full-HD screen and
// on a small laptop one: every control fits its place without covering another, says what it
// is in a tooltip, stays above the visible edge, and Tab reaches it.
#include <QAbstractScrollArea>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <set>

#include "console/console.h"
#include "ui/app/settings.h"
#include "ui/controls/skin_button.h"
#include "ui/controls/skin_dropdown.h"
#include "ui/controls/skin_slider.h"
#include "ui/editors/editor_host.h"
#include "ui/editors/editor_page.h"
#include "ui/main/main_window.h"

namespace veldar::ui {
namespace {

// Fixture for the look tests: a main window built on a console and settings whose files live in
// fresh temporary directories; no test here connects it to a mixer.
class EditorLookTest : public ::testing::Test {
protected:
    // Settings takes configDir's path and Options() reads dataDir's, which works because both
    // directories are declared, and so constructed, before settings, console and window.
    EditorLookTest() : settings(configDir.path()), console(Options()), window(console, settings) {}

    // Points the console's data at the fixture's new temporary directory, so each test starts from
    // an empty data folder.
    ConsoleOptions Options() {
        ConsoleOptions o;
        o.dataDir = dataDir.path();
        o.localPort = 0;
        return o;
    }

    // The controls an operator works on the shown page.
    static std::vector<QWidget*> Controls(QWidget* page) {
        // Searches every descendant, not only direct children, for sliders, buttons, drop-downs
        // and lists; isVisibleTo(page) drops those hidden within the page, such as the filters on
        // an effect strip.
        std::vector<QWidget*> controls;
        for (QWidget* w : page->findChildren<QWidget*>()) {
            const bool control = qobject_cast<SkinSlider*>(w) || qobject_cast<SkinButton*>(w) ||
                                 qobject_cast<SkinDropDown*>(w) || qobject_cast<QListWidget*>(w);
            if (control && w->isVisibleTo(page)) controls.push_back(w);
        }
        return controls;
    }

    // Maps the widget's top-left into page coordinates and keeps its size, so controls nested in
    // different containers compare in one frame: a 30x24 button at (5,5) inside a group placed at
    // (100,40) gives (105,45) 30x24.
    static QRect OnPage(QWidget* page, QWidget* w) { return QRect(w->mapTo(page, QPoint(0, 0)), w->size()); }

    QTemporaryDir dataDir;
    QTemporaryDir configDir;
    Settings settings;
    Console console;
    MainWindow window;
};

// One editor to open: the kind and the zero-based strip index handed to OpenEditor.
struct Target {
    EditorKind kind;
    int index;
};
// A channel (filters shown), an effect strip (filters hidden), MAIN and a bus.
constexpr Target kTargets[] = {{EditorKind::Peq, 2},      {EditorKind::Peq, 12},     {EditorKind::Dynamics, 0},
                               {EditorKind::Effects, 12}, {EditorKind::Sends, 5},    {EditorKind::Limiter, 0},
                               {EditorKind::Limiter, 4},  {EditorKind::GraphicEq, 0}};

TEST_F(EditorLookTest, ControlsFitTheirPlaceSayWhatTheyAreAndStayInView) {
    // The same window is resized and shown for each size, so the small-screen pass checks the
    // layout after shrinking from full HD.
    for (const QSize screen : {QSize(1920, 1080), QSize(1366, 768)}) {
        window.resize(screen);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        auto* scroll = window.findChild<QAbstractScrollArea*>();
        ASSERT_NE(scroll, nullptr);
        for (const Target t : kTargets) {
            window.OpenEditor(t.kind, t.index);
            // Lets the event loop run so pending layout and show events land before any geometry
            // is read.
            QTest::qWait(10);
            EditorPage* page = window.Editors()->Current();
            ASSERT_NE(page, nullptr);
            const QString where = QStringLiteral("%1x%2 editor %3 on %4")
                                      .arg(screen.width())
                                      .arg(screen.height())
                                      .arg(int(t.kind))
                                      .arg(t.index);
            // With the strip area scrolled home, the page's lowest control is above the edge.
            const int visibleBottom = scroll->viewport()->height() - page->mapTo(window.Editors()->Current()->parentWidget(), QPoint(0, 0)).y();
            const std::vector<QWidget*> controls = Controls(page);
            ASSERT_FALSE(controls.empty()) << where.toStdString();
            for (size_t i = 0; i < controls.size(); ++i) {
                QWidget* c = controls[i];
                const QRect r = OnPage(page, c);
                const std::string name = where.toStdString() + " " + c->metaObject()->className() + " " +
                                         c->accessibleName().toStdString();
                // QRect::contains and bottom() are inclusive, so a control that reaches exactly
                // the page's last pixel row still passes.
                EXPECT_TRUE(page->rect().contains(r)) << name;
                EXPECT_LE(r.bottom(), visibleBottom) << name;
                // The shorter side is checked, so thin sliders and flat buttons alike must be at
                // least 20 pixels across.
                EXPECT_GE(std::min(r.width(), r.height()), 20) << name << " is too small to grab";
                EXPECT_FALSE(c->toolTip().isEmpty()) << name << " has no tooltip";
                // Starting at i + 1 checks each pair of controls once.
                for (size_t j = i + 1; j < controls.size(); ++j) {
                    // A list's own scroll bars and viewport are part of it.
                    if (c->isAncestorOf(controls[j]) || controls[j]->isAncestorOf(c)) continue;
                    EXPECT_FALSE(r.intersects(OnPage(page, controls[j])))
                        << name << " covers " << controls[j]->metaObject()->className() << " "
                        << controls[j]->accessibleName().toStdString();
                }
            }
            // Captions and values are shown whole, and in view.
            for (QLabel* label : page->findChildren<QLabel*>()) {
                // Word-wrapped labels are skipped, since their text spreads over several lines and
                // would fail the single-line width check.
                if (!label->isVisibleTo(page) || label->text().isEmpty() || label->wordWrap()) continue;
                EXPECT_LE(OnPage(page, label).bottom(), visibleBottom)
                    << where.toStdString() << " label '" << label->text().toStdString() << "' is below the edge";
                // One pixel of slack allows for rounding between the font's advance and the
                // contents width.
                EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width() + 1)
                    << where.toStdString() << " label '" << label->text().toStdString() << "' is cut";
            }
        }
    }
}

TEST_F(EditorLookTest, TabWalksEveryControlOfThePage) {
    window.resize(1920, 1080);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (const Target t : kTargets) {
        window.OpenEditor(t.kind, t.index);
        EditorPage* page = window.Editors()->Current();
        std::set<QWidget*> expected;
        for (QWidget* c : Controls(page)) {
            // Only enabled controls whose focus policy includes TabFocus are expected; disabled or
            // click-only ones are left out.
            if (c->isEnabled() && c->focusPolicy() & Qt::TabFocus) expected.insert(c);
        }
        ASSERT_FALSE(expected.empty());
        // The set is ordered by pointer, so the starting control is arbitrary; the walk follows a
        // cycle, so any member serves.
        QWidget* first = *expected.begin();
        std::set<QWidget*> reached;
        QWidget* w = first;
        // Around the page's chain until it comes back.
        for (int step = 0; step < 2000; ++step) {
            // Widgets outside the expected set, such as labels or the window's other controls, are
            // passed over but not counted.
            if (expected.count(w)) reached.insert(w);
            w = w->nextInFocusChain();
            if (w == first) break;
        }
        for (QWidget* c : expected) {
            EXPECT_TRUE(reached.count(c)) << int(t.kind) << " " << c->metaObject()->className() << " "
                                          << c->accessibleName().toStdString() << " is never reached by Tab";
        }
    }
}

}  // namespace
}  // namespace veldar::ui
