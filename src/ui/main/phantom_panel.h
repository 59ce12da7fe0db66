// The 48 V page: sixteen buttons, one per strip, each switching that strip's phantom power.
#pragma once

#include <QWidget>
#include <array>

namespace veldar {
class Console;
}

namespace veldar::ui {

class SkinButton;
class ValueLabel;

class PhantomPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kButtons = 16;

    explicit PhantomPanel(Console& console, QWidget* parent = nullptr);

    void Refresh();
    // Button n, 1-16.
    SkinButton* Button(int n) const { return buttons_[static_cast<size_t>(n - 1)]; }

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Relabel();

    Console& console_;
    ValueLabel* title_ = nullptr;
    std::array<SkinButton*, kButtons> buttons_{};
};

}  // namespace veldar::ui
