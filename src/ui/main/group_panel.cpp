/*
 * Lays out and drives one group-setup page (mute, control or view) over a group-setup model built
 * from the console state. The constructor places rows of group buttons, input and output member
 * buttons, link switches and a name box, and wires each to a press method on the model. A press
 * that changes the model goes through Changed, which saves the groups through the console and then
 * redraws. Refresh rebuilds every label, lit state and visibility from the model and the current
 * language. It runs on console-wide changes, on strip changes while the page is visible, and
 * through Relabel on language changes.
 */
#include "ui/main/group_panel.h"

#include <QEvent>
#include <QPainter>

#include "console/console.h"
#include "ui/controls/skin_button.h"
#include "ui/controls/text_entry.h"
#include "ui/controls/value_label.h"
#include "ui/main/main_texts.h"
#include "ui/main/message_box.h"
#include "ui/skin.h"

namespace veldar::ui {

namespace {
// Member grid: 8 buttons per row, 100 px wide on a 110 px step, 40 px high on a 48 px row step.
// For example, member i = 9 falls in column 1, row 1: x = 20 + 110 = 130, y = 110 + 48 = 158.
constexpr int kLeft = 20;
constexpr int kColumns = 8;
constexpr int kMemberWidth = 100;
constexpr int kMemberHeight = 40;
constexpr int kStep = 110;
constexpr int kRowStep = 48;
}  // namespace

GroupSetupPanel::GroupSetupPanel(Console& console, GroupKind kind, QWidget* parent)
    : QWidget(parent), console_(console), setup_(console.State(), kind) {
    // This table is indexed by the kind's integer value, so its order must follow GroupKind's.
    static const char* const kNames[] = {"muteSetup", "controlSetup", "viewSetup"};
    setObjectName(QString::fromLatin1(kNames[static_cast<int>(kind)]));
    title_ = new ValueLabel(this);
    title_->setObjectName(QStringLiteral("title"));
    title_->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    title_->SetTextColour(CurrentSkin().text);
    title_->setGeometry(kLeft, 10, 400, 30);

    for (int g = 1; g <= kGroupCount; ++g) {
        auto* b = new SkinButton(QString(), this);
        b->setObjectName(QStringLiteral("group%1").arg(g));
        // Group buttons sit 140 px apart, so group 3 starts at x = 20 + 280 = 300.
        b->setGeometry(kLeft + (g - 1) * 140, 50, 130, 36);
        connect(b, &SkinButton::clicked, this, [this, g] {
            // Choosing a group only redraws. It bypasses Changed, so SaveGroups is not called.
            setup_.PressGroup(g);
            Refresh();
        });
        groups_[static_cast<size_t>(g - 1)] = b;
    }

    int y = 110;
    for (int i = 0; i < kInputStripCount; ++i) {
        auto* b = new SkinButton(QString(), this);
        b->setObjectName(QStringLiteral("member%1").arg(i + 1));
        b->setGeometry(kLeft + (i % kColumns) * kStep, y + (i / kColumns) * kRowStep, kMemberWidth, kMemberHeight);
        connect(b, &SkinButton::clicked, this, [this, i] { Pressed(setup_.PressInput(i)); });
        inputs_[static_cast<size_t>(i)] = b;
    }
    // This is a ceiling division that counts the input rows. For example, 20 inputs would give (20
    // + 7) / 8 = 3 rows, moving y down by 3 × 48 + 12 = 156.
    y += ((kInputStripCount + kColumns - 1) / kColumns) * kRowStep + 12;
    for (int o = 0; o < setup_.OutputButtonCount(); ++o) {
        auto* b = new SkinButton(QString(), this);
        b->setObjectName(QStringLiteral("outputMember%1").arg(o + 1));
        b->setGeometry(kLeft + (o % kColumns) * kStep, y + (o / kColumns) * kRowStep, kMemberWidth, kMemberHeight);
        connect(b, &SkinButton::clicked, this, [this, o] { Pressed(setup_.PressOutput(o)); });
        outputs_.push_back(b);
    }
    // With no output buttons, no gap is added before the switch row.
    if (setup_.OutputButtonCount() > 0) {
        y += ((setup_.OutputButtonCount() + kColumns - 1) / kColumns) * kRowStep + 12;
    }

    for (int i = 0; i < kMaxSwitches; ++i) {
        auto* b = new SkinButton(QString(), this);
        b->setObjectName(QStringLiteral("switch%1").arg(i + 1));
        b->setGeometry(kLeft + i * 90, y, 84, 34);
        b->SetAccent(CurrentSkin().accentMember);
        connect(b, &SkinButton::clicked, this, [this, i] {
            // Slots past the list offered at the last Refresh do nothing.
            if (static_cast<size_t>(i) >= offered_.size()) return;
            const auto word = offered_[static_cast<size_t>(i)].word;
            // "48V" is offered but has no word in the record: it does nothing.
            if (word && setup_.ToggleSwitch(*word)) Changed();
        });
        switches_[static_cast<size_t>(i)] = b;
    }
    // Only the control page moves the name row below the switch row.
    if (kind == GroupKind::Control) y += 34 + 16;

    nameCaption_ = new ValueLabel(this);
    nameCaption_->setObjectName(QStringLiteral("nameCaption"));
    nameCaption_->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    nameCaption_->SetTextColour(CurrentSkin().text);
    nameCaption_->setGeometry(kLeft, y, 220, 28);
    nameBox_ = new TextEntry(this);
    nameBox_->setObjectName(QStringLiteral("groupName"));
    nameBox_->setMaxLength(kStripNameBytes - 1);
    nameBox_->setGeometry(kLeft + 230, y, 220, 28);
    // The record holds 15 bytes; Enter stores the name into the selected group.
    connect(nameBox_, &TextEntry::enterPressed, this, [this] {
        if (setup_.SetName(nameBox_->text().toStdString())) Changed();
    });

    connect(&console_, &Console::allChanged, this, &GroupSetupPanel::Refresh);
    connect(&console_, &Console::stripChanged, this, [this] {
        if (isVisible()) Refresh();  // a renamed strip renames its member button
    });
    Relabel();
}

SkinButton* GroupSetupPanel::OutputButton(int index) const {
    // An index outside the built outputs gives nullptr.
    return index >= 0 && static_cast<size_t>(index) < outputs_.size() ? outputs_[static_cast<size_t>(index)]
                                                                       : nullptr;
}

void GroupSetupPanel::Pressed(MemberPress result) {
    // Ignored and Full change nothing and show nothing. A member that already belongs to a group
    // shows a message instead.
    switch (result) {
        case MemberPress::Changed:
            Changed();
            break;
        case MemberPress::AlreadySelected:
            ShowMessage(this, QString::fromLatin1(kAlreadySelectText));
            break;
        case MemberPress::Ignored:
        case MemberPress::Full:
            break;
    }
}

void GroupSetupPanel::Changed() {
    // The groups are saved before the redraw, so the page always shows state that has already been
    // stored.
    console_.SaveGroups();
    Refresh();
}

void GroupSetupPanel::Refresh() {
    const Language language = console_.CurrentLanguage();
    for (int g = 1; g <= kGroupCount; ++g) {
        SkinButton* b = groups_[static_cast<size_t>(g - 1)];
        b->setText(QString::fromStdString(GroupButtonLabel(setup_.Kind(), g, language)));
        b->setAccessibleName(b->text());
        // Selected() is 0 while no group is chosen, and then no group button is lit.
        b->SetLit(setup_.Selected() == g);
    }
    for (int i = 0; i < kInputStripCount; ++i) {
        SkinButton* b = inputs_[static_cast<size_t>(i)];
        b->setVisible(setup_.InputButtonShown(i));
        b->setText(QString::fromStdString(setup_.InputButtonLabel(i)));
        b->setAccessibleName(MainTexts::tr("Member %1").arg(b->text()));
        b->SetLit(setup_.InputLit(i));
    }
    for (int o = 0; o < static_cast<int>(outputs_.size()); ++o) {
        SkinButton* b = outputs_[static_cast<size_t>(o)];
        b->setVisible(setup_.OutputButtonShown(o));
        b->setText(QString::fromStdString(setup_.OutputButtonLabel(o)));
        b->setAccessibleName(MainTexts::tr("Member %1").arg(b->text()));
        b->SetLit(setup_.OutputLit(o));
    }
    // The offered list is refetched on every Refresh, because its labels depend on the language
    // and the switch click handlers index into it.
    offered_ = setup_.OfferedSwitches(language);
    for (int i = 0; i < kMaxSwitches; ++i) {
        SkinButton* b = switches_[static_cast<size_t>(i)];
        const bool shown = static_cast<size_t>(i) < offered_.size();
        b->setVisible(shown);
        if (!shown) continue;
        const LinkSwitchButton& offered = offered_[static_cast<size_t>(i)];
        b->setText(QString::fromStdString(offered.label));
        b->setAccessibleName(MainTexts::tr("Link %1").arg(b->text()));
        // A switch without a word is never lit.
        b->SetLit(offered.word && setup_.SwitchOn(*offered.word));
    }
    // Skipped while the box has focus, so a redraw does not wipe a name being typed.
    if (!nameBox_->hasFocus()) nameBox_->setText(QString::fromStdString(setup_.Name()));
    // Names can be edited only while a group is selected.
    nameBox_->setEnabled(setup_.Selected() != 0);
}

void GroupSetupPanel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) Relabel();
    QWidget::changeEvent(event);
}

void GroupSetupPanel::Relabel() {
    QString title;
    QString caption;
    switch (setup_.Kind()) {
        case GroupKind::Mute:
            title = MainTexts::tr("MUTE GROUP");
            caption = MainTexts::tr("MUTE GROUP NAME");
            break;
        case GroupKind::Control:
            title = MainTexts::tr("CONTROL GROUP");
            caption = MainTexts::tr("CONTROL GROUP NAME");
            break;
        case GroupKind::View:
            title = MainTexts::tr("VIEW GROUP");
            caption = MainTexts::tr("VIEW GROUP NAME");
            break;
    }
    title_->SetPlainText(title);
    title_->setAccessibleName(title);
    nameCaption_->SetPlainText(caption);
    nameCaption_->setAccessibleName(caption);
    nameBox_->setAccessibleName(caption);
    // Relabel ends with Refresh, so a language change also renews the model-driven texts, and the
    // constructor's call fills the page for the first time.
    Refresh();
}

void GroupSetupPanel::paintEvent(QPaintEvent*) { PaintPanel(*this); }

}  // namespace veldar::ui
