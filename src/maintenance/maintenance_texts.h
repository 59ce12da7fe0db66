// What LOCAL, UPDATE and RESET say, in the installed text language (link/text_language.h).
#pragma once

#include <QString>
#include <string>

#include "maintenance/firmware_session.h"
#include "model/mixer_state.h"

namespace veldar {

enum class MaintenanceMessage {
    UpdateBusy,           // LOCAL or UPDATE while a maintenance action runs
    ResetBusy,            // RESET while a maintenance action runs
    LocalVersionFailed,   // LOCAL could not read the mixer's version
    RemoteVersionFailed,  // UPDATE could not read the mixer's version
    AskToContinue,        // LOCAL goes on without the mixer's version?
    UpdateSucceeded,
    TransferFailed,
    ResetSucceeded,
    PageFailed,  // announcement page missing or malformed, or a download failed
    AlreadyNewest,
    AddressNotSet,  // UPDATE without an announcement address
};

QString MaintenanceText(MaintenanceMessage message);
// For callers that still pass the console's language: it is the installed one, since the
// console installs it whenever its language is set.
inline QString MaintenanceText(MaintenanceMessage message, Language) {
    return MaintenanceText(message);
}

// Why a transfer stopped, in a line under "update fail"; empty for none.
QString TransferFaultText(TransferFault fault, int block, int blocks);

// Caption of the page failure box.
inline constexpr const char* kWarningCaption = "Warming";

// Version labels: the text read as a number times 0.1, one decimal, after a full-width colon.
QString LocalVersionLabel(const std::string& versionText);
QString RemoteVersionLabel(const std::string& versionText);
inline QString LocalVersionLabel(const std::string& versionText, Language) {
    return LocalVersionLabel(versionText);
}
inline QString RemoteVersionLabel(const std::string& versionText, Language) {
    return RemoteVersionLabel(versionText);
}

}  // namespace veldar
