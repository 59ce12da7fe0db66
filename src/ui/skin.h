// The console's dark skin: every colour, size and font the skinned controls and displays paint
// with lives here, so the look changes in one place.
#pragma once

#include <QColor>
#include <QPalette>
#include <QFont>
#include <QSize>
#include <QString>
#include <array>

class QWidget;

namespace veldar::ui {

// Colours of one button state.
struct ButtonFace {
    QColor face;
    QColor text;
    QColor borderLight;
    QColor borderDark;
};

struct Skin {
    // Windows and panels.
    QColor window{0x1e, 0x20, 0x24};
    QColor panel{0x2a, 0x2d, 0x33};
    QColor text{0xe6, 0xe8, 0xeb};
    QColor textDim{0x8c, 0x92, 0x9b};
    QColor focus{0x4d, 0xa3, 0xff};
    QColor border{0x11, 0x12, 0x14};

    // Sliders, faders and knobs.
    QColor track{0x0c, 0x0d, 0x0f};
    QColor trackEdge{0x4a, 0x4e, 0x56};
    QColor trackFill{0x3b, 0x8e, 0xd0};
    QColor thumbFace{0xc9, 0xcd, 0xd3};
    QColor thumbFaceDark{0x7d, 0x82, 0x8a};
    QColor thumbLine{0x15, 0x16, 0x18};
    QColor knobFace{0x3a, 0x3e, 0x45};
    QColor knobRim{0x5c, 0x61, 0x6a};
    QColor knobPointer{0xf2, 0xf4, 0xf6};
    QSize faderThumb{26, 40};
    QSize sliderThumb{14, 22};

    // Buttons: normal, hover, pressed, disabled; lit toggles take the accent.
    ButtonFace buttonNormal{{0x3a, 0x3e, 0x45}, {0xe6, 0xe8, 0xeb}, {0x55, 0x5a, 0x63}, {0x16, 0x17, 0x1a}};
    ButtonFace buttonOver{{0x47, 0x4c, 0x55}, {0xff, 0xff, 0xff}, {0x6a, 0x70, 0x7a}, {0x16, 0x17, 0x1a}};
    ButtonFace buttonDown{{0x26, 0x29, 0x2e}, {0xff, 0xff, 0xff}, {0x16, 0x17, 0x1a}, {0x55, 0x5a, 0x63}};
    ButtonFace buttonGray{{0x2c, 0x2e, 0x32}, {0x6b, 0x70, 0x78}, {0x3a, 0x3d, 0x42}, {0x1a, 0x1b, 0x1e}};
    QColor buttonLit{0x3b, 0x8e, 0xd0};
    QColor buttonLitText{0x10, 0x11, 0x13};       // on a light accent
    QColor buttonLitTextLight{0xff, 0xff, 0xff};  // on a dark accent

    // Accents: what a lit toggle shows, by what it means.
    QColor accentMute{0xdc, 0x28, 0x28};     // MUTE and the mute-group buttons
    QColor accentSolo{0xf0, 0xc8, 0x00};
    QColor accentPhantom{0xe6, 0x3c, 0x3c};  // 48 V
    QColor accentOnline{0x28, 0xc8, 0x50};   // the link lamp
    QColor accentAlarm{0xff, 0x3b, 0x30};    // the link lamp when the mixer was lost or not found
    QColor accentMember{0x3c, 0xc8, 0x5a};   // a member in a group set-up panel
    // Control groups 1-4: their buttons and the name of every strip they link.
    std::array<QColor, 4> groupHighlights{QColor{0x00, 0xaa, 0xff}, QColor{0xff, 0x8c, 0x00},
                                          QColor{0x3c, 0xc8, 0x5a}, QColor{0xc8, 0x5a, 0xdc}};

    // Drop-down selectors and text entry.
    QColor fieldFace{0x15, 0x17, 0x1a};
    QColor fieldText{0xe6, 0xe8, 0xeb};
    QColor fieldHighlight{0x3b, 0x8e, 0xd0};
    QColor arrow{0xb0, 0xb5, 0xbd};

    // Value labels.
    QColor labelText{0x9f, 0xe8, 0x70};
    QColor labelBorder{0x55, 0x5a, 0x63};

    // Meters: the three zones from the bottom, and the unlit track.
    std::array<QColor, 3> meterZones{QColor{0x2e, 0xcc, 0x40}, QColor{0xff, 0xd4, 0x00}, QColor{0xff, 0x30, 0x30}};
    QColor meterTrack{0x0a, 0x0b, 0x0c};
    QColor meterStale{0x5a, 0x5e, 0x66, 0x90};  // laid over a meter that hears nothing
    QColor meterScale{0x50, 0x54, 0x5b};
    QColor meterText{0x20, 0x22, 0x25};
    QColor meterBridgeBackground{0x16, 0x17, 0x1a};
    QColor meterBridgeText{0xb0, 0xb5, 0xbd};

    // Response and transfer graphs.
    QColor graphBackground{0x10, 0x12, 0x15};
    QColor graphPlot{0x16, 0x19, 0x1d};
    QColor graphGrid{0x33, 0x38, 0x40};
    QColor graphZeroLine{0x55, 0x5c, 0x66};
    QColor graphLabel{0xa0, 0xa6, 0xae};
    QColor graphSum{0xff, 0xff, 0xff};
    QColor transferLine{0xff, 0xa5, 0x1e};
    std::array<QColor, 6> graphBands{QColor{0xff, 0x6b, 0x6b, 0xa0}, QColor{0xff, 0xc1, 0x4d, 0xa0},
                                     QColor{0x6b, 0xe0, 0x7a, 0xa0}, QColor{0x5c, 0xc8, 0xff, 0xa0},
                                     QColor{0xc0, 0x8c, 0xff, 0xa0}, QColor{0xff, 0x8c, 0xd9, 0xa0}};
    QColor markerNormal{41, 164, 208};
    QColor markerSelected{0, 255, 65, 160};
    QColor markerText{255, 255, 0};

    // Fonts: the controls' own, the graphs' axis labels, and the 16-pixel marker labels.
    QString uiFontFamily = QStringLiteral("Sans Serif");
    int uiFontPixels = 12;
    QString graphFontFamily = QStringLiteral("Arial Unicode MS");
    int graphFontPixels = 11;
    QString markerFontFamily = QStringLiteral("Arial");
    int markerFontPixels = 16;

    QFont UiFont() const;
    QFont GraphFont() const;
    QFont MarkerFont() const;
};

const Skin& CurrentSkin();
// Plain Qt widgets (lists, progress bars, scroll bars, dialogs) in the skin's colours.
QPalette DarkPalette();
// The application's style and palette from the skin, so every dialog, message box and menu
// is dark like the console.
void ApplyDarkTheme();

// The background and frame every overlay panel draws.
void PaintPanel(QWidget& panel, const QColor& face = CurrentSkin().window);

// Draws `text` in `box`, first shrinking the font (down to about three quarters) so captions
// such as "DANTE 1" and "DANTE 2" stay whole on narrow strips; only then elides. Returns
// whether the whole text was drawn.
bool DrawFittedText(class QPainter& painter, const QRect& box, int flags, const QString& text);

}  // namespace veldar::ui
