/*
 * Shows the stage remote's state in a small dialog and drives it through RemoteControl. The toggle
 * button runs Toggle, which starts or stops the remote. After a successful switch the dialog does
 * not set its own labels; it waits for RemoteControl's changed signal, which runs Refresh. QrImage
 * turns the URL into a black-on-white bitmap with libqrencode for the QR label.
 */
#include "ui/app/remote_dialog.h"

#include <qrencode.h>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/app/remote_control.h"

namespace veldar::ui {

QImage QrImage(const QString& text, int scale) {
    const QByteArray bytes = text.toUtf8();
    // Version 0 lets the library pick the smallest QR version that holds the bytes at error level
    // M.
    QRcode* code = QRcode_encodeString8bit(bytes.constData(), 0, QR_ECLEVEL_M);
    if (!code) return {};
    const int quiet = 4;
    // Example: a 21-module code at scale 6 gives (21 + 8) * 6 = 174 pixels a side.
    const int side = (code->width + 2 * quiet) * scale;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x) {
            // Bit 0 of each module byte is set for a dark module; light modules stay the white
            // fill.
            if (!(code->data[y * code->width + x] & 1)) continue;
            for (int dy = 0; dy < scale; ++dy) {
                for (int dx = 0; dx < scale; ++dx) {
                    image.setPixel((x + quiet) * scale + dx, (y + quiet) * scale + dy,
                                   qRgb(0, 0, 0));
                }
            }
        }
    }
    QRcode_free(code);
    return image;
}

RemoteDialog::RemoteDialog(RemoteControl& remote, QWidget* parent)
    : QDialog(parent), remote_(remote) {
    setObjectName(QStringLiteral("remoteDialog"));
    setWindowTitle(tr("STAGE REMOTE"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("Address and port"), this));
    listen_ = new QLineEdit(remote_.Listen(), this);
    listen_->setObjectName(QStringLiteral("remoteListen"));
    row->addWidget(listen_);
    toggle_ = new QPushButton(this);
    toggle_->setObjectName(QStringLiteral("remoteToggle"));
    row->addWidget(toggle_);
    layout->addLayout(row);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("remoteStatus"));
    layout->addWidget(status_);
    url_ = new QLabel(this);
    url_->setObjectName(QStringLiteral("remoteUrl"));
    url_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(url_);
    qr_ = new QLabel(this);
    qr_->setObjectName(QStringLiteral("remoteQr"));
    layout->addWidget(qr_, 0, Qt::AlignHCenter);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    connect(toggle_, &QPushButton::clicked, this, &RemoteDialog::Toggle);
    // Starts and stops made outside this dialog also refresh it, as do the client-count changes
    // that RemoteControl forwards as changed.
    connect(&remote_, &RemoteControl::changed, this, &RemoteDialog::Refresh);
    Refresh();
}

void RemoteDialog::Toggle() {
    if (remote_.Running()) {
        remote_.Stop();
        return;
    }
    QString error;
    // A failed start emits no changed signal, so the error stays in the status label until the
    // next refresh.
    if (!remote_.Start(listen_->text(), &error)) status_->setText(error);
}

void RemoteDialog::Refresh() {
    const bool running = remote_.Running();
    toggle_->setText(running ? tr("STOP") : tr("START"));
    // The address can be edited only while the remote is stopped, because it is read only when
    // starting.
    listen_->setEnabled(!running);
    if (!running) {
        status_->setText(tr("The remote is off."));
        url_->clear();
        qr_->clear();
        return;
    }
    status_->setText(tr("Serving; %n phone(s) or tablet(s) connected.", nullptr,
                        remote_.Server()->ClientCount()));
    url_->setText(remote_.Url());
    qr_->setPixmap(QPixmap::fromImage(QrImage(remote_.Url())));
}

}  // namespace veldar::ui
