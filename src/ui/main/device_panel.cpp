/*
 * Builds the device settings panel: a heading, four tab buttons and four hand-placed pages for
 * connecting, limit markers, shows and scenes, and help. Pages start kPageTop pixels down the
 * panel, and only the current one is visible. The constructor builds every page before it connects
 * the console, library, maintenance and discovery signals, because those connections refer to
 * widgets the builders create. The connect page confirms the device address and span time,
 * searches the chosen network and lists the mixers found. The show page mirrors the library's
 * scenes as buttons with a shared menu for naming, recalling and deleting. The help page drives
 * firmware loading, update and reset; Relabel sets all texts and then refreshes status and
 * version.
 */
#include "ui/main/device_panel.h"

#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>

#include <QEvent>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QTreeWidget>

#include "console/console.h"
#include "console/library_actions.h"
#include "console/maintenance_actions.h"
#include "library/library_row.h"
#include "maintenance/firmware_protocol.h"
#include "maintenance/maintenance_texts.h"
#include "ui/app/settings.h"
#include "ui/controls/skin_button.h"
#include "ui/controls/text_entry.h"
#include "ui/controls/value_label.h"
#include "ui/main/firmware_sources.h"
#include "ui/main/main_texts.h"
#include "ui/main/shortcuts.h"
#include "ui/main/recall_safes_dialog.h"
#include "ui/main/message_box.h"
#include "ui/main/name_dialog.h"
#include "ui/main/show_file_buttons.h"
#include "ui/skin.h"

namespace veldar::ui {

namespace {

// Pages begin this many pixels down the panel, so page-local y values subtract it from panel
// coordinates.
constexpr int kPageTop = 100;
// Codes passed from the scene menu's three actions to RunSceneCommand.
constexpr int kSceneMenuName = 0;
constexpr int kSceneMenuRecall = 1;
constexpr int kSceneMenuDelete = 2;

// "ID:NAME" to the name; the whole text when there is no colon.
QString NamePart(const QString& buttonText) {
    const qsizetype colon = buttonText.indexOf(u':');
    // Only the first colon splits: "3:Band" gives "Band" and "3:A:B" gives "A:B".
    return colon < 0 ? buttonText : buttonText.mid(colon + 1);
}

}  // namespace

DevicePanel::DevicePanel(Console& console, Settings& settings, QWidget* parent)
    : QWidget(parent), console_(console), settings_(settings) {
    setObjectName(QStringLiteral("devicePanel"));
    heading_ = NewCaption(this, QStringLiteral("heading"));
    heading_->setGeometry(20, 10, 360, 32);
    heading_->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The builders fill pages_[0] to pages_[3] as connect, limit, show and help, and ShowTab
    // indexes pages_ and tabs_ by the Tab value, so the Tab order has to match this order.
    static const char* const kTabNames[] = {"tabConnect", "tabLimit", "tabShow", "tabHelp"};
    for (int i = 0; i < 4; ++i) {
        tabs_[static_cast<size_t>(i)] = NewButton(this, QString::fromLatin1(kTabNames[i]));
        tabs_[static_cast<size_t>(i)]->setGeometry(20 + i * 110, 50, 100, 36);
        connect(tabs_[static_cast<size_t>(i)], &SkinButton::clicked, this,
                [this, i] { ShowTab(static_cast<Tab>(i)); });
        pages_[static_cast<size_t>(i)] = new QWidget(this);
    }
    // The pages must exist before the connections below, which bind to widgets made here such as
    // devices_, searchProgress_, deviceVersion_ and updateProgress_.
    BuildConnectPage();
    BuildLimitPage();
    BuildShowPage();
    BuildHelpPage();

    // Status text and the connect button's label follow the link through statusChanged.
    connect(&console_, &Console::statusChanged, this, &DevicePanel::RefreshStatus);
    // Language switches reach the console-driven texts through allChanged as well.
    connect(&console_, &Console::allChanged, this, [this] {
        RefreshStatus();
        RefreshVersion();
    });
    // Any change to the scene list refills the scene buttons, whichever tab is showing.
    connect(&console_.Library(), &LibraryActions::scenesChanged, this, &DevicePanel::FillSceneButtons);
    MaintenanceActions& maintenance = console_.Maintenance();
    connect(&maintenance, &MaintenanceActions::versionsShown, this,
            [this](const QString& device, const QString& other) {
                deviceVersion_->SetPlainText(device);
                otherVersion_->SetPlainText(other);
            });
    // blocks is floored at 1 so a zero block count never gives an empty range, and sent is clamped
    // into that range; for example, sent 12 with blocks 0 shows 1 of 1.
    connect(&maintenance, &MaintenanceActions::progress, this, [this](int sent, int blocks) {
        updateProgress_->setRange(0, std::max(1, blocks));
        updateProgress_->setValue(std::clamp(sent, 0, std::max(1, blocks)));
    });
    // LOCAL and UPDATE take the link down; after one that did not load, offer the way back.
    connect(&maintenance, &MaintenanceActions::updateFinished, this, [this](bool loaded) {
        // Nothing is asked if the update loaded or the link is already up. Online is checked again
        // in the answer because the link may have come back while the question was open.
        if (loaded || console_.Online()) return;
        QMessageBox* box = AskOkCancel(this, MainTexts::tr("The mixer is not connected. Connect to it again?"),
                                       [this](bool again) {
                                           if (again && !console_.Online()) console_.Connect();
                                       });
        box->setObjectName(QStringLiteral("reconnectQuestion"));
    });
    connect(&maintenance, &MaintenanceActions::confirmationNeeded, this, [this](const QString& question) {
        // The answer from the OK/Cancel question is handed back to the maintenance actions through
        // AnswerConfirmation.
        AskOkCancel(this, question, [this](bool proceed) { console_.Maintenance().AnswerConfirmation(proceed); });
    });

    Discovery& finder = console_.Finder();
    // listCleared empties the device list; each deviceFound then adds one row through AddDevice.
    connect(&finder, &Discovery::listCleared, devices_, &QTreeWidget::clear);
    connect(&finder, &Discovery::deviceFound, this, &DevicePanel::AddDevice);
    // The search bar appears with the first progress report and is hidden again when sweepFinished
    // arrives.
    connect(&finder, &Discovery::progress, this, [this](int host, int maximum) {
        searchProgress_->setRange(0, maximum);
        searchProgress_->setValue(host);
        searchProgress_->show();
    });
    connect(&finder, &Discovery::sweepFinished, searchProgress_, &QWidget::hide);

    // The firmware line starts with the local version text; versionsShown later replaces both
    // version lines.
    otherVersion_->SetPlainText(LocalVersionLabel(kLocalVersionText, console_.CurrentLanguage()));
    Relabel();
    ShowTab(Tab::Connect);
}

// Buttons start without text; the builders or Relabel set it.
SkinButton* DevicePanel::NewButton(QWidget* page, const QString& objectName) {
    auto* button = new SkinButton(QString(), page);
    button->setObjectName(objectName);
    return button;
}

// Captions default to right alignment in the skin's text colour; callers set a different alignment
// where they need one.
ValueLabel* DevicePanel::NewCaption(QWidget* page, const QString& objectName) {
    auto* label = new ValueLabel(page);
    label->setObjectName(objectName);
    label->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->SetTextColour(CurrentSkin().text);
    return label;
}

void DevicePanel::BuildConnectPage() {
    QWidget* page = pages_[0];
    ipCaption_ = NewCaption(page, QStringLiteral("ipCaption"));
    ipCaption_->setGeometry(20, 20, 100, 28);
    ipBox_ = new TextEntry(page);
    ipBox_->setObjectName(QStringLiteral("ipBox"));
    ipBox_->setGeometry(125, 20, 200, 28);
    // The box starts from the address the link holds now.
    ipBox_->setText(console_.Link().DeviceAddressText());
    ipOk_ = NewButton(page, QStringLiteral("ipOk"));
    ipOk_->setGeometry(335, 20, 60, 28);
    connect(ipOk_, &SkinButton::clicked, this, &DevicePanel::ConfirmAddress);
    connect(ipBox_, &TextEntry::enterPressed, this, &DevicePanel::ConfirmAddress);

    spanCaption_ = NewCaption(page, QStringLiteral("spanCaption"));
    spanCaption_->setGeometry(20, 60, 100, 28);
    spanBox_ = new TextEntry(page);
    spanBox_->setObjectName(QStringLiteral("spanBox"));
    spanBox_->setGeometry(125, 60, 200, 28);
    spanBox_->setText(QString::number(console_.SpanTimeMs()));
    spanOk_ = NewButton(page, QStringLiteral("spanOk"));
    spanOk_->setGeometry(335, 60, 60, 28);
    // The console interprets the typed text. Writing SpanTimeMs back into the box afterwards shows
    // the time the console holds after the attempt, whatever was typed.
    const auto confirmSpan = [this] {
        console_.SetSpanTime(spanBox_->text());
        spanBox_->setText(QString::number(console_.SpanTimeMs()));
    };
    connect(spanOk_, &SkinButton::clicked, this, confirmSpan);
    connect(spanBox_, &TextEntry::enterPressed, this, confirmSpan);

    search_ = NewButton(page, QStringLiteral("search"));
    search_->setGeometry(20, 110, 100, 30);
    connect(search_, &SkinButton::clicked, this, &DevicePanel::StartSearch);
    searchProgress_ = new QProgressBar(page);
    searchProgress_->setObjectName(QStringLiteral("searchProgress"));
    searchProgress_->setGeometry(130, 115, 265, 20);
    // The bar stays hidden until the finder reports progress.
    searchProgress_->setTextVisible(false);
    searchProgress_->hide();
    devices_ = new QTreeWidget(page);
    devices_->setObjectName(QStringLiteral("deviceList"));
    devices_->setGeometry(20, 150, 275, 260);
    devices_->setColumnCount(2);
    devices_->setRootIsDecorated(false);
    devices_->setColumnWidth(0, 150);
    devices_->setColumnWidth(1, 100);
    // Both a click and activation, such as Enter or a double-click, pick the device.
    connect(devices_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { PickDevice(item); });
    connect(devices_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) { PickDevice(item); });

    // Which network Search looks on: each IPv4 interface, or all in turn.
    interfaces_ = new QTreeWidget(page);
    interfaces_->setObjectName(QStringLiteral("interfaceList"));
    interfaces_->setGeometry(310, 150, 380, 160);
    interfaces_->setColumnCount(3);
    interfaces_->setRootIsDecorated(false);
    interfaces_->setColumnWidth(0, 120);
    interfaces_->setColumnWidth(1, 120);
    RefreshInterfaces();

    connect_ = NewButton(page, QStringLiteral("connect"));
    connect_->setGeometry(440, 20, 150, 44);
    // One button both connects and disconnects, depending on Online(); its text and lit state are
    // set in RefreshStatus.
    connect(connect_, &SkinButton::clicked, this, [this] {
        if (console_.Online()) {
            console_.Disconnect();
        } else {
            // The address last confirmed with OK; an edit still in the box does not count.
            console_.Connect();
            // connectPressed is emitted only on the connect branch, right after Connect is asked
            // for, whether or not the link comes up.
            emit connectPressed();
        }
    });
    status_ = NewCaption(page, QStringLiteral("status"));
    status_->SetAlignment(Qt::AlignCenter);
    status_->setGeometry(440, 72, 150, 28);
}

void DevicePanel::BuildLimitPage() {
    QWidget* page = pages_[1];
    for (int i = 0; i < kLimitButtons; ++i) {
        SkinButton* b = NewButton(page, QStringLiteral("limit%1").arg(i + 1));
        // Buttons are placed eight to a row, 100 px apart, with each row 50 px lower.
        b->setGeometry(20 + 100 * (i % 8), 20 + 50 * (i / 8), 90, 40);
        // The first 16 buttons read CH 1 to CH 16, and the rest read LR counting from 1: i 16
        // gives LR 1 and i 17 gives LR 2.
        b->setText(i < 16 ? QStringLiteral("CH %1").arg(i + 1) : QStringLiteral("LR %1").arg(i - 15));
        connect(b, &SkinButton::clicked, this, [this, i] {
            // The marker lives only in limitFlags_ and the button's lit state; nothing is sent to
            // the console.
            limitFlags_[static_cast<size_t>(i)] = !limitFlags_[static_cast<size_t>(i)];
            limits_[static_cast<size_t>(i)]->SetLit(limitFlags_[static_cast<size_t>(i)]);
        });
        limits_[static_cast<size_t>(i)] = b;
    }
}

void DevicePanel::BuildShowPage() {
    QWidget* page = pages_[2];
    // Panel coordinates: SAVE at (100, 150), the grid from (220, 150) in steps of 60.
    save_ = NewButton(page, QStringLiteral("saveScene"));
    // These geometries are only a start; LayoutShowPage sets save_, askRecall_ and every scene
    // button again on each resize.
    save_->setGeometry(100, 150 - kPageTop, 50, 50);
    connect(save_, &SkinButton::clicked, this, &DevicePanel::SaveSceneAsked);
    askRecall_ = NewButton(page, QStringLiteral("askBeforeRecall"));
    // The lit state mirrors the stored setting. A click flips the setting and then re-reads it, so
    // the button always shows what is stored.
    askRecall_->SetLit(settings_.AskBeforeRecall());
    connect(askRecall_, &SkinButton::clicked, this, [this] {
        settings_.SetAskBeforeRecall(!settings_.AskBeforeRecall());
        askRecall_->SetLit(settings_.AskBeforeRecall());
    });
    // Show files: the whole mixer to a readable file and back.
    (new ShowFileButtons(console_, page))->setGeometry(20, 260 - kPageTop, 180, 82);
    new RecallSafesControls(console_, settings_, page, {20, 350 - kPageTop, 180, 40}, {220, 390 - kPageTop, 470, 26});
    // Every scene button is made up front and hidden; FillSceneButtons shows as many as the
    // library lists.
    for (int i = 0; i < kSceneButtons; ++i) {
        SkinButton* b = NewButton(page, QStringLiteral("scene%1").arg(i + 1));
        b->SetAccent(CurrentSkin().accentOnline);
        b->setText(QStringLiteral("SAVE%1").arg(i + 1));
        b->hide();
        connect(b, &SkinButton::clicked, this, [this, i] { OpenSceneMenu(i); });
        b->SetWrap(true);
        scenes_[static_cast<size_t>(i)] = b;
    }
    // One menu serves all scene buttons. OpenSceneMenu records which button opened it in
    // menuButton_ before any action runs.
    sceneMenu_ = new QMenu(this);
    sceneMenu_->setObjectName(QStringLiteral("sceneMenu"));
    sceneName_ = sceneMenu_->addAction(QString(), this, [this] { RunSceneCommand(kSceneMenuName); });
    sceneRecall_ = sceneMenu_->addAction(QString(), this, [this] { RunSceneCommand(kSceneMenuRecall); });
    sceneDelete_ = sceneMenu_->addAction(QString(), this, [this] { RunSceneCommand(kSceneMenuDelete); });
}

// The scene grid keeps its place and its eight columns, and widens the buttons into whatever
// room the panel has, so names read whole ("1:Soundcheck" rather than "1:So...").
void DevicePanel::LayoutShowPage() {
    const int left = 220;
    // Eight columns share the width to the right of x 220, less a 20 px margin, and are never
    // under 60 px each. For example, a width of 900 gives (900 - 220 - 20) / 8 = 82, so buttons
    // are 72 px wide with 10 px gaps.
    const int pitch = std::max(60, (width() - left - 20) / 8);
    save_->setGeometry(100, 150 - kPageTop, 50, 50);
    askRecall_->setGeometry(20, 150 - kPageTop + 60, 180, 40);
    for (int i = 0; i < kSceneButtons; ++i) {
        // Button i sits in column i % 8 and row i / 8, and rows step 60 px.
        scenes_[static_cast<size_t>(i)]->setGeometry(left + pitch * (i % 8), 150 - kPageTop + 60 * (i / 8), pitch - 10, 50);
    }
}

void DevicePanel::SaveSceneAsked() {
    // The next scene's default name, prefilled so OK alone keeps today's naming.
    qint64 next = 1;
    if (const Result<QStringList> rows = console_.Library().SceneButtons(); rows) {
        for (const QString& text : rows.value()) {
            if (const auto row = ParseRowText(text)) next = std::max(next, row->id + 1);
        }
    }
    NameDialog::Ask(this, QStringLiteral("SAVE%1").arg(next),
                    [this](const QString& name) { console_.Library().SaveScene(name); });
}

void DevicePanel::RecallSceneAsked(const QString& buttonText) {
    // The recall lambda does the work both with and without the question. lastRecalled_ and the
    // buttons change only when RecallScene reports success.
    const auto recall = [this, buttonText] {
        if (!console_.Library().RecallScene(buttonText)) return;
        if (const auto row = ParseRowText(buttonText)) lastRecalled_ = row->id;
        FillSceneButtons();
    };
    // Without the question the text goes straight to RecallScene. With the question, text that
    // ParseRowText rejects is dropped before anything is asked.
    if (!settings_.AskBeforeRecall()) {
        recall();
        return;
    }
    const auto row = ParseRowText(buttonText);
    if (!row) return;
    QMessageBox* box = AskOkCancel(
        this,
        MainTexts::tr("Recall scene %1 '%2'? Every setting on the mixer changes.").arg(row->id).arg(row->name),
        [this, recall](bool ok) {
            if (ok) recall();
        });
    auto* skip = new QCheckBox(MainTexts::tr("Do not ask again"), box);
    skip->setObjectName(QStringLiteral("skipQuestion"));
    box->setCheckBox(skip);
    // The skip box counts only when OK was clicked; checking it and then cancelling keeps the
    // question on.
    connect(box, &QMessageBox::finished, this, [this, skip, box] {
        if (skip->isChecked() && box->clickedButton() == box->button(QMessageBox::Ok)) {
            settings_.SetAskBeforeRecall(false);
            askRecall_->SetLit(false);
        }
    });
}

void DevicePanel::BuildHelpPage() {
    QWidget* page = pages_[3];
    deviceVersion_ = NewCaption(page, QStringLiteral("deviceVersion"));
    deviceVersion_->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    deviceVersion_->setGeometry(20, 20, 360, 28);
    otherVersion_ = NewCaption(page, QStringLiteral("otherVersion"));
    // Shows the local version text at first, and later the other text from versionsShown.
    otherVersion_->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    otherVersion_->setGeometry(20, 55, 360, 28);
    local_ = NewButton(page, QStringLiteral("local"));
    local_->setGeometry(20, 100, 110, 40);
    update_ = NewButton(page, QStringLiteral("update"));
    update_->setGeometry(140, 100, 110, 40);
    reset_ = NewButton(page, QStringLiteral("reset"));
    reset_->setGeometry(260, 100, 110, 40);
    // The update uses the address in the box as typed, without storing it.
    firmwareSources_ = new FirmwareSources(console_, settings_, page);
    firmwareSources_->setGeometry(20, 195, 350, 60);
    connect(local_, &SkinButton::clicked, this, [this] { firmwareSources_->StartLocal(ipBox_->text()); });
    connect(update_, &SkinButton::clicked, this, [this] { console_.Maintenance().StartRemoteUpdate(ipBox_->text()); });
    // RESET is passed to the console without any question from this panel.
    connect(reset_, &SkinButton::clicked, this, [this] { console_.Maintenance().ResetDevice(); });
    updateProgress_ = new QProgressBar(page);
    updateProgress_->setObjectName(QStringLiteral("updateProgress"));
    updateProgress_->setGeometry(20, 160, 350, 22);
    // A range of 0 to 1 at value 0 shows an empty bar until the first progress report sets the
    // real range.
    updateProgress_->setRange(0, 1);
    updateProgress_->setValue(0);
    shortcutList_ = new QLabel(page);
    shortcutList_->setObjectName(QStringLiteral("shortcutList"));
    // The shortcut list is rich text from ShortcutListHtml, set in Relabel so it follows the
    // language.
    shortcutList_->setTextFormat(Qt::RichText);
    shortcutList_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    shortcutList_->setWordWrap(true);
    shortcutList_->setGeometry(420, 20, 480, 470);
}

void DevicePanel::ShowTab(Tab tab) {
    // Interfaces come and go (a cable, Wi-Fi): listed afresh each time the page opens.
    if (tab == Tab::Connect && tab_ != Tab::Connect && interfaces_) RefreshInterfaces();
    tab_ = tab;
    const auto index = static_cast<size_t>(tab);
    for (size_t i = 0; i < pages_.size(); ++i) {
        // Each tab button is lit exactly when its page is the visible one.
        pages_[i]->setVisible(i == index);
        tabs_[i]->SetLit(i == index);
    }
    // Limit buttons are relit from their flags, and scenes are re-read from the library, each time
    // those tabs open.
    if (tab == Tab::Limit) {
        for (int i = 0; i < kLimitButtons; ++i) limits_[static_cast<size_t>(i)]->SetLit(limitFlags_[static_cast<size_t>(i)]);
    } else if (tab == Tab::Show) {
        FillSceneButtons();
    }
}

void DevicePanel::ConfirmAddress() {
    const QString text = ipBox_->text().trimmed();
    if (!console_.SetDeviceAddress(text)) {
        // Storing text that is no address would only make every later frame fail.
        ShowMessage(this, MainTexts::tr("Not a device address: %1").arg(text));
        return;
    }
    // Settings keep the trimmed text, and only after the console accepted it.
    settings_.SetHostIp(text);
}

void DevicePanel::RefreshInterfaces() {
    // interfaceRows_ holds the list in the same order as the tree rows, so StartSearch can map row
    // i of interfaces_ to interfaceRows_[i].
    interfaceRows_ = console_.Finder().Interfaces();
    interfaces_->clear();
    for (const NetInterface& iface : interfaceRows_) {
        new QTreeWidgetItem(interfaces_, {iface.name, iface.address.toString(), iface.Netmask().toString()});
    }
    // With no interfaces the All row is left out and no row is chosen, so StartSearch falls back
    // to DefaultSubnet.
    if (interfaceRows_.empty()) return;
    // The All row comes last, at index interfaceRows_.size(), which is how StartSearch tells it
    // apart from a single interface.
    new QTreeWidgetItem(interfaces_, {MainTexts::tr("All")});
    const auto device = ParseDeviceAddress(console_.Link().DeviceAddressText(), kDefaultDevicePort);
    // The current row is the one InterfaceFor picks for the device's address, or for an empty
    // address when the link's text does not parse.
    const int chosen = InterfaceFor(interfaceRows_, device ? device->address : QHostAddress());
    interfaces_->setCurrentItem(interfaces_->topLevelItem(chosen));
}

void DevicePanel::StartSearch() {
    std::vector<Subnet> subnets;
    // A set searchSubnet_ overrides whatever row is selected.
    if (searchSubnet_) {
        subnets.push_back(*searchSubnet_);
    } else {
        // With two interfaces, rows 0 and 1 search their own subnet, row 2 (All) searches
        // SubnetsFor both, and no selection (-1) tries DefaultSubnet.
        const int row = interfaces_->indexOfTopLevelItem(interfaces_->currentItem());
        if (row >= 0 && row < static_cast<int>(interfaceRows_.size())) {
            subnets.push_back(SubnetOf(interfaceRows_[static_cast<std::size_t>(row)]));
        } else if (row == static_cast<int>(interfaceRows_.size())) {
            subnets = SubnetsFor(interfaceRows_, QStringLiteral("all"));
        } else if (const auto first = DefaultSubnet()) {
            subnets.push_back(*first);
        }
    }
    if (subnets.empty()) {
        ShowMessage(this, MainTexts::tr("No network to search."));
        return;
    }
    // A refused socket is reported by the console's own message.
    console_.Finder().StartSearch(subnets);
}

void DevicePanel::AddDevice(const QString& address) {
    auto* item = new QTreeWidgetItem(devices_);
    item->setText(0, address);
    // Every row shows the finder's single device port rather than a port of its own.
    item->setText(1, QString::number(console_.Finder().DevicePort()));
}

void DevicePanel::PickDevice(QTreeWidgetItem* item) {
    if (!item) return;
    QString address = item->text(0);
    const quint16 port = console_.Finder().DevicePort();
    // The port is appended only when it differs from kDefaultDevicePort, so the box and settings
    // hold host:port only for a non-default port.
    if (port != kDefaultDevicePort) address += u':' + QString::number(port);
    // The box and settings change only when the console accepts the selection.
    if (!console_.SelectDevice(address)) return;
    ipBox_->setText(address);
    settings_.SetHostIp(address);
}

void DevicePanel::FillSceneButtons() {
    // All buttons are hidden first so a shorter list leaves no stale buttons; only the first
    // kSceneButtons texts get a button.
    for (SkinButton* b : scenes_) b->hide();
    const Result<QStringList> rows = console_.Library().SceneButtons();
    if (!rows) return;  // the library reports its own failure
    const QStringList& texts = rows.value();
    for (qsizetype i = 0; i < texts.size() && i < kSceneButtons; ++i) {
        SkinButton* b = scenes_[static_cast<size_t>(i)];
        b->setText(texts[i]);
        const auto row = ParseRowText(texts[i]);
        // Only the button whose parsed id equals lastRecalled_ is lit and has its tooltip marked.
        const bool last = row && row->id == lastRecalled_;
        b->SetLit(last);
        b->setAccessibleName(MainTexts::tr("Scene %1").arg(texts[i]));
        b->setToolTip(last ? MainTexts::tr("%1 (recalled last)").arg(texts[i]) : texts[i]);
        b->show();
    }
}

void DevicePanel::OpenSceneMenu(int button) {
    menuButton_ = button;
    const SkinButton* b = scenes_[static_cast<size_t>(button)];
    // The menu opens at the button's centre, mapped to screen coordinates.
    sceneMenu_->popup(b->mapToGlobal(QPoint(b->width() / 2, b->height() / 2)));
}

void DevicePanel::RunSceneCommand(int command) {
    // A menuButton_ outside 0 to kSceneButtons - 1 runs nothing.
    if (menuButton_ < 0 || menuButton_ >= kSceneButtons) return;
    // The command works on the button's text as it reads when the action runs.
    const QString text = scenes_[static_cast<size_t>(menuButton_)]->text();
    LibraryActions& library = console_.Library();
    switch (command) {
        case kSceneMenuName:
            // The dialog offers the name without its id, and the rename is keyed by the full old
            // text captured here.
            NameDialog::Ask(this, NamePart(text), [this, text](const QString& name) {
                console_.Library().RenameScene(text, name);
            });
            break;
        case kSceneMenuRecall:
            RecallSceneAsked(text);
            break;
        case kSceneMenuDelete:
            if (library.DeleteScene(text)) {
                // Deleting the last recalled scene resets lastRecalled_ to 0; a failed delete
                // leaves it as it was.
                if (const auto row = ParseRowText(text); row && row->id == lastRecalled_) lastRecalled_ = 0;
            }
            break;
        default:
            break;
    }
}

void DevicePanel::RefreshStatus() {
    const Language language = console_.CurrentLanguage();
    // The text, lit state and accessible name all follow Online(), so the one button reads as
    // connect or disconnect.
    connect_->setText(ConnectButtonText(console_.Online(), language));
    connect_->SetLit(console_.Online());
    connect_->setAccessibleName(connect_->text());
    // Status text is built for the console's current language, so a language switch reaches it
    // through this refresh.
    status_->SetPlainText(StatusText(console_.Link().Status(), language));
    status_->setAccessibleName(status_->Text());
}

void DevicePanel::RefreshVersion() {
    const Language language = console_.CurrentLanguage();
    deviceVersion_->SetPlainText(VersionText(console_.State().deviceVersionText, language));
}

void DevicePanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Each page fills the panel's width below kPageTop, with its height floored at 0 for a panel
    // shorter than that; the show page is then laid out for the new width.
    for (QWidget* page : pages_) page->setGeometry(0, kPageTop, width(), std::max(0, height() - kPageTop));
    LayoutShowPage();
}

void DevicePanel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) Relabel();
    QWidget::changeEvent(event);
}

void DevicePanel::Relabel() {
    interfaces_->setHeaderLabels({MainTexts::tr("INTERFACE"), MainTexts::tr("ADDRESS"), MainTexts::tr("NETMASK")});
    heading_->SetPlainText(MainTexts::tr("DEVICE SETTING"));
    const QString tabTexts[] = {MainTexts::tr("CONNECT", "device page"), MainTexts::tr("LIMIT"),
                                MainTexts::tr("SHOW"), MainTexts::tr("HELP")};
    for (size_t i = 0; i < tabs_.size(); ++i) {
        tabs_[i]->setText(tabTexts[i]);
        tabs_[i]->setAccessibleName(tabTexts[i]);
    }
    ipCaption_->SetPlainText(MainTexts::tr("IP:"));
    ipBox_->setAccessibleName(MainTexts::tr("IP:"));
    ipOk_->setText(MainTexts::tr("OK"));
    ipOk_->setAccessibleName(MainTexts::tr("Confirm the device address"));
    spanCaption_->SetPlainText(MainTexts::tr("SPAN TIME:"));
    spanBox_->setAccessibleName(MainTexts::tr("SPAN TIME:"));
    spanOk_->setText(MainTexts::tr("OK"));
    spanOk_->setAccessibleName(MainTexts::tr("Confirm the span time"));
    search_->setText(MainTexts::tr("Search"));
    search_->setAccessibleName(MainTexts::tr("Search"));
    searchProgress_->setAccessibleName(MainTexts::tr("Search progress"));
    devices_->setHeaderLabels({MainTexts::tr("DEVICE IP"), MainTexts::tr("PORT")});
    devices_->setAccessibleName(MainTexts::tr("Devices found"));
    for (int i = 0; i < kLimitButtons; ++i) {
        // Accessible names include each button's own text, such as CH 1 or LR 2, which stays fixed
        // across languages.
        limits_[static_cast<size_t>(i)]->setAccessibleName(MainTexts::tr("LIMIT %1").arg(limits_[static_cast<size_t>(i)]->text()));
    }
    save_->setText(MainTexts::tr("SAVE"));
    save_->setAccessibleName(MainTexts::tr("Save a scene"));
    save_->setToolTip(MainTexts::tr("Save the mixer as a new scene; you name it first"));
    askRecall_->setText(MainTexts::tr("ASK FIRST"));
    askRecall_->setToolTip(MainTexts::tr("Lit: a scene recall asks before it changes the mixer"));
    sceneName_->setText(MainTexts::tr("NAME"));
    sceneRecall_->setText(MainTexts::tr("RECALL"));
    sceneDelete_->setText(MainTexts::tr("DELETE"));
    local_->setText(MainTexts::tr("LOCAL"));
    update_->setText(MainTexts::tr("UPDATE"));
    reset_->setText(MainTexts::tr("RESET"));
    for (SkinButton* b : {local_, update_, reset_}) b->setAccessibleName(b->text());
    updateProgress_->setAccessibleName(MainTexts::tr("Update progress"));
    shortcutList_->setText(ShortcutListHtml());
    ipBox_->setToolTip(MainTexts::tr("The mixer's address, e.g. 192.168.1.100; press Enter or OK to keep it"));
    spanBox_->setToolTip(MainTexts::tr("Milliseconds between the frames of a long send"));
    search_->setToolTip(MainTexts::tr("Look for mixers on this computer's network"));
    devices_->setToolTip(MainTexts::tr("Mixers found: click one to make it the device"));
    connect_->setToolTip(MainTexts::tr("Connect to the mixer at the address, or disconnect"));
    sceneName_->setToolTip(MainTexts::tr("Rename the scene"));
    sceneRecall_->setToolTip(MainTexts::tr("Send the scene to the mixer"));
    sceneDelete_->setToolTip(MainTexts::tr("Delete the scene and its file"));
    local_->setToolTip(MainTexts::tr("Load the firmware images from the program's folder into the mixer"));
    update_->setToolTip(MainTexts::tr("Download the newest firmware and load it into the mixer"));
    reset_->setToolTip(MainTexts::tr("Put every setting of the mixer back to its default"));
    for (int i = 0; i < kLimitButtons; ++i) {
        limits_[static_cast<size_t>(i)]->setToolTip(
            MainTexts::tr("%1: a marker for your own use; it changes nothing on the mixer")
                .arg(limits_[static_cast<size_t>(i)]->text()));
    }
    deviceVersion_->setAccessibleName(MainTexts::tr("Device version"));
    otherVersion_->setAccessibleName(MainTexts::tr("Firmware version"));
    // Relabel ends with status and version, whose texts come from the console's language rather
    // than from the translator.
    RefreshStatus();
    RefreshVersion();
}

void DevicePanel::paintEvent(QPaintEvent*) { PaintPanel(*this); }

}  // namespace veldar::ui
