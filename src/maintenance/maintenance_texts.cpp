/*
 * Maps maintenance messages and transfer faults to the strings the LOCAL, UPDATE and RESET actions
 * show, and formats the two version labels. Some texts are fixed English literals, while others go
 * through QCoreApplication::translate in the "MaintenanceTexts" context, so only those follow the
 * installed translator. Both version labels go through VersionNumber, so local and remote figures
 * are scaled and rounded the same way.
 */
#include "maintenance/maintenance_texts.h"

#include <QCoreApplication>

#include "model/scales.h"

namespace veldar {

namespace {

// The parsed value is scaled by a tenth and printed with exactly one decimal. A value of 12 from
// TypedReal shows as "1.2", and 125 shows as "12.5".
QString VersionNumber(const std::string& versionText) {
    return QString::number(TypedReal(versionText) * 0.1, 'f', 1);
}

}  // namespace

// The English-only texts are the same in both languages.
QString MaintenanceText(MaintenanceMessage message) {
    switch (message) {
        case MaintenanceMessage::UpdateBusy:
            return QStringLiteral("Updateing.......");
        case MaintenanceMessage::ResetBusy:
            return QStringLiteral("Reseting device.......");
        case MaintenanceMessage::LocalVersionFailed:
            // This has the same source text as the remote case below. The disambiguation "local
            // update" lets a translation tell the two apart.
            return QCoreApplication::translate("MaintenanceTexts", "Get version error.",
                                               "local update");
        case MaintenanceMessage::RemoteVersionFailed:
            return QCoreApplication::translate("MaintenanceTexts", "Get version error.",
                                               "remote update");
        case MaintenanceMessage::AskToContinue:
            return QCoreApplication::translate("MaintenanceTexts",
                                               "If do you continue to update the device？");
        case MaintenanceMessage::UpdateSucceeded:
            return QStringLiteral("Update successfully.");
        case MaintenanceMessage::TransferFailed:
            return QStringLiteral("update fail");
        case MaintenanceMessage::ResetSucceeded:
            return QStringLiteral("Reset successfully.");
        case MaintenanceMessage::PageFailed:
            return QStringLiteral("Update fail.");
        case MaintenanceMessage::AlreadyNewest:
            return QCoreApplication::translate("MaintenanceTexts", "Software is the newst.");
        case MaintenanceMessage::AddressNotSet:
            return QCoreApplication::translate("MaintenanceTexts",
                                               "The update address is not set.");
    }
    // Reached only when message holds a value outside the eleven enumerators handled above, for
    // instance a cast integer; the caller then gets an empty string.
    return {};
}

QString TransferFaultText(TransferFault fault, int block, int blocks) {
    switch (fault) {
        case TransferFault::None: return {};
        case TransferFault::ImageUnreadable:
            return QCoreApplication::translate("MaintenanceTexts", "The firmware image could not be read.");
        case TransferFault::NoAnswer:
            // block is zero-based and shown one-based, so block 0 of 40 reads "block 1 of 40". A
            // negative block means no block was under way, and it picks the general sentence.
            return block >= 0 ? QCoreApplication::translate("MaintenanceTexts", "The mixer stopped answering at block %1 of %2.")
                                    .arg(block + 1)
                                    .arg(blocks)
                              : QCoreApplication::translate("MaintenanceTexts", "The mixer did not answer.");
        case TransferFault::Refused:
            return block >= 0 ? QCoreApplication::translate("MaintenanceTexts", "The mixer refused block %1 of %2.")
                                    .arg(block + 1)
                                    .arg(blocks)
                              : QCoreApplication::translate("MaintenanceTexts", "The mixer refused the start of the transfer.");
        case TransferFault::BadStatus:
            return QCoreApplication::translate("MaintenanceTexts", "The mixer reported a failed write.");
    }
    return {};
}

// The %1 is filled by VersionNumber, so the label always carries one decimal place.
QString LocalVersionLabel(const std::string& versionText) {
    return QCoreApplication::translate("MaintenanceTexts", "Local version：%1")
        .arg(VersionNumber(versionText));
}

QString RemoteVersionLabel(const std::string& versionText) {
    return QCoreApplication::translate("MaintenanceTexts", "Remote version：%1")
        .arg(VersionNumber(versionText));
}

}  // namespace veldar
