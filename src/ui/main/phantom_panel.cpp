/*
 * Builds the phantom page: a title and kButtons buttons in rows of eight, each calling
 * TogglePhantomPage with its number when clicked. Refresh reads each lamp from input n-1's phantom
 * field and runs on allChanged, on stripChanged for strips below kButtons, and after every
 * relabel.
 */
#include "ui/main/phantom_panel.h"

#include <QEvent>
#include <QPainter>

#include "console/console.h"
#include "ui/controls/skin_button.h"
#include "ui/controls/value_label.h"
#include "ui/main/main_texts.h"
#include "ui/skin.h"

namespace veldar::ui {

PhantomPanel::PhantomPanel(Console& console, QWidget* parent) : QWidget(parent), console_(console) {
    setObjectName(QStringLiteral("phantomPanel"));
    title_ = new ValueLabel(this);
    title_->setObjectName(QStringLiteral("title"));
    title_->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    title_->SetTextColour(CurrentSkin().text);
    title_->setGeometry(20, 10, 400, 30);
    for (int n = 1; n <= kButtons; ++n) {
        auto* b = new SkinButton(QString(), this);
        b->setObjectName(QStringLiteral("phantom%1").arg(n));
        // Buttons are 100 by 50 on a 110 by 60 pitch; button 10 lands in column 1, row 1, at x
        // 130, y 120.
        b->setGeometry(20 + ((n - 1) % 8) * 110, 60 + ((n - 1) / 8) * 60, 100, 50);
        b->SetAccent(CurrentSkin().accentPhantom);
        connect(b, &SkinButton::clicked, this, [this, n] { console_.Strips().TogglePhantomPage(n); });
        buttons_[static_cast<size_t>(n - 1)] = b;
    }
    connect(&console_, &Console::stripChanged, this, [this](int strip) {
        // Only strips that have a button can change a lamp here, so other strip numbers are
        // ignored.
        if (strip >= 0 && strip < kButtons) Refresh();
    });
    connect(&console_, &Console::allChanged, this, &PhantomPanel::Refresh);
    Relabel();
}

void PhantomPanel::Refresh() {
    const auto& inputs = console_.State().inputs;
    for (int n = 1; n <= kButtons; ++n) Button(n)->SetLit(inputs[static_cast<size_t>(n - 1)].phantom != 0);
}

void PhantomPanel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) Relabel();
    QWidget::changeEvent(event);
}

void PhantomPanel::Relabel() {
    title_->SetPlainText(MainTexts::tr("PHANTOM"));
    title_->setAccessibleName(MainTexts::tr("PHANTOM"));
    for (int n = 1; n <= kButtons; ++n) {
        Button(n)->setText(MainTexts::tr("CH %1").arg(n));
        Button(n)->setAccessibleName(MainTexts::tr("48 V of %1").arg(MainTexts::tr("input %1").arg(n)));
    }
    // Relabel ends with Refresh, so the construction-time call also sets the first lamp states.
    Refresh();
}

void PhantomPanel::paintEvent(QPaintEvent*) { PaintPanel(*this); }

}  // namespace veldar::ui
