// The NAME dialog: one line for a new name, OK and Cancel. Opened without blocking; OK hands
// the whole text (empty included) to the caller.
#pragma once

#include <QDialog>
#include <functional>

class QLabel;

namespace veldar::ui {

class SkinButton;
class TextEntry;

class NameDialog : public QDialog {
    Q_OBJECT
public:
    NameDialog(const QString& current, QWidget* parent = nullptr);

    TextEntry* Field() const { return field_; }

    // Opens a dialog that deletes itself; `onOk` runs on OK only.
    static NameDialog* Ask(QWidget* parent, const QString& current, std::function<void(const QString&)> onOk);

protected:
    void changeEvent(QEvent* event) override;

private:
    void Relabel();

    QLabel* caption_ = nullptr;
    TextEntry* field_ = nullptr;
    SkinButton* ok_ = nullptr;
    SkinButton* cancel_ = nullptr;
};

}  // namespace veldar::ui
