/*
 * Shared building blocks for the editor pages: title and heading styles, framed sections, switch
 * and action tooltips, a labelled knob and fader, a preset list tied to the console's library, and
 * a helper that keeps a page's bottom visible inside a scroll area. The knob and fader wrap a skin
 * slider with a caption above and a value label below, and forward its signals unchanged. The
 * preset panel shows one family's rows from the library, with row 0 taken as the save row, and
 * reloads whenever the library reports a change to that family.
 */
#include "ui/editors/editor_widgets.h"

#include <QAbstractScrollArea>
#include <QFrame>
#include <QScrollArea>
#include <QLabel>
#include <QCoreApplication>
#include <QMenu>
#include <algorithm>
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

// Makes a centred label in the skin font; value true picks the label text colour and a bold font
// one pixel larger, false the plain text colour.
QLabel* SmallLabel(QWidget* parent, bool value) {
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    const Skin& skin = CurrentSkin();
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, value ? skin.labelText : skin.text);
    label->setPalette(p);
    // Values are what is read across a dark room: a size up and bold.
    QFont font = skin.UiFont();
    if (value) {
        font.setPixelSize(skin.uiFontPixels + 1);
        font.setBold(true);
    }
    label->setFont(font);
    return label;
}

// The preset lists in the dark skin: light text on the field colour, rows tall enough to hit in
// the dark, the selection in the accent colour.
void StyleList(QListWidget* list) {
    // The stylesheet takes the current skin's colours when called, so a list keeps those colours
    // if the skin changes later; uniform item sizes let the list skip measuring each row.
    const Skin& skin = CurrentSkin();
    list->setFont(skin.UiFont());
    list->setUniformItemSizes(true);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setTextElideMode(Qt::ElideRight);
    list->setStyleSheet(QStringLiteral(
        "QListWidget { background: %1; color: %2; border: 1px solid %3; outline: none; }"
        "QListWidget::item { min-height: 24px; padding: 0 6px; border-bottom: 1px solid %4; }"
        "QListWidget::item:hover { background: %5; }"
        "QListWidget::item:selected { background: %6; color: %7; }"
        "QListWidget:focus { border: 1px solid %8; }"
        "QScrollBar:vertical { background: %1; width: 14px; margin: 0; }"
        "QScrollBar::handle:vertical { background: %9; min-height: 24px; border-radius: 3px; margin: 2px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
                            .arg(skin.fieldFace.name(), skin.fieldText.name(), skin.trackEdge.name(),
                                 skin.panel.name(), skin.knobFace.name(), skin.fieldHighlight.name(),
                                 skin.buttonLitTextLight.name(), skin.focus.name(), skin.knobRim.name()));
}

}  // namespace

// Titles are four pixels above the skin's UI font size and bold; headings below use two.
void StyleTitle(QLabel* label) {
    QFont font = CurrentSkin().UiFont();
    font.setPixelSize(CurrentSkin().uiFontPixels + 4);
    font.setBold(true);
    label->setFont(font);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, CurrentSkin().text);
    label->setPalette(p);
}

void StyleHeading(QLabel* label) {
    QFont font = CurrentSkin().UiFont();
    font.setPixelSize(CurrentSkin().uiFontPixels + 2);
    font.setBold(true);
    label->setFont(font);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, CurrentSkin().text);
    label->setPalette(p);
}

// The object name limits the stylesheet to this frame, so its border and rounded corners do not
// pass to nested frames such as labels.
QFrame* NewSection(QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("editorSection"));
    frame->setStyleSheet(QStringLiteral("QFrame#editorSection { background: %1; border: 1px solid %2; border-radius: 4px; }")
                             .arg(CurrentSkin().panel.name(), CurrentSkin().border.name()));
    return frame;
}

// The tooltip carries the lit state at the moment of the call, for example "Noise gate: on", so it
// must be set again after the button's state changes; the accessible name stays the bare label.
void SetSwitchTip(SkinButton* button, const QString& what) {
    button->setToolTip(what + QStringLiteral(": ") +
                       (button->Lit() ? QCoreApplication::translate("EditorWidgets", "on")
                                      : QCoreApplication::translate("EditorWidgets", "off")));
    button->setAccessibleName(what);
}

void SetActionTip(SkinButton* button, const QString& what) {
    button->setToolTip(what);
    button->setAccessibleName(what);
}

namespace {

// Watches a page and the viewport of its nearest scroll-area ancestor, and on each show, resize or
// move sets the bottom margin of the page's layout to kEditorMargin plus however far the page runs
// past the viewport's bottom. The larger margin leaves the layout less height for its items,
// pulling stretchable content up into view. It is parented to the page, so it is destroyed with
// it.
class ViewportFit : public QObject {
public:
    ViewportFit(QWidget* page, QLayout* layout) : QObject(page), page_(page), layout_(layout) {
        page->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        // Only events on the page itself can pick up a new viewport; events from the watched
        // viewport just recompute the margin. Returning false lets every event reach its target as
        // usual.
        if (type == QEvent::Show || type == QEvent::Resize || type == QEvent::Move) {
            if (watched == page_) Watch();
            Adjust();
        }
        return false;
    }

private:
    // Walks up the parents and returns the first scroll area, or null when there is none, in which
    // case Adjust falls back to a margin of kEditorMargin.
    QAbstractScrollArea* Area() const {
        for (QWidget* w = page_->parentWidget(); w; w = w->parentWidget()) {
            if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) return area;
        }
        return nullptr;
    }
    void Watch() {
        QAbstractScrollArea* area = Area();
        // A viewport gets the filter once; after the page moves under another scroll area, the new
        // viewport is watched too while the old one keeps its filter.
        if (area && area->viewport() != watched_) {
            watched_ = area->viewport();
            watched_->installEventFilter(this);
        }
    }
    void Adjust() {
        int overflow = 0;
        if (QAbstractScrollArea* area = Area()) {
            // The page's bottom as it stands with the area scrolled to the top.
            auto* scroll = qobject_cast<QScrollArea*>(area);
            QWidget* content = scroll && scroll->widget() ? scroll->widget() : area->viewport();
            const int bottom = page_->mapTo(content, QPoint(0, page_->height())).y();
            // Example: a viewport 600 high and the page bottom at 700, with the page 900 high,
            // give an overflow of 100, under the cap of 300, so the bottom margin becomes
            // kEditorMargin + 100.
            overflow = std::max(0, bottom - area->viewport()->height());
            // Beyond a third of the page the window is too small to help this way.
            overflow = std::min(overflow, page_->height() / 3);
        }
        QMargins m = layout_->contentsMargins();
        // Setting the margin only when it differs avoids a new layout pass, and the resize events
        // it brings, when the margin is already right.
        if (m.bottom() != kEditorMargin + overflow) {
            m.setBottom(kEditorMargin + overflow);
            layout_->setContentsMargins(m);
        }
    }

    QWidget* page_;
    QLayout* layout_;
    QObject* watched_ = nullptr;
};

}  // namespace

// The filter object is owned by the page, so the caller keeps no pointer to it.
void FitToViewport(QWidget* page, QLayout* layout) { new ViewportFit(page, layout); }

LabeledKnob::LabeledKnob(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    caption_ = SmallLabel(this, false);
    knob_ = new SkinSlider(Qt::Horizontal, this);
    knob_->SetKnob(true);
    knob_->setFixedSize(kKnobSize, kKnobSize);
    value_ = SmallLabel(this, true);
    // Room for the longest value ("20000Hz", "-12dB/Oct") so the column does not jump.
    value_->setMinimumWidth(value_->fontMetrics().horizontalAdvance(QStringLiteral("20000Hz")) + 8);
    caption_->setWordWrap(false);
    layout->addWidget(caption_);
    layout->addWidget(knob_, 0, Qt::AlignHCenter);
    layout->addWidget(value_);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Slider signals are forwarded as they are; the knob only displays, so callers set SetPosition
    // and SetValueText to keep dial and text in step.
    connect(knob_, &SkinSlider::moved, this, &LabeledKnob::moved);
    connect(knob_, &SkinSlider::released, this, &LabeledKnob::released);
    connect(knob_, &SkinSlider::doubleClicked, this, &LabeledKnob::doubleClicked);
}

void LabeledKnob::SetCaption(const QString& caption) {
    caption_->setText(caption);
    knob_->setAccessibleName(caption);
}
QString LabeledKnob::Caption() const { return caption_->text(); }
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
    // The fader runs from 0 to 70; SetLevel maps a level into that range through
    // FaderPositionFromLevel and shows the level formatted on the Level scale.
    fader_->SetRange(0, 70);
    fader_->SetThumbSize(CurrentSkin().faderThumb);
    fader_->setMinimumSize(40, 120);
    value_ = SmallLabel(this, true);
    mute_ = new SkinButton(QStringLiteral("MUTE"), this);
    mute_->setMinimumHeight(kButtonHeight);
    mute_->SetAccent(CurrentSkin().accentMute);
    layout->addWidget(caption_);
    layout->addWidget(fader_, 1, Qt::AlignHCenter);
    layout->addWidget(value_);
    layout->addWidget(mute_);
    connect(fader_, &SkinSlider::moved, this, &LabeledFader::moved);
    connect(fader_, &SkinSlider::released, this, &LabeledFader::released);
    connect(mute_, &SkinButton::clicked, this, &LabeledFader::muteClicked);
}

// The tooltips join the caption with the current value and mute text, so they are right only once
// those are set; SetLevel and SetMuteText rebuild their parts later.
void LabeledFader::SetCaption(const QString& caption) {
    caption_->setText(caption);
    fader_->setAccessibleName(caption);
    mute_->setAccessibleName(mute_->text() + QStringLiteral(" ") + caption);
    fader_->setToolTip(caption + QStringLiteral(": ") + value_->text());
    mute_->setToolTip(mute_->text() + QStringLiteral(" ") + caption);
}
QString LabeledFader::ValueText() const { return value_->text(); }
QString LabeledFader::Caption() const { return caption_->text(); }
void LabeledFader::SetMuteText(const QString& text) {
    mute_->setText(text);
    mute_->setToolTip(text + QStringLiteral(" ") + caption_->text());
    mute_->setAccessibleName(mute_->toolTip());
}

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
    list_->setMinimumWidth(140);
    StyleList(list_);
    layout->addWidget(title_);
    layout->addWidget(list_, 1);
    connect(list_, &QListWidget::itemClicked, this, &PresetListPanel::RowClicked);
    // Both the list-changed and the saved signal reload only for this panel's family, so saves in
    // other families leave the list untouched.
    connect(&console_.Library(), &LibraryActions::presetListChanged, this, [this](PresetFamily f) {
        if (f == family_) Reload();
    });
    connect(&console_.Library(), &LibraryActions::presetSaved, this, [this](PresetFamily f, const QString&) {
        if (f == family_) Reload();
    });
    Relabel();
}

// The title is the family's table name; Reload follows so the row tooltips pick up the new
// language.
void PresetListPanel::Relabel() {
    title_->setText(QString::fromUtf8(InfoOf(family_).table));
    list_->setToolTip(tr("%1 presets").arg(title_->text()));
    Reload();
}

void PresetListPanel::Reload() {
    list_->clear();
    // The library's list starts with the "SAVE PRESET" row.
    const Result<QStringList> rows = console_.Library().PresetList(family_);
    if (rows) {
        for (const QString& row : rows.value()) list_->addItem(row);
    } else {
        // When the library gives no list, only the save row is shown, so a click still offers
        // saving.
        list_->addItem(QString::fromUtf8(kSavePresetRow));
    }
    for (int row = 0; row < list_->count(); ++row) {
        QListWidgetItem* item = list_->item(row);
        item->setToolTip(row == 0 ? tr("Save this strip's settings as a new preset")
                                  : tr("%1: click to recall, rename or delete").arg(item->text()));
    }
}

void PresetListPanel::SaveCurrent() { (void)console_.Library().SavePreset(family_, strip_); }

void PresetListPanel::Recall(int row) {
    // Row 0 is the save row and never a preset, so these actions ignore it along with any row past
    // the end; the preset is named by the row's shown text.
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

// Row 0 saves at once; any other row opens a menu at the cursor. A dismissed menu returns null,
// which matches none of the actions, so nothing happens.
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
        // The name offered for editing is the text after the first colon, so a row "3:VOCAL" would
        // give "VOCAL"; text without a colon gives indexOf -1, so the whole text is offered.
        const QString current = text.mid(text.indexOf(u':') + 1);
        NameDialog::Ask(this, current, [this, row](const QString& newName) { Rename(row, newName); });
    }
}

}  // namespace veldar::ui
