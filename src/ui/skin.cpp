#include "ui/skin.h"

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

}  // namespace veldar::ui
