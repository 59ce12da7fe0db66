// The console's fader and knob: a position on an integer range, dragged with the mouse or
// stepped with the keys. The owner turns positions into values; the control holds no parameter.
#pragma once

#include <QMargins>
#include <QSize>
#include <QList>
#include <QString>
#include <QWidget>
#include <cstdint>

namespace veldar::ui {

class SkinSlider : public QWidget {
    Q_OBJECT

public:
    explicit SkinSlider(Qt::Orientation orientation, QWidget* parent = nullptr);

    // A reversed range is taken the right way round; the position is clamped into it.
    void SetRange(int minimum, int maximum);
    int Minimum() const { return minimum_; }
    int Maximum() const { return maximum_; }
    // Clamps and repaints; emits nothing (the owner refreshes the control from its state).
    void SetPosition(int position);
    int Position() const { return position_; }
    // The step of Page Up and Page Down.
    void SetPage(int page);
    int Page() const { return page_; }
    void SetThumbSize(QSize size);
    QSize ThumbSize() const { return thumb_; }
    // Track margins: the thumb centre travels between near margin + half a thumb and
    // length - far margin - half a thumb.
    void SetTrackMargins(QMargins margins);
    QMargins TrackMargins() const { return margins_; }
    // Drawn as a rotary knob. Positions and signals are those of the slider; a press anywhere
    // on the knob grabs it where it stands, since there is no thumb to aim at.
    void SetKnob(bool knob);
    bool Knob() const { return knob_; }
    // A drag then moves the control by how far the pointer travels, not to where it points:
    // right or up raises the value, `pixelsPerStep` per step, and Shift makes it `fineFactor`
    // times finer. A small control gets a long travel, both directions work. 0 turns it off.
    void SetRelativeDrag(double pixelsPerStep, double fineFactor = 5.0);
    double RelativeDrag() const { return pixelsPerStep_; }
    Qt::Orientation Orientation() const { return orientation_; }
    // Labelled ticks beside a vertical slider's groove, at these positions, in place of the
    // plain even ticks.
    struct ScaleMark {
        int position;
        QString label;
    };
    void SetScaleMarks(QList<ScaleMark> marks);
    const QList<ScaleMark>& ScaleMarks() const { return marks_; }
    // Steps as the arrow keys and the wheel do, positive raising (up on a fader, clockwise on a
    // knob), for a shortcut that acts on the selected control.
    void Nudge(int steps) {
        StepTo(static_cast<std::int64_t>(position_) + (orientation_ == Qt::Vertical ? -steps : steps));
    }
    bool Dragging() const { return dragging_; }

    // Pixel (along the slider: y when vertical, x when horizontal) of the thumb centre for a
    // position, and the position under a pixel (clamped into the range). The minimum is at the
    // top or the left. PositionAt(ThumbCentre(p)) == p whenever the track has at least one pixel
    // per step; otherwise ThumbCentre(PositionAt(x)) == x on the track.
    int ThumbCentre(int position) const;
    int PositionAt(int pixel) const;
    // The thumb's rectangle at the current position.
    QRect ThumbRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // During a drag, each time the position changes.
    void moved(int position);
    // On button release after a drag, and after every key step (even one that hit an end).
    void released(int position);
    void doubleClicked(int position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int Along(const QPoint& point) const;
    int ClientLength() const;
    int NearMargin() const;
    int FarMargin() const;
    int ThumbLength() const;
    int TrackLength() const;  // L: the pixels the thumb centre travels
    void DragTo(int coordinate);
    void DragBy(const QPoint& at, Qt::KeyboardModifiers modifiers);
    void StepTo(std::int64_t target);
    void PaintSlider(class QPainter& painter) const;
    void PaintKnob(class QPainter& painter) const;

    Qt::Orientation orientation_;
    int minimum_ = 0;
    int maximum_ = 100;
    int position_ = 0;
    int page_ = 10;
    QSize thumb_;
    QMargins margins_{2, 2, 2, 2};
    bool knob_ = false;
    bool dragging_ = false;
    int grabOffset_ = 0;
    int wheel_ = 0;  // angle not yet turned into a step
    double pixelsPerStep_ = 0;
    double fineFactor_ = 5.0;
    QPoint dragOrigin_;
    int dragStart_ = 0;
    bool fineDrag_ = false;
    QList<ScaleMark> marks_;
};

}  // namespace veldar::ui
