#include "maintenance/maintenance_texts.h"

#include "model/scales.h"

namespace veldar {

namespace {

QString Versioned(const QString& prefix, const std::string& versionText) {
    return prefix + QString::number(TypedReal(versionText) * 0.1, 'f', 1);
}

}  // namespace

QString MaintenanceText(MaintenanceMessage message, Language language) {
    const bool zh = language == Language::Chinese;
    switch (message) {
        case MaintenanceMessage::UpdateBusy: return QStringLiteral("Updateing.......");
        case MaintenanceMessage::ResetBusy: return QStringLiteral("Reseting device.......");
        case MaintenanceMessage::LocalVersionFailed:
            return zh ? QStringLiteral("读取版本失败.") : QStringLiteral("Get version error.");
        case MaintenanceMessage::RemoteVersionFailed:
            return zh ? QStringLiteral("获得版本失败.") : QStringLiteral("Get version error.");
        case MaintenanceMessage::AskToContinue:
            return zh ? QStringLiteral("是否要继续升级？")
                      : QStringLiteral("If do you continue to update the device？");
        case MaintenanceMessage::UpdateSucceeded: return QStringLiteral("Update successfully.");
        case MaintenanceMessage::TransferFailed: return QStringLiteral("update fail");
        case MaintenanceMessage::ResetSucceeded: return QStringLiteral("Reset successfully.");
        case MaintenanceMessage::PageFailed: return QStringLiteral("Update fail.");
        case MaintenanceMessage::AlreadyNewest:
            return zh ? QStringLiteral("软件已是最新版本.") : QStringLiteral("Software is the newst.");
        case MaintenanceMessage::AddressNotSet:
            return zh ? QStringLiteral("未设置升级地址.")
                      : QStringLiteral("The update address is not set.");
    }
    return {};
}

QString LocalVersionLabel(const std::string& versionText, Language language) {
    return Versioned(language == Language::Chinese ? QStringLiteral("本地升级版本：")
                                                   : QStringLiteral("Local version："),
                     versionText);
}

QString RemoteVersionLabel(const std::string& versionText, Language language) {
    return Versioned(language == Language::Chinese ? QStringLiteral("最新升级版本：")
                                                   : QStringLiteral("Remote version："),
                     versionText);
}

}  // namespace veldar
