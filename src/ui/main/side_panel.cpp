/*
 * Builds the column to the right of the strips and turns each press into a signal; nothing here
 * changes the console. The constructor creates the buttons and the SYSTEM menu. Relabel sets every
 * translated text and runs again on each language change. LayoutControls stacks the widgets top to
 * bottom on each resize. The main window answers the signals and lights buttons back through the
 * Set...Mark calls, which light the matching button and unlight the rest of its set.
 */
#include "ui/main/side_panel.h"

#include <QActionGroup>
#include <QEvent>
#include <QMenu>
#include <QPainter>

#include "ui/controls/skin_button.h"
#include "ui/controls/value_label.h"
#include "ui/main/main_texts.h"
#include "ui/main/overlay_kinds.h"
#include "ui/skin.h"

namespace veldar::ui {

namespace {
constexpr int kMargin = 6;
constexpr int kButtonHeight = 30;
constexpr int kGap = 4;
}  // namespace

SidePanel::SidePanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("sidePanel"));
    system_ = NewButton("system");
    // The menu is a child of the panel, so it goes with the panel; it pops up under the SYSTEM
    // button when that is clicked.
    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("systemMenu"));
    deviceAction_ = menu_->addAction(QString(), this, &SidePanel::deviceSettingRequested);
    changeLogAction_ = menu_->addAction(QString(), this, &SidePanel::changeLogRequested);
    changeLogAction_->setObjectName(QStringLiteral("changeLogAction"));
    menu_->addSeparator();
    // Each language is named in itself, so either can be found whatever is shown.
    englishAction_ = menu_->addAction(QStringLiteral("English"), this,
                                      [this] { emit languageRequested(Language::English); });
    chineseAction_ = menu_->addAction(QStringLiteral("中文"), this,
                                      [this] { emit languageRequested(Language::Chinese); });
    menu_->addSeparator();
    peakHoldAction_ = menu_->addAction(QString());
    peakHoldAction_->setObjectName(QStringLiteral("peakHoldAction"));
    peakHoldAction_->setCheckable(true);
    connect(peakHoldAction_, &QAction::toggled, this, &SidePanel::peakHoldToggled);
    // Names in scene files: the Windows console writes them in the system's code page.
    encodingMenu_ = menu_->addMenu(QString());
    encodingMenu_->setObjectName(QStringLiteral("nameEncodingMenu"));
    // A QActionGroup is exclusive by default, so checking one encoding unchecks the other entries.
    auto* encodings = new QActionGroup(this);
    for (std::size_t i = 0; i < encodingActions_.size(); ++i) {
        // Index i pairs encodingActions_[i] with kNameEncodings[i]; SetNameEncodingMark relies on
        // that same pairing.
        const NameEncoding encoding = kNameEncodings[i];
        QAction* action = encodingMenu_->addAction(NameEncodingLabel(encoding), this,
                                                   [this, encoding] { emit nameEncodingRequested(encoding); });
        action->setCheckable(true);
        // Qt without ICU converts UTF-8 only.
        action->setEnabled(NameEncodingAvailable(encoding));
        // Each entry's object name is built from its encoding key, so each entry can be found by
        // name.
        action->setObjectName(QStringLiteral("nameEncoding-") + NameEncodingKey(encoding));
        encodings->addAction(action);
        encodingActions_[i] = action;
    }
    importAction_ = menu_->addAction(QString(), this, &SidePanel::importLegacyRequested);
    importAction_->setObjectName(QStringLiteral("importLegacy"));
    menu_->addSeparator();
    aboutAction_ = menu_->addAction(QString(), this, &SidePanel::aboutRequested);
    connect(system_, &SkinButton::clicked, this,
            [this] { menu_->popup(system_->mapToGlobal(QPoint(0, system_->height()))); });

    groupCaption_ = new ValueLabel(this);
    groupCaption_->setObjectName(QStringLiteral("groupCaption"));
    mute_ = NewButton("muteSetup");
    view_ = NewButton("viewSetup");
    control_ = NewButton("controlSetup");
    connect(mute_, &SkinButton::clicked, this, &SidePanel::muteSetupRequested);
    connect(view_, &SkinButton::clicked, this, &SidePanel::viewSetupRequested);
    connect(control_, &SkinButton::clicked, this, &SidePanel::controlSetupRequested);
    for (int g = 0; g < 4; ++g) {
        // The name NewButton gives is replaced just below, so the four buttons are viewGroup1 to
        // viewGroup4 with captions 1 to 4. A press emits the shown number, 1 to 4, not the index.
        viewGroups_[static_cast<size_t>(g)] = NewButton("viewGroup");
        SkinButton* b = viewGroups_[static_cast<size_t>(g)];
        b->setObjectName(QStringLiteral("viewGroup%1").arg(g + 1));
        b->setText(QString::number(g + 1));
        connect(b, &SkinButton::clicked, this, [this, g] { emit viewGroupPressed(g + 1); });
    }
    clearMute_ = NewButton("clearMute");
    clearSolo_ = NewButton("clearSolo");
    phantom_ = NewButton("phantomPage");
    connect(clearMute_, &SkinButton::clicked, this, &SidePanel::clearMuteRequested);
    connect(clearSolo_, &SkinButton::clicked, this, &SidePanel::clearSoloRequested);
    connect(phantom_, &SkinButton::clicked, this, &SidePanel::phantomRequested);
    for (size_t i = 0; i < outputs_.size(); ++i) {
        // Maps index to shown output: 0 gives 1 (LR), 1 gives 3 and 6 gives 8; shown output 2 is
        // never produced.
        const int shown = i == 0 ? 1 : static_cast<int>(i) + 2;
        outputs_[i] = NewButton("output");
        outputs_[i]->setObjectName(QStringLiteral("showOutput%1").arg(shown));
        connect(outputs_[i], &SkinButton::clicked, this, [this, shown] { emit outputChosen(shown); });
    }
    // LR is not translated, so its caption is set once here and not in Relabel.
    outputs_[0]->setText(QStringLiteral("LR"));
    return_ = NewButton("return");
    connect(return_, &SkinButton::clicked, this, &SidePanel::returnRequested);
    Relabel();
}

void SidePanel::SetNameEncodingMark(NameEncoding encoding) {
    // Sets every entry, checking only the one whose kNameEncodings value matches, so the mark
    // follows the argument and not the last click.
    for (std::size_t i = 0; i < encodingActions_.size(); ++i)
        encodingActions_[i]->setChecked(kNameEncodings[i] == encoding);
}

SkinButton* SidePanel::NewButton(const char* objectName) {
    auto* button = new SkinButton(QString(), this);
    button->setObjectName(QString::fromLatin1(objectName));
    return button;
}

SkinButton* SidePanel::Button(const QString& objectName) const {
    // Searches direct children only and returns nullptr for a name no button of the panel carries.
    // View-group and output buttons are found by their numbered names, such as "viewGroup3" or
    // "showOutput5".
    return findChild<SkinButton*>(objectName, Qt::FindDirectChildrenOnly);
}

void SidePanel::SetOverlayMark(int overlay) {
    // Each button lights only when the overlay equals its own kind, so any other value unlights
    // all four.
    mute_->SetLit(overlay == kMuteSetupOverlay);
    view_->SetLit(overlay == kViewSetupOverlay);
    control_->SetLit(overlay == kControlSetupOverlay);
    phantom_->SetLit(overlay == kPhantomOverlay);
}

void SidePanel::SetViewGroupMark(int group) {
    // Group 0, or any value outside 1-4, unlights all four.
    for (int g = 0; g < 4; ++g) viewGroups_[static_cast<size_t>(g)]->SetLit(g + 1 == group);
}

void SidePanel::SetShownOutputMark(int shownOutput) {
    // Uses the constructor's index-to-shown mapping: SetShownOutputMark(3) lights outputs_[1], and
    // 2 lights nothing.
    for (size_t i = 0; i < outputs_.size(); ++i) {
        const int shown = i == 0 ? 1 : static_cast<int>(i) + 2;
        outputs_[i]->SetLit(shown == shownOutput);
    }
}

void SidePanel::SetOutputNames(const std::array<QString, 6>& names) {
    // names[0] to names[5] go to outputs_[1] to outputs_[6]; the LR button keeps its fixed
    // caption.
    for (size_t i = 0; i < names.size(); ++i) {
        outputs_[i + 1]->setText(names[i]);
        outputs_[i + 1]->setAccessibleName(MainTexts::tr("Show %1 at the right").arg(names[i]));
        // The tooltip reuses the accessible name, so both read the same sentence.
        outputs_[i + 1]->setToolTip(outputs_[i + 1]->accessibleName());
    }
}

void SidePanel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) Relabel();
    QWidget::changeEvent(event);
}

void SidePanel::Relabel() {
    system_->setText(MainTexts::tr("SYSTEM"));
    system_->setAccessibleName(MainTexts::tr("SYSTEM"));
    deviceAction_->setText(MainTexts::tr("DEVICE SETTING"));
    changeLogAction_->setText(MainTexts::tr("CHANGE LOG"));
    aboutAction_->setText(MainTexts::tr("ABOUT VELDAR12 1.3(&A)..."));
    peakHoldAction_->setText(MainTexts::tr("Peak hold and clip on meters"));
    encodingMenu_->setTitle(MainTexts::tr("NAME ENCODING"));
    importAction_->setText(MainTexts::tr("IMPORT OLD PRESET DATABASE..."));
    groupCaption_->SetPlainText(MainTexts::tr("GROUP"));
    groupCaption_->setAccessibleName(MainTexts::tr("GROUP"));
    // Context strings such as "side panel" keep these MUTE and CONTROL apart from same-worded
    // texts elsewhere in MainTexts, so each can be translated on its own.
    const std::pair<SkinButton*, QString> labels[] = {
        {mute_, MainTexts::tr("MUTE", "side panel")},
        {view_, MainTexts::tr("VIEW")},
        {control_, MainTexts::tr("CONTROL", "side panel")},
        {clearMute_, MainTexts::tr("CLEAR MUTE")},
        {clearSolo_, MainTexts::tr("CLEAR SOLO")},
        {phantom_, MainTexts::tr("PHANTOM")},
        {return_, MainTexts::tr("RETURN")},
    };
    for (const auto& [button, text] : labels) {
        button->setText(text);
        button->setAccessibleName(text);
    }
    // The keys named in these tips match the Shortcuts() table, so a change to a key needs both
    // places.
    const std::pair<SkinButton*, QString> tips[] = {
        {system_, MainTexts::tr("Device setting, language, meters and About")},
        {mute_, MainTexts::tr("Set up the mute groups")},
        {view_, MainTexts::tr("Set up the view groups")},
        {control_, MainTexts::tr("Set up the control groups")},
        {clearMute_, MainTexts::tr("Unmute every strip (Ctrl+Shift+M)")},
        {clearSolo_, MainTexts::tr("Clear every solo (Ctrl+Shift+S)")},
        {phantom_, MainTexts::tr("The 48 V page: phantom power of every input")},
        {return_, MainTexts::tr("Back to the strips (Ctrl+H)")},
    };
    for (const auto& [button, tip] : tips) button->setToolTip(tip);
    for (int g = 0; g < 4; ++g) {
        viewGroups_[static_cast<size_t>(g)]->setAccessibleName(MainTexts::tr("View group %1").arg(g + 1));
        viewGroups_[static_cast<size_t>(g)]->setToolTip(
            MainTexts::tr("Show view group %1 (Alt+%1); press again to go back").arg(g + 1));
    }
    // LR's accessible name is rebuilt here because, unlike the six after it, it never goes through
    // SetOutputNames.
    outputs_[0]->setAccessibleName(MainTexts::tr("Show %1 at the right").arg(QStringLiteral("LR")));
    outputs_[0]->setToolTip(outputs_[0]->accessibleName());
}

void SidePanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutControls();
}

void SidePanel::LayoutControls() {
    // At width 150, w is 138 and half is (138 - 4) / 2 = 67, and the right button of a pair gets
    // 138 - 67 - 4 = 67. When w is odd, the spare pixel goes to the right button.
    const int w = width() - 2 * kMargin;
    const int half = (w - kGap) / 2;
    int y = kMargin;
    // Spans the full width at y, then moves y below the widget plus one gap.
    const auto full = [&](QWidget* widget, int height = kButtonHeight) {
        widget->setGeometry(kMargin, y, w, height);
        y += height + kGap;
    };
    const auto pair = [&](QWidget* left, QWidget* right) {
        left->setGeometry(kMargin, y, half, kButtonHeight);
        // A null right leaves the left half alone on its row.
        if (right) right->setGeometry(kMargin + half + kGap, y, w - half - kGap, kButtonHeight);
        y += kButtonHeight + kGap;
    };
    // With a margin of 6, buttons 30 high and gaps of 4, RETURN ends up spanning y 488 to 518, so
    // a panel under 524 px high clips it. The extra y += kGap lines set the sections apart.
    full(system_);
    y += kGap;
    full(groupCaption_, 20);
    full(mute_);
    full(view_);
    full(control_);
    pair(viewGroups_[0], viewGroups_[1]);
    pair(viewGroups_[2], viewGroups_[3]);
    y += kGap;
    full(clearMute_);
    full(clearSolo_);
    full(phantom_);
    y += kGap;
    full(outputs_[0]);
    pair(outputs_[1], outputs_[2]);
    pair(outputs_[3], outputs_[4]);
    pair(outputs_[5], outputs_[6]);
    y += kGap;
    full(return_);
}

// Paints only the skin's panel background; the children draw themselves.
void SidePanel::paintEvent(QPaintEvent*) { PaintPanel(*this, CurrentSkin().panel); }

}  // namespace veldar::ui
