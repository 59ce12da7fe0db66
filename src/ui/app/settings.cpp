/*
 * Reads and writes the console's preferences in one INI file through a QSettings that the object
 * owns. Each getter supplies its own fallback for a missing or unusable value. Each setter calls
 * sync, so the value reaches the disk at once rather than when the QSettings is destroyed.
 */
#include "ui/app/settings.h"

#include <QDir>

namespace veldar::ui {

namespace {
const char* const kHostKey = "U_FONT_SECTION/hostip";
const char* const kLanguageKey = "console/language";
const char* const kAskBeforeRecallKey = "console/askBeforeRecall";
const char* const kMeterPeakHoldKey = "console/meterPeakHold";
const char* const kRecallSafesKey = "console/recallSafes";
}  // namespace

Settings::Settings(const QString& folder) {
    // Creates the folder, including any missing parents, before the profile path inside it is
    // used.
    QDir().mkpath(folder);
    settings_ = std::make_unique<QSettings>(QDir(folder).filePath(QStringLiteral("veldar.ini")),
                                            QSettings::IniFormat);
}

QString Settings::HostIp() const {
    const QString saved = settings_->value(kHostKey).toString();
    // A saved but empty address counts as unset and falls back to kDefaultDeviceAddress.
    return saved.isEmpty() ? QString::fromLatin1(kDefaultDeviceAddress) : saved;
}

void Settings::SetHostIp(const QString& address) {
    settings_->setValue(kHostKey, address);
    settings_->sync();
}

Language Settings::Lang() const {
    // Only the exact text "zh" selects Chinese; any other value, or none, reads as English.
    return settings_->value(kLanguageKey).toString() == QStringLiteral("zh") ? Language::Chinese
                                                                           : Language::English;
}

QString Settings::UpdateAddress() const {
    return settings_->value(QStringLiteral("console/updateAddress")).toString();
}

void Settings::SetUpdateAddress(const QString& address) {
    settings_->setValue(QStringLiteral("console/updateAddress"), address);
    settings_->sync();
}

QString Settings::Folder(const QString& purpose) const {
    const QString saved = settings_->value(QStringLiteral("folders/") + purpose).toString();
    // A remembered folder that has since been removed falls back to the home folder, so a file
    // dialog is never sent to a missing path.
    return !saved.isEmpty() && QDir(saved).exists() ? saved : QDir::homePath();
}

void Settings::SetFolder(const QString& purpose, const QString& folder) {
    settings_->setValue(QStringLiteral("folders/") + purpose, folder);
    settings_->sync();
}

NameEncoding Settings::Names() const {
    // An unset or unrecognised value in the file gives no parse result, and kDefaultNameEncoding
    // is used instead.
    return ParseNameEncoding(settings_->value(QLatin1String(kNameEncodingSettingKey)).toString())
        .value_or(kDefaultNameEncoding);
}

void Settings::SetNames(NameEncoding encoding) {
    settings_->setValue(QLatin1String(kNameEncodingSettingKey), NameEncodingKey(encoding));
    settings_->sync();
}

void Settings::SetLang(Language language) {
    // Writes "zh" or "en", the pair that Lang reads back.
    settings_->setValue(kLanguageKey, language == Language::Chinese ? "zh" : "en");
    settings_->sync();
}

// Defaults to true when the key was never written.
bool Settings::AskBeforeRecall() const { return settings_->value(kAskBeforeRecallKey, true).toBool(); }

void Settings::SetAskBeforeRecall(bool ask) {
    settings_->setValue(kAskBeforeRecallKey, ask);
    settings_->sync();
}

bool Settings::MeterPeakHold() const { return settings_->value(kMeterPeakHoldKey, false).toBool(); }

void Settings::SetMeterPeakHold(bool on) {
    settings_->setValue(kMeterPeakHoldKey, on);
    settings_->sync();
}

// An unset key gives an empty list.
QStringList Settings::RecallSafes() const { return settings_->value(kRecallSafesKey).toStringList(); }

void Settings::SetRecallSafes(const QStringList& selectors) {
    settings_->setValue(kRecallSafesKey, selectors);
    settings_->sync();
}

}  // namespace veldar::ui
