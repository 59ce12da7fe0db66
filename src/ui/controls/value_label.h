// A read-out that shows a number with a prefix and a suffix, OFF at a chosen value, or a text.
#pragma once

#include <QString>
#include <QWidget>

namespace veldar::ui {

class ValueLabel : public QWidget {
    Q_OBJECT

public:
    explicit ValueLabel(QWidget* parent = nullptr);

    void SetValue(double value);
    double Value() const { return value_; }
    // Shows value / divisor - offset; a divisor of 0 counts as 1.
    void SetFormat(const QString& prefix, const QString& suffix, double divisor, double offset);
    // Mode 0 none; mode 1 shows prefix + "OFF" when the value equals value1, mode 2 when it
    // equals value2.
    void SetOff(int mode, double value1, double value2);
    // Shows this text instead of the number until ClearPlainText().
    void SetPlainText(const QString& text);
    void ClearPlainText();
    bool PlainTextMode() const { return plain_; }
    void SetBorder(bool border);
    void SetAlignment(Qt::Alignment alignment);
    void SetTextColour(const QColor& colour);

    // What the label paints.
    QString Text() const;
    // The text for a value under a format, the rule Text() applies.
    static QString FormatNumber(const QString& prefix, const QString& suffix, double value,
                                double divisor, double offset);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double value_ = 0;
    QString prefix_;
    QString suffix_;
    double divisor_ = 1;
    double offset_ = 0;
    int offMode_ = 0;
    double off1_ = 0;
    double off2_ = 0;
    bool plain_ = false;
    QString plainText_;
    bool border_ = false;
    Qt::Alignment alignment_ = Qt::AlignCenter;
    QColor colour_;
};

}  // namespace veldar::ui
