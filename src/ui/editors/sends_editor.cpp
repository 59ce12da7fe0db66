/*
 * Builds the sends page of one input as a row of faders, one per send destination, and keeps it in
 * step with the console. Each fader's move and release pass its position through
 * LevelFromFaderPosition to the console's sends actions, keyed by this page's input index and the
 * fader's index. Each fader's mute button toggles that send's mute. The page stores no levels of
 * its own: Refresh reads captions from the mixer state's strip names, and reads levels and mute
 * states back from the sends actions. Relabel resets the mute texts and then refreshes.
 */
#include "ui/editors/sends_editor.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "model/scales.h"
#include "ui/editors/editor_widgets.h"

namespace veldar::ui {

SendsEditor::SendsEditor(Console& console, QWidget* parent) : EditorPage(console, EditorKind::Sends, parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(kEditorMargin, kEditorMargin, kEditorMargin, kEditorMargin);
    FitToViewport(this, outer);
    outer->setSpacing(kEditorSpacing);
    title_ = new QLabel(this);
    StyleTitle(title_);
    outer->addWidget(title_);
    QFrame* section = NewSection(this);
    auto* row = new QHBoxLayout(section);
    row->setContentsMargins(6, 6, 6, 6);
    row->setSpacing(6);
    for (int f = 0; f < kSendFaderCount; ++f) {
        // A gap between the bus groups: MAIN | AUX 1-4 | DANTE 1-4 | the effects.
        if (f == 1 || f == 5 || f == 9) row->addSpacing(12);
        auto* fader = new LabeledFader(section);
        faders_[static_cast<size_t>(f)] = fader;
        row->addWidget(fader);
        // Moved and released share this lambda, so the position the fader rests at is sent once
        // more on release; the result of MoveFader is discarded.
        const auto move = [this, f](int position) {
            (void)console_.Sends().MoveFader(Index(), f, LevelFromFaderPosition(position));
        };
        connect(fader, &LabeledFader::moved, this, move);
        connect(fader, &LabeledFader::released, this, move);
        connect(fader, &LabeledFader::muteClicked, this, [this, f] { (void)console_.Sends().ToggleMute(Index(), f); });
    }
    outer->addWidget(section, 1);
    Relabel();
}

bool SendsEditor::Concerns(int strip) const {
    return strip == Strip() || IsOutputStrip(strip) || strip == kDelayStrip || strip == kReverbStrip;
}

void SendsEditor::Relabel() {
    for (LabeledFader* f : faders_) f->SetMuteText(tr("MUTE"));
    Refresh();
}

void SendsEditor::Refresh() {
    const MixerState& s = console_.State();
    title_->setText(tr("SENDS") + QStringLiteral("  ") +
                    QString::fromStdString(NameText(s.inputs[static_cast<size_t>(Index())].stripName)));
    for (int f = 0; f < kSendFaderCount; ++f) {
        QString caption;
        // Fader 0 takes outputs[0]'s name. Faders 1 to 8 skip outputs[1] and take outputs[f + 1],
        // so fader 1 shows outputs[2] and fader 8 shows outputs[9]. Fader 9 shows the delay
        // strip's name, and any later fader shows the reverb strip's.
        if (f == 0) {
            caption = QString::fromStdString(NameText(s.outputs[0].stripName));
        } else if (f <= 8) {
            caption = QString::fromStdString(NameText(s.outputs[static_cast<size_t>(f + 1)].stripName));
        } else {
            caption = QString::fromStdString(NameText(s.inputs[f == 9 ? kDelayStrip : kReverbStrip].stripName));
        }
        LabeledFader* fader = faders_[static_cast<size_t>(f)];
        fader->SetCaption(caption);
        // Level and mute are read back from the sends actions on each refresh, so a fader shows
        // what the console holds rather than its own last position.
        fader->SetLevel(console_.Sends().FaderLevel(Index(), f));
        fader->SetMuted(console_.Sends().Muted(Index(), f));
    }
}

}  // namespace veldar::ui
