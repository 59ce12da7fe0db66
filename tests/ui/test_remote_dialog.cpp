// The stage remote's dialog: its switch starts and stops the server, and the URL it shows
// (text and QR code) opens the state with the token it carries.
#include <gtest/gtest.h>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>

#include "console/console.h"
#include "tests/support/wait.h"
#include "ui/app/remote_control.h"
#include "ui/app/remote_dialog.h"

namespace veldar::ui {
namespace {

TEST(RemoteDialog, SwitchStartsAndStopsAndShowsTheUrlAndQrCode) {
    ConsoleOptions options;
    options.localPort = 0;
    Console console(options);
    QTemporaryDir dir;
    const QString profile = dir.filePath("veldar.ini");
    RemoteControl remote(console, profile);
    RemoteDialog dialog(remote);
    auto* listen = dialog.findChild<QLineEdit*>("remoteListen");
    auto* toggle = dialog.findChild<QPushButton*>("remoteToggle");
    auto* url = dialog.findChild<QLabel*>("remoteUrl");
    auto* qr = dialog.findChild<QLabel*>("remoteQr");
    ASSERT_TRUE(listen && toggle && url && qr);

    // Text that is not a host:port pair makes the start fail, so the remote stays stopped and the
    // URL label stays empty.
    listen->setText("nonsense");
    toggle->click();
    EXPECT_FALSE(remote.Running());
    EXPECT_TRUE(url->text().isEmpty());

    // With port 0 the server takes a free port, so the connection below uses the port in the shown
    // URL, not the one typed here.
    listen->setText("127.0.0.1:0");
    toggle->click();
    ASSERT_TRUE(remote.Running());
    const QUrl shown(url->text());
    EXPECT_EQ(shown.host(), "127.0.0.1");
    EXPECT_EQ(QUrlQuery(shown).queryItemValue("token").size(), 32) << "a generated token";
    ASSERT_FALSE(qr->pixmap().isNull());
    // The label's pixmap must be six times as wide as QrImage of the same text with argument 1;
    // for example, a code 33 pixels wide must be shown 198 pixels wide.
    const QImage code = QrImage(url->text(), 1);
    EXPECT_EQ(qr->pixmap().width(), code.width() * 6);

    QTcpSocket http;
    http.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(shown.port()));
    // The query is copied whole from the shown URL, so a 200 reply proves that the token the
    // dialog shows opens the state.
    http.write("GET /api/state?" + shown.query().toUtf8() + " HTTP/1.1\r\n\r\n");
    QByteArray reply;
    // Reads are appended because the reply can arrive in pieces. Waiting for "inputs" means the
    // body has come, not only the headers.
    ASSERT_TRUE(test::WaitUntil([&] {
        reply += http.readAll();
        return reply.contains("\"inputs\"");
    }));
    EXPECT_TRUE(reply.startsWith("HTTP/1.1 200"));

    {
        // The next start of the console serves again, on the same address with the same token.
        RemoteControl next(console, profile);
        QString error;
        ASSERT_TRUE(next.StartIfKeptOn(&error)) << error.toStdString();
        EXPECT_EQ(QUrlQuery(QUrl(next.Url())).queryItemValue("token"),
                  QUrlQuery(shown).queryItemValue("token"));
        EXPECT_EQ(next.Listen(), "127.0.0.1:0");
        next.Stop();
    }

    // Turning the remote off clears the URL and enables the listen field again, so a new address
    // can be typed.
    toggle->click();
    EXPECT_FALSE(remote.Running());
    EXPECT_TRUE(url->text().isEmpty());
    EXPECT_TRUE(listen->isEnabled());
    QString error;
    // The off state is kept in the profile, so a fresh RemoteControl on the same file does not
    // start.
    EXPECT_FALSE(RemoteControl(console, profile).StartIfKeptOn(&error)) << "switched off stays off";
}

}  // namespace
}  // namespace veldar::ui
