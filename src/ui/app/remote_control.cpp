#include "ui/app/remote_control.h"

#include "console/console.h"

namespace veldar::ui {

RemoteControl::RemoteControl(Console& console, QObject* parent) : QObject(parent), console_(console) {}

RemoteControl::~RemoteControl() = default;

bool RemoteControl::Start(const QString& listen, QString* error, const QString& token) {
    auto options = ParseRemoteListen(listen.trimmed());
    if (!options) {
        if (error) *error = tr("Not an address and port: %1").arg(listen);
        return false;
    }
    Stop();
    if (!token.isEmpty()) token_ = token;
    options->token = token_;
    auto server = std::make_unique<RemoteServer>(console_, *options);
    QString why;
    if (!server->Start(&why)) {
        if (error) *error = tr("The remote cannot listen on %1: %2").arg(listen, why);
        return false;
    }
    token_ = server->Token();
    listen_ = listen.trimmed();
    server_ = std::move(server);
    connect(server_.get(), &RemoteServer::clientsChanged, this, &RemoteControl::changed);
    emit changed();
    return true;
}

void RemoteControl::Stop() {
    if (!server_) return;
    server_.reset();
    emit changed();
}

QString RemoteControl::Url() const { return server_ ? server_->Url() : QString(); }

}  // namespace veldar::ui
