// veldarctl show export/import and diff, run as a user runs them against the loopback mixer.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

#include "console/state_paths.h"
#include "tests/support/loopback_fixture.h"

namespace {

// The result of one veldarctl run, with both streams decoded from UTF-8 so tests can compare them
// with QString texts directly.
struct Output {
    int exitCode = -1;
    QString out;
    QString err;
};

class ShowCommandsTest : public veldar::test::LoopbackFixture {
protected:
    // The base fixture must finish first, and seed 11 gives every test the same randomized mixer,
    // so the before values the tests read are repeatable.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(LoopbackFixture::SetUp());
        mixer.RandomizeState(11);
    }

    // Every run shares the fixture's data folder, so exports, scenes and saved files carry over
    // between runs. --device is added only when withDevice is true, which lets tests check that
    // device commands refuse to run without it.
    Output Run(QStringList args, bool withDevice = true) {
        QStringList all = {"--local-port", "0", "--data-dir", DataDir()};
        if (withDevice) all << "--device" << MixerAddress();
        QProcess ctl;
        ctl.start(QStringLiteral(VELDARCTL_PATH), all + args);
        EXPECT_TRUE(WaitUntil([&] { return ctl.state() == QProcess::NotRunning; }, 30000));
        return {ctl.exitCode(), QString::fromUtf8(ctl.readAllStandardOutput()),
                QString::fromUtf8(ctl.readAllStandardError())};
    }

    // Exports the mixer to a file and gives its JSON.
    QJsonObject Export(const QString& path) {
        // These checks are EXPECTs, so a failed export carries on and returns an empty object.
        EXPECT_EQ(Run({"show", "export", path}).exitCode, 0);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    // Truncate makes the edited show replace the export entirely, even when the new JSON is
    // shorter.
    void Write(const QString& path, const QJsonObject& show) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(show).toJson());
    }
};

TEST_F(ShowCommandsTest, AFileWithOneBadFieldSendsNothing) {
    const QString path = TmpPath("bad.json");
    QJsonObject show = Export(path);
    veldar::InsertAtPath(show, "inputs.3.volume", 99);
    Write(path, show);
    // Clearing the log just before the import means any frame at all, even a connect, would show
    // up below.
    mixer.ClearReceived();
    const Output out = Run({"show", "import", path});
    EXPECT_EQ(out.exitCode, 1);
    EXPECT_TRUE(out.err.contains("inputs.3.volume: 99 is outside 0..70")) << out.err.toStdString();
    EXPECT_TRUE(out.err.contains("nothing was sent"));
    // Pump gives a late frame time to reach the mixer before the log is checked.
    Pump(50);
    EXPECT_TRUE(mixer.Received().empty()) << "not even a connect";
}

TEST_F(ShowCommandsTest, DryRunListsTheChangeAndImportMakesIt) {
    const QString path = TmpPath("show.json");
    QJsonObject show = Export(path);
    const int before = mixer.State().inputs[2].volume;
    // The new level always differs from the old one: 54, or 55 if the level is already 54.
    // volumeDb is kept as volume minus 60, so 54 is written as -6 and the dry run prints -6.0 dB.
    const int wanted = before == 54 ? 55 : 54;
    veldar::InsertAtPath(show, "inputs.2.volume", wanted);
    veldar::InsertAtPath(show, "inputs.2.volumeDb", wanted - 60);
    Write(path, show);

    const Output dry = Run({"show", "import", path, "--dry-run"});
    EXPECT_EQ(dry.exitCode, 0) << dry.err.toStdString();
    EXPECT_EQ(dry.out, QString::asprintf("CH 3 level: %+.1f dB -> %+.1f dB\n", before - 60.0, wanted - 60.0));
    // A dry run only prints; the mixer keeps the old level.
    EXPECT_EQ(mixer.State().inputs[2].volume, before);

    const Output real = Run({"show", "import", path});
    EXPECT_EQ(real.exitCode, 0) << real.err.toStdString();
    EXPECT_EQ(mixer.State().inputs[2].volume, wanted);
    // Without a device the push is a usage error, exit 2.
    EXPECT_EQ(Run({"show", "import", path}, false).exitCode, 2) << "a push needs --device";
}

TEST_F(ShowCommandsTest, DiffComparesShowFilesScenesAndTheDevice) {
    const QString path = TmpPath("a.json");
    Export(path);
    ASSERT_EQ(Run({"scene", "save"}).exitCode, 0);
    // The first saved scene lands in the data folder as SAVE1.dat.
    const QString scene = DataDir() + "/SAVE1.dat";
    // diff takes show files, scene files and the word device in any pairing. It exits 0 when they
    // match, 1 when they differ, and 2 for a missing file or a missing --device.
    EXPECT_EQ(Run({"diff", path, "device"}).exitCode, 0);
    EXPECT_EQ(Run({"diff", scene, path}, false).exitCode, 0);
    // A scene file through JSON and back, byte for byte.
    ASSERT_EQ(Run({"show", "from-scene", scene, TmpPath("scene.json")}, false).exitCode, 0);
    ASSERT_EQ(Run({"show", "to-scene", TmpPath("scene.json"), TmpPath("SAVE9.dat")}, false).exitCode, 0);
    QFile original(scene), back(TmpPath("SAVE9.dat"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly) && back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), original.readAll());
    const QString offline = TmpPath("offline.json");
    ASSERT_EQ(Run({"show", "export", offline}, false).exitCode, 0);
    EXPECT_EQ(Run({"diff", offline, "device"}).exitCode, 0) << "without a device the last scene is exported";

    const int before = mixer.State().outputs[3].volume;
    const int wanted = before == 40 ? 41 : 40;
    // Only one value changes, so the text diff against the scene holds one line; outputs.3 is
    // reported as AUX 2.
    ASSERT_EQ(Run({"set", "outputs.3.volume", QString::number(wanted)}).exitCode, 0);
    const Output text = Run({"diff", scene, "device"});
    EXPECT_EQ(text.exitCode, 1);
    EXPECT_EQ(text.out, QString::asprintf("AUX 2 level: %+.1f dB -> %+.1f dB\n", before - 60.0, wanted - 60.0));

    const Output json = Run({"diff", path, "device", "--json"});
    EXPECT_EQ(json.exitCode, 1);
    const QJsonObject result = QJsonDocument::fromJson(json.out.toUtf8()).object();
    EXPECT_FALSE(result["equal"].toBool());
    // The JSON form nests changes by strip, then by field; with a single change, the first field
    // of the first strip is that change.
    const QJsonObject field = result["strips"].toArray()[0].toObject()["fields"].toArray()[0].toObject();
    EXPECT_EQ(field["path"].toString(), "outputs.3.volume");
    EXPECT_EQ(field["to"].toInt(), wanted);

    EXPECT_EQ(Run({"diff", path, TmpPath("missing.json")}, false).exitCode, 2);
    EXPECT_EQ(Run({"diff", path, "device"}, false).exitCode, 2) << "device without --device";
}

}  // namespace
