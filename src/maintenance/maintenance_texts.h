// What LOCAL, UPDATE and RESET say, in the console's language.
#pragma once

#include <QString>
#include <string>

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
    PageFailed,           // announcement page missing or malformed, or a download failed
    AlreadyNewest,
    AddressNotSet,        // UPDATE without an announcement address
};

QString MaintenanceText(MaintenanceMessage message, Language language);

// Caption of the page failure box.
inline constexpr const char* kWarningCaption = "Warming";

// Version labels: the text read as a number times 0.1, one decimal, after a full-width colon.
QString LocalVersionLabel(const std::string& versionText, Language language);
QString RemoteVersionLabel(const std::string& versionText, Language language);

}  // namespace veldar
