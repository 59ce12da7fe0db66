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
    explicit RemoteControl(Console& console, QObject* parent = nullptr);
    ~RemoteControl() override;

    // "[ADDR:]PORT"; false with the reason in `error`. The token stays for the session unless
    // one is given.
    bool Start(const QString& listen, QString* error, const QString& token = QString());
    void Stop();
    bool Running() const { return server_ != nullptr; }
    QString Url() const;
    QString Listen() const { return listen_; }
    RemoteServer* Server() const { return server_.get(); }

signals:
    void changed();

private:
    Console& console_;
    std::unique_ptr<RemoteServer> server_;
    QString listen_ = QStringLiteral("0.0.0.0:8080");
    QString token_;
};

}  // namespace veldar::ui
