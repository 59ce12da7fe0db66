// Pieces every processing editor is made of: a captioned knob with its value, a captioned
// fader with a MUTE, and the preset list of a block.
#pragma once

#include <QListWidget>
#include <QWidget>

#include "library/preset_text.h"

class QFrame;
class QLabel;

namespace veldar {
class Console;
}

namespace veldar::ui {

class SkinButton;
class SkinSlider;
class ValueLabel;

// The look shared by every editor page.
inline constexpr int kEditorMargin = 8;
inline constexpr int kEditorSpacing = 8;
inline constexpr int kKnobSize = 56;        // big enough to grab in the dark
inline constexpr int kButtonHeight = 30;
inline constexpr int kButtonWidth = 84;

// The page title ("PEQ  CH 3"): larger and bold.
void StyleTitle(QLabel* label);
// A section heading inside a page ("NOISE GATE").
void StyleHeading(QLabel* label);
// A framed panel that groups one section's controls.
QFrame* NewSection(QWidget* parent);
// A switch button's tooltip: what it does and whether it is on.
void SetSwitchTip(SkinButton* button, const QString& what);
// A push button's tooltip: what it does.
void SetActionTip(SkinButton* button, const QString& what);

// Keeps a page's controls inside the part of the window the operator can see: when the page
// reaches below the visible bottom of the scrolled strip area (a small screen), its layout's
// bottom margin grows by that much, so the lowest row is never under the edge.
void FitToViewport(QWidget* page, class QLayout* layout);

// A knob with its caption above and its value below. Holds a position only while shown; the
// editor turns positions into values and back.
class LabeledKnob : public QWidget {
    Q_OBJECT
public:
    explicit LabeledKnob(QWidget* parent = nullptr);
    void SetCaption(const QString& caption);
    QString Caption() const;
    void SetRange(int minimum, int maximum);
    // No signal: the editor refreshes the knob from the state.
    void SetPosition(int position);
    int Position() const;
    void SetValueText(const QString& text);
    QString ValueText() const;
    SkinSlider* Knob() const { return knob_; }

signals:
    void moved(int position);
    void released(int position);
    void doubleClicked(int position);

private:
    QLabel* caption_;
    SkinSlider* knob_;
    QLabel* value_;
};

// A vertical fader (position = 70 - level) with its caption, value and a MUTE button.
class LabeledFader : public QWidget {
    Q_OBJECT
public:
    explicit LabeledFader(QWidget* parent = nullptr);
    void SetCaption(const QString& caption);
    void SetLevel(int32_t level);
    void SetMuted(bool muted);
    SkinSlider* Fader() const { return fader_; }
    SkinButton* Mute() const { return mute_; }
    QString Caption() const;
    void SetMuteText(const QString& text);
    QString ValueText() const;

signals:
    void moved(int position);
    void released(int position);
    void muteClicked();

private:
    QLabel* caption_;
    SkinSlider* fader_;
    QLabel* value_;
    SkinButton* mute_;
};

// The preset list of a block: row 0 "SAVE PRESET" saves the current strip's block; a click on
// a saved row offers NAME, RECALL and DELETE.
class PresetListPanel : public QWidget {
    Q_OBJECT
public:
    PresetListPanel(Console& console, PresetFamily family, QWidget* parent = nullptr);
    PresetFamily Family() const { return family_; }
    // The strip a save reads and a recall writes (input or output index).
    void SetStrip(int strip) { strip_ = strip; }
    void Reload();
    QListWidget* List() const { return list_; }
    void Relabel();

    // What the row menu does; also the way tests drive the list.
    void SaveCurrent();
    void Recall(int row);
    void Rename(int row, const QString& name);
    void Delete(int row);

private:
    void RowClicked(QListWidgetItem* item);

    Console& console_;
    PresetFamily family_;
    int strip_ = 0;
    QLabel* title_;
    QListWidget* list_;
};

}  // namespace veldar::ui
