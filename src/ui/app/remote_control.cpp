/*
 * Keeps at most one RemoteServer for the console and mirrors its address, token and on/off switch
 * into the INI profile's "remote/..." keys. The constructor loads the kept address and token, and
 * StartIfKeptOn starts only when "remote/on" was saved as true. Start replaces any running server,
 * and Stop writes "remote/on" false only when the last start asked to keep its state. Starts,
 * stops and client-count changes all reach listeners through the one changed signal.
 */
#include "ui/app/remote_control.h"

#include <QSettings>

#include "console/console.h"

namespace veldar::ui {

RemoteControl::RemoteControl(Console& console, const QString& settingsFile, QObject* parent)
    : QObject(parent), console_(console), settingsFile_(settingsFile) {
    // With an empty profile path nothing is loaded or saved; the address keeps its built-in
    // default and the token stays empty.
    if (settingsFile_.isEmpty()) return;
    QSettings kept(settingsFile_, QSettings::IniFormat);
    listen_ = kept.value(QStringLiteral("remote/listen"), listen_).toString();
    token_ = kept.value(QStringLiteral("remote/token")).toString();
}

void RemoteControl::Keep(bool on) {
    if (settingsFile_.isEmpty()) return;
    QSettings kept(settingsFile_, QSettings::IniFormat);
    kept.setValue(QStringLiteral("remote/on"), on);
    kept.setValue(QStringLiteral("remote/listen"), listen_);
    kept.setValue(QStringLiteral("remote/token"), token_);
    kept.sync();
}

bool RemoteControl::StartIfKeptOn(QString* error) {
    if (settingsFile_.isEmpty()) return false;
    QSettings kept(settingsFile_, QSettings::IniFormat);
    if (!kept.value(QStringLiteral("remote/on"), false).toBool()) return false;
    return Start(listen_, error);
}

RemoteControl::~RemoteControl() = default;

bool RemoteControl::Start(const QString& listen, QString* error, const QString& token, bool keep) {
    auto options = ParseRemoteListen(listen.trimmed());
    if (!options) {
        if (error) *error = tr("Not an address and port: %1").arg(listen);
        return false;
    }
    // The old server is stopped before the new one is tried, so a failed start leaves the remote
    // off.
    Stop();
    if (!token.isEmpty()) token_ = token;
    options->token = token_;
    auto server = std::make_unique<RemoteServer>(console_, *options);
    QString why;
    if (!server->Start(&why)) {
        if (error) *error = tr("The remote cannot listen on %1: %2").arg(listen, why);
        return false;
    }
    // The token the server reports once it is listening is what gets remembered and written, so a
    // later Start without a token reuses it.
    token_ = server->Token();
    listen_ = listen.trimmed();
    server_ = std::move(server);
    connect(server_.get(), &RemoteServer::clientsChanged, this, &RemoteControl::changed);
    // With keep false, the next Stop does not write "remote/on" false, so an earlier kept switch
    // survives; Stop then sets the flag back to true.
    keeping_ = keep;
    if (keeping_) Keep(true);
    emit changed();
    return true;
}

void RemoteControl::Stop() {
    if (!server_) return;
    server_.reset();
    if (keeping_) Keep(false);
    keeping_ = true;
    emit changed();
}

QString RemoteControl::Url() const {
    return server_ ? server_->Url() : QString();
}

}  // namespace veldar::ui
