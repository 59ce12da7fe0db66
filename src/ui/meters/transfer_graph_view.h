// The gate, compressor and limiter transfer display: grid, INPUT/OUTPUT captions, the
// three-piece transfer line and draggable markers.
#pragma once

#include <QWidget>
#include <vector>

#include "model/graph_geometry.h"
#include "ui/meters/graph_marker.h"

namespace veldar::ui {

class TransferGraphView : public QWidget {
    Q_OBJECT

public:
    explicit TransferGraphView(QWidget* parent = nullptr);

    // Copies the graph; the view keeps its own client rect.
    void SetTransfer(const TransferGraph& graph);
    const TransferGraph& Transfer() const { return graph_; }
    // GraphMarker::hertz is the input level and ::db the output level, both in dB.
    void SetMarkers(std::vector<GraphMarker> markers);
    const std::vector<GraphMarker>& Markers() const { return markers_; }
    void SetSelectedMarker(int index);
    int SelectedMarker() const { return selected_; }
    QPointF MarkerCentre(const GraphMarker& marker) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // A marker was moved to levels clamped into the graph's input and output ranges.
    void markerDragged(int index, double inputDb, double outputDb);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void FitToWidget();

    TransferGraph graph_{};
    std::vector<GraphMarker> markers_;
    int selected_ = -1;
    int dragging_ = -1;
    QPointF grabOffset_;
};

}  // namespace veldar::ui
