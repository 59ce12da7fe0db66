// A page tab of the top bar that is also a small view of its page: it keeps a copy of its
// strips' fader levels and meters and draws them under its caption.
#pragma once

#include <QAbstractButton>
#include <vector>

namespace veldar::ui {

class PageTab : public QAbstractButton {
    Q_OBJECT
public:
    // `slotCount`: how many strips the small view shows.
    PageTab(int slotCount, QWidget* parent = nullptr);

    // The tab of the page on show.
    void SetMarked(bool marked);
    bool Marked() const { return marked_; }
    // A slot's copies; a volume below 0 draws no fader mark (the outputs tab keeps meters only).
    void SetVolume(int slot, int volume);
    void SetMeter(int slot, int meter);
    int Volume(int slot) const;
    int Meter(int slot) const;
    int Slots() const { return static_cast<int>(volumes_.size()); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect ViewRect() const;
    void PaintView(QPainter& painter, const QRect& view) const;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool marked_ = false;
    bool hovered_ = false;
    std::vector<int> volumes_;
    std::vector<int> meters_;
};

}  // namespace veldar::ui
