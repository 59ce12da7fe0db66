// The mute, control and view group set-up panels. The rules (who may join, "Already select",
// the ninth view member) are GroupSetup's; the panel shows its state and saves the tables.
#pragma once

#include <QWidget>
#include <array>
#include <vector>

#include "model/groups.h"

namespace veldar {
class Console;
}

namespace veldar::ui {

class SkinButton;
class TextEntry;
class ValueLabel;

class GroupSetupPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxSwitches = 9;

    GroupSetupPanel(Console& console, GroupKind kind, QWidget* parent = nullptr);

    GroupKind Kind() const { return setup_.Kind(); }
    const GroupSetup& Setup() const { return setup_; }
    // Every button from the group tables (after a scene, a reset or a rename).
    void Refresh();

    SkinButton* GroupButton(int group) const { return groups_[static_cast<size_t>(group - 1)]; }
    SkinButton* InputButton(int index) const { return inputs_[static_cast<size_t>(index)]; }
    SkinButton* OutputButton(int index) const;
    SkinButton* SwitchButton(int i) const { return switches_[static_cast<size_t>(i)]; }
    TextEntry* NameBox() const { return nameBox_; }

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Relabel();
    void Pressed(MemberPress result);
    void Changed();

    Console& console_;
    GroupSetup setup_;
    ValueLabel* title_ = nullptr;
    std::array<SkinButton*, kGroupCount> groups_{};
    std::array<SkinButton*, kInputStripCount> inputs_{};
    std::vector<SkinButton*> outputs_;
    std::array<SkinButton*, kMaxSwitches> switches_{};
    std::vector<LinkSwitchButton> offered_;
    ValueLabel* nameCaption_ = nullptr;
    TextEntry* nameBox_ = nullptr;
};

}  // namespace veldar::ui
