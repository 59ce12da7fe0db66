// The console's main window: the top bar (readout, page tabs, link lamp, HOME, mute and control
// group buttons) over a strip area that shows one page of strips, a view group, or one of the
// overlay panels, with the side panel at the right. It holds no parameter: every control calls
// the Console and everything is redrawn from MixerState on the Console's signals.
#pragma once

#include <QTimer>
#include <QWidget>
#include <array>
#include <memory>
#include <vector>

#include "console/console.h"
#include "link/clock.h"
#include "model/mixer_state.h"
#include "ui/main/overlay_kinds.h"
#include "ui/main/shortcuts.h"

class QScrollArea;

namespace veldar {
class Console;
}

namespace veldar::ui {

class EditorHost;

class DevicePanel;
class GroupSetupPanel;
class InputStripWidget;
class OutputStripWidget;
class PageTab;
class PhantomPanel;
class Settings;
class SidePanel;
class SkinButton;
class SkinSlider;
class StripWidget;
class TextEntry;
class TopBar;
class ValueLabel;

class MainWindow : public QWidget {
    Q_OBJECT
public:
    enum ViewMode { kStripsView = 1, kInputEditorView = 2, kOutputEditorView = 3 };

    MainWindow(Console& console, Settings& settings, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Page 1-4, shown output (1, 3-8; anything else places none), overlay 0-5.
    void ShowPage(int page, int shownOutput, Overlay overlay);
    // View group 1-4, or 0 to go back to the current page.
    void ShowViewGroup(int group);
    // The selected strips beside an editor's place; `kind` as the strip buttons number them.
    void ShowInputEditor(int input, EditorKind kind);
    void ShowOutputEditor(int output, EditorKind kind);
    // An editor on an input or output index, as `veldar --open` asks for it.
    void OpenEditor(EditorKind kind, int index);
    EditorHost* Editors() const { return editors_; }
    // SYSTEM > import: asks for the Windows console's Access file (a dialog that does not
    // block), then imports it and shows the report.
    void AskLegacyDatabase();
    void ImportLegacyDatabase(const QString& path);
    // Every strip and the version text from MixerState.
    void RefreshAllStrips();
    void UpdateReadout();
    // Editor buttons on the strips open editors once there are editors to open.
    void SetEditorsAvailable(bool available);

    // Layout and view.
    int StripWidth() const { return stripWidth_; }
    int StripHeight() const { return stripHeight_; }
    int CurrentPage() const { return page_; }
    int ShownOutput() const { return shownOutput_; }
    Overlay CurrentOverlay() const { return overlay_; }
    int CurrentViewMode() const { return viewMode_; }
    int CurrentViewGroup() const { return viewGroup_; }
    int RowOffset() const { return rowOffset_; }
    // Where an editor goes in the editor views, and which editor kind was asked for.
    QRect EditorArea() const { return editorArea_; }
    EditorKind CurrentEditorKind() const { return editorKind_; }

    // The window's pieces, for tests and for the editors that come later.
    InputStripWidget* InputStrip(int input) const { return inputs_[static_cast<size_t>(input)]; }
    OutputStripWidget* OutputStrip(int output) const { return outputs_[static_cast<size_t>(output)]; }
    // The strip widget of a readout strip number (inputs 0-17, outputs 18-27).
    StripWidget* Strip(int strip) const;
    InputStripWidget* SelectedInputStrip() const { return selectedInput_; }
    OutputStripWidget* SelectedOutputStrip() const { return selectedOutput_; }
    DevicePanel* Devices() const { return devicePanel_; }
    SidePanel* Side() const { return sidePanel_; }
    GroupSetupPanel* MuteSetup() const { return muteSetup_; }
    GroupSetupPanel* ControlSetup() const { return controlSetup_; }
    GroupSetupPanel* ViewSetup() const { return viewSetup_; }
    PhantomPanel* PhantomPage() const { return phantomPanel_; }
    TopBar* Top() const { return topBar_; }
    // The top bar's pieces, reached through the window.
    TextEntry* ValueBox() const;
    TextEntry* FrequencyBox() const;
    ValueLabel* ReadoutName() const;
    ValueLabel* ReadoutLabel() const;
    ValueLabel* VersionLabel() const;
    PageTab* Tab(int page) const;
    SkinButton* OnlineLamp() const;
    SkinButton* HomeButton() const;
    SkinButton* MuteGroupButton(int group) const;
    SkinButton* ControlGroupButton(int group) const;
    ValueLabel* MuteGroupCaption() const;
    ValueLabel* ControlGroupCaption() const;
    QScrollArea* ScrollArea() const { return scroll_; }
    // The change log window, opened from the SYSTEM menu (made on first use).
    class ChangeLogPanel* ShowChangeLog();

signals:
    void languageRequested(veldar::Language language);
    void aboutRequested();
    // An editor button of a strip, while editors are available.
    void editorRequested(int strip, veldar::EditorKind kind);

protected:
    // A press and its release in this window are one undo step (a fader drag is one step).
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildTopBar();
    void BuildStrips();
    void BuildPanels();
    void BuildShortcuts();
    void RunShortcut(ShortcutId id);
    // The fader or knob a nudge moves: the focused one, else the selected strip's control.
    SkinSlider* SelectedSlider() const;
    void ApplyPeakHold();
    void ConnectConsole();
    void ApplyLayout(int clientWidth, int clientHeight);
    void HideStripArea();
    void PlaceRow(const std::vector<int>& strips);
    void PlaceShownOutput();
    void PlaceSide();
    void PlaceOverlay(QWidget* panel);
    void SizeCanvas();
    void ShowStripsView();
    void ToggleOverlay(Overlay overlay);
    void RefreshStrip(int strip);
    void RefreshMeters();
    void RefreshSideOutputs();
    void ScrollHome();
    void DragStarted(int globalX);
    void Dragged(int globalX);
    QWidget* OverlayPanel(Overlay overlay) const;
    std::vector<int> CurrentRow() const;

    Console& console_;
    Settings& settings_;
    class ChangeLogPanel* changeLog_ = nullptr;
    bool gestureOpen_ = false;

    QScrollArea* scroll_ = nullptr;
    QWidget* canvas_ = nullptr;

    TopBar* topBar_ = nullptr;

    std::array<InputStripWidget*, kInputStripCount> inputs_{};
    std::array<OutputStripWidget*, kOutputStripCount> outputs_{};
    InputStripWidget* selectedInput_ = nullptr;
    OutputStripWidget* selectedOutput_ = nullptr;
    SidePanel* sidePanel_ = nullptr;
    DevicePanel* devicePanel_ = nullptr;
    GroupSetupPanel* muteSetup_ = nullptr;
    GroupSetupPanel* viewSetup_ = nullptr;
    GroupSetupPanel* controlSetup_ = nullptr;
    PhantomPanel* phantomPanel_ = nullptr;

    int stripWidth_ = 0;
    int stripHeight_ = 0;
    int page_ = 1;
    int shownOutput_ = 1;
    Overlay overlay_ = kNoOverlay;
    ViewMode viewMode_ = kStripsView;
    int viewGroup_ = 0;
    int rowOffset_ = 0;
    int dragStartX_ = 0;
    int dragStartOffset_ = 0;
    bool editorsAvailable_ = false;
    QRect editorArea_;
    EditorHost* editors_ = nullptr;
    EditorKind editorKind_ = EditorKind::Dynamics;
    bool closeStarted_ = false;
    bool closeDone_ = false;
    QTimer meterFrame_;
    bool meterPending_ = false;
    static constexpr int kMeterFrameMs = 50;
    static constexpr int kMeterSilenceMs = 1000;
    void SetMetersStale(bool stale);
    std::unique_ptr<ClockTimer> meterWatch_;
    bool metersStale_ = false;
};

}  // namespace veldar::ui
