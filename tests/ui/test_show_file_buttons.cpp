// EXPORT SHOW and IMPORT SHOW on the device panel's SHOW page, driven through their dialogs.
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "console/console.h"
#include "console/state_paths.h"
#include "tests/support/loopback_fixture.h"
#include "ui/app/settings.h"
#include "ui/controls/skin_button.h"
#include "ui/main/device_panel.h"
#include "ui/main/main_window.h"
#include "ui/main/show_file_buttons.h"

namespace veldar::ui {
namespace {

// Returns the first visible top-level widget of type T, and when a name is given only one with
// that object name; returns nullptr when none is open. The tests use it to find dialogs that a
// click has opened.
template <class T>
T* OpenWindow(const QString& name = {}) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* t = qobject_cast<T*>(w);
        if (t && t->isVisible() && (name.isEmpty() || t->objectName() == name)) return t;
    }
    return nullptr;
}

class ShowFileButtonsTest : public test::LoopbackFixture {
protected:
    // Members are built in declaration order, so both temporary directories exist before settings
    // and console read their paths, and the window is built on both.
    ShowFileButtonsTest() : settings(configDir.path()), console(Options()), window(console, settings) {}

    ConsoleOptions Options() {
        ConsoleOptions o;
        o.dataDir = dataDir.path();
        o.localPort = 0;
        o.clock = &clock;
        return o;
    }

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(LoopbackFixture::SetUp());
        mixer.RandomizeState(21);
        window.resize(1920, 1080);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_TRUE(console.SetDeviceAddress(MixerAddress()));
        console.Connect();
        // Waits until the link is online and has nothing left to send, so start-up traffic is over
        // before the mixer's log is cleared below.
        ASSERT_TRUE(WaitUntil([&] { return console.Online() && console.Link().SendingIdle(); }));
        window.Devices()->show();
        window.Devices()->ShowTab(DevicePanel::Tab::Show);
        buttons = window.Devices()->findChild<ShowFileButtons*>();
        ASSERT_TRUE(buttons);
        Pump(20);
        // After this, Received() shows only what a test's import sends.
        mixer.ClearReceived();
    }

    // Presses a button and answers its file dialog with `path`.
    void PressAndChoose(SkinButton* button, const QString& path) {
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QFileDialog* dialog = nullptr;
        // The file dialog is polled for among the top-level windows, with 2000 as the wait limit.
        ASSERT_TRUE(WaitUntil([&] { return (dialog = OpenWindow<QFileDialog>()) != nullptr; }, 2000));
        // Typed into the dialog's name box, as a person would.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(name);
        name->setText(path);
        // accept is invoked by name through the meta-object, as the dialog's OK does, so it takes
        // the typed name and closes.
        QMetaObject::invokeMethod(dialog, "accept");
        ASSERT_FALSE(dialog->isVisible()) << "the dialog took the path";
        Pump(20);
    }

    QMessageBox* WaitForBox(const QString& name) {
        QMessageBox* box = nullptr;
        // The wait's result is ignored; a null box is returned and the caller's ASSERT_TRUE
        // reports it.
        WaitUntil([&] { return (box = OpenWindow<QMessageBox>(name)) != nullptr; }, 2000);
        return box;
    }

    QJsonObject Exported() {
        const QString path = tmpDir.filePath("show.json");
        PressAndChoose(buttons->ExportButton(), path);
        QFile file(path);
        // On failure the read is empty, fromJson gives a null document and the caller gets an
        // empty object, so its next check fails too.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << "the export wrote no file";
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    // Writes the object as JSON to edited.json in the fixture's temporary directory, replacing any
    // earlier content, and returns that path for PressAndChoose.
    QString Write(const QJsonObject& show) {
        const QString path = tmpDir.filePath("edited.json");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(show).toJson());
        return path;
    }

    QTemporaryDir configDir;
    QTemporaryDir dataDir;
    Settings settings;
    Console console;
    MainWindow window;
    // Found in SetUp as a child of the device panel, so the window owns it.
    ShowFileButtons* buttons = nullptr;
};

TEST_F(ShowFileButtonsTest, AnImportShowsItsChangesAndSendsThemOnOk) {
    QJsonObject show = Exported();
    ASSERT_TRUE(show["inputs"].isArray());
    // Round trip: the exported file holds the console's current volume for input 2.
    ASSERT_EQ(show["inputs"].toArray()[2].toObject()["volume"].toInt(), console.State().inputs[2].volume);
    // Chooses a value sure to differ from the current one: 54 becomes 55, and anything else
    // becomes 54.
    const int wanted = console.State().inputs[2].volume == 54 ? 55 : 54;
    InsertAtPath(show, "inputs.2.volume", wanted);
    // volumeDb is written as volume minus 60, so 54 gives -6 and the two fields agree.
    InsertAtPath(show, "inputs.2.volumeDb", wanted - 60);

    PressAndChoose(buttons->ImportButton(), Write(show));
    QMessageBox* question = WaitForBox("questionBox");
    ASSERT_TRUE(question);
    // Input index 2 appears as CH 3, because the question counts channels from 1.
    EXPECT_TRUE(question->text().contains("CH 3 level:")) << question->text().toStdString();
    EXPECT_TRUE(mixer.Received().empty()) << "nothing leaves before OK";
    QTest::mouseClick(question->button(QMessageBox::Ok), Qt::LeftButton);
    // Success is read from the mixer's own state, and it is waited for because the change travels
    // over the link.
    EXPECT_TRUE(WaitUntil([&] { return mixer.State().inputs[2].volume == wanted; }, 10000));
    EXPECT_EQ(console.State().inputs[2].volume, wanted);
}

TEST_F(ShowFileButtonsTest, AFileWithABadFieldIsRefusedAndNothingIsSent) {
    QJsonObject show = Exported();
    const MixerState before = console.State();
    // 99 lies outside the 0..70 range named in the message, so the whole file is refused.
    InsertAtPath(show, "inputs.2.volume", 99);
    PressAndChoose(buttons->ImportButton(), Write(show));
    QMessageBox* box = WaitForBox("messageBox");
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->text().contains("inputs.2.volume: 99 is outside 0..70")) << box->text().toStdString();
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    Pump(50);
    // Even after the box is closed and events are pumped, the mixer has received nothing and the
    // console value is unchanged.
    EXPECT_TRUE(mixer.Received().empty());
    EXPECT_EQ(console.State().inputs[2].volume, before.inputs[2].volume);
}

TEST(ProgramIcon, IsBuiltIntoTheProgram) {
    // The ":/" prefix is a Qt resource path, so the icon loads from data compiled into the
    // program, not from disk.
    const QPixmap icon(QStringLiteral(":/icons/veldar.png"));
    EXPECT_EQ(icon.size(), QSize(64, 64));
}

}  // namespace
}  // namespace veldar::ui
