// The controls above the strips: the readout with its value and frequency boxes, the page tabs
// with their small views, the version text, the link lamp, HOME, and the mute- and control-group
// buttons. It keeps no mixer value: presses go out as signals for the window to carry out, and
// the Refresh calls redraw it from the Console.
#pragma once

#include <QWidget>
#include <array>

#include "model/mixer_state.h"

namespace veldar {
class Console;
}

namespace veldar::ui {

class PageTab;
class SkinButton;
class TextEntry;
class ValueLabel;

class TopBar : public QWidget {
    Q_OBJECT
public:
    explicit TopBar(Console& console, QWidget* parent = nullptr);

    // Marks the tab of page 1-4 as the one shown.
    void MarkPage(int page);
    // The readout boxes from the Console's readout; text being typed into a box stays until
    // Enter while the same control stays selected.
    void RefreshReadout();
    void RefreshStatus();
    void RefreshVersion();
    void RefreshGroupButtons();
    // The tabs' small views: one strip's level, or every meter.
    void RefreshTabLevel(int strip);
    void RefreshTabMeters();
    // The tabs' meters at their floor, for a mixer that stopped reporting.
    void ClearTabMeters();

    TextEntry* ValueBox() const { return valueBox_; }
    TextEntry* FrequencyBox() const { return frequencyBox_; }
    ValueLabel* ReadoutName() const { return readoutName_; }
    ValueLabel* ReadoutLabel() const { return readoutLabel_; }
    ValueLabel* VersionLabel() const { return version_; }
    PageTab* Tab(int page) const { return tabs_[static_cast<size_t>(page - 1)]; }
    SkinButton* OnlineLamp() const { return lamp_; }
    SkinButton* SoloIndicator() const { return solo_; }
    // Lights the SOLO indicator while any strip is soloed.
    void RefreshSolo();
    SkinButton* HomeButton() const { return home_; }
    SkinButton* MuteGroupButton(int group) const {
        return muteGroups_[static_cast<size_t>(group - 1)];
    }
    SkinButton* ControlGroupButton(int group) const {
        return controlGroups_[static_cast<size_t>(group - 1)];
    }
    ValueLabel* MuteGroupCaption() const { return muteGroupCaption_; }
    // UNDO and REDO: enabled while there is a step, the step named in the tooltip.
    SkinButton* UndoButton() const { return undo_; }
    SkinButton* RedoButton() const { return redo_; }
    void RefreshHistory();
    ValueLabel* ControlGroupCaption() const { return controlGroupCaption_; }

signals:
    void pageRequested(int page);
    void lampPressed();
    void clearSoloRequested();
    void homePressed();
    // A group button 1-4 pressed; the window turns the group over.
    void muteGroupPressed(int group);
    void controlGroupPressed(int group);
    void undoRequested();
    void redoRequested();
    // Enter in the value box, or in the frequency box when `frequencyBox`.
    void valueEntered(const QString& text, bool frequencyBox);

protected:
    void changeEvent(QEvent* event) override;

private:
    void Relabel();

    Console& console_;
    bool connectFailed_ = false;  // the last connect found no mixer

    ValueLabel* readoutName_ = nullptr;
    ValueLabel* readoutLabel_ = nullptr;
    TextEntry* valueBox_ = nullptr;
    TextEntry* frequencyBox_ = nullptr;
    std::array<PageTab*, 4> tabs_{};
    ValueLabel* version_ = nullptr;
    SkinButton* lamp_ = nullptr;
    SkinButton* solo_ = nullptr;
    SkinButton* home_ = nullptr;
    SkinButton* undo_ = nullptr;
    SkinButton* redo_ = nullptr;
    ValueLabel* muteGroupCaption_ = nullptr;
    ValueLabel* controlGroupCaption_ = nullptr;
    std::array<SkinButton*, kGroupCount> muteGroups_{};
    std::array<SkinButton*, kGroupCount> controlGroups_{};
    // The control the readout showed last, to tell a new selection from a refresh.
    int readoutStrip_ = -1;
    int readoutCode_ = -1;
};

}  // namespace veldar::ui
