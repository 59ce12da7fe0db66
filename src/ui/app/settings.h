// The console's persisted settings: the device address in the INI profile's
// "U_FONT_SECTION"/"hostip", plus the console's own keys (language, span time).
#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>
#include <memory>

#include "library/name_encoding.h"
#include "model/mixer_state.h"

namespace veldar::ui {

class Settings {
public:
    // The INI file "veldar.ini" in `folder`.
    explicit Settings(const QString& folder);

    QString FilePath() const { return settings_->fileName(); }
    // The saved device address; the built-in private default when none was saved.
    QString HostIp() const;
    // Stores the address and writes it to the file at once.
    void SetHostIp(const QString& address);
    Language Lang() const;
    void SetLang(Language language);
    // Whether a scene recall asks first (on unless the operator chose to skip the question).
    bool AskBeforeRecall() const;
    void SetAskBeforeRecall(bool ask);
    // Peak line and clip cap on the strip meters (off: plain bars).
    bool MeterPeakHold() const;
    void SetMeterPeakHold(bool on);
    // The recall safes, as selectors ("inputs.0-3").
    QStringList RecallSafes() const;
    void SetRecallSafes(const QStringList& selectors);
    // How strip names are stored in scene files; GBK when unset or unknown.
    NameEncoding Names() const;
    void SetNames(NameEncoding encoding);
    // The announcement page UPDATE reads; empty when none was given.
    QString UpdateAddress() const;
    void SetUpdateAddress(const QString& address);
    // The folder a file dialog for `purpose` last opened in; the home folder at first.
    QString Folder(const QString& purpose) const;
    void SetFolder(const QString& purpose, const QString& folder);

private:
    std::unique_ptr<QSettings> settings_;
};

}  // namespace veldar::ui
