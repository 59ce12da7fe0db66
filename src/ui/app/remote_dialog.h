// The stage remote's dialog (SYSTEM menu): the address to serve on, a start/stop switch, and
// the URL with its access token as text and as a QR code for a phone's camera.
#pragma once

#include <QDialog>
#include <QImage>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace veldar {
class RemoteServer;
}

namespace veldar::ui {

class RemoteControl;

// A QR code of `text`, `scale` pixels a module with a four-module quiet zone; null on failure.
QImage QrImage(const QString& text, int scale = 6);

class RemoteDialog : public QDialog {
    Q_OBJECT
public:
    RemoteDialog(RemoteControl& remote, QWidget* parent = nullptr);

private:
    void Refresh();
    void Toggle();

    RemoteControl& remote_;
    QLineEdit* listen_ = nullptr;
    QPushButton* toggle_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* url_ = nullptr;
    QLabel* qr_ = nullptr;
};

}  // namespace veldar::ui
