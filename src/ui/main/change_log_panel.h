// The change log: every operator step of the session with its time, strip, parameter, old
// and new value as shown on screen, and its source. A click on a row selects that control.
#pragma once

#include <QWidget>

class QTableWidget;

namespace veldar {
class Console;
}

namespace veldar::ui {

class ChangeLogPanel : public QWidget {
    Q_OBJECT
public:
    explicit ChangeLogPanel(Console& console, QWidget* parent = nullptr);

    QTableWidget* Table() const { return table_; }
    // The rows again from the console's log, newest last.
    void Refresh();

protected:
    void changeEvent(QEvent* event) override;

private:
    void Relabel();

    Console& console_;
    QTableWidget* table_ = nullptr;
};

}  // namespace veldar::ui
