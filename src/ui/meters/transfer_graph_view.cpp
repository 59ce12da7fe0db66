/*
 * Draws a dynamics transfer graph and lets the user drag markers whose hertz and db fields carry
 * input and output levels in dB. SetTransfer and every resize refit the graph to the widget. A
 * left press on a marker records dragging_ and the grab offset; each move converts the pointer
 * back to levels, clamps them into the graph's ranges and emits markerDragged. Unlike the response
 * view, it repaints everything on every paint and has no sweep mode.
 */
#include "ui/meters/transfer_graph_view.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "ui/skin.h"

namespace veldar::ui {

namespace {

// The grid's captions, listed here for the translation file.
[[maybe_unused]] const char* const kCaptions[] = {
    QT_TRANSLATE_NOOP("veldar::ui::TransferGraphView", "INPUT"),
    QT_TRANSLATE_NOOP("veldar::ui::TransferGraphView", "OUTPUT"),
};

// The ends may come in either order. Example: ClampBetween(15, 10, −20) uses low −20 and high 10,
// and returns 10.
double ClampBetween(double value, double a, double b) {
    const double low = std::min(a, b);
    const double high = std::max(a, b);
    if (!(value >= low)) return low;  // NaN lands on the low end
    return std::min(value, high);
}

}  // namespace

TransferGraphView::TransferGraphView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFont(CurrentSkin().GraphFont());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    FitToWidget();
}

void TransferGraphView::FitToWidget() { SetClientRect(graph_, {0, 0, width(), height()}); }

void TransferGraphView::SetTransfer(const TransferGraph& graph) {
    graph_ = graph;
    FitToWidget();
    update();
}

void TransferGraphView::SetMarkers(std::vector<GraphMarker> markers) {
    markers_ = std::move(markers);
    if (dragging_ >= static_cast<int>(markers_.size())) dragging_ = -1;
    update();
}

void TransferGraphView::SetSelectedMarker(int index) {
    selected_ = index;
    update();
}

QPointF TransferGraphView::MarkerCentre(const GraphMarker& marker) const {
    const GraphPoint at = TransferToPosition(graph_, marker.hertz, marker.db);
    return {at.x, at.y};
}

QSize TransferGraphView::sizeHint() const { return {240, 240}; }
QSize TransferGraphView::minimumSizeHint() const { return {100, 100}; }

void TransferGraphView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FitToWidget();
}

void TransferGraphView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    std::vector<QPointF> centres;
    // Centres are computed once here and reused below for the grab offset.
    for (const GraphMarker& marker : markers_) centres.push_back(MarkerCentre(marker));
    const int hit = MarkerAt(centres, event->position());
    if (hit < 0) {
        event->ignore();
        return;
    }
    dragging_ = hit;
    // The offset keeps the grabbed spot under the pointer instead of snapping the marker's centre
    // to it.
    grabOffset_ = event->position() - centres[static_cast<size_t>(hit)];
    // selected_ stores the marker's own index, not its position in the list.
    selected_ = markers_[static_cast<size_t>(hit)].index;
    update();
}

void TransferGraphView::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_ < 0) {
        event->ignore();
        return;
    }
    const QPointF centre = event->position() - grabOffset_;
    const TransferLevels levels = PositionToTransfer(graph_, centre.x(), centre.y());
    // ClampBetween is used because the graph's minimum and maximum are not assumed to be in order.
    const double input = ClampBetween(levels.input, graph_.inputMinimum, graph_.inputMaximum);
    const double output = ClampBetween(levels.output, graph_.outputMinimum, graph_.outputMaximum);
    GraphMarker& marker = markers_[static_cast<size_t>(dragging_)];
    // When clamping leaves the levels unchanged, no signal is sent.
    if (input == marker.hertz && output == marker.db) return;
    marker.hertz = input;
    marker.db = output;
    update();
    emit markerDragged(marker.index, input, output);
}

void TransferGraphView::mouseReleaseEvent(QMouseEvent* event) {
    // Release only ends the drag; no signal is sent.
    if (event->button() == Qt::LeftButton) dragging_ = -1;
}

void TransferGraphView::paintEvent(QPaintEvent*) {
    const Skin& skin = CurrentSkin();
    QPainter painter(this);
    painter.fillRect(rect(), skin.graphBackground);
    const GraphRect& p = graph_.plot;
    const QRectF plot(p.left, p.top, p.Width(), p.Height());
    painter.fillRect(plot, skin.graphPlot);

    const GraphGrid grid = TransferGrid(graph_);
    painter.setPen(QPen(skin.graphGrid, 1));
    for (const GridLine& line : grid.lines) {
        painter.drawLine(QPointF(line.from.x, line.from.y), QPointF(line.to.x, line.to.y));
    }
    painter.setFont(skin.GraphFont());
    painter.setPen(skin.graphLabel);
    for (const GraphLabel& label : grid.labels) {
        // Grid captions are translated at paint time under the class context listed in kCaptions.
        // Text with no translation is drawn as it is.
        const QString text = QCoreApplication::translate("veldar::ui::TransferGraphView",
                                                         label.text.c_str());
        PaintGraphLabel(painter, {label.at.x, label.at.y}, label.anchor, text, width());
    }

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(plot.adjusted(-1, -1, 1, 1));
    // Round caps and joins make the line's segments meet without notches.
    painter.setPen(QPen(skin.transferLine, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const TransferSegment& segment : TransferLine(graph_)) {
        // Segments marked not visible are skipped.
        if (!segment.visible) continue;
        painter.drawLine(QPointF(segment.from.x, segment.from.y), QPointF(segment.to.x, segment.to.y));
    }
    painter.restore();

    for (const GraphMarker& marker : markers_) {
        PaintMarker(painter, MarkerCentre(marker), marker.label, marker.index == selected_);
    }
}

}  // namespace veldar::ui
