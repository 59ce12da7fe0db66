// A row of level meters on the device's 0..70 meter scale (the main window's input and
// output bridges). Levels are set for a whole report, then painted once with Refresh().
#pragma once

#include <QStringList>
#include <QWidget>
#include <vector>

namespace veldar::ui {

class MeterBridge : public QWidget {
    Q_OBJECT

public:
    static constexpr int kTop = 70;

    explicit MeterBridge(QWidget* parent = nullptr);

    void SetCount(int count);
    int Count() const { return static_cast<int>(levels_.size()); }
    // Clamped into 0..70; no repaint until Refresh(). Indices outside the bridge are ignored.
    void SetLevel(int index, int value);
    int Level(int index) const;
    void SetLabels(const QStringList& labels);
    QStringList Labels() const { return labels_; }
    void Refresh();
    // Where meter i is painted.
    QRect MeterRect(int index) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<int> levels_;
    QStringList labels_;
};

}  // namespace veldar::ui
