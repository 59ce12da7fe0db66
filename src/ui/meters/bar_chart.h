// Level bars: up to 8 series, each on its own scale, coloured in three zones from the bottom.
// Used by the strip meters, the effects editor and the limiter editor.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <array>

namespace veldar::ui {

class BarChart : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMaxSeries = 8;
    enum BarStyle { kStyleBar = 1, kStyleSegments = 2 };

    explicit BarChart(QWidget* parent = nullptr);

    // 0..8 (clamped); 4 by default.
    void SetSeriesCount(int count);
    int SeriesCount() const { return count_; }
    // Stores the level and repaints; the level is clamped into the series' range when painted.
    void SetLevel(int series, double level);
    // The stored level: after a paint, the clamped one.
    double Level(int series) const;
    // 0 to 50 by default.
    void SetSeriesRange(int series, double minimum, double maximum);
    void SetSeriesVisible(int series, bool visible);
    // Fractions of the bar height where the second and the third colour begin (0.7 and 0.9).
    void SetThresholds(double lower, double upper);
    double LowerThreshold() const { return lower_; }
    double UpperThreshold() const { return upper_; }
    // Kept for the owner; drawn only once an owner has set one.
    void SetTitle(const QString& title);
    QString Title() const { return title_; }
    // 1 a solid bar, 2 a bar of lit segments.
    void SetSeriesStyle(int series, int style);
    // Drawn under the bar, e.g. "IN".
    void SetSeriesLabel(int series, const QString& label);
    void SetBackground(const QColor& colour);
    QColor Background() const { return background_; }
    void SetMargins(int horizontal, int vertical);
    void SetDivisions(int divisions);
    // No meter report for a while: the bars show no level and grey out.
    void SetStale(bool stale);
    bool Stale() const { return stale_; }
    // A line at the highest level of the last updates, and a red cap for a while after the
    // level reached the top of its scale. Off by default: plain bars.
    void SetPeakHold(bool on);
    bool PeakHold() const { return peakHold_; }
    // The red cap is lit on this series.
    bool Clipped(int series) const;
    // Counted in level updates, which the meter views send at most every 50 ms.
    static constexpr int kPeakHoldUpdates = 30;
    static constexpr int kClipHoldUpdates = 60;

    // The colour zone of a slice at this height fraction from the bottom: 0 below the lower
    // threshold, 1 up to the upper threshold, 2 at or above it.
    static int ZoneAt(double fraction, double lower, double upper);
    // The filled fraction a level gives on a scale (0..1; an empty scale reads as empty).
    static double FillFraction(double level, double minimum, double maximum);
    // Paints a level into a bar: the filled height (truncated) from the bottom in the three
    // zone colours, the rest as unlit track; segmented draws it as lit blocks.
    static void PaintLevel(class QPainter& painter, const QRect& bar, double fraction,
                           double lower, double upper, bool segmented);
    // Where series i's bar is painted (empty for a hidden or absent series).
    QRect BarRect(int series) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Series {
        double level = 0;
        double minimum = 0;
        double maximum = 50;
        bool visible = true;
        int style = kStyleBar;
        QString label;
        double peak = 0;
        int peakUpdates = 0;
        int clipUpdates = 0;
    };
    bool HoldPeak(Series& series, double level);
    bool HasLabels() const;
    int VisibleCount() const;
    void PaintBar(class QPainter& painter, int series);
    bool stale_ = false;
    bool peakHold_ = false;

    std::array<Series, kMaxSeries> series_{};
    int count_ = 4;
    double lower_ = 0.7;
    double upper_ = 0.9;
    QString title_;
    bool titleShown_ = false;
    QColor background_{192, 192, 192};
    int marginX_ = 5;
    int marginY_ = 5;
    int divisions_ = 10;
};

}  // namespace veldar::ui
