/*
 * Base of every editor page: it records the strip it is open on, refreshes only while visible and
 * only for changes that concern that strip, and runs a 50 ms one-shot timer on the console's clock
 * that rearms before each Tick. Open ignores an index outside its kind's strip count, leaving the
 * page as it was.
 */
#include "ui/editors/editor_page.h"

#include <QEvent>
#include <QPainter>

#include "ui/skin.h"

namespace veldar::ui {

namespace {
constexpr int kTimerMs = 50;
}

EditorPage::EditorPage(Console& console, EditorKind kind, QWidget* parent)
    : QWidget(parent), console_(console), kind_(kind) {
    setAutoFillBackground(false);
    timer_ = console_.Time().MakeTimer([this] {
        // Restarted first: a tick that closes the page stops it for good.
        timer_->Start(kTimerMs);
        Tick();
    });
    // Hidden pages ignore change signals; Open runs Refresh itself, so nothing is missed while
    // hidden.
    connect(&console_, &Console::stripChanged, this, [this](int strip) {
        if (isVisible() && Concerns(strip)) Refresh();
    });
    connect(&console_, &Console::allChanged, this, [this] {
        if (isVisible()) Refresh();
    });
    hide();
}

void EditorPage::Open(int index) {
    const int count = ForOutputs() ? kOutputStripCount : kInputStripCount;
    if (index < 0 || index >= count) return;
    index_ = index;
    // The subclass prepares in Opened and the controls load in Refresh before the page shows and
    // the timer starts.
    Opened();
    Refresh();
    show();
    raise();
    timer_->Start(kTimerMs);
}

void EditorPage::Close() {
    // Closing runs only for a page that was shown, so closing an already hidden page, as
    // EditorHost::Show does to every other page, calls no hook.
    if (isVisible()) Closing();
    timer_->Stop();
    hide();
}

bool EditorPage::Concerns(int strip) const {
    // MAIN's two sides move together: a change on either concerns an editor on either.
    const bool mainSide = ForOutputs() && Index() <= 1;
    return strip == Strip() || (mainSide && (strip == kFirstOutputStrip || strip == kFirstOutputStrip + 1));
}

void EditorPage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) Relabel();
    QWidget::changeEvent(event);
}

void EditorPage::paintEvent(QPaintEvent*) { PaintPanel(*this, CurrentSkin().panel); }

}  // namespace veldar::ui
