// The column at the right of the strips: system menu, group set-up, clear, 48 V page, the
// shown-output choice and the view-group buttons. It only reports presses; the main window
// decides and lights the buttons back.
#pragma once

#include <QWidget>
#include <array>

#include "library/name_encoding.h"
#include "model/mixer_state.h"

class QMenu;

namespace veldar::ui {

class SkinButton;
class ValueLabel;

class SidePanel : public QWidget {
    Q_OBJECT
public:
    explicit SidePanel(QWidget* parent = nullptr);

    // Marks: the overlay on show (MUTE, VIEW, CONTROL, PHANTOM), the view group (0 none), the
    // shown output (1, 3-8).
    void SetOverlayMark(int overlay);
    void SetViewGroupMark(int group);
    void SetShownOutputMark(int shownOutput);
    // Captions of the six output buttons after "LR" (shown outputs 3-8).
    void SetOutputNames(const std::array<QString, 6>& names);

    SkinButton* SystemButton() const { return system_; }
    QMenu* SystemMenu() const { return menu_; }
    QAction* PeakHoldAction() const { return peakHoldAction_; }
    SkinButton* Button(const QString& objectName) const;
    // Checks the encoding's entry in the SYSTEM menu.
    void SetNameEncodingMark(NameEncoding encoding);

signals:
    void deviceSettingRequested();
    void aboutRequested();
    void peakHoldToggled(bool on);
    void changeLogRequested();
    void languageRequested(veldar::Language language);
    void nameEncodingRequested(veldar::NameEncoding encoding);
    void importLegacyRequested();
    void clearMuteRequested();
    void clearSoloRequested();
    void phantomRequested();
    void muteSetupRequested();
    void viewSetupRequested();
    void controlSetupRequested();
    void returnRequested();
    // 1 for "LR", 3-8 for the six after it.
    void outputChosen(int shownOutput);
    void viewGroupPressed(int group);

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    SkinButton* NewButton(const char* objectName);
    void Relabel();
    void LayoutControls();

    SkinButton* system_ = nullptr;
    QMenu* menu_ = nullptr;
    QAction* deviceAction_ = nullptr;
    QAction* aboutAction_ = nullptr;
    QAction* peakHoldAction_ = nullptr;
    QAction* changeLogAction_ = nullptr;
    QAction* englishAction_ = nullptr;
    QAction* chineseAction_ = nullptr;
    QMenu* encodingMenu_ = nullptr;
    std::array<QAction*, 3> encodingActions_{};
    QAction* importAction_ = nullptr;
    ValueLabel* groupCaption_ = nullptr;
    SkinButton* mute_ = nullptr;
    SkinButton* view_ = nullptr;
    SkinButton* control_ = nullptr;
    std::array<SkinButton*, 4> viewGroups_{};
    SkinButton* clearMute_ = nullptr;
    SkinButton* clearSolo_ = nullptr;
    SkinButton* phantom_ = nullptr;
    std::array<SkinButton*, 7> outputs_{};  // "LR", then shown outputs 3-8
    SkinButton* return_ = nullptr;
};

}  // namespace veldar::ui
