// The console's push button: skin faces for normal, hover, pressed and disabled, a lit look for
// toggles (MUTE, SOLO, page tabs), and vector glyphs for the window caption buttons.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>

namespace veldar::ui {

class SkinButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit SkinButton(const QString& text = {}, QWidget* parent = nullptr);

    // "menu", "plus", "color", "top", "toped", "tray", "min", "max", "maxed", "exit" and their
    // "_mini" forms draw a glyph; any other name draws the text.
    void SetStyleName(const QString& name);
    QString StyleName() const { return style_; }
    bool DrawsGlyph() const;
    // "normal", "over", "down" or "gray".
    QString StateName() const;
    // Independent of QAbstractButton's checkable: the owner lights it from its state.
    void SetLit(bool lit);
    // A text too wide for one line goes onto more before it is shrunk or cut.
    void SetWrap(bool wrap) { wrap_ = wrap; update(); }
    bool Lit() const { return lit_; }
    void SetAccent(const QColor& colour);
    QColor Accent() const { return accent_; }
    // A pointing hand while the pointer is over the button; otherwise the arrow.
    void SetHandCursor(bool hand);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    void PaintGlyph(class QPainter& painter, const QRectF& box, const QColor& line,
                    const QColor& fill) const;

    QString style_;
    bool lit_ = false;
    bool hovered_ = false;
    QColor accent_;
    bool wrap_ = false;
};

}  // namespace veldar::ui
