#include "ui/editors/editor_widgets.h"

#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

#include "console/console.h"
#include "console/library_actions.h"
#include "library/presets.h"
#include "model/scales.h"
#include "ui/controls/skin_button.h"
#include "ui/controls/skin_slider.h"
#include "ui/main/name_dialog.h"
#include "ui/skin.h"

namespace veldar::ui {

namespace {

QLabel* SmallLabel(QWidget* parent, bool value) {
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    const Skin& skin = CurrentSkin();
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, value ? skin.labelText : skin.text);
    label->setPalette(p);
    return label;
}

}  // namespace

LabeledKnob::LabeledKnob(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    caption_ = SmallLabel(this, false);
    knob_ = new SkinSlider(Qt::Horizontal, this);
    knob_->SetKnob(true);
    knob_->setMinimumSize(48, 48);
    value_ = SmallLabel(this, true);
    layout->addWidget(caption_);
    layout->addWidget(knob_, 1, Qt::AlignHCenter);
    layout->addWidget(value_);
    connect(knob_, &SkinSlider::moved, this, &LabeledKnob::moved);
    connect(knob_, &SkinSlider::released, this, &LabeledKnob::released);
    connect(knob_, &SkinSlider::doubleClicked, this, &LabeledKnob::doubleClicked);
}

void LabeledKnob::SetCaption(const QString& caption) {
    caption_->setText(caption);
    knob_->setAccessibleName(caption);
}
void LabeledKnob::SetRange(int minimum, int maximum) { knob_->SetRange(minimum, maximum); }
void LabeledKnob::SetPosition(int position) { knob_->SetPosition(position); }
int LabeledKnob::Position() const { return knob_->Position(); }
void LabeledKnob::SetValueText(const QString& text) {
    value_->setText(text);
    knob_->setToolTip(caption_->text() + QStringLiteral(": ") + text);
}
QString LabeledKnob::ValueText() const { return value_->text(); }

LabeledFader::LabeledFader(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    caption_ = SmallLabel(this, false);
    fader_ = new SkinSlider(Qt::Vertical, this);
    fader_->SetRange(0, 70);
    fader_->SetThumbSize(CurrentSkin().faderThumb);
    fader_->setMinimumHeight(120);
    value_ = SmallLabel(this, true);
    mute_ = new SkinButton(QStringLiteral("MUTE"), this);
    mute_->setMinimumHeight(24);
    layout->addWidget(caption_);
    layout->addWidget(fader_, 1, Qt::AlignHCenter);
    layout->addWidget(value_);
    layout->addWidget(mute_);
    connect(fader_, &SkinSlider::moved, this, &LabeledFader::moved);
    connect(fader_, &SkinSlider::released, this, &LabeledFader::released);
    connect(mute_, &SkinButton::clicked, this, &LabeledFader::muteClicked);
}

void LabeledFader::SetCaption(const QString& caption) {
    caption_->setText(caption);
    fader_->setAccessibleName(caption);
}
QString LabeledFader::Caption() const { return caption_->text(); }
void LabeledFader::SetMuteText(const QString& text) { mute_->setText(text); }

void LabeledFader::SetLevel(int32_t level) {
    fader_->SetPosition(FaderPositionFromLevel(level));
    const QString text = QString::fromStdString(FormatValue(Scale::Level, level));
    value_->setText(text);
    fader_->setToolTip(caption_->text() + QStringLiteral(": ") + text);
}

void LabeledFader::SetMuted(bool muted) { mute_->SetLit(muted); }

PresetListPanel::PresetListPanel(Console& console, PresetFamily family, QWidget* parent)
    : QWidget(parent), console_(console), family_(family) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    title_ = SmallLabel(this, false);
    list_ = new QListWidget(this);
    list_->setMinimumWidth(120);
    layout->addWidget(title_);
    layout->addWidget(list_, 1);
    connect(list_, &QListWidget::itemClicked, this, &PresetListPanel::RowClicked);
    connect(&console_.Library(), &LibraryActions::presetListChanged, this, [this](PresetFamily f) {
        if (f == family_) Reload();
    });
    connect(&console_.Library(), &LibraryActions::presetSaved, this, [this](PresetFamily f, const QString&) {
        if (f == family_) Reload();
    });
    Relabel();
}

void PresetListPanel::Relabel() {
    title_->setText(QString::fromUtf8(InfoOf(family_).table));
    Reload();
}

void PresetListPanel::Reload() {
    list_->clear();
    // The library's list starts with the "SAVE PRESET" row.
    const Result<QStringList> rows = console_.Library().PresetList(family_);
    if (rows) {
        for (const QString& row : rows.value()) list_->addItem(row);
    } else {
        list_->addItem(QString::fromUtf8(kSavePresetRow));
    }
}

void PresetListPanel::SaveCurrent() { (void)console_.Library().SavePreset(family_, strip_); }

void PresetListPanel::Recall(int row) {
    if (row < 1 || row >= list_->count()) return;
    (void)console_.Library().RecallPreset(family_, strip_, list_->item(row)->text());
}

void PresetListPanel::Rename(int row, const QString& name) {
    if (row < 1 || row >= list_->count()) return;
    (void)console_.Library().RenamePreset(family_, list_->item(row)->text(), name);
}

void PresetListPanel::Delete(int row) {
    if (row < 1 || row >= list_->count()) return;
    (void)console_.Library().DeletePreset(family_, list_->item(row)->text());
}

void PresetListPanel::RowClicked(QListWidgetItem* item) {
    const int row = list_->row(item);
    if (row == 0) {
        SaveCurrent();
        return;
    }
    QMenu menu(this);
    QAction* name = menu.addAction(tr("NAME"));
    QAction* recall = menu.addAction(tr("RECALL"));
    QAction* remove = menu.addAction(tr("DELETE"));
    QAction* chosen = menu.exec(QCursor::pos());
    if (chosen == recall) {
        Recall(row);
    } else if (chosen == remove) {
        Delete(row);
    } else if (chosen == name) {
        const QString text = item->text();
        const QString current = text.mid(text.indexOf(u':') + 1);
        NameDialog::Ask(this, current, [this, row](const QString& newName) { Rename(row, newName); });
    }
}

}  // namespace veldar::ui
