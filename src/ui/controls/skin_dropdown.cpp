/*
 * A combo-box-like selector painted from the skin, holding its own item list and current index,
 * with -1 meaning none. Its popup list is built on the first open and then reused, and SetItems
 * refills it. A choice from the popup, the arrow keys or the wheel sets the index and emits
 * chosen, while SetCurrentIndex changes it without a signal. An event filter on the popup repaints
 * the control when the list closes and keeps the click that closes it from opening it again.
 */
#include "ui/controls/skin_dropdown.h"

#include <QFrame>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

#include "ui/skin.h"

namespace veldar::ui {

namespace {
// One standard wheel notch in angle-delta units; smaller deltas accumulate until they add up to
// it.
constexpr int kWheelStep = 120;
}

SkinDropDown::SkinDropDown(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setFont(CurrentSkin().UiFont());
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void SkinDropDown::SetItems(const QStringList& items) {
    items_ = items;
    // A new list selects its first item, or nothing when empty, and drops any partial wheel
    // movement.
    current_ = items_.isEmpty() ? -1 : 0;
    wheel_ = 0;
    if (list_ != nullptr) {
        HidePopup();
        list_->clear();
        list_->addItems(items_);
    }
    updateGeometry();
    update();
}

void SkinDropDown::SetCurrentIndex(int index) {
    // Any out-of-range index, such as -1 or the item count, clears the selection; no chosen signal
    // is emitted.
    current_ = (index >= 0 && index < items_.size()) ? index : -1;
    update();
}

QString SkinDropDown::CurrentText() const {
    return current_ >= 0 ? items_.at(current_) : QString();
}

void SkinDropDown::SetPopupSize(int width, int maxHeight) {
    // Zero, which clamped negative values also become, means the popup takes the control's width
    // or the full list height.
    popupWidth_ = std::max(0, width);
    popupMaxHeight_ = std::max(0, maxHeight);
}

bool SkinDropDown::PopupVisible() const { return popup_ != nullptr && popup_->isVisible(); }

void SkinDropDown::EnsurePopup() {
    if (popup_ != nullptr) return;
    const Skin& skin = CurrentSkin();
    // A Qt::Popup window closes itself on a click outside it, which is the cancel path that the
    // event filter handles.
    popup_ = new QFrame(this, Qt::Popup);
    popup_->setObjectName(QStringLiteral("dropDownPopup"));
    popup_->setFrameShape(QFrame::Box);
    auto* layout = new QVBoxLayout(popup_);
    layout->setContentsMargins(1, 1, 1, 1);
    list_ = new QListWidget(popup_);
    list_->setObjectName(QStringLiteral("dropDownList"));
    list_->setFont(font());
    list_->setFrameShape(QFrame::NoFrame);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setUniformItemSizes(true);
    QPalette colours = list_->palette();
    colours.setColor(QPalette::Base, skin.fieldFace);
    colours.setColor(QPalette::Text, skin.fieldText);
    colours.setColor(QPalette::Highlight, skin.fieldHighlight);
    colours.setColor(QPalette::HighlightedText, skin.buttonLitText);
    list_->setPalette(colours);
    QPalette frame = popup_->palette();
    frame.setColor(QPalette::WindowText, skin.trackEdge);
    frame.setColor(QPalette::Window, skin.fieldFace);
    popup_->setPalette(frame);
    layout->addWidget(list_);
    list_->addItems(items_);
    // A click picks the row under it; Enter picks the highlighted row.
    connect(list_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { Choose(list_->row(item)); });
    connect(list_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { Choose(list_->row(item)); });
    popup_->installEventFilter(this);
}

void SkinDropDown::ShowPopup() {
    if (items_.isEmpty()) return;
    EnsurePopup();
    wheel_ = 0;
    // Rows are at least the font height plus 4 tall, and 2 more pixels cover the layout's 1-pixel
    // margins: five 18-pixel rows give 92, which is cut to 60 with a scroll bar when the maximum
    // height is 60.
    const int rowHeight = std::max(list_->sizeHintForRow(0), fontMetrics().height() + 4);
    const int allRows = rowHeight * int(items_.size()) + 2;
    const int height = popupMaxHeight_ > 0 ? std::min(allRows, popupMaxHeight_) : allRows;
    const int width = popupWidth_ > 0 ? popupWidth_ : this->width();
    list_->setVerticalScrollBarPolicy(allRows > height ? Qt::ScrollBarAsNeeded
                                                       : Qt::ScrollBarAlwaysOff);
    // The list opens just below the control (above it when the screen ends first).
    QPoint at = mapToGlobal(QPoint(0, this->height()));
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        // The list moves above the control only when it would run past the bottom of the screen
        // and fits entirely above; otherwise it stays below.
        if (at.y() + height > area.bottom() && at.y() - this->height() - height >= area.top()) {
            at.setY(at.y() - this->height() - height);
        }
    }
    popup_->setGeometry(QRect(at, QSize(width, height)));
    // The highlight starts on the current item; with no selection, -1 leaves no row highlighted.
    list_->setCurrentRow(current_);
    if (current_ >= 0) list_->scrollToItem(list_->item(current_));
    popup_->show();
    list_->setFocus(Qt::PopupFocusReason);
}

void SkinDropDown::HidePopup() {
    if (popup_ != nullptr) popup_->hide();
}

void SkinDropDown::Choose(int index) {
    if (index < 0 || index >= items_.size()) return;
    current_ = index;
    HidePopup();
    update();
    emit chosen(index);
}

// Closing the list without a pick (a click outside, Escape) keeps the selection it had; the
// list's highlight is only a preview.
bool SkinDropDown::eventFilter(QObject* watched, QEvent* event) {
    // Repaints on hide because the border colour depends on PopupVisible.
    if (watched == popup_ && event->type() == QEvent::Hide) update();
    // A press on this control while the list is open only closes the list; replaying the
    // press here would open it again at once.
    if (watched == popup_ && event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        const QPoint global = press->globalPosition().toPoint();
        const bool onList = popup_->rect().contains(popup_->mapFromGlobal(global));
        const bool onSelf = rect().contains(mapFromGlobal(global));
        // The attribute is set anew on each press, so a click outside the list that does not land
        // on this control is still passed on to the widget under it.
        popup_->setAttribute(Qt::WA_NoMouseReplay, !onList && onSelf);
    }
    return QWidget::eventFilter(watched, event);
}

void SkinDropDown::mousePressEvent(QMouseEvent* event) {
    // Buttons other than the left one are ignored so the press goes on to the parent.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    setFocus(Qt::MouseFocusReason);
    if (PopupVisible()) {
        HidePopup();
    } else {
        ShowPopup();
    }
}

void SkinDropDown::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    const int step = delta.y() != 0 ? delta.y() : delta.x();
    // Scrolling past a list must not switch a channel's input: only a list the operator
    // clicked or tabbed to takes the wheel; otherwise it goes on to the page.
    if (step == 0 || items_.isEmpty() || !hasFocus()) {
        event->ignore();
        return;
    }
    event->accept();
    // Deltas add up, clamped to one notch either way: touchpad deltas of 40, 40 and 40 reach 120
    // and move one item up, while 80 followed by -40 leaves 40.
    wheel_ = std::clamp(wheel_ + step, -kWheelStep, kWheelStep);
    if (wheel_ != kWheelStep && wheel_ != -kWheelStep) return;
    // Rolling away from the user moves up the list.
    const int index = wheel_ > 0 ? std::max(current_ - 1, 0)
                                 : std::min(current_ + 1, int(items_.size()) - 1);
    // The accumulator restarts after every move, and chosen is emitted even when the index stays
    // put at either end; with no selection, both directions land on the first item.
    wheel_ = 0;
    current_ = index;
    update();
    emit chosen(index);
}

void SkinDropDown::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_F4:
            ShowPopup();
            return;
        case Qt::Key_Down:
            // Down without Alt moves to the next item, or to the first when nothing is selected;
            // Up does nothing on the first item or with no selection.
            if (event->modifiers() & Qt::AltModifier) {
                ShowPopup();
            } else if (current_ + 1 < items_.size()) {
                Choose(current_ + 1);
            }
            return;
        case Qt::Key_Up:
            if (current_ > 0) Choose(current_ - 1);
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

QSize SkinDropDown::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    int widest = metrics.horizontalAdvance(QStringLiteral("MMMM"));
    for (const QString& item : items_) widest = std::max(widest, metrics.horizontalAdvance(item));
    // The width fits the widest item, or four M's at least, plus 12 pixels of padding and a
    // font-height square for the arrow.
    return {widest + 12 + metrics.height(), metrics.height() + 8};
}

QSize SkinDropDown::minimumSizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    return {metrics.height() * 2, metrics.height() + 4};
}

void SkinDropDown::paintEvent(QPaintEvent*) {
    const Skin& skin = CurrentSkin();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(hasFocus() || PopupVisible() ? skin.focus : skin.trackEdge, 1));
    painter.setBrush(isEnabled() ? skin.fieldFace : skin.buttonGray.face);
    painter.drawRoundedRect(box, 2, 2);

    // The arrow in a square at the right end.
    const double side = std::min<double>(height(), 18);
    // The arrow square is the control height capped at 18 pixels; the downward triangle in it is
    // half that wide and sits a little below mid-height.
    const QPointF tip(width() - side / 2 - 2, height() / 2.0 + side / 6);
    QPainterPath arrow;
    arrow.moveTo(tip.x() - side / 4, tip.y() - side / 4);
    arrow.lineTo(tip.x() + side / 4, tip.y() - side / 4);
    arrow.lineTo(tip);
    arrow.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(isEnabled() ? skin.arrow : skin.buttonGray.text);
    painter.drawPath(arrow);

    painter.setPen(isEnabled() ? skin.fieldText : skin.buttonGray.text);
    // The text stops before the arrow square and is cut with an ellipsis when it does not fit.
    const QRect textBox = rect().adjusted(5, 0, -int(side) - 4, 0);
    painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft,
                     fontMetrics().elidedText(CurrentText(), Qt::ElideRight, textBox.width()));
}

}  // namespace veldar::ui
