/*
 * Shows the equaliser response and lets the user move band markers with the mouse. SetGraph copies
 * a ResponseGraph, and FitToWidget reapplies the widget size to its axes, as resizeEvent also
 * does. A left press either starts a drag, tracked by dragging_ and grabOffset_, or in sweep mode
 * starts a sweep tracked by lastSweep_; both report changes through markerDragged. paintEvent
 * copies a cached pixmap of the grid and labels, then draws the band curves, the sum and the
 * markers over it.
 */
#include "ui/meters/response_graph_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "ui/skin.h"

namespace veldar::ui {

ResponseGraphView::ResponseGraphView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFont(CurrentSkin().GraphFont());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The axes must match the widget's size before the first paint or hit test.
    FitToWidget();
}

// The client rect is the whole widget in its own pixel coordinates.
void ResponseGraphView::FitToWidget() { SetClientRect(graph_.axes, {0, 0, width(), height()}); }

void ResponseGraphView::SetGraph(const ResponseGraph& graph) {
    graph_ = graph;
    // The copied graph brings its own client rect, so it is refitted to this widget.
    FitToWidget();
    update();
}

void ResponseGraphView::SetMarkers(std::vector<GraphMarker> markers) {
    markers_ = std::move(markers);
    // dragging_ is a position in markers_, so a drag whose position no longer exists in the new
    // list is dropped.
    if (dragging_ >= static_cast<int>(markers_.size())) dragging_ = -1;
    update();
}

void ResponseGraphView::SetSelectedMarker(int index) {
    selected_ = index;
    update();
}

void ResponseGraphView::SetSweepMode(bool sweep) {
    sweep_ = sweep;
    // Turning sweep mode off ends a sweep in progress; the later release then sends no
    // sweepReleased.
    if (!sweep) sweeping_ = false;
}

void ResponseGraphView::SetBandLabels(const QStringList& labels) {
    bandLabels_ = labels;
    update();
}

QPointF ResponseGraphView::MarkerCentre(const GraphMarker& marker) const {
    const GraphPoint at = ValuesToPosition(graph_.axes, marker.hertz, marker.db);
    return {at.x, at.y};
}

std::vector<QPointF> ResponseGraphView::Centres() const {
    std::vector<QPointF> centres;
    centres.reserve(markers_.size());
    for (const GraphMarker& marker : markers_) centres.push_back(MarkerCentre(marker));
    return centres;
}

QSize ResponseGraphView::sizeHint() const { return {480, 240}; }
QSize ResponseGraphView::minimumSizeHint() const { return {160, 90}; }

void ResponseGraphView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FitToWidget();
}

void ResponseGraphView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const QPointF at = event->position();
    if (sweep_) {
        sweeping_ = true;
        // lastSweep_ is set to the press point before calling SweepTo. That makes the first step
        // zero-width, so the marker nearest the pointer takes its gain.
        lastSweep_ = at;
        SweepTo(at);
        return;
    }
    const int hit = MarkerAt(Centres(), at);
    // Ignored presses go on to the parent widget.
    if (hit < 0) {
        event->ignore();
        return;
    }
    dragging_ = hit;
    const GraphMarker& marker = markers_[static_cast<size_t>(hit)];
    // The offset keeps the grabbed spot under the pointer, so the marker does not jump to centre
    // on the cursor.
    grabOffset_ = at - MarkerCentre(marker);
    // selected_ holds GraphMarker::index, not the marker's position in markers_.
    selected_ = marker.index;
    update();
}

void ResponseGraphView::mouseMoveEvent(QMouseEvent* event) {
    if (sweeping_) {
        SweepTo(event->position());
    } else if (dragging_ >= 0) {
        DragMarkerTo(event->position() - grabOffset_);
    } else {
        event->ignore();
    }
}

void ResponseGraphView::mouseReleaseEvent(QMouseEvent* event) {
    // Any left release ends a drag, but sweepReleased is sent only when a sweep was running.
    if (event->button() != Qt::LeftButton) return;
    dragging_ = -1;
    if (sweeping_) {
        sweeping_ = false;
        emit sweepReleased();
    }
}

void ResponseGraphView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const int hit = MarkerAt(Centres(), event->position());
    // The signal carries the marker's index, not its position in the list.
    if (hit >= 0) emit markerDoubleClicked(markers_[static_cast<size_t>(hit)].index);
}

void ResponseGraphView::DragMarkerTo(const QPointF& centre) {
    const DragValues values =
        ClampToRanges(graph_.axes, PositionToValues(graph_.axes, centre.x(), centre.y()));
    GraphMarker& marker = markers_[static_cast<size_t>(dragging_)];
    // When clamping leaves the values unchanged, nothing is emitted. This happens, for example,
    // while the pointer moves past a range edge.
    if (values.frequency == marker.hertz && values.gain == marker.db) return;
    marker.hertz = values.frequency;
    marker.db = values.gain;
    update();
    emit markerDragged(marker.index, marker.hertz, marker.db);
}

// Every marker the pointer crossed since the last step takes the gain the pointer had over
// it, so a fast sweep does not skip bands; within one band's width the nearest one follows.
void ResponseGraphView::SweepTo(const QPointF& point) {
    // With no markers, lastSweep_ is not updated either.
    if (markers_.empty()) return;
    const QPointF from = lastSweep_;
    lastSweep_ = point;
    auto setGain = [&](size_t i, double y) {
        GraphMarker& marker = markers_[i];
        // A sweep changes gain only: the marker's own x is used, so its frequency stays as it was.
        const double x = MarkerCentre(marker).x();
        const double db = ClampToRanges(graph_.axes, PositionToValues(graph_.axes, x, y)).gain;
        if (db == marker.db) return;
        marker.db = db;
        update();
        emit markerDragged(marker.index, marker.hertz, marker.db);
    };
    const double x0 = std::min(from.x(), point.x());
    const double x1 = std::max(from.x(), point.x());
    bool crossed = false;
    for (size_t i = 0; i < markers_.size(); ++i) {
        const double x = MarkerCentre(markers_[i]).x();
        // Markers outside the swept x span are skipped. When x0 equals x1 (a purely vertical
        // move), every marker is skipped, which also avoids dividing by zero on the next line.
        if (x < x0 || x > x1 || x1 == x0) continue;
        crossed = true;
        // The pointer's y is interpolated at the marker's x. Example: moving from (100, 50) to
        // (200, 150) with a marker at x 150 gives t 0.5 and y 100.
        const double t = (x - from.x()) / (point.x() - from.x());
        setGain(i, from.y() + t * (point.y() - from.y()));
    }
    if (crossed) return;
    // The nearest marker is chosen by horizontal distance alone. Because the comparison is strict,
    // a tie keeps the lower position.
    size_t nearest = 0;
    for (size_t i = 1; i < markers_.size(); ++i) {
        if (std::fabs(MarkerCentre(markers_[i]).x() - point.x()) <
            std::fabs(MarkerCentre(markers_[nearest]).x() - point.x())) {
            nearest = i;
        }
    }
    setGain(nearest, point.y());
}

void ResponseGraphView::PaintBackground(QPainter& painter) const {
    const Skin& skin = CurrentSkin();
    const ResponseAxes& axes = graph_.axes;
    painter.fillRect(rect(), skin.graphBackground);
    const GraphRect& p = axes.plot;
    const QRectF plot(p.left, p.top, p.Width(), p.Height());
    painter.fillRect(plot, skin.graphPlot);
    const GraphGrid grid = ResponseGrid(axes);
    const double zeroY = GainToY(axes, 0);
    for (const GridLine& line : grid.lines) {
        // Only a horizontal line within half a pixel of the 0 dB height gets the zero-line colour.
        const bool zero = line.from.y == line.to.y && std::fabs(line.from.y - zeroY) < 0.5;
        painter.setPen(QPen(zero ? skin.graphZeroLine : skin.graphGrid, 1));
        painter.drawLine(QPointF(line.from.x, line.from.y), QPointF(line.to.x, line.to.y));
    }
    painter.setFont(skin.GraphFont());
    painter.setPen(skin.graphLabel);
    for (const GraphLabel& label : grid.labels) {
        // Band names replace the frequency axis labels under the plot.
        if (!bandLabels_.isEmpty() && label.anchor == LabelAnchor::TopCentre) continue;
        PaintGraphLabel(painter, {label.at.x, label.at.y}, label.anchor,
                        QString::fromStdString(label.text), width());
    }
    // Band labels are drawn only when the axes are shown, two pixels smaller than the graph font
    // but at least 7 px.
    if (!bandLabels_.isEmpty() && axes.showAxes) {
        QFont small = skin.GraphFont();
        small.setPixelSize(std::max(7, skin.graphFontPixels - 2));
        painter.setFont(small);
        // Only as many labels are drawn as there are both texts and bands.
        const int bands = std::min<int>(static_cast<int>(bandLabels_.size()), graph_.bandCount);
        for (int b = 0; b < bands; ++b) {
            const double x = FrequencyToX(axes, graph_.bands[static_cast<size_t>(b)].frequency);
            PaintGraphLabel(painter, {x, double(p.bottom + kAxisLabelGap)}, LabelAnchor::TopCentre,
                            bandLabels_.at(b), width());
        }
    }

}

void ResponseGraphView::paintEvent(QPaintEvent*) {
    const Skin& skin = CurrentSkin();
    const ResponseAxes& axes = graph_.axes;
    QPainter painter(this);
    const GraphRect& p = axes.plot;
    const QRectF plot(p.left, p.top, p.Width(), p.Height());

    // Grid and labels change with the size and the band names only: drawn once, then copied,
    // so a DRAW sweep repaints just the curves and the points.
    std::vector<double> labelXs;
    // Band frequencies join the cache key only when band labels are set, because only then do they
    // move anything in the background.
    if (!bandLabels_.isEmpty()) {
        for (int b = 0; b < graph_.bandCount; ++b) labelXs.push_back(graph_.bands[static_cast<size_t>(b)].frequency);
    }
    const qreal ratio = devicePixelRatioF();
    // The pixmap is rebuilt when the size in device pixels, the band labels or their frequencies
    // change.
    if (background_.isNull() || background_.size() != size() * ratio || backgroundLabels_ != bandLabels_ ||
        backgroundLabelXs_ != labelXs) {
        background_ = QPixmap(size() * ratio);
        // With the ratio set, drawPixmap at 0,0 covers exactly the widget's logical size.
        background_.setDevicePixelRatio(ratio);
        QPainter cache(&background_);
        PaintBackground(cache);
        backgroundLabels_ = bandLabels_;
        backgroundLabelXs_ = std::move(labelXs);
    }
    painter.drawPixmap(0, 0, background_);

    // Curves: one antialiased polyline per band, the sum on top, clipped to the plot.
    painter.save();
    // The clip extends one pixel beyond the plot, so curves lying on the plot edge are not cut.
    painter.setClipRect(plot.adjusted(-1, -1, 1, 1));
    painter.setRenderHint(QPainter::Antialiasing);
    std::array<QPointF, kGridPointCount> points;
    // The grid's x positions hold until the plot moves.
    if (gridXPlot_.left != p.left || gridXPlot_.right != p.right || gridXValid_ != axes.logFrequency + 1) {
        for (size_t k = 0; k < kGridPointCount; ++k) gridX_[k] = FrequencyToX(axes, kResponseGrid[k]);
        gridXPlot_ = p;
        gridXValid_ = axes.logFrequency + 1;
    }
    auto polyline = [&](const ResponseCurve& curve, const QPen& pen) {
        for (size_t k = 0; k < kGridPointCount; ++k) points[k] = QPointF(gridX_[k], GainToY(axes, curve[k]));
        painter.setPen(pen);
        painter.drawPolyline(points.data(), kGridPointCount);
    };
    // The count is clamped to 0..kMaxResponseBands so that indexing bands stays in range.
    const int bandCount = std::clamp(graph_.bandCount, 0, kMaxResponseBands);
    for (int b = 0; b < bandCount; ++b) {
        const ResponseBand& band = graph_.bands[static_cast<size_t>(b)];
        if (band.kind < kBandEq || band.kind > kBandLowPass) continue;
        // A flat band draws nothing but the zero line: on a graphic EQ most of them are.
        if (std::all_of(band.curve.begin(), band.curve.end(), [](double db) { return std::abs(db) < 0.01; })) continue;
        // One-pixel pens take the rasteriser's fast path; the sum stays bold.
        polyline(band.curve, QPen(skin.graphBands[static_cast<size_t>(b) % skin.graphBands.size()], 1));
    }
    // The sum is drawn only when the graph has at least one band.
    if (bandCount > 0) polyline(graph_.sum, QPen(skin.graphSum, 2));
    painter.restore();

    for (const GraphMarker& marker : markers_) {
        // The highlighted marker is matched by GraphMarker::index against selected_.
        PaintMarker(painter, MarkerCentre(marker), marker.label, marker.index == selected_);
    }
}

}  // namespace veldar::ui
