/*
 * Draws a row of segmented level meters, one for each entry of levels_, each holding 0..kTop, with
 * optional captions underneath. SetLevel only stores the value; Refresh repaints the row, so a
 * batch of levels can be drawn in one pass. Painting reuses BarChart::PaintLevel with the strip
 * meters' zone fractions, so both kinds of meter look alike.
 */
#include "ui/meters/meter_bridge.h"

#include <QPainter>
#include <algorithm>

#include "ui/meters/bar_chart.h"
#include "ui/skin.h"

namespace veldar::ui {

namespace {
constexpr int kGap = 3;
constexpr int kMargin = 3;
// The bridge keeps the strip meters' zones: yellow from 70 %, red from 90 % of the scale.
constexpr double kLowerZone = 0.7;
constexpr double kUpperZone = 0.9;
}  // namespace

MeterBridge::MeterBridge(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    QFont small = CurrentSkin().UiFont();
    small.setPixelSize(std::max(8, CurrentSkin().uiFontPixels - 2));
    setFont(small);
}

void MeterBridge::SetCount(int count) {
    // Changing the count resets every level to 0; updateGeometry is needed because sizeHint
    // depends on the count.
    levels_.assign(static_cast<size_t>(std::max(count, 0)), 0);
    updateGeometry();
    update();
}

void MeterBridge::SetLevel(int index, int value) {
    if (index < 0 || index >= Count()) return;
    // Out-of-range values are clamped, and nothing repaints until Refresh.
    levels_[static_cast<size_t>(index)] = std::clamp(value, 0, kTop);
}

int MeterBridge::Level(int index) const {
    return (index >= 0 && index < Count()) ? levels_[static_cast<size_t>(index)] : 0;
}

void MeterBridge::SetLabels(const QStringList& labels) {
    labels_ = labels;
    update();
}

void MeterBridge::Refresh() { update(); }

QRect MeterBridge::MeterRect(int index) const {
    if (index < 0 || index >= Count()) return {};
    const int count = Count();
    // A caption row is reserved whenever any labels are set, even if there are fewer labels than
    // meters.
    const int labelHeight = labels_.isEmpty() ? 0 : fontMetrics().height() + 2;
    const int inner = width() - 2 * kMargin;
    // Count is at least 1 here, because the index check above already rejected an empty row.
    const int meterWidth = std::max(1, (inner - kGap * (count - 1)) / count);
    const int used = meterWidth * count + kGap * (count - 1);
    const int left = kMargin + (inner - used) / 2 + index * (meterWidth + kGap);
    return {left, kMargin, meterWidth, std::max(0, height() - 2 * kMargin - labelHeight)};
}

QSize MeterBridge::sizeHint() const {
    const int count = std::max(Count(), 1);
    return {2 * kMargin + count * 8 + (count - 1) * kGap, 80};
}

void MeterBridge::paintEvent(QPaintEvent*) {
    const Skin& skin = CurrentSkin();
    QPainter painter(this);
    painter.fillRect(rect(), skin.meterBridgeBackground);
    for (int i = 0; i < Count(); ++i) {
        const QRect meter = MeterRect(i);
        // The level as a fraction of kTop; the last argument draws the meters as segments.
        BarChart::PaintLevel(painter, meter, double(Level(i)) / kTop, kLowerZone, kUpperZone, true);
        // Meters beyond the end of the label list get no caption.
        if (i < labels_.size()) {
            painter.setPen(skin.meterBridgeText);
            const QRect box(meter.left() - kGap, meter.bottom() + 2, meter.width() + 2 * kGap,
                            fontMetrics().height());
            painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop, labels_.at(i));
        }
    }
}

}  // namespace veldar::ui
