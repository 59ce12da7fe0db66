/*
 * A painted label that shows a number with a prefix and suffix, the word OFF at a chosen value, or
 * a fixed text. Text() picks in that order: plain text if set, then OFF if the off mode matches,
 * then the formatted number. Both sizeHint and paintEvent go through Text(), and each setter
 * stores its field and repaints.
 */
#include "ui/controls/value_label.h"

#include <QPainter>
#include <algorithm>
#include <climits>
#include <cmath>

#include "ui/skin.h"

namespace veldar::ui {

ValueLabel::ValueLabel(QWidget* parent) : QWidget(parent) {
    setFont(CurrentSkin().UiFont());
    colour_ = CurrentSkin().labelText;
}

void ValueLabel::SetValue(double value) {
    value_ = value;
    update();
}

void ValueLabel::SetFormat(const QString& prefix, const QString& suffix, double divisor,
                           double offset) {
    prefix_ = prefix;
    suffix_ = suffix;
    divisor_ = divisor;
    offset_ = offset;
    update();
}

void ValueLabel::SetOff(int mode, double value1, double value2) {
    offMode_ = mode;
    off1_ = value1;
    off2_ = value2;
    update();
}

void ValueLabel::SetPlainText(const QString& text) {
    plain_ = true;
    plainText_ = text;
    update();
}

void ValueLabel::ClearPlainText() {
    plain_ = false;
    update();
}

void ValueLabel::SetBorder(bool border) {
    border_ = border;
    update();
}

void ValueLabel::SetAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    update();
}

void ValueLabel::SetTextColour(const QColor& colour) {
    colour_ = colour;
    update();
}

// One decimal when the shown number has a fraction, none otherwise. The fraction is judged on
// the number as shown, so -15.5 keeps its .5 and a fractional offset is not cut off.
QString ValueLabel::FormatNumber(const QString& prefix, const QString& suffix, double value,
                                 double divisor, double offset) {
    // A zero divisor is taken as 1. For example, value -310 with divisor 20 and offset 0 gives
    // -15.5.
    const double shown = value / (divisor != 0 ? divisor : 1) - offset;
    // Infinity or NaN shows as a dash between the prefix and the suffix.
    if (!std::isfinite(shown)) return prefix + QStringLiteral("-") + suffix;
    if (std::fabs(shown - std::trunc(shown)) > 0) {
        return prefix + QString::number(shown, 'f', 1) + suffix;
    }
    // Clamped into the int range before the cast, so a huge whole number such as 3e12 shows as
    // INT_MAX instead of overflowing.
    const double whole = std::clamp(std::trunc(shown), double(INT_MIN), double(INT_MAX));
    return prefix + QString::number(static_cast<int>(whole)) + suffix;
}

QString ValueLabel::Text() const {
    if (plain_) return plainText_;
    // Mode 1 compares exactly with value1 and mode 2 with value2; any other mode never shows OFF.
    // The OFF text keeps the prefix but drops the suffix.
    if ((offMode_ == 1 && value_ == off1_) || (offMode_ == 2 && value_ == off2_)) {
        return prefix_ + tr("OFF");
    }
    return FormatNumber(prefix_, suffix_, value_, divisor_, offset_);
}

QSize ValueLabel::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    // The width is never less than that of a sample reading, so the label keeps its size as values
    // change. Eight pixels pad the text.
    return {std::max(metrics.horizontalAdvance(Text()), metrics.horizontalAdvance(QStringLiteral("-00.0dB"))) + 8,
            metrics.height() + 4};
}

void ValueLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (border_) {
        painter.setPen(CurrentSkin().labelBorder);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    // A disabled label uses the skin's gray button text colour in place of its own.
    painter.setPen(isEnabled() ? colour_ : CurrentSkin().buttonGray.text);
    // The text is inset 2 pixels on each side so it stays clear of the 1-pixel border.
    const QRect box = rect().adjusted(2, 0, -2, 0);
    DrawFittedText(painter, box, int(alignment_), Text());
}

}  // namespace veldar::ui
