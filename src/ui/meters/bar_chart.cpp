/*
 * Draws up to kMaxSeries vertical level bars side by side, each on its own minimum–maximum scale,
 * filled from the bottom in three colour zones set by thresholds shared by all bars. The setters
 * store into the series_ array and schedule a repaint. SetLevel repaints only the band that
 * changed; when peak hold is on, it first advances the per-series peak and clip countdowns in
 * HoldPeak. BarRect lays out the visible series from left to right, leaving room for a title row
 * and a caption row when they are needed; SetLevel and paintEvent both rely on it. PaintLevel is
 * static, so other widgets can draw a bar the same way.
 */
#include "ui/meters/bar_chart.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ui/skin.h"

namespace veldar::ui {

namespace {
// Pixels between neighbouring bars; caption boxes also reach this far into the gap on each side.
constexpr int kBarGap = 3;
constexpr int kSegment = 3;  // lit block height of the segmented form, plus a 1-pixel gap

// Captions stay readable on the light default background and on the skin's dark panels.
QColor CaptionColour(const QColor& background) {
    // For example, the default grey 192,192,192 has a lightness of about 0.75, so its captions
    // take meterText.
    return background.lightnessF() > 0.5 ? CurrentSkin().meterText : CurrentSkin().text;
}
}  // namespace

BarChart::BarChart(QWidget* parent) : QWidget(parent) {
    // The title's default; no window feeds the chart what it names, so it is not drawn
    // until an owner sets a title of its own.
    title_ = QString::fromUtf8("温度");
    // Qt then skips erasing the widget before painting, which works only because paintEvent fills
    // the whole rectangle first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QFont small = CurrentSkin().UiFont();
    // Two pixels under the skin's UI font, but never below 8: 12 gives 10, and 9 gives 8.
    small.setPixelSize(std::max(8, CurrentSkin().uiFontPixels - 2));
    setFont(small);
}

void BarChart::SetSeriesCount(int count) {
    // For example, 12 becomes 8 and -1 becomes 0; series at or beyond count_ keep their stored
    // values but are neither laid out nor painted.
    count_ = std::clamp(count, 0, kMaxSeries);
    update();
}

void BarChart::SetLevel(int series, double level) {
    if (series < 0 || series >= kMaxSeries) return;
    // This runs on every call, even for an unchanged level, because the hold countdowns count
    // calls; if the held peak or the cap changed, the whole bar is repainted.
    if (peakHold_ && HoldPeak(series_[series], level)) update(BarRect(series));
    const double old = series_[series].level;
    if (old == level) return;
    series_[series].level = level;
    // Meters change many times a second: repaint only the band between the old and the new
    // fill height, and the caption row at the top.
    const QRect bar = BarRect(series);
    if (bar.isEmpty()) return;
    const Series& s = series_[series];
    const auto fillTop = [&](double value) {
        // The top pixel row of the fill for a value: with a bar from y 20 to 119 (height 100),
        // range 0–50 and level 25, the fraction is 0.5, giving 120 − 50 = 70.
        return bar.bottom() + 1 - static_cast<int>(bar.height() * FillFraction(value, s.minimum, s.maximum));
    };
    const int a = fillTop(old);
    const int b = fillTop(level);
    // One extra pixel above and below covers truncation: going from 25 to 40 on that bar gives
    // tops 70 and 40, so the dirty band starts at y 39 and is 32 pixels tall.
    QRect dirty(bar.left(), std::min(a, b) - 1, bar.width(), std::abs(a - b) + 2);
    // The "Peak" text that PaintBar draws at the bar's top can appear or vanish with any level
    // change, so that row is always repainted.
    dirty |= QRect(bar.left(), bar.top(), bar.width(), fontMetrics().height() + 2);
    update(dirty);
}

bool BarChart::HoldPeak(Series& s, double level) {
    // The held peak is compared at whole-number resolution, and -1 stands for no held peak. The
    // return value is therefore true only when the peak's integer value changes, the hold expires,
    // or the cap turns on or off.
    const int oldPeak = s.peakUpdates > 0 ? static_cast<int>(s.peak) : -1;
    const bool oldClip = s.clipUpdates > 0;
    // A NaN level counts as the scale's minimum, so the comparisons below stay meaningful.
    if (std::isnan(level)) level = s.minimum;
    // A new highest level, or an expired hold, restarts the hold at this level for
    // kPeakHoldUpdates (30) calls. Otherwise the countdown drops by one, so a peak stays for 30
    // updates unless a higher level arrives.
    if (level >= s.peak || s.peakUpdates <= 0) {
        s.peak = level;
        s.peakUpdates = kPeakHoldUpdates;
    } else {
        --s.peakUpdates;
    }
    // Taking the larger end lets a reversed range also arm the cap; each level at the top rearms
    // it for 60 updates.
    if (level >= std::max(s.minimum, s.maximum)) {
        s.clipUpdates = kClipHoldUpdates;
    } else if (s.clipUpdates > 0) {
        --s.clipUpdates;
    }
    return oldPeak != (s.peakUpdates > 0 ? static_cast<int>(s.peak) : -1) || oldClip != (s.clipUpdates > 0);
}

void BarChart::SetPeakHold(bool on) {
    if (peakHold_ == on) return;
    peakHold_ = on;
    // Switching hold either way drops every held peak and cap, so marks from before the switch
    // never show.
    for (Series& s : series_) s.peakUpdates = s.clipUpdates = 0, s.peak = s.minimum;
    update();
}

bool BarChart::Clipped(int series) const {
    // True only under the same conditions in which PaintBar draws the red cap.
    return series >= 0 && series < kMaxSeries && peakHold_ && !stale_ && series_[series].clipUpdates > 0;
}

double BarChart::Level(int series) const {
    return (series >= 0 && series < kMaxSeries) ? series_[series].level : 0;
}

void BarChart::SetSeriesRange(int series, double minimum, double maximum) {
    if (series < 0 || series >= kMaxSeries) return;
    series_[series].minimum = minimum;
    series_[series].maximum = maximum;
    update();
}

void BarChart::SetSeriesVisible(int series, bool visible) {
    if (series < 0 || series >= kMaxSeries) return;
    series_[series].visible = visible;
    update();
}

void BarChart::SetThresholds(double lower, double upper) {
    lower_ = lower;
    upper_ = upper;
    update();
}

void BarChart::SetTitle(const QString& title) {
    title_ = title;
    titleShown_ = true;
    update();
}

void BarChart::SetSeriesStyle(int series, int style) {
    if (series < 0 || series >= kMaxSeries) return;
    series_[series].style = style;
    update();
}

void BarChart::SetSeriesLabel(int series, const QString& label) {
    if (series < 0 || series >= kMaxSeries) return;
    series_[series].label = label;
    update();
}

void BarChart::SetBackground(const QColor& colour) {
    background_ = colour;
    update();
}

void BarChart::SetMargins(int horizontal, int vertical) {
    marginX_ = std::max(0, horizontal);
    marginY_ = std::max(0, vertical);
    update();
}

void BarChart::SetDivisions(int divisions) {
    divisions_ = std::max(0, divisions);
    update();
}

int BarChart::ZoneAt(double fraction, double lower, double upper) {
    if (fraction < lower) return 0;
    if (fraction < upper) return 1;
    return 2;
}

double BarChart::FillFraction(double level, double minimum, double maximum) {
    const double span = maximum - minimum;
    // A zero, negative or NaN span, or an infinite or NaN level, reads as empty. On a 0–50 scale,
    // 35 gives 0.7 and 60 gives 1.
    if (!(span > 0) || !std::isfinite(level)) return 0;
    return std::clamp((level - minimum) / span, 0.0, 1.0);
}

bool BarChart::HasLabels() const {
    for (int i = 0; i < count_; ++i) {
        if (series_[i].visible && !series_[i].label.isEmpty()) return true;
    }
    return false;
}

int BarChart::VisibleCount() const {
    int visible = 0;
    for (int i = 0; i < count_; ++i) visible += series_[i].visible ? 1 : 0;
    return visible;
}

QRect BarChart::BarRect(int series) const {
    // An empty rectangle means "do not draw"; SetLevel and PaintBar both return on it.
    if (series < 0 || series >= count_ || !series_[series].visible) return {};
    int slot = 0;
    // The slot counts visible series only, so hiding a series closes its gap.
    for (int i = 0; i < series; ++i) slot += series_[i].visible ? 1 : 0;
    const int bars = VisibleCount();
    const QFontMetrics metrics = fontMetrics();
    // Every bar shares the same top and bottom: below the title row when a non-empty title is
    // shown, and above a caption row when any visible series has a label.
    const int top = marginY_ + ((titleShown_ && !title_.isEmpty()) ? metrics.height() + 2 : 0);
    const int bottom = height() - marginY_ - (HasLabels() ? metrics.height() + 2 : 0);
    const int inner = width() - 2 * marginX_;
    // Worked example: width 100 with margins of 5 gives an inner width of 90; four bars get (90 −
    // 9) / 4 = 20 pixels each, using 89, so bar 0 starts at x 5 and bar 1 at x 28.
    const int barWidth = std::max(1, (inner - kBarGap * (bars - 1)) / std::max(bars, 1));
    const int used = barWidth * bars + kBarGap * (bars - 1);
    const int left = marginX_ + (inner - used) / 2 + slot * (barWidth + kBarGap);
    return {left, top, barWidth, std::max(0, bottom - top)};
}

QSize BarChart::sizeHint() const {
    const int bars = std::max(VisibleCount(), 1);
    // With the defaults (4 bars, margin 5) this gives 10 + 40 + 9 = 59 pixels by 160.
    return {2 * marginX_ + bars * 10 + (bars - 1) * kBarGap, 160};
}

QSize BarChart::minimumSizeHint() const { return {2 * marginX_ + 4, 2 * marginY_ + 10}; }

void BarChart::PaintLevel(QPainter& painter, const QRect& bar, double fraction, double lower,
                          double upper, bool segmented) {
    const Skin& skin = CurrentSkin();
    // The whole bar is painted as unlit track first, and the lit part goes over it.
    painter.fillRect(bar, skin.meterTrack);
    const int height = bar.height();
    if (height <= 0 || bar.width() <= 0) return;
    // The lit height is truncated: a height of 100 at fraction 0.75 gives 75 rows.
    const int filled = static_cast<int>(height * std::clamp(fraction, 0.0, 1.0));
    // One-pixel slices from the bottom, each coloured by its own height; runs of one zone
    // are filled in one go.
    int runStart = 0;
    int runZone = 0;
    auto flush = [&](int end) {
        if (end <= runStart) return;
        // The run covers rows runStart to end − 1, counted from the bottom, so its top edge is at
        // y = bottom + 1 − end.
        const QRect run(bar.left(), bar.bottom() + 1 - end, bar.width(), end - runStart);
        painter.fillRect(run, skin.meterZones[runZone]);
    };
    for (int row = 0; row < filled; ++row) {
        // The zone depends on the row's share of the full bar height, so the colours sit at fixed
        // heights whatever the level. With 0.7 and 0.9 on a height of 100, rows 0–69 are zone 0,
        // rows 70–89 are zone 1, and rows 90 and up are zone 2.
        const int zone = ZoneAt(double(row) / height, lower, upper);
        if (row == 0) {
            runZone = zone;
        } else if (zone != runZone) {
            flush(row);
            runStart = row;
            runZone = zone;
        }
    }
    flush(filled);
    if (segmented) {
        // Rows 3, 7, 11 and so on from the bottom go back to track colour, leaving lit blocks
        // three rows tall.
        for (int row = kSegment; row < height; row += kSegment + 1) {
            painter.fillRect(QRect(bar.left(), bar.bottom() - row, bar.width(), 1), skin.meterTrack);
        }
    }
}

void BarChart::PaintBar(QPainter& painter, int index) {
    const Skin& skin = CurrentSkin();
    Series& series = series_[index];
    const QRect bar = BarRect(index);
    if (bar.isEmpty()) return;

    // The stored level itself is replaced by the clamped one.
    const double low = std::min(series.minimum, series.maximum);
    const double high = std::max(series.minimum, series.maximum);
    // A NaN level becomes the bottom of the scale, and low/high make the clamp work for a reversed
    // range too; Level() returns this value afterwards.
    series.level = std::isnan(series.level) ? low : std::clamp(series.level, low, high);
    // A meter nobody feeds any more shows no level, greyed, rather than a frozen one.
    const double fraction = stale_ ? 0.0 : FillFraction(series.level, series.minimum, series.maximum);
    PaintLevel(painter, bar, fraction, lower_, upper_, series.style == kStyleSegments);
    // The grey overlay goes over the empty track.
    if (stale_) painter.fillRect(bar, skin.meterStale);

    // Division lines across the unlit part of the scale.
    const int filled = static_cast<int>(bar.height() * fraction);
    painter.setPen(skin.meterScale);
    for (int k = 1; k < divisions_; ++k) {
        const int y = bar.bottom() - bar.height() * k / divisions_;
        if (bar.bottom() - y >= filled) painter.drawLine(bar.left(), y, bar.right(), y);
    }

    // The held peak as a line, and a red cap while the level has lately hit the top.
    if (peakHold_ && !stale_ && series.peakUpdates > 0) {
        const double peakFraction = FillFraction(series.peak, series.minimum, series.maximum);
        // The peak line is two pixels tall, with its top kept inside the bar; a peak at the
        // scale's bottom (fraction 0) draws nothing.
        const int y = bar.bottom() - static_cast<int>(bar.height() * peakFraction) + 1;
        if (peakFraction > 0) painter.fillRect(QRect(bar.left(), std::max(bar.top(), y - 1), bar.width(), 2), skin.text);
    }
    // A 4-pixel band across the top of the bar.
    if (Clipped(index)) painter.fillRect(QRect(bar.left(), bar.top(), bar.width(), 4), skin.accentAlarm);

    // "Peak" over a bar that reaches the top zone, when it fits.
    if (ZoneAt(double(std::max(filled - 1, 0)) / bar.height(), lower_, upper_) == 2 && filled > 0) {
        const QString peak = tr("Peak");
        const QFontMetrics metrics = painter.fontMetrics();
        // The word is drawn only if it fits inside the bar in both width and height.
        if (metrics.horizontalAdvance(peak) <= bar.width() && metrics.height() <= bar.height()) {
            painter.setPen(skin.meterText);
            painter.setBackgroundMode(Qt::TransparentMode);
            painter.drawText(QRect(bar.left(), bar.top() + 1, bar.width(), metrics.height()),
                             Qt::AlignHCenter | Qt::AlignTop, peak);
        }
    }

    if (!series.label.isEmpty()) {
        const QFontMetrics metrics = painter.fontMetrics();
        painter.setPen(CaptionColour(background_));
        // The caption box reaches kBarGap into the gap on each side and starts two pixels under
        // the bar, inside the row that BarRect reserved.
        const QRect box(bar.left() - kBarGap, bar.bottom() + 2, bar.width() + 2 * kBarGap,
                        metrics.height());
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop, series.label);
    }
}

// Qt's backing store already buffers the window, so the chart paints straight into it: one
// fill, then a few rectangles per bar.
void BarChart::SetStale(bool stale) {
    // A change resets the countdowns, so no peak or cap carries over a gap in reports; unlike
    // SetPeakHold, it keeps the held peak values.
    if (stale_ == stale) return;
    stale_ = stale;
    for (Series& s : series_) s.peakUpdates = s.clipUpdates = 0;
    update();
}

void BarChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The full fill comes first, as WA_OpaquePaintEvent requires; on a partial update the painter
    // clips it to the dirty region.
    painter.fillRect(rect(), background_);
    if (titleShown_ && !title_.isEmpty()) {
        painter.setPen(CaptionColour(background_));
        painter.drawText(QRect(marginX_, marginY_, width() - 2 * marginX_, fontMetrics().height()),
                         Qt::AlignHCenter | Qt::AlignTop, title_);
    }
    for (int i = 0; i < count_; ++i) {
        if (series_[i].visible) PaintBar(painter, i);
    }
}

}  // namespace veldar::ui
