/*
 * Holds the shared look of the UI. CurrentSkin returns one static Skin, and its font helpers build
 * pixel-sized fonts from the skin's family and size fields. The file also paints bordered panels
 * and installs the Fusion style with a palette built from skin colours. DrawFittedText steps the
 * font size down to fit text into a box, then wraps and elides if the text still does not fit.
 */
#include "ui/skin.h"

#include <QApplication>
#include <QFontMetrics>
#include <algorithm>
#include <QPainter>
#include <QPalette>
#include <QStyleFactory>
#include <QWidget>

namespace veldar::ui {

namespace {

QFont PixelFont(const QString& family, int pixels) {
    QFont font(family);
    font.setPixelSize(pixels);
    // Families missing on this machine fall back to a sans face rather than a serif.
    font.setStyleHint(QFont::SansSerif);
    return font;
}

}  // namespace

QFont Skin::UiFont() const { return PixelFont(uiFontFamily, uiFontPixels); }
QFont Skin::GraphFont() const { return PixelFont(graphFontFamily, graphFontPixels); }
QFont Skin::MarkerFont() const { return PixelFont(markerFontFamily, markerFontPixels); }

const Skin& CurrentSkin() {
    // A function-local static is built on the first call, and every caller gets the same object.
    static const Skin skin;
    return skin;
}

void PaintPanel(QWidget& panel, const QColor& face) {
    QPainter painter(&panel);
    const Skin& skin = CurrentSkin();
    painter.fillRect(panel.rect(), face);
    painter.setPen(skin.border);
    // The rect is shrunk by one so that the right and bottom border lines fall inside the widget.
    painter.drawRect(panel.rect().adjusted(0, 0, -1, -1));
}

QPalette DarkPalette() {
    const Skin& skin = CurrentSkin();
    QPalette p;
    p.setColor(QPalette::Window, skin.window);
    p.setColor(QPalette::WindowText, skin.text);
    p.setColor(QPalette::Base, skin.fieldFace);
    p.setColor(QPalette::AlternateBase, skin.panel);
    p.setColor(QPalette::Text, skin.fieldText);
    p.setColor(QPalette::Button, skin.buttonNormal.face);
    p.setColor(QPalette::ButtonText, skin.buttonNormal.text);
    p.setColor(QPalette::Highlight, skin.fieldHighlight);
    p.setColor(QPalette::HighlightedText, skin.buttonLitText);
    p.setColor(QPalette::ToolTipBase, skin.panel);
    p.setColor(QPalette::ToolTipText, skin.text);
    p.setColor(QPalette::PlaceholderText, skin.textDim);
    p.setColor(QPalette::Light, skin.buttonNormal.borderLight);
    p.setColor(QPalette::Dark, skin.buttonNormal.borderDark);
    p.setColor(QPalette::Disabled, QPalette::WindowText, skin.textDim);
    p.setColor(QPalette::Disabled, QPalette::Text, skin.textDim);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, skin.textDim);
    return p;
}

void ApplyDarkTheme() {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(DarkPalette());
}

}  // namespace veldar::ui

namespace veldar::ui {

bool DrawFittedText(QPainter& painter, const QRect& box, int flags, const QString& text) {
    QFont font = painter.font();
    // A font sized in pixels, as PixelFont makes them, reports no point size, so the search starts
    // at 9 pt.
    const double full = font.pointSizeF() > 0 ? font.pointSizeF() : 9.0;
    // Example: a full size of 9 gives a smallest of 6.66. The loop tries 9, 8.5, 8, 7.5 and 7,
    // then falls through to 6.66.
    const double smallest = std::max(6.5, full * 0.74);
    for (double size = full; size >= smallest - 0.01; size -= 0.5) {
        font.setPointSizeF(size);
        const QFontMetrics metrics(font);
        // The single-line width is checked first; wrapping is measured only when the text does not
        // fit on one line.
        bool fits = metrics.horizontalAdvance(text) <= box.width();
        if (!fits && (flags & Qt::TextWordWrap)) {
            const QRect need = metrics.boundingRect(box, flags, text);
            fits = need.width() <= box.width() && need.height() <= box.height();
        }
        if (fits) {
            painter.setFont(font);
            painter.drawText(box, flags, text);
            return true;
        }
    }
    font.setPointSizeF(smallest);
    painter.setFont(font);
    if (flags & Qt::TextWordWrap) {
        // Lines that still do not fit: as many as the box holds, the last one elided.
        const QFontMetrics metrics(font);
        // The box holds at least one line, even when it is shorter than one line spacing.
        const int lines = std::max(1, box.height() / metrics.lineSpacing());
        QString shown;
        QString rest = text;
        for (int line = 0; line < lines && !rest.isEmpty(); ++line) {
            if (line == lines - 1) {
                shown += metrics.elidedText(rest, Qt::ElideRight, box.width());
                break;
            }
            int cut = rest.size();
            // The cut moves back to the last space before it, or by one character when there is
            // none. Keeping cut above 1 means every line takes at least one character.
            while (cut > 1 && metrics.horizontalAdvance(rest.left(cut)) > box.width()) {
                const int space = rest.lastIndexOf(QLatin1Char(' '), cut - 1);
                cut = space > 0 ? space : cut - 1;
            }
            shown += rest.left(cut).trimmed() + QLatin1Char('\n');
            rest = rest.mid(cut).trimmed();
        }
        // The lines are already broken with newlines, so the wrap flag is removed to stop Qt from
        // rewrapping them.
        painter.drawText(box, flags & ~Qt::TextWordWrap, shown.trimmed());
        // false means the text was drawn at the smallest size and cut down.
        return false;
    }
    painter.drawText(box, flags, QFontMetrics(font).elidedText(text, Qt::ElideRight, box.width()));
    return false;
}

}  // namespace veldar::ui
