/*
 * Paints the round markers of a graph, finds which marker lies under a point, and draws grid
 * labels kept inside the widget. MarkerSquare turns the model's MarkerRect into a Qt rectangle, so
 * painting and hit testing use the same square.
 */
#include "ui/meters/graph_marker.h"

#include <QPainter>
#include <algorithm>

#include "ui/skin.h"

namespace veldar::ui {

QRectF MarkerSquare(const QPointF& centre) {
    const GraphRect square = MarkerRect({centre.x(), centre.y()});
    return QRectF(square.left, square.top, square.Width(), square.Height());
}

void PaintMarker(QPainter& painter, const QPointF& centre, const QString& label, bool selected) {
    const Skin& skin = CurrentSkin();
    const QRectF square = MarkerSquare(centre);
    // save/restore returns the caller's pen, brush, font and render hints after the marker is
    // drawn.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(selected ? skin.markerSelected : skin.markerNormal);
    painter.drawEllipse(square);
    if (!label.isEmpty()) {
        painter.setFont(skin.MarkerFont());
        painter.setPen(skin.markerText);
        // Centred across, starting a quarter of the marker below its top.
        const QRectF box(square.left() - square.width(), square.top() + square.height() / 4,
                         square.width() * 3, square.height());
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop, label);
    }
    painter.restore();
}

int MarkerAt(const std::vector<QPointF>& centres, const QPointF& point) {
    // The search runs backwards, so where squares overlap, the later entry, which is drawn on top,
    // wins.
    for (int i = static_cast<int>(centres.size()) - 1; i >= 0; --i) {
        const QRectF square = MarkerSquare(centres[static_cast<size_t>(i)]);
        // Left and top edges count as inside and right and bottom edges do not, so a point on a
        // shared edge belongs to only one square.
        if (point.x() >= square.left() && point.x() < square.right() &&
            point.y() >= square.top() && point.y() < square.bottom()) {
            return i;
        }
    }
    return -1;
}

void PaintGraphLabel(QPainter& painter, const QPointF& at, LabelAnchor anchor, const QString& text,
                     int windowWidth) {
    const QFontMetricsF metrics = painter.fontMetrics();
    const double width = metrics.horizontalAdvance(text);
    const double height = metrics.height();
    double left = at.x() - width / 2;
    double top = at.y() - height / 2;
    // By default the text is centred on the point; TopCentre hangs it below the point, and
    // BottomCentre stands it above.
    if (anchor == LabelAnchor::TopCentre) top = at.y();
    if (anchor == LabelAnchor::BottomCentre) top = at.y() - height;
    // Labels that would stand past the left, right or top edge of a narrow graph are pulled back in.
    left = std::clamp(left, 0.0, std::max(0.0, windowWidth - width));
    top = std::max(top, 0.0);
    painter.drawText(QRectF(left, top, width + 1, height), Qt::AlignLeft | Qt::AlignTop, text);
}

}  // namespace veldar::ui
