/*
 * A QLineEdit styled from the current skin that reports Enter, accepted characters and focus to
 * its owner. Key and input-method events go to QLineEdit first, and characterAccepted fires only
 * when the text actually changed. Enter and Return are swallowed and become enterPressed. The
 * chosen background is kept in a field and written to the palette's Base role on construction, on
 * each change and on every focus change.
 */
#include "ui/controls/text_entry.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include "ui/skin.h"

namespace veldar::ui {

TextEntry::TextEntry(QWidget* parent) : QLineEdit(parent) {
    const Skin& skin = CurrentSkin();
    setFont(skin.UiFont());
    background_ = skin.fieldFace;
    QPalette colours = palette();
    colours.setColor(QPalette::Text, skin.fieldText);
    colours.setColor(QPalette::Highlight, skin.fieldHighlight);
    colours.setColor(QPalette::HighlightedText, skin.buttonLitText);
    setPalette(colours);
    ApplyBackground();
}

void TextEntry::SetBackgroundColour(const QColor& colour) {
    background_ = colour;
    ApplyBackground();
}

void TextEntry::ApplyBackground() {
    QPalette colours = palette();
    colours.setColor(QPalette::Base, background_);
    setPalette(colours);
}

void TextEntry::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        emit enterPressed();
        return;
    }
    // QLineEdit already refuses characters beyond maxLength(); a character counts as accepted
    // when it changed the text.
    const QString before = text();
    const QString typed = event->text();
    QLineEdit::keyPressEvent(event);
    // Backspace counts as a character, so a deletion that changes the text also emits
    // characterAccepted. Arrow keys carry no text and never do.
    const bool character = !typed.isEmpty() && (typed.at(0).isPrint() || typed.at(0) == u'\b');
    if (character && text() != before) emit characterAccepted();
}

void TextEntry::inputMethodEvent(QInputMethodEvent* event) {
    const QString before = text();
    QLineEdit::inputMethodEvent(event);
    // Only a committed string counts. Pre-edit updates during composition leave commitString
    // empty.
    if (!event->commitString().isEmpty() && text() != before) emit characterAccepted();
}

void TextEntry::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    ApplyBackground();
    emit focused();
}

void TextEntry::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    ApplyBackground();
}

}  // namespace veldar::ui
