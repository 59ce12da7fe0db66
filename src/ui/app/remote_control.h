// Starts and stops the stage remote of the desktop console (`veldar --remote`, the dialog).
#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "remote/remote_server.h"

namespace veldar {
class Console;
}

namespace veldar::ui {

class RemoteControl : public QObject {
    Q_OBJECT
public:
    // `settingsFile`: the console's INI profile, where the address, the token and whether the
    // remote was on are kept ("remote/..."); empty keeps nothing.
    RemoteControl(Console& console, const QString& settingsFile, QObject* parent = nullptr);
    ~RemoteControl() override;

    // "[ADDR:]PORT"; false with the reason in `error`. The token stays (and is kept) unless one
    // is given. `keep`: the address and the switch are kept for the next start.
    bool Start(const QString& listen, QString* error, const QString& token = QString(),
               bool keep = true);
    void Stop();
    // Starts with the kept address when the remote was on at the last switch; false otherwise
    // or when it cannot listen (`error`).
    bool StartIfKeptOn(QString* error);
    bool Running() const { return server_ != nullptr; }
    QString Url() const;
    QString Listen() const { return listen_; }
    RemoteServer* Server() const { return server_.get(); }

signals:
    void changed();

private:
    void Keep(bool on);
    bool keeping_ = true;

    Console& console_;
    QString settingsFile_;
    std::unique_ptr<RemoteServer> server_;
    QString listen_ = QStringLiteral("0.0.0.0:8080");
    QString token_;
};

}  // namespace veldar::ui
