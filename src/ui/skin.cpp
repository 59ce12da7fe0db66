#include "ui/skin.h"

#include <QPainter>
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
    static const Skin skin;
    return skin;
}

void PaintPanel(QWidget& panel) {
    QPainter painter(&panel);
    const Skin& skin = CurrentSkin();
    painter.fillRect(panel.rect(), skin.window);
    painter.setPen(skin.border);
    painter.drawRect(panel.rect().adjusted(0, 0, -1, -1));
}

void PaintPanel(QPainter& painter, const QRect& rect) {
    const Skin& skin = CurrentSkin();
    painter.fillRect(rect, skin.panel);
    painter.setPen(skin.border);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
}

}  // namespace veldar::ui
