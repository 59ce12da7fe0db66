// A draggable point on a response or transfer graph, and how it is painted.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>
#include <vector>

#include "model/graph_geometry.h"

class QPainter;

namespace veldar::ui {

// On a response graph hertz and db are the band's frequency and gain; on a transfer graph they
// are the input and output levels in dB. index is what the drag signals carry.
struct GraphMarker {
    int index = 0;
    double hertz = 0;
    double db = 0;
    QString label;
};

// The 32-pixel square centred on a point.
QRectF MarkerSquare(const QPointF& centre);
// A filled circle in the square (translucent green when selected, blue otherwise) with its
// label in yellow, centred, its top a quarter of the square below the square's top.
void PaintMarker(QPainter& painter, const QPointF& centre, const QString& label, bool selected);
// The position in `centres` of the topmost (last drawn) marker whose square holds the point,
// or -1.
int MarkerAt(const std::vector<QPointF>& centres, const QPointF& point);

// Draws a grid label at its anchor, pulled back inside the window past the left, right or top.
void PaintGraphLabel(QPainter& painter, const QPointF& at, LabelAnchor anchor, const QString& text,
                     int windowWidth);

}  // namespace veldar::ui
