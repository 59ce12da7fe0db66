/*
 * Builds and refreshes the bar above the strip pages: the selected control's readout with two
 * typed-entry boxes, four page tabs with small level views, the mixer link lamp, a solo indicator,
 * undo/redo, home, and the mute and control group buttons. The constructor only places widgets and
 * wires them; clicks are turned into TopBar signals, and the Console's state is pulled in by the
 * Refresh methods. Some of these are connected here to Console or DeviceLink signals, and the rest
 * are left for the owner to call. Relabel sets every translated text and tooltip, so it must run
 * after all the widgets exist.
 */
#include "ui/main/top_bar.h"

#include <QEvent>

#include "console/console.h"
#include "console/group_actions.h"
#include "ui/controls/skin_button.h"
#include "ui/controls/text_entry.h"
#include "ui/controls/value_label.h"
#include "ui/main/main_texts.h"
#include "ui/main/page_tab.h"
#include "ui/main/strip_widgets.h"
#include "ui/skin.h"

namespace veldar::ui {

namespace {

constexpr int kTabY = 8;
constexpr std::array<int, 4> kTabX = {300, 410, 550, 690};  // the third (EFFECT) stays hidden
constexpr int kUndoX = 798;
constexpr int kLampX = 870;
constexpr int kHomeX = 950;
constexpr int kMuteGroupX = 1030;
constexpr int kControlGroupX = 1170;
constexpr int kGroupButtonSize = 30;

// Slots of the page tabs' small views: inputs 0-7, inputs 8-13, (effects), outputs 2-9.
constexpr std::array<int, 4> kTabSlots = {8, 6, 2, 8};

}  // namespace

TopBar::TopBar(Console& console, QWidget* parent) : QWidget(parent), console_(console) {
    setObjectName(QStringLiteral("topBar"));
    const Skin& skin = CurrentSkin();
    const auto label = [this, &skin](const char* name) {
        auto* l = new ValueLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->SetTextColour(skin.text);
        return l;
    };
    readoutName_ = label("readoutName");
    readoutName_->setGeometry(10, 8, 130, 28);
    readoutName_->SetBorder(true);
    readoutLabel_ = label("readoutLabel");
    readoutLabel_->setGeometry(10, 42, 130, 28);
    readoutLabel_->SetBorder(true);
    valueBox_ = new TextEntry(this);
    valueBox_->setObjectName(QStringLiteral("valueBox"));
    valueBox_->setGeometry(146, 8, 140, 28);
    // The tags tell the two boxes apart, 0 for the value and 1 for the frequency.
    valueBox_->SetTag(0);
    frequencyBox_ = new TextEntry(this);
    frequencyBox_->setObjectName(QStringLiteral("frequencyBox"));
    frequencyBox_->setGeometry(146, 42, 140, 28);
    frequencyBox_->SetTag(1);
    for (TextEntry* box : {valueBox_, frequencyBox_}) {
        connect(box, &TextEntry::enterPressed, this, [this, box] {
            // The modified flag is cleared before emitting, so RefreshReadout will overwrite this
            // box with the value the Console answers with.
            box->setModified(false);
            emit valueEntered(box->text(), box == frequencyBox_);
        });
    }

    // Pages are numbered 1-4 here and in pageRequested, while tabs_ and the tables are indexed
    // 0-3.
    for (int p = 1; p <= 4; ++p) {
        auto* tab = new PageTab(kTabSlots[static_cast<size_t>(p - 1)], this);
        tab->setObjectName(QStringLiteral("tab%1").arg(p));
        tab->setGeometry(kTabX[static_cast<size_t>(p - 1)], kTabY, 100, 60);
        connect(tab, &PageTab::clicked, this, [this, p] { emit pageRequested(p); });
        tabs_[static_cast<size_t>(p - 1)] = tab;
    }
    tabs_[2]->hide();
    version_ = label("version");
    // Right-aligned text ending at x = 690 - 180 + 170 = 680, just left of the fourth tab.
    version_->setGeometry(kTabX[3] - 180, 40, 170, 24);
    version_->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    version_->SetTextColour(skin.textDim);

    lamp_ = new SkinButton(QString(), this);
    lamp_->setObjectName(QStringLiteral("onlineLamp"));
    lamp_->setGeometry(kLampX, kTabY, 70, 45);
    lamp_->SetAccent(skin.accentOnline);
    connect(lamp_, &SkinButton::clicked, this, &TopBar::lampPressed);
    // A failed connect is latched in connectFailed_ because the link status alone cannot tell a
    // failed connect from a plain offline state.
    connect(&console_.Link(), &DeviceLink::connectFailed, this, [this] {
        connectFailed_ = true;
        RefreshStatus();
    });
    // Lit while any strip is soloed, so a forgotten solo cannot go unnoticed; a click clears
    // every solo.
    solo_ = new SkinButton(QStringLiteral("SOLO"), this);
    solo_->setObjectName(QStringLiteral("soloIndicator"));
    solo_->setGeometry(kLampX, kTabY + 48, 70, 22);
    solo_->SetAccent(skin.accentSolo);
    connect(solo_, &SkinButton::clicked, this, &TopBar::clearSoloRequested);
    connect(&console_, &Console::stripChanged, this, &TopBar::RefreshSolo);
    connect(&console_, &Console::allChanged, this, &TopBar::RefreshSolo);
    home_ = new SkinButton(QString(), this);
    home_->setObjectName(QStringLiteral("home"));
    home_->setGeometry(kHomeX + 16, kTabY, 54, 45);
    connect(home_, &SkinButton::clicked, this, &TopBar::homePressed);

    undo_ = new SkinButton(QString(), this);
    undo_->setObjectName(QStringLiteral("undo"));
    undo_->setGeometry(kUndoX, kTabY, 64, 28);
    connect(undo_, &SkinButton::clicked, this, &TopBar::undoRequested);
    redo_ = new SkinButton(QString(), this);
    redo_->setObjectName(QStringLiteral("redo"));
    redo_->setGeometry(kUndoX, kTabY + 34, 64, 28);
    connect(redo_, &SkinButton::clicked, this, &TopBar::redoRequested);
    connect(&console_, &Console::historyChanged, this, &TopBar::RefreshHistory);

    muteGroupCaption_ = label("muteGroupCaption");
    muteGroupCaption_->setGeometry(kMuteGroupX - 20, 0, 130, 14);
    controlGroupCaption_ = label("controlGroupCaption");
    controlGroupCaption_->setGeometry(kControlGroupX - 20, 0, 130, 14);
    for (int g = 1; g <= kGroupCount; ++g) {
        // A two-column grid: group 1 sits at (0, 16), 2 at (34, 16), 3 at (0, 48), 4 at (34, 48),
        // relative to the column's x.
        const int dx = ((g - 1) % 2) * (kGroupButtonSize + 4);
        const int dy = 16 + ((g - 1) / 2) * (kGroupButtonSize + 2);
        auto* mute = new SkinButton(QString::number(g), this);
        mute->setObjectName(QStringLiteral("muteGroup%1").arg(g));
        mute->setGeometry(kMuteGroupX + dx, dy, kGroupButtonSize, kGroupButtonSize);
        mute->SetAccent(skin.accentMute);
        connect(mute, &SkinButton::clicked, this, [this, g] { emit muteGroupPressed(g); });
        muteGroups_[static_cast<size_t>(g - 1)] = mute;
        auto* control = new SkinButton(QString::number(g), this);
        control->setObjectName(QStringLiteral("controlGroup%1").arg(g));
        control->setGeometry(kControlGroupX + dx, dy, kGroupButtonSize, kGroupButtonSize);
        control->SetAccent(GroupHighlight(g));
        connect(control, &SkinButton::clicked, this, [this, g] { emit controlGroupPressed(g); });
        controlGroups_[static_cast<size_t>(g - 1)] = control;
    }
    Relabel();
}

// `page` is 1-based like pageRequested, so passing 0 unmarks every tab.
void TopBar::MarkPage(int page) {
    for (int p = 1; p <= 4; ++p) tabs_[static_cast<size_t>(p - 1)]->SetMarked(p == page);
}

void TopBar::RefreshReadout() {
    const Readout& r = console_.CurrentReadout();
    readoutName_->SetPlainText(r.name);
    readoutLabel_->SetPlainText(r.label);
    // This comparison must use the previous selection, so it runs before readoutStrip_ and
    // readoutCode_ are updated.
    const bool sameControl =
        readoutStrip_ == console_.SelectedStrip() && readoutCode_ == console_.SelectedCode();
    readoutStrip_ = console_.SelectedStrip();
    readoutCode_ = console_.SelectedCode();
    for (TextEntry* box : {valueBox_, frequencyBox_}) {
        // Text being typed is kept only while it is for the same control, focused and modified;
        // once the selection moves to another control, the box is overwritten even mid-edit.
        if (sameControl && box->hasFocus() && box->isModified()) continue;
        box->setText(box == valueBox_ ? r.value : r.frequency);
    }
}

void TopBar::RefreshStatus() {
    const LinkStatus status = console_.Link().Status();
    // The failed-connect latch lasts only until a new attempt starts or the link comes up.
    if (status == LinkStatus::Connecting || status == LinkStatus::Online) connectFailed_ = false;
    // A mixer that went silent, or a connect that found none, must not look like a quiet desk.
    const bool alarm = status == LinkStatus::Silent || (status == LinkStatus::Offline && connectFailed_);
    const Skin& skin = CurrentSkin();
    lamp_->setText(StatusText(status, console_.CurrentLanguage()));
    lamp_->setAccessibleName(lamp_->text());
    lamp_->setToolTip(status == LinkStatus::Online
                          ? MainTexts::tr("Link to the mixer: %1").arg(lamp_->text())
                          : MainTexts::tr("Link to the mixer: %1. Click for the device setting").arg(lamp_->text()));
    lamp_->SetAccent(alarm ? skin.accentAlarm : skin.accentOnline);
    // The lamp is dark while Connecting, and while Offline with no failed connect; it is lit when
    // Online and when alarming, with the alarm accent in the second case.
    lamp_->SetLit(status == LinkStatus::Online || alarm);
}

void TopBar::RefreshSolo() {
    const MixerState& s = console_.State();
    bool any = false;
    for (int i = 0; i < kExchangedInputs; ++i) any = any || s.inputs[static_cast<size_t>(i)].solo != 0;
    // Outputs 0 and 1 are not checked, so a solo on them does not light the indicator.
    for (int o = 2; o < kOutputStripCount; ++o) any = any || s.outputs[static_cast<size_t>(o)].solo != 0;
    solo_->SetLit(any);
    solo_->setToolTip(any ? tr("A solo is on: click to clear every solo") : tr("No solo is on"));
}

void TopBar::RefreshHistory() {
    const QString undo = console_.UndoText();
    const QString redo = console_.RedoText();
    // An empty text from the Console means there is no step, so the button is disabled and shows a
    // generic tooltip and name instead.
    undo_->setEnabled(!undo.isEmpty());
    redo_->setEnabled(!redo.isEmpty());
    undo_->setToolTip(undo.isEmpty() ? MainTexts::tr("Nothing to undo") : undo);
    redo_->setToolTip(redo.isEmpty() ? MainTexts::tr("Nothing to redo") : redo);
    undo_->setAccessibleName(undo.isEmpty() ? MainTexts::tr("UNDO") : undo);
    redo_->setAccessibleName(redo.isEmpty() ? MainTexts::tr("REDO") : redo);
}

void TopBar::RefreshVersion() {
    version_->SetPlainText(
        VersionText(console_.State().deviceVersionText, console_.CurrentLanguage()));
    version_->setAccessibleName(version_->Text());
    version_->setToolTip(MainTexts::tr("The mixer's firmware version"));
}

void TopBar::RefreshGroupButtons() {
    const MixerState& s = console_.State();
    for (int g = 1; g <= kGroupCount; ++g) {
        // Mute group state comes from the group actions, while control group state is read from
        // MixerState.
        muteGroups_[static_cast<size_t>(g - 1)]->SetLit(console_.Groups().MuteGroupEngaged(g));
        controlGroups_[static_cast<size_t>(g - 1)]->SetLit(
            s.controlGroupEngaged[static_cast<size_t>(g - 1)] != 0);
    }
}

void TopBar::RefreshTabLevel(int strip) {
    const MixerState& s = console_.State();
    // Inputs 0-7 go to the first tab's slot of the same number, and inputs 8 up to
    // kExchangedInputs go to the second tab at slot strip - 8, so strip 10 lands in slot 2. Any
    // other strip, outputs included, changes no tab.
    if (strip >= 0 && strip < 8) {
        tabs_[0]->SetVolume(strip, s.inputs[static_cast<size_t>(strip)].volume);
    } else if (strip >= 8 && strip < kExchangedInputs) {
        tabs_[1]->SetVolume(strip - 8, s.inputs[static_cast<size_t>(strip)].volume);
    }
}

void TopBar::RefreshTabMeters() {
    const MixerState& s = console_.State();
    for (int i = 0; i < 8; ++i) tabs_[0]->SetMeter(i, s.inputs[static_cast<size_t>(i)].meter);
    for (int i = 8; i < kExchangedInputs; ++i)
        tabs_[1]->SetMeter(i - 8, s.inputs[static_cast<size_t>(i)].meter);
    // Output o feeds slot o - 2 of the fourth tab, which matches its 8 slots for outputs 2-9; the
    // hidden effects tab gets no meters here.
    for (int o = 2; o < kOutputStripCount; ++o)
        tabs_[3]->SetMeter(o - 2, s.outputs[static_cast<size_t>(o)].meter);
}

void TopBar::ClearTabMeters() {
    // Every tab is zeroed, the hidden one included, across the slot count it was built with in
    // kTabSlots.
    for (size_t t = 0; t < tabs_.size(); ++t) {
        for (int slot = 0; slot < kTabSlots[t]; ++slot) tabs_[t]->SetMeter(slot, 0);
    }
}

void TopBar::changeEvent(QEvent* event) {
    // Texts are rebuilt before the base class handles the event.
    if (event->type() == QEvent::LanguageChange) Relabel();
    QWidget::changeEvent(event);
}

void TopBar::Relabel() {
    // The order of these texts must match tabs_ and kTabX.
    const QString tabTexts[] = {MainTexts::tr("CH1-8"), MainTexts::tr("CH9-12"),
                                MainTexts::tr("EFFECT"), MainTexts::tr("AUX")};
    for (size_t i = 0; i < tabs_.size(); ++i) {
        tabs_[i]->setText(tabTexts[i]);
        tabs_[i]->setAccessibleName(tabTexts[i]);
    }
    undo_->setText(MainTexts::tr("UNDO"));
    redo_->setText(MainTexts::tr("REDO"));
    // Called again so that the empty-history tooltips and names pick up the new language.
    RefreshHistory();
    home_->setText(MainTexts::tr("HOME"));
    solo_->setText(MainTexts::tr("SOLO"));
    home_->setAccessibleName(MainTexts::tr("HOME"));
    muteGroupCaption_->SetPlainText(MainTexts::tr("MUTE GROUP"));
    controlGroupCaption_->SetPlainText(MainTexts::tr("CONTROL GROUP"));
    for (int g = 1; g <= kGroupCount; ++g) {
        muteGroups_[static_cast<size_t>(g - 1)]->setAccessibleName(
            MainTexts::tr("MUTE GROUP") + QLatin1Char(' ') + QString::number(g));
        controlGroups_[static_cast<size_t>(g - 1)]->setAccessibleName(
            MainTexts::tr("CONTROL GROUP") + QLatin1Char(' ') + QString::number(g));
    }
    // The hidden effects tab has no shortcut, which is why the fourth tab is Ctrl+3.
    const QString pageKeys[] = {QStringLiteral("Ctrl+1"), QStringLiteral("Ctrl+2"), QString(), QStringLiteral("Ctrl+3")};
    for (size_t i = 0; i < tabs_.size(); ++i) {
        tabs_[i]->setToolTip(MainTexts::tr("Show the strips of %1 (%2)").arg(tabTexts[i], pageKeys[i]));
    }
    home_->setToolTip(MainTexts::tr("Back to the strips of the page (Ctrl+H)"));
    for (int g = 1; g <= kGroupCount; ++g) {
        muteGroups_[static_cast<size_t>(g - 1)]->setToolTip(
            MainTexts::tr("Mute group %1: mutes its strips while lit; set it up with GROUP MUTE").arg(g));
        controlGroups_[static_cast<size_t>(g - 1)]->setToolTip(
            MainTexts::tr("Control group %1: its strips move together while lit").arg(g));
    }
    valueBox_->setToolTip(MainTexts::tr("Type a value for the selected control and press Enter, e.g. -6, -6dB, 1k, 250ms"));
    frequencyBox_->setToolTip(MainTexts::tr("Type a frequency for the selected EQ point and press Enter, e.g. 1k or 250"));
    readoutName_->setToolTip(MainTexts::tr("The strip of the selected control"));
    readoutLabel_->setToolTip(MainTexts::tr("The selected control; Ctrl+Up/Down nudges it"));
    readoutName_->setAccessibleName(MainTexts::tr("Selected strip"));
    readoutLabel_->setAccessibleName(MainTexts::tr("Selected control"));
    valueBox_->setAccessibleName(MainTexts::tr("Value"));
    frequencyBox_->setAccessibleName(MainTexts::tr("Frequency"));
    // The lamp text and tooltip depend on the language, so they are rebuilt here as well.
    RefreshStatus();
}

}  // namespace veldar::ui
