// The sends page of an input: eleven faders (MAIN, AUX 1-4, DANTE 1-4, Delay, Reverb), each
// captioned with its destination's name and with a MUTE that keeps the fader's level.
#pragma once

#include <array>

#include "console/sends_actions.h"
#include "ui/editors/editor_page.h"

class QLabel;

namespace veldar::ui {

class LabeledFader;

class SendsEditor : public EditorPage {
    Q_OBJECT
public:
    SendsEditor(Console& console, QWidget* parent = nullptr);
    void Refresh() override;
    void Relabel() override;

    LabeledFader* Fader(int fader) const { return faders_[static_cast<size_t>(fader)]; }

protected:
    // Captions follow the output and effect strips' names.
    bool Concerns(int strip) const override;

private:
    QLabel* title_;
    std::array<LabeledFader*, kSendFaderCount> faders_{};
};

}  // namespace veldar::ui
