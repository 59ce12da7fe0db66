// A selector showing the chosen item, with a pop-up list below it and wheel stepping.
#pragma once

#include <QStringList>
#include <QWidget>

class QListWidget;
class QFrame;

namespace veldar::ui {

class SkinDropDown : public QWidget {
    Q_OBJECT

public:
    explicit SkinDropDown(QWidget* parent = nullptr);

    // Replaces the items; the selection becomes the first item (none for an empty list).
    void SetItems(const QStringList& items);
    QStringList Items() const { return items_; }
    // Selects without a signal; out-of-range indices select nothing (-1).
    void SetCurrentIndex(int index);
    int CurrentIndex() const { return current_; }
    QString CurrentText() const;
    // The pop-up's width and the most it grows to; 0 width means the control's own width.
    void SetPopupSize(int width, int maxHeight);
    void SetTag(int tag) { tag_ = tag; }
    int Tag() const { return tag_; }

    bool PopupVisible() const;
    // The list inside the pop-up (exists once the pop-up was first opened).
    QListWidget* PopupList() const { return list_; }
    void ShowPopup();
    void HidePopup();
    // The wheel's running total, -120..120.
    int WheelAccumulator() const { return wheel_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // An item was picked in the list, or the wheel stepped to it.
    void chosen(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void EnsurePopup();
    void Choose(int index);

    QStringList items_;
    int current_ = -1;
    int tag_ = 0;
    int wheel_ = 0;
    int popupWidth_ = 0;
    int popupMaxHeight_ = 240;
    QFrame* popup_ = nullptr;
    QListWidget* list_ = nullptr;
};

}  // namespace veldar::ui
