/*
 * Draws a page tab that is both a button and a miniature of its page. Per-slot copies of fader
 * levels and meters are set from outside and drawn as bars and ticks in a view rectangle under the
 * caption. The setters ignore out-of-range slots and unchanged values, and a meter change repaints
 * only the view. paintEvent recognises such a partial repaint and redraws the view alone, skipping
 * the face and caption.
 */
#include "ui/main/page_tab.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "ui/skin.h"

namespace veldar::ui {

namespace {
constexpr int kCaptionHeight = 22;
// One scale for both copies: SetMeter clamps meters to 0..kScaleTop, and PaintView divides meters
// and volumes by it to fit the view height.
constexpr int kScaleTop = 70;  // the meter scale of the device
}  // namespace

PageTab::PageTab(int slotCount, QWidget* parent)
    : QAbstractButton(parent), volumes_(static_cast<size_t>(std::max(0, slotCount)), -1),
      meters_(static_cast<size_t>(std::max(0, slotCount)), 0) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
}

void PageTab::SetMarked(bool marked) {
    if (marked_ == marked) return;
    marked_ = marked;
    update();
}

void PageTab::SetVolume(int slot, int volume) {
    if (slot < 0 || slot >= Slots() || volumes_[static_cast<size_t>(slot)] == volume) return;
    volumes_[static_cast<size_t>(slot)] = volume;
    update();
}

void PageTab::SetMeter(int slot, int meter) {
    // Clamping comes before the equality test, so after a 90 is stored as 70, a later 70 repaints
    // nothing.
    meter = std::clamp(meter, 0, kScaleTop);
    if (slot < 0 || slot >= Slots() || meters_[static_cast<size_t>(slot)] == meter) return;
    meters_[static_cast<size_t>(slot)] = meter;
    // Meters move many times a second: only the small view is repainted for them.
    update(ViewRect());
}

QRect PageTab::ViewRect() const {
    // On a 100 by 60 tab this is x 4, y 24, 92 wide and 32 high.
    return {4, kCaptionHeight + 2, width() - 8, height() - kCaptionHeight - 6};
}

int PageTab::Volume(int slot) const {
    return slot >= 0 && slot < Slots() ? volumes_[static_cast<size_t>(slot)] : -1;
}

int PageTab::Meter(int slot) const {
    return slot >= 0 && slot < Slots() ? meters_[static_cast<size_t>(slot)] : 0;
}

QSize PageTab::sizeHint() const { return {100, 60}; }

void PageTab::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void PageTab::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void PageTab::paintEvent(QPaintEvent* event) {
    const Skin& skin = CurrentSkin();
    QPainter painter(this);
    const QRect view = ViewRect();
    const int n = Slots();
    // A dirty area inside the view, as SetMeter's update(ViewRect()) produces, is served by
    // drawing the view only.
    if (n > 0 && view.contains(event->rect())) {
        PaintView(painter, view);
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    const ButtonFace& face = !isEnabled() ? skin.buttonGray
                             : isDown()   ? skin.buttonDown
                             : hovered_   ? skin.buttonOver
                                          : skin.buttonNormal;
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(face.borderDark);
    painter.setBrush(marked_ ? skin.buttonLit : face.face);
    painter.drawRoundedRect(box, 3, 3);
    if (hasFocus()) {
        painter.setPen(QPen(skin.focus, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box.adjusted(2, 2, -2, -2), 2, 2);
    }
    painter.setFont(skin.UiFont());
    painter.setPen(marked_ ? skin.buttonLitText : face.text);
    painter.drawText(QRect(0, 2, width(), kCaptionHeight), Qt::AlignCenter, text());

    if (n == 0) return;
    painter.setRenderHint(QPainter::Antialiasing, false);
    PaintView(painter, view);
}

// The small view: one meter bar per strip, and a tick at its fader level.
void PageTab::PaintView(QPainter& painter, const QRect& view) const {
    const Skin& skin = CurrentSkin();
    const int n = Slots();
    painter.fillRect(view, skin.meterTrack);
    // Slots share the width as a fraction: with 92 px and 8 slots, slotWidth is 11.5, slot 3
    // starts at 4 + 34 + 1 = 39, and each bar is 9 px wide, never under 2.
    const double slotWidth = static_cast<double>(view.width()) / n;
    for (int i = 0; i < n; ++i) {
        const int x = view.left() + static_cast<int>(i * slotWidth) + 1;
        const int barWidth = std::max(2, static_cast<int>(slotWidth) - 2);
        const int filled = view.height() * Meter(i) / kScaleTop;
        if (filled > 0) {
            painter.fillRect(x, view.bottom() + 1 - filled, barWidth, filled, skin.meterZones[0]);
        }
        if (Volume(i) >= 0) {
            // Volumes above the scale draw at the top; with a 32 px view, volume 35 gives a tick
            // 16 px above the bottom.
            const int y = view.bottom() - view.height() * std::clamp(Volume(i), 0, kScaleTop) / kScaleTop;
            painter.fillRect(x, y, barWidth, 2, skin.thumbFace);
        }
    }
}

}  // namespace veldar::ui
