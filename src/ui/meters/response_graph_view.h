// The equaliser response display: grid and labels, each band's curve and the summed curve
// through the 241 grid points, and the band markers the user drags.
#pragma once

#include <QStringList>
#include <QPixmap>
#include <QWidget>
#include <array>
#include <vector>

#include "model/response_curves.h"
#include "ui/meters/graph_marker.h"

namespace veldar::ui {

class ResponseGraphView : public QWidget {
    Q_OBJECT

public:
    explicit ResponseGraphView(QWidget* parent = nullptr);

    // Copies the graph as it is (the owner recomputes); the view keeps its own client rect.
    void SetGraph(const ResponseGraph& graph);
    const ResponseGraph& Graph() const { return graph_; }
    // The axes with the view's current size applied.
    const ResponseAxes& Axes() const { return graph_.axes; }
    void SetMarkers(std::vector<GraphMarker> markers);
    const std::vector<GraphMarker>& Markers() const { return markers_; }
    // By marker index (GraphMarker::index); -1 selects none.
    void SetSelectedMarker(int index);
    int SelectedMarker() const { return selected_; }
    // Sweep mode: a press and drag sets the gain of every marker the pointer passes over, and
    // the release sends sweepReleased().
    void SetSweepMode(bool sweep);
    bool SweepMode() const { return sweep_; }
    // Texts under each band's frequency in place of the frequency axis labels (graphic EQ).
    void SetBandLabels(const QStringList& labels);
    // Where a marker's centre is drawn.
    QPointF MarkerCentre(const GraphMarker& marker) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // A marker was moved to values clamped into the graph's ranges.
    void markerDragged(int index, double hertz, double db);
    void sweepReleased();
    void markerDoubleClicked(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void FitToWidget();
    void PaintBackground(class QPainter& painter) const;
    std::vector<QPointF> Centres() const;
    void DragMarkerTo(const QPointF& point);
    void SweepTo(const QPointF& point);

    ResponseGraph graph_{};
    std::vector<GraphMarker> markers_;
    QStringList bandLabels_;
    QPixmap background_;  // grid and labels for the current size
    std::array<double, kGridPointCount> gridX_{};
    GraphRect gridXPlot_{};
    int gridXValid_ = 0;
    QStringList backgroundLabels_;
    std::vector<double> backgroundLabelXs_;
    int selected_ = -1;
    bool sweep_ = false;
    int dragging_ = -1;  // position in markers_
    bool sweeping_ = false;
    QPointF grabOffset_;
    QPointF lastSweep_;
};

}  // namespace veldar::ui
