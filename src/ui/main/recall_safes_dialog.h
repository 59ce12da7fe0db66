// Recall safes on the SHOW page: the SAFES button opens a grid of strips by block kinds, the
// indicator beside it names the safes while any are set. The choice is kept in the profile.
#pragma once

#include <QDialog>
#include <QRect>
#include <array>
#include <vector>

#include "console/recall_safes.h"

class QCheckBox;

namespace veldar {
class Console;
}

namespace veldar::ui {

class Settings;
class SkinButton;
class ValueLabel;

// The safes the profile keeps into the console; a damaged entry is dropped.
void LoadRecallSafes(Console& console, const Settings& settings);

class RecallSafesDialog : public QDialog {
    Q_OBJECT
public:
    RecallSafesDialog(const RecallSafes& safes, QWidget* parent = nullptr);

    // What the boxes say.
    RecallSafes Chosen() const;
    // Column 0 is the whole strip, then one per block kind; rows are inputs then outputs.
    QCheckBox* Box(bool output, int strip, int column) const;

private:
    std::vector<std::array<QCheckBox*, kSafeBlockCount + 1>> inputs_;
    std::vector<std::array<QCheckBox*, kSafeBlockCount + 1>> outputs_;
};

// The SAFES button and its indicator on a page; they follow the console's safes.
class RecallSafesControls : public QObject {
    Q_OBJECT
public:
    RecallSafesControls(Console& console, Settings& settings, QWidget* page, QRect button, QRect indicator);

    SkinButton* Button() const { return button_; }
    ValueLabel* Indicator() const { return indicator_; }
    void Refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Choose();

    Console& console_;
    Settings& settings_;
    SkinButton* button_ = nullptr;
    ValueLabel* indicator_ = nullptr;
};

}  // namespace veldar::ui
