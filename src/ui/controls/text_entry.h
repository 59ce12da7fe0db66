// A one-line entry box for typed values and names: tells its owner about each accepted
// character, about Enter (which it keeps to itself) and about gaining focus.
#pragma once

#include <QColor>
#include <QLineEdit>

namespace veldar::ui {

class TextEntry : public QLineEdit {
    Q_OBJECT

public:
    explicit TextEntry(QWidget* parent = nullptr);

    void SetTag(int tag) { tag_ = tag; }
    int Tag() const { return tag_; }
    // The background the box returns to whenever it gains or loses focus.
    void SetBackgroundColour(const QColor& colour);
    QColor BackgroundColour() const { return background_; }

signals:
    void characterAccepted();
    // Enter or Return; the key goes no further (no default button fires).
    void enterPressed();
    void focused();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void ApplyBackground();

    int tag_ = 0;
    QColor background_;
};

}  // namespace veldar::ui
