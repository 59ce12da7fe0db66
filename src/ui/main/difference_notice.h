// The non-modal notice shown when the mixer's settings differ from the console's after a dump:
// the mixer came back changed, or a connect followed offline edits. It lists the differences
// in shown units and offers to send the console's settings instead.
#pragma once

#include <QDialog>

#include "console/console.h"

class QLabel;
class QListWidget;

namespace veldar::ui {

class SkinButton;

class DifferenceNotice : public QDialog {
    Q_OBJECT
public:
    DifferenceNotice(Console& console, DifferenceCase why, QWidget* parent = nullptr);

    // Fills the texts for `why` from the console's current difference list.
    void Show(DifferenceCase why);
    DifferenceCase Case() const { return why_; }

private:
    void Answer(bool sendOwn);
    void Relabel();

    Console& console_;
    DifferenceCase why_;
    QLabel* heading_ = nullptr;
    QLabel* summary_ = nullptr;
    QListWidget* details_ = nullptr;
    SkinButton* detailsButton_ = nullptr;
    SkinButton* sendOwn_ = nullptr;
    SkinButton* keep_ = nullptr;
    bool answered_ = false;
};

}  // namespace veldar::ui
