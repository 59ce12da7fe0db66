#include "ui/controls/skin_slider.h"

#include <QKeyEvent>
#include <QWheelEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "ui/skin.h"

namespace veldar::ui {

SkinSlider::SkinSlider(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), orientation_(orientation) {
    const Skin& skin = CurrentSkin();
    thumb_ = orientation == Qt::Vertical ? skin.faderThumb : skin.sliderThumb.transposed();
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(orientation == Qt::Vertical ? QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding)
                                              : QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed));
}

void SkinSlider::SetRange(int minimum, int maximum) {
    minimum_ = std::min(minimum, maximum);
    maximum_ = std::max(minimum, maximum);
    position_ = std::clamp(position_, minimum_, maximum_);
    update();
}

void SkinSlider::SetPosition(int position) {
    const int clamped = std::clamp(position, minimum_, maximum_);
    // Views refresh every control of a page on each change: only a moved one repaints.
    if (clamped == position_) return;
    position_ = clamped;
    update();
}

void SkinSlider::SetPage(int page) { page_ = std::max(page, 1); }

void SkinSlider::SetScaleMarks(QList<ScaleMark> marks) {
    marks_ = std::move(marks);
    update();
}

void SkinSlider::SetThumbSize(QSize size) {
    thumb_ = size.expandedTo(QSize(1, 1));
    updateGeometry();
    update();
}

void SkinSlider::SetTrackMargins(QMargins margins) {
    margins_ = margins;
    updateGeometry();
    update();
}

void SkinSlider::SetKnob(bool knob) {
    knob_ = knob;
    updateGeometry();
    update();
}

void SkinSlider::SetRelativeDrag(double pixelsPerStep, double fineFactor) {
    pixelsPerStep_ = std::max(0.0, pixelsPerStep);
    fineFactor_ = std::max(1.0, fineFactor);
}

int SkinSlider::Along(const QPoint& point) const {
    return orientation_ == Qt::Vertical ? point.y() : point.x();
}

int SkinSlider::ClientLength() const { return orientation_ == Qt::Vertical ? height() : width(); }
int SkinSlider::NearMargin() const {
    return orientation_ == Qt::Vertical ? margins_.top() : margins_.left();
}
int SkinSlider::FarMargin() const {
    return orientation_ == Qt::Vertical ? margins_.bottom() : margins_.right();
}
int SkinSlider::ThumbLength() const {
    return orientation_ == Qt::Vertical ? thumb_.height() : thumb_.width();
}
int SkinSlider::TrackLength() const {
    return std::max(0, ClientLength() - FarMargin() - ThumbLength() - NearMargin());
}

int SkinSlider::ThumbCentre(int position) const {
    const int origin = NearMargin() + ThumbLength() / 2;
    const std::int64_t range = std::int64_t(maximum_) - minimum_;
    if (range <= 0) return origin;
    const std::int64_t step = std::int64_t(std::clamp(position, minimum_, maximum_)) - minimum_;
    return origin + static_cast<int>(step * TrackLength() / range);
}

// The thumb centre truncates, so the plain reverse (truncating too) can read the pixel a
// position is drawn at as the step below it. Of the two positions drawn either side of the
// pixel, the nearer one wins, the lower one on a tie: every drawn pixel reads back as its own
// position, and the pointer and the thumb never drift apart by more than half a step.
int SkinSlider::PositionAt(int pixel) const {
    const int length = TrackLength();
    const std::int64_t range = std::int64_t(maximum_) - minimum_;
    if (length <= 0 || range <= 0) return minimum_;
    const std::int64_t offset = std::clamp(pixel - NearMargin() - ThumbLength() / 2, 0, length);
    auto drawnAt = [&](std::int64_t step) { return step * length / range; };
    std::int64_t step = offset * range / length;
    if (step < range && std::abs(drawnAt(step + 1) - offset) < std::abs(drawnAt(step) - offset)) {
        ++step;
    }
    return static_cast<int>(minimum_ + step);
}

QRect SkinSlider::ThumbRect() const {
    const int centre = ThumbCentre(position_);
    if (orientation_ == Qt::Vertical) {
        const int across = margins_.left() +
                           (width() - margins_.left() - margins_.right() - thumb_.width()) / 2;
        return {across, centre - thumb_.height() / 2, thumb_.width(), thumb_.height()};
    }
    const int across =
        margins_.top() + (height() - margins_.top() - margins_.bottom() - thumb_.height()) / 2;
    return {centre - thumb_.width() / 2, across, thumb_.width(), thumb_.height()};
}

QSize SkinSlider::sizeHint() const {
    if (knob_) return {44, 44};
    const int across = (orientation_ == Qt::Vertical ? thumb_.width() : thumb_.height()) + 4;
    const int along = 160;
    return orientation_ == Qt::Vertical ? QSize(across + margins_.left() + margins_.right(), along)
                                        : QSize(along, across + margins_.top() + margins_.bottom());
}

QSize SkinSlider::minimumSizeHint() const {
    if (knob_) return {24, 24};
    const int along = NearMargin() + FarMargin() + ThumbLength() + 8;
    return orientation_ == Qt::Vertical ? QSize(thumb_.width(), along) : QSize(along, thumb_.height());
}

void SkinSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const QPoint at = event->position().toPoint();
    if (pixelsPerStep_ > 0) {
        setFocus(Qt::MouseFocusReason);
        dragging_ = true;
        dragOrigin_ = at;
        dragStart_ = position_;
        fineDrag_ = event->modifiers() & Qt::ShiftModifier;
        event->accept();
        return;
    }
    // Fader caps are small targets on a long track: a vertical slider only moves when the
    // thumb itself is taken. A knob has no visible thumb, so the whole knob is the target.
    if (orientation_ == Qt::Vertical && !knob_ && !ThumbRect().contains(at)) {
        event->ignore();
        return;
    }
    setFocus(Qt::MouseFocusReason);
    dragging_ = true;
    const int centre = ThumbCentre(position_);
    const int distance = Along(at) - centre;
    grabOffset_ = (knob_ || std::abs(distance) <= ThumbLength() / 2) ? distance : 0;
    DragTo(Along(at));
    event->accept();
}

void SkinSlider::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) {
        event->ignore();
        return;
    }
    if (pixelsPerStep_ > 0) {
        DragBy(event->position().toPoint(), event->modifiers());
        return;
    }
    DragTo(Along(event->position().toPoint()));
}

void SkinSlider::DragBy(const QPoint& at, Qt::KeyboardModifiers modifiers) {
    // Pressing or letting go of Shift mid-drag restarts the count from where the control
    // stands, so the value never jumps when the mode changes.
    const bool fine = modifiers & Qt::ShiftModifier;
    if (fine != fineDrag_) {
        fineDrag_ = fine;
        dragOrigin_ = at;
        dragStart_ = position_;
        return;
    }
    const QPoint travelled = at - dragOrigin_;
    const double pixels = travelled.x() - travelled.y();
    const double perStep = pixelsPerStep_ * (fine ? fineFactor_ : 1.0);
    const auto steps = static_cast<std::int64_t>(pixels / perStep);
    // Up and right raise the value; on a vertical control that is towards the minimum.
    const std::int64_t target = std::int64_t(dragStart_) + (orientation_ == Qt::Vertical ? -steps : steps);
    const int position = static_cast<int>(std::clamp<std::int64_t>(target, minimum_, maximum_));
    if (position == position_) return;
    position_ = position;
    repaint();
    emit moved(position_);
}

void SkinSlider::DragTo(int coordinate) {
    const int first = NearMargin() + ThumbLength() / 2;
    const int pixel = std::clamp(coordinate - grabOffset_, first, first + TrackLength());
    if (pixel == ThumbCentre(position_)) return;
    const int position = PositionAt(pixel);
    if (position == position_) return;
    position_ = position;
    repaint();
    emit moved(position_);
}

void SkinSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_ || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    dragging_ = false;
    update();
    emit released(position_);
}

// The second press of a double click starts no drag; the owner decides what it does.
void SkinSlider::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    emit doubleClicked(position_);
}

void SkinSlider::keyPressEvent(QKeyEvent* event) {
    // Computed wide so a page step near the ends of the int range cannot overflow.
    std::int64_t target = position_;
    switch (event->key()) {
        case Qt::Key_PageUp: target -= page_; break;
        case Qt::Key_PageDown: target += page_; break;
        case Qt::Key_End: target = maximum_; break;
        case Qt::Key_Home: target = minimum_; break;
        case Qt::Key_Right:
        case Qt::Key_Down: target += 1; break;
        case Qt::Key_Left:
        case Qt::Key_Up: target -= 1; break;
        default: QWidget::keyPressEvent(event); return;
    }
    StepTo(target);
}

void SkinSlider::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    wheel_ += delta.y() != 0 ? delta.y() : delta.x();
    // One step per notch (120 units; touchpads send smaller parts): up or away is up on a
    // fader and clockwise on a knob.
    const int notches = wheel_ / 120;
    if (notches == 0) {
        event->accept();
        return;
    }
    wheel_ -= notches * 120;
    const std::int64_t target =
        static_cast<std::int64_t>(position_) + (orientation_ == Qt::Vertical ? -notches : notches);
    event->accept();
    StepTo(target);
}

void SkinSlider::StepTo(std::int64_t target) {
    position_ = static_cast<int>(std::clamp<std::int64_t>(target, minimum_, maximum_));
    repaint();
    emit released(position_);
}

void SkinSlider::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void SkinSlider::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

void SkinSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) painter.setOpacity(0.4);
    if (knob_) {
        PaintKnob(painter);
    } else {
        PaintSlider(painter);
    }
}

void SkinSlider::PaintSlider(QPainter& painter) const {
    const Skin& skin = CurrentSkin();
    const bool vertical = orientation_ == Qt::Vertical;
    const QRect thumb = ThumbRect();
    const int first = NearMargin() + ThumbLength() / 2;
    const int last = first + TrackLength();
    const int grooveWidth = 6;

    QRectF groove;
    if (vertical) {
        const double x = thumb.center().x() + 0.5 - grooveWidth / 2.0;
        groove = QRectF(x, first - 2, grooveWidth, last - first + 4);
    } else {
        const double y = thumb.center().y() + 0.5 - grooveWidth / 2.0;
        groove = QRectF(first - 2, y, last - first + 4, grooveWidth);
    }

    // Scale ticks beside a fader's groove: labelled where the owner gave marks.
    if (vertical && !marks_.isEmpty()) {
        QFont small = painter.font();
        small.setPixelSize(9);
        painter.setFont(small);
        const int labelRight = std::min(thumb.left(), static_cast<int>(groove.left()) - 8);
        for (const ScaleMark& mark : marks_) {
            const double y = ThumbCentre(mark.position) + 0.5;
            painter.setPen(QPen(skin.trackEdge, 1));
            painter.drawLine(QPointF(groove.left() - 6, y), QPointF(groove.left() - 2, y));
            painter.drawLine(QPointF(groove.right() + 2, y), QPointF(groove.right() + 6, y));
            if (labelRight >= 14) {
                painter.setPen(skin.textDim);
                painter.drawText(QRectF(0, y - 6, labelRight - 2, 12), Qt::AlignRight | Qt::AlignVCenter, mark.label);
            }
        }
    } else if (vertical && width() >= thumb_.width()) {
        painter.setPen(QPen(skin.trackEdge, 1));
        const int ticks = 10;
        for (int k = 0; k <= ticks; ++k) {
            const double y = first + (last - first) * double(k) / ticks + 0.5;
            painter.drawLine(QPointF(thumb.left() + 1, y), QPointF(groove.left() - 3, y));
            painter.drawLine(QPointF(groove.right() + 3, y), QPointF(thumb.right(), y));
        }
    }

    painter.setPen(QPen(skin.trackEdge, 1));
    painter.setBrush(skin.track);
    painter.drawRoundedRect(groove, 3, 3);

    // Horizontal sliders show the travelled part of the track.
    if (!vertical) {
        QRectF fill = groove.adjusted(1, 1, -1, -1);
        fill.setRight(ThumbCentre(position_));
        painter.setPen(Qt::NoPen);
        painter.setBrush(skin.trackFill);
        painter.drawRoundedRect(fill, 2, 2);
    }

    // The cap: a shaded face with a centre line.
    const QRectF cap = QRectF(thumb).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient shade(cap.topLeft(), vertical ? cap.bottomLeft() : cap.topRight());
    shade.setColorAt(0, skin.thumbFace);
    shade.setColorAt(0.5, skin.thumbFaceDark);
    shade.setColorAt(1, skin.thumbFace);
    painter.setPen(QPen(hasFocus() ? skin.focus : skin.thumbLine, hasFocus() ? 1.5 : 1));
    painter.setBrush(shade);
    painter.drawRoundedRect(cap, 3, 3);
    painter.setPen(QPen(skin.thumbLine, 2));
    if (vertical) {
        const double y = thumb.top() + thumb.height() / 2.0;
        painter.drawLine(QPointF(cap.left() + 3, y), QPointF(cap.right() - 3, y));
    } else {
        const double x = thumb.left() + thumb.width() / 2.0;
        painter.drawLine(QPointF(x, cap.top() + 3), QPointF(x, cap.bottom() - 3));
    }
}

// A knob turns through 270 degrees. On a vertical knob the minimum is at the top, which the
// owners use for the largest value, so the top of the range is fully clockwise.
void SkinSlider::PaintKnob(QPainter& painter) const {
    const Skin& skin = CurrentSkin();
    const double side = std::max(8, std::min(width(), height()) - 4);
    const QRectF face(width() / 2.0 - side / 2, height() / 2.0 - side / 2, side, side);
    const double range = double(maximum_) - minimum_;
    double fraction = range > 0 ? (position_ - minimum_) / range : 0;
    if (orientation_ == Qt::Vertical) fraction = 1 - fraction;

    // Value arc around the face, from the 7 o'clock stop.
    const QRectF arc = face.adjusted(1.5, 1.5, -1.5, -1.5);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(skin.track, 3, Qt::SolidLine, Qt::FlatCap));
    painter.drawArc(arc, 225 * 16, -270 * 16);
    painter.setPen(QPen(skin.trackFill, 3, Qt::SolidLine, Qt::FlatCap));
    painter.drawArc(arc, 225 * 16, static_cast<int>(std::lround(-270 * 16 * fraction)));

    const QRectF body = face.adjusted(side * 0.16, side * 0.16, -side * 0.16, -side * 0.16);
    QRadialGradient shade(body.center() - QPointF(body.width() * 0.2, body.height() * 0.2), body.width());
    shade.setColorAt(0, skin.knobRim);
    shade.setColorAt(1, skin.knobFace);
    painter.setPen(QPen(hasFocus() ? skin.focus : skin.border, hasFocus() ? 1.5 : 1));
    painter.setBrush(shade);
    painter.drawEllipse(body);

    const double angle = (225.0 - 270.0 * fraction) * M_PI / 180.0;
    const QPointF centre = body.center();
    const double radius = body.width() / 2;
    const QPointF tip(centre.x() + std::cos(angle) * radius * 0.85,
                      centre.y() - std::sin(angle) * radius * 0.85);
    const QPointF root(centre.x() + std::cos(angle) * radius * 0.35,
                       centre.y() - std::sin(angle) * radius * 0.35);
    painter.setPen(QPen(skin.knobPointer, 2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(root, tip);
}

}  // namespace veldar::ui
