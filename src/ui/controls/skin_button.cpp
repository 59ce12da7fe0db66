/*
 * Draws a push button entirely by hand from the current skin. Its look comes from the state name
 * given by StateName, the lit flag with its accent colour, and the style name. GlyphBase either
 * maps the style name to one of ten vector glyphs or leaves it empty, in which case the text is
 * drawn. event keeps the hover flag that StateName reads. paintEvent picks the skin face,
 * recolours it when the button is lit, then hands glyph buttons to PaintGlyph and paints text
 * buttons as a bevelled gradient.
 */
#include "ui/controls/skin_button.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <algorithm>

#include "ui/skin.h"

namespace veldar::ui {

namespace {

// Maps a style name to its glyph with any "_mini" suffix removed, or to an empty string when it
// names no glyph: "max_mini" gives "max", while "wide_mini" gives empty.
QString GlyphBase(const QString& style) {
    static const QStringList kGlyphs = {
        QStringLiteral("menu"), QStringLiteral("plus"), QStringLiteral("color"),
        QStringLiteral("top"),  QStringLiteral("toped"), QStringLiteral("tray"),
        QStringLiteral("min"),  QStringLiteral("max"),  QStringLiteral("maxed"),
        QStringLiteral("exit")};
    QString base = style;
    if (base.endsWith(QStringLiteral("_mini"))) base.chop(5);
    return kGlyphs.contains(base) ? base : QString();
}

bool GlyphIsMini(const QString& style) { return style.endsWith(QStringLiteral("_mini")); }

// The "engaged" forms of the pin and maximise glyphs draw inverted.
bool GlyphSwapsColours(const QString& base) {
    return base == QStringLiteral("toped") || base == QStringLiteral("maxed");
}

}  // namespace

SkinButton::SkinButton(const QString& text, QWidget* parent) : QAbstractButton(parent) {
    setText(text);
    setFont(CurrentSkin().UiFont());
    setFocusPolicy(Qt::StrongFocus);
    // WA_Hover makes the widget receive the HoverEnter and HoverLeave events that event uses to
    // track the pointer.
    setAttribute(Qt::WA_Hover);
    accent_ = CurrentSkin().buttonLit;
}

void SkinButton::SetStyleName(const QString& name) {
    style_ = name;
    update();
}

bool SkinButton::DrawsGlyph() const { return !GlyphBase(style_).isEmpty(); }

QString SkinButton::StateName() const {
    // Disabled wins over pressed, and pressed wins over hovered, so a button held down under the
    // pointer reads "down".
    if (!isEnabled()) return QStringLiteral("gray");
    if (isDown()) return QStringLiteral("down");
    if (hovered_) return QStringLiteral("over");
    return QStringLiteral("normal");
}

void SkinButton::SetLit(bool lit) {
    if (lit_ == lit) return;
    lit_ = lit;
    update();
}

void SkinButton::SetAccent(const QColor& colour) {
    accent_ = colour.isValid() ? colour : CurrentSkin().buttonLit;
    update();
}

void SkinButton::SetHandCursor(bool hand) {
    if (hand) {
        setCursor(Qt::PointingHandCursor);
    } else {
        unsetCursor();
    }
}

bool SkinButton::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::Enter:
        case QEvent::HoverEnter:
            // Both the enter/leave and the hover event pairs are handled; the flag check repaints
            // only when the hover state really changes.
            if (!hovered_) {
                hovered_ = true;
                update();
            }
            break;
        case QEvent::Leave:
        case QEvent::HoverLeave:
            if (hovered_) {
                hovered_ = false;
                update();
            }
            break;
        default: break;
    }
    return QAbstractButton::event(event);
}

QSize SkinButton::sizeHint() const {
    // Glyph buttons have a fixed square size. A text button is its text width plus 16 but at least
    // 40 wide: a 30-pixel label gives 46 and a 10-pixel one gives 40.
    if (DrawsGlyph()) return GlyphIsMini(style_) ? QSize(18, 18) : QSize(26, 26);
    const QFontMetrics metrics = fontMetrics();
    return {std::max(metrics.horizontalAdvance(text()) + 16, 40), metrics.height() + 10};
}

void SkinButton::paintEvent(QPaintEvent*) {
    const Skin& skin = CurrentSkin();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    const QString state = StateName();
    ButtonFace face = skin.buttonNormal;
    if (state == QStringLiteral("gray")) face = skin.buttonGray;
    if (state == QStringLiteral("down")) face = skin.buttonDown;
    if (state == QStringLiteral("over")) face = skin.buttonOver;
    // A lit, enabled button replaces the face with its accent, darkened when pressed and lightened
    // under the pointer. It uses buttonLitText for an accent above 0.55 lightness and
    // buttonLitTextLight otherwise.
    if (lit_ && isEnabled()) {
        face.face = state == QStringLiteral("down")   ? accent_.darker(125)
                    : state == QStringLiteral("over") ? accent_.lighter(115)
                                                      : accent_;
        face.text = accent_.lightnessF() > 0.55 ? skin.buttonLitText : skin.buttonLitTextLight;
    } else if (lit_) {
        // A lit but disabled button keeps the gray text and edges and shows a much darker accent
        // face.
        face.face = accent_.darker(220);
    }

    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QString glyph = GlyphBase(style_);
    if (!glyph.isEmpty()) {
        // The engaged glyphs swap roles: the box is filled with the text colour and the strokes
        // use the face colour.
        const bool swap = GlyphSwapsColours(glyph);
        const QColor line = swap ? face.face : face.text;
        const QColor fill = swap ? face.text : face.face;
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(box, 3, 3);
        // The glyph square is half the box's shorter side, or 0.42 of it on mini buttons: a
        // 26-pixel button has a 25-pixel box after the inset, so the square is 12.5 pixels.
        const double side = std::min(box.width(), box.height()) * (GlyphIsMini(style_) ? 0.42 : 0.5);
        const QRectF glyphBox(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
        PaintGlyph(painter, glyphBox, line, fill);
    } else {
        QLinearGradient shade(box.topLeft(), box.bottomLeft());
        shade.setColorAt(0, face.face.lighter(112));
        shade.setColorAt(1, face.face.darker(108));
        painter.setPen(Qt::NoPen);
        painter.setBrush(shade);
        painter.drawRoundedRect(box, 3, 3);
        // Raised edges: light above and left, dark below and right (the other way when down).
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(face.borderLight, 1));
        // Each edge line stops 2 pixels short of the corners so it does not cross the 3-pixel
        // rounding.
        painter.drawLine(box.topLeft() + QPointF(2, 0), box.topRight() - QPointF(2, 0));
        painter.drawLine(box.topLeft() + QPointF(0, 2), box.bottomLeft() - QPointF(0, 2));
        painter.setPen(QPen(face.borderDark, 1));
        painter.drawLine(box.bottomLeft() + QPointF(2, 0), box.bottomRight() - QPointF(2, 0));
        painter.drawLine(box.topRight() + QPointF(0, 2), box.bottomRight() - QPointF(0, 2));
        painter.setPen(face.text);
        const QRect textBox = rect().adjusted(3, 1, -3, -1);
        DrawFittedText(painter, textBox,
                       Qt::AlignCenter | Qt::TextShowMnemonic | (wrap_ ? Qt::TextWordWrap : 0), text());
    }

    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(skin.focus, 1, Qt::DotLine));
        painter.drawRoundedRect(box.adjusted(1.5, 1.5, -1.5, -1.5), 2, 2);
    }
}

void SkinButton::PaintGlyph(QPainter& painter, const QRectF& box, const QColor& line,
                            const QColor& fill) const {
    const QString glyph = GlyphBase(style_);
    // Stroke width is an eighth of the glyph width but never under 1.2: 12.5 / 8 gives about 1.56
    // on a full button, while a mini glyph of about 7.1 pixels gets 1.2.
    const double pen = std::max(1.2, box.width() / 8);
    painter.setPen(QPen(line, pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    const double l = box.left(), t = box.top(), r = box.right(), b = box.bottom();
    const double cx = box.center().x(), cy = box.center().y();

    if (glyph == QStringLiteral("menu")) {
        for (double y : {t + box.height() * 0.15, cy, b - box.height() * 0.15}) {
            painter.drawLine(QPointF(l, y), QPointF(r, y));
        }
    } else if (glyph == QStringLiteral("plus")) {
        painter.drawLine(QPointF(cx, t), QPointF(cx, b));
        painter.drawLine(QPointF(l, cy), QPointF(r, cy));
    } else if (glyph == QStringLiteral("color")) {
        // A palette: a ring with a filled half.
        painter.drawEllipse(box);
        QPainterPath half;
        half.moveTo(box.center());
        // The arc starts at 45 degrees and sweeps 180 counter-clockwise, so the path closed
        // through the centre fills the half on the upper left of that diagonal.
        half.arcTo(box, 45, 180);
        half.closeSubpath();
        painter.setBrush(line);
        painter.drawPath(half);
    } else if (glyph == QStringLiteral("top") || glyph == QStringLiteral("toped")) {
        // A pin: a bar on top with an arrow pointing up to it.
        painter.drawLine(QPointF(l, t), QPointF(r, t));
        QPainterPath arrow;
        // The triangle's apex sits a quarter of the way down and its base just below the centre;
        // the stem from the centre to the bottom is drawn after it.
        arrow.moveTo(cx, t + box.height() * 0.25);
        arrow.lineTo(r - box.width() * 0.1, cy + box.height() * 0.1);
        arrow.lineTo(l + box.width() * 0.1, cy + box.height() * 0.1);
        arrow.closeSubpath();
        painter.setBrush(line);
        painter.drawPath(arrow);
        painter.drawLine(QPointF(cx, cy), QPointF(cx, b));
    } else if (glyph == QStringLiteral("tray")) {
        // Down into a tray.
        painter.drawLine(QPointF(l, b), QPointF(r, b));
        painter.drawLine(QPointF(cx, t), QPointF(cx, cy + box.height() * 0.1));
        QPainterPath arrow;
        arrow.moveTo(cx, b - box.height() * 0.2);
        arrow.lineTo(r - box.width() * 0.1, cy);
        arrow.lineTo(l + box.width() * 0.1, cy);
        arrow.closeSubpath();
        painter.setBrush(line);
        painter.drawPath(arrow);
    } else if (glyph == QStringLiteral("min")) {
        painter.drawLine(QPointF(l, b), QPointF(r, b));
    } else if (glyph == QStringLiteral("max")) {
        // The box is filled with the face colour so it reads as a window, and a second line inset
        // by half the pen thickens its top edge.
        painter.setBrush(fill);
        painter.drawRect(box);
        painter.drawLine(QPointF(l, t + pen / 2), QPointF(r, t + pen / 2));
    } else if (glyph == QStringLiteral("maxed")) {
        // Two windows, the front one over the back one.
        const double s = box.width() * 0.72;
        painter.drawRect(QRectF(r - s, t, s, s));
        // The back window is drawn hollow first; the front one is filled so it hides the back
        // outline where the two overlap.
        painter.setBrush(fill);
        painter.drawRect(QRectF(l, b - s, s, s));
    } else if (glyph == QStringLiteral("exit")) {
        painter.drawLine(QPointF(l, t), QPointF(r, b));
        painter.drawLine(QPointF(r, t), QPointF(l, b));
    }
}

}  // namespace veldar::ui
