// The DEVICE SETTING panel: CONNECT (device address, span time, search, connect), LIMIT (its
// 28 toggles), SHOW (scenes) and HELP (versions, firmware update, reset).
#pragma once

#include <QWidget>
#include <array>
#include <optional>

#include "link/discovery.h"

class QMenu;
class QLabel;
class QProgressBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace veldar {
class Console;
}

namespace veldar::ui {

class FirmwareSources;
class Settings;
class SkinButton;
class TextEntry;
class ValueLabel;

class DevicePanel : public QWidget {
    Q_OBJECT
public:
    enum class Tab { Connect = 0, Limit = 1, Show = 2, Help = 3 };
    static constexpr int kLimitButtons = 28;
    static constexpr int kSceneButtons = 32;

    DevicePanel(Console& console, Settings& settings, QWidget* parent = nullptr);

    void ShowTab(Tab tab);
    Tab CurrentTab() const { return tab_; }
    // The subnet Search sweeps; without one, that of the first network interface.
    void SetSearchSubnet(std::optional<Subnet> subnet) { searchSubnet_ = std::move(subnet); }
    // The interfaces Search can use (the finder's list) and "All", the one whose subnet holds
    // the device address chosen.
    void RefreshInterfaces();
    QTreeWidget* InterfaceList() const { return interfaces_; }

    // Console-driven texts: status, connect button, version.
    void RefreshStatus();
    void RefreshVersion();
    // The scene buttons from the scene table.
    void FillSceneButtons();

    SkinButton* TabButton(Tab tab) const { return tabs_[static_cast<size_t>(tab)]; }
    TextEntry* AddressBox() const { return ipBox_; }
    SkinButton* AddressOk() const { return ipOk_; }
    TextEntry* SpanTimeBox() const { return spanBox_; }
    SkinButton* SpanTimeOk() const { return spanOk_; }
    SkinButton* SearchButton() const { return search_; }
    QProgressBar* SearchProgress() const { return searchProgress_; }
    QTreeWidget* DeviceList() const { return devices_; }
    SkinButton* ConnectButton() const { return connect_; }
    ValueLabel* StatusLabel() const { return status_; }
    SkinButton* LimitButton(int i) const { return limits_[static_cast<size_t>(i)]; }
    bool LimitFlag(int i) const { return limitFlags_[static_cast<size_t>(i)]; }
    SkinButton* SaveSceneButton() const { return save_; }
    // Lit while a recall asks first; pressing it turns the question on or off.
    SkinButton* AskBeforeRecallButton() const { return askRecall_; }
    // The ID of the scene recalled last from this panel, 0 for none.
    qint64 LastRecalledScene() const { return lastRecalled_; }
    SkinButton* SceneButton(int i) const { return scenes_[static_cast<size_t>(i)]; }
    QMenu* SceneMenu() const { return sceneMenu_; }
    ValueLabel* DeviceVersionLabel() const { return deviceVersion_; }
    ValueLabel* OtherVersionLabel() const { return otherVersion_; }
    SkinButton* LocalButton() const { return local_; }
    SkinButton* UpdateButton() const { return update_; }
    SkinButton* ResetButton() const { return reset_; }
    QProgressBar* UpdateProgress() const { return updateProgress_; }
    FirmwareSources* Sources() const { return firmwareSources_; }

signals:
    // CONNECT was pressed: the window goes back to its first page.
    void connectPressed();

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    SkinButton* NewButton(QWidget* page, const QString& objectName);
    ValueLabel* NewCaption(QWidget* page, const QString& objectName);
    void BuildConnectPage();
    void BuildLimitPage();
    void BuildShowPage();
    void BuildHelpPage();
    void Relabel();
    void ConfirmAddress();
    void StartSearch();
    void AddDevice(const QString& address);
    void PickDevice(QTreeWidgetItem* item);
    void OpenSceneMenu(int button);
    void RunSceneCommand(int command);
    void SaveSceneAsked();
    void RecallSceneAsked(const QString& buttonText);
    void LayoutShowPage();

    Console& console_;
    Settings& settings_;
    Tab tab_ = Tab::Connect;
    std::optional<Subnet> searchSubnet_;
    QTreeWidget* interfaces_ = nullptr;
    std::vector<NetInterface> interfaceRows_;

    ValueLabel* heading_ = nullptr;
    std::array<SkinButton*, 4> tabs_{};
    std::array<QWidget*, 4> pages_{};

    ValueLabel* ipCaption_ = nullptr;
    TextEntry* ipBox_ = nullptr;
    SkinButton* ipOk_ = nullptr;
    ValueLabel* spanCaption_ = nullptr;
    TextEntry* spanBox_ = nullptr;
    SkinButton* spanOk_ = nullptr;
    SkinButton* search_ = nullptr;
    QProgressBar* searchProgress_ = nullptr;
    QTreeWidget* devices_ = nullptr;
    SkinButton* connect_ = nullptr;
    ValueLabel* status_ = nullptr;

    std::array<SkinButton*, kLimitButtons> limits_{};
    std::array<bool, kLimitButtons> limitFlags_{};

    SkinButton* save_ = nullptr;
    std::array<SkinButton*, kSceneButtons> scenes_{};
    QMenu* sceneMenu_ = nullptr;
    QAction* sceneName_ = nullptr;
    QAction* sceneRecall_ = nullptr;
    QAction* sceneDelete_ = nullptr;
    int menuButton_ = -1;
    SkinButton* askRecall_ = nullptr;
    qint64 lastRecalled_ = 0;

    ValueLabel* deviceVersion_ = nullptr;
    ValueLabel* otherVersion_ = nullptr;
    SkinButton* local_ = nullptr;
    SkinButton* update_ = nullptr;
    SkinButton* reset_ = nullptr;
    QProgressBar* updateProgress_ = nullptr;
    QLabel* shortcutList_ = nullptr;  // the keyboard shortcuts, on the HELP page
    FirmwareSources* firmwareSources_ = nullptr;
};

}  // namespace veldar::ui
