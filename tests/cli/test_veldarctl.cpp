// veldarctl as a user runs it, a process of its own, against the loopback fixture's mixer (or
// veldar-sim processes, for discovery).
#include <QJsonDocument>
#include <QJsonObject>
#include <QDir>
#include <QFile>
#include <QUdpSocket>
#include <QTest>
#include <random>
#include "link/frame_codec.h"
#include <QJsonArray>
#include <memory>
#include <vector>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "console/console.h"
#include "sim/virtual_mixer.h"
#include "tests/support/loopback_fixture.h"
#include "veldar/version.h"

namespace {

// The result of one veldarctl run, as in the show-command tests: exit code and both streams as
// UTF-8 text.
struct Output {
    int exitCode = -1;
    QString out;
    QString err;
};

class VeldarctlTest : public veldar::test::LoopbackFixture {
protected:
    // The version text is fixed to 13 so dump can be checked against a known value, while seed 11
    // makes the rest of the randomized state repeat between runs.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(LoopbackFixture::SetUp());
        mixer.RandomizeState(11);
        mixer.State().deviceVersionText = "13";
    }

    // Run puts the fixture's --local-port 0 before the test's arguments. RunWith leaves it out, so
    // a test that passes its own global options, such as a bad --local-port, is parsed without a
    // second one.
    Output Run(QStringList args, bool withDevice = true) {
        return RunWith(QStringList{"--local-port", "0"} + args, withDevice);
    }
    // Without the fixture's --local-port.
    Output RunWith(QStringList args, bool withDevice = true) {
        // Arguments go in this order: data folder, then the device when asked for, then the test's
        // own.
        QStringList all = {"--data-dir", DataDir()};
        if (withDevice) all << "--device" << MixerAddress();
        all << args;
        QProcess ctl;
        ctl.start(QStringLiteral(VELDARCTL_PATH), all);
        // The mixer answers from this process's event loop: keep it turning meanwhile.
        EXPECT_TRUE(WaitUntil([&] { return ctl.state() == QProcess::NotRunning; }, 30000));
        return {ctl.exitCode(), QString::fromUtf8(ctl.readAllStandardOutput()),
                QString::fromUtf8(ctl.readAllStandardError())};
    }
};

// dump prints the whole mixer as JSON, with 18 inputs and 10 outputs; get and set address one
// field by a dotted path of names and indices.
TEST_F(VeldarctlTest, DumpGetAndSetTalkToTheMixer) {
    const Output dump = Run({"dump"});
    ASSERT_EQ(dump.exitCode, 0) << dump.err.toStdString();
    const QJsonObject state = QJsonDocument::fromJson(dump.out.toUtf8()).object();
    EXPECT_EQ(state.value("deviceVersionText").toString(), "13");
    ASSERT_EQ(state.value("inputs").toArray().size(), 18);
    ASSERT_EQ(state.value("outputs").toArray().size(), 10);
    const QJsonObject ch3 = state.value("inputs").toArray()[2].toObject();
    EXPECT_TRUE(ch3.value("peqBands").toArray()[0].toObject().contains("frequency"));
    EXPECT_EQ(ch3.value("sendAux").toArray().size(), 4);

    const Output get = Run({"get", "inputs.2.volume"});
    EXPECT_EQ(get.out.trimmed().toInt(), ch3.value("volume").toInt());

    // Setting a graphic band on outputs.0 also moves outputs.1, so both are checked on the mixer
    // and through get.
    ASSERT_EQ(Run({"set", "outputs.0.geqBands.17.gain", "210"}).exitCode, 0);
    EXPECT_EQ(mixer.State().outputs[0].geqBands[17].gain, 210);
    EXPECT_EQ(mixer.State().outputs[1].geqBands[17].gain, 210);
    EXPECT_EQ(Run({"get", "outputs.0.geqBands.17.gain"}).out.trimmed(), "210");
    EXPECT_EQ(Run({"get", "outputs.1.geqBands.17.gain"}).out.trimmed(), "210") << "MAIN's sides move together";

    // type takes a strip, a code and typed text, and echoes how it read them. -6 dB on code 3
    // becomes volume 54, the same 60-step offset the show tests use.
    const Output typed = Run({"type", "2", "3", "-6"});
    EXPECT_EQ(typed.out.trimmed(), "CH 3\tVOL\t-6dB");
    EXPECT_EQ(Run({"get", "inputs.2.volume"}).out.trimmed(), "54");
}

TEST_F(VeldarctlTest, ASceneSavedChangedAndRecalled) {
    const QString before = Run({"get", "inputs.4.volume"}).out.trimmed();
    const Output saved = Run({"scene", "save"});
    ASSERT_EQ(saved.exitCode, 0) << saved.err.toStdString();
    // The first save takes slot 1 and the default name SAVE1.
    EXPECT_EQ(saved.out.trimmed(), "1:SAVE1");
    // Whichever of 7 or 8 differs from the saved level is set, so the recall has something to
    // undo.
    ASSERT_EQ(Run({"set", "inputs.4.volume", before == "7" ? "8" : "7"}).exitCode, 0);
    ASSERT_EQ(Run({"scene", "recall", "1"}).exitCode, 0);
    EXPECT_EQ(Run({"get", "inputs.4.volume"}).out.trimmed(), before);
    // Renaming and listing scenes need no device; recalling an empty slot such as 9 fails with
    // exit 1 rather than a usage error.
    ASSERT_EQ(Run({"scene", "rename", "1", "Encore"}, false).exitCode, 0);
    EXPECT_EQ(Run({"scene", "list"}, false).out.trimmed(), "1:Encore");
    EXPECT_EQ(Run({"scene", "recall", "9"}).exitCode, 1);
}

TEST_F(VeldarctlTest, ASceneRecallWithSafesKeepsThoseStripsAndBlocks) {
    ASSERT_EQ(Run({"scene", "save"}).exitCode, 0);
    // other moves a field to 40, or to 50 if it already holds 40, and returns the old and new
    // values as strings.
    const auto other = [&](const QString& path) {
        const QString now = Run({"get", path}).out.trimmed();
        const QString changed = now == "40" ? "50" : "40";  // even: graphic gains travel halved
        EXPECT_EQ(Run({"set", path, changed}).exitCode, 0);
        return std::make_pair(now, changed);
    };
    const auto safeFader = other("inputs.3.volume");
    const auto safeGeq = other("outputs.4.geqBands.5.gain");
    const auto sceneFader = other("inputs.4.volume");
    const auto sceneLevel = other("outputs.4.volume");

    // inputs.0-3 covers inputs[3] and outputs.*.geq covers every output's graphic EQ, so those two
    // fields keep their new values. inputs[4] and the level of outputs[4] go back to the scene.
    const Output recalled = Run({"scene", "recall", "1", "--safe", "inputs.0-3", "--safe", "outputs.*.geq"});
    ASSERT_EQ(recalled.exitCode, 0) << recalled.err.toStdString();
    EXPECT_EQ(mixer.State().inputs[3].volume, safeFader.second.toInt());
    EXPECT_EQ(mixer.State().outputs[4].geqBands[5].gain, safeGeq.second.toInt());
    EXPECT_EQ(mixer.State().inputs[4].volume, sceneFader.first.toInt());
    EXPECT_EQ(mixer.State().outputs[4].volume, sceneLevel.first.toInt());

    // A bad selector, or --safe on anything but a recall, changes nothing.
    for (const QStringList& args : {QStringList{"scene", "recall", "1", "--safe", "inputs.18"},
                                    QStringList{"scene", "recall", "1", "--safe", "outputs.0.volume"},
                                    QStringList{"scene", "save", "--safe", "inputs.0"}}) {
        // Each of these exits 2 while inputs[4] still holds the recalled value, so nothing ran:
        // the first two are bad selectors, and save takes no --safe.
        SCOPED_TRACE(args.join(' ').toStdString());
        const Output refused = Run(args);
        EXPECT_EQ(refused.exitCode, 2);
        EXPECT_EQ(mixer.State().inputs[4].volume, sceneFader.first.toInt());
    }
    // A selector that names nothing is quoted back in the error.
    EXPECT_TRUE(Run({"scene", "recall", "1", "--safe", "x"}).err.contains("Not a recall safe: x"));
    // The scene help documents the option.
    EXPECT_TRUE(Run({"--help", "scene"}, false).out.contains("--safe SEL"));
}

// A scene file with a GBK name, as the Windows console writes it, shown without a recall in
// the encoding chosen by flag, by the desktop's setting, or by default.
TEST_F(VeldarctlTest, SceneShowPrintsTheFileWithItsNamesDecoded) {
    // The saved file is patched on disk at fixed offsets. It is then printed by scene show, run
    // with no device given.
    ASSERT_EQ(Run({"scene", "save"}, false).exitCode, 0);
    QFile file(QDir(DataDir()).filePath("SAVE1.dat"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(4 + 488));
    file.write(QByteArray::fromHex("d6f7b3aa00"));  // 主唱
    ASSERT_TRUE(file.seek(4 + 508 * 3 + 304));
    file.write(QByteArray::fromHex("2a000000"));  // CH 4 volume 42
    file.close();
    // nameOf pulls the first input's stripName out of the JSON that scene show prints.
    const auto nameOf = [](const Output& o) {
        const QJsonObject state = QJsonDocument::fromJson(o.out.toUtf8()).object();
        return state.value("inputs").toArray()[0].toObject().value("stripName").toString();
    };

    const Output shown = Run({"scene", "show", "1"}, false);
    ASSERT_EQ(shown.exitCode, 0) << shown.err.toStdString();
    // By default the bytes read as GBK, and the patched volume shows up on the fourth input.
    EXPECT_EQ(nameOf(shown), QString::fromUtf8("主唱"));
    EXPECT_EQ(QJsonDocument::fromJson(shown.out.toUtf8()).object().value("inputs").toArray()[3]
                  .toObject().value("volume").toInt(), 42);
    // The same bytes decoded as cp1252 give other characters, which shows the flag takes effect.
    EXPECT_EQ(nameOf(Run({"--name-encoding", "cp1252", "scene", "show", "1"}, false)),
              QString::fromUtf8("Ö÷³ª"));
    {
        // The braces close the file before veldarctl reads it. The ini setting becomes the
        // default, and the flag still wins over it below.
        QFile ini(QDir(DataDir()).filePath("veldar.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[console]\nnameEncoding=cp1252\n");
    }
    EXPECT_EQ(nameOf(Run({"scene", "show", "1"}, false)), QString::fromUtf8("Ö÷³ª"));
    EXPECT_EQ(nameOf(Run({"--name-encoding", "gbk", "scene", "show", "1"}, false)),
              QString::fromUtf8("主唱"));

    // An unknown encoding is a usage error that lists the accepted ones; an empty slot is exit 1.
    const Output bad = Run({"--name-encoding", "latin9", "scene", "show", "1"}, false);
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(bad.err.contains("gbk, utf-8 or cp1252")) << bad.err.toStdString();
    EXPECT_EQ(Run({"scene", "show", "2"}, false).exitCode, 1) << "no such scene";
}

// Neither a text file nor an Access file without the console's tables is imported; the
// database stays as it was.
TEST_F(VeldarctlTest, ImportLegacyRefusesWhatIsNotTheConsolesDatabase) {
    // One preset is saved first so that each failed import can be seen to leave the database as it
    // was.
    ASSERT_EQ(Run({"preset", "save", "Compressor", "2"}, false).exitCode, 0);
    const QString text = QDir(DataDir()).filePath("notes.mdb");
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a database at all, just words\n");
    }
    struct Case {
        QString path;
        const char* says;
    };
    const QString sample = QStringLiteral(VELDAR_TEST_FIXTURES "/DateTestDatabase.mdb");
    // A text file with an .mdb name and a missing file are always tried; the Access sample is used
    // only when the fixtures hold it.
    std::vector<Case> cases = {{text, "is not an Access database"},
                               {QDir(DataDir()).filePath("none.mdb"), "no such file"}};
    if (QFile::exists(sample)) cases.push_back({sample, "lacks REV, DELAY"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const Output o = Run({"import-legacy", c.path}, false);
        EXPECT_EQ(o.exitCode, 1);
        EXPECT_TRUE(o.err.contains(c.says)) << o.err.toStdString();
        EXPECT_TRUE(o.out.isEmpty()) << o.out.toStdString();
        // After every refusal the one preset is still listed and no scene has appeared.
        EXPECT_EQ(Run({"preset", "list", "Compressor"}, false).out.trimmed(), "1:SAVE1");
        EXPECT_EQ(Run({"scene", "list"}, false).out.trimmed(), "");
    }
    // No path at all is a usage error.
    EXPECT_EQ(Run({"import-legacy"}, false).exitCode, 2);
}

TEST_F(VeldarctlTest, APresetRecalledOntoAnotherStrip) {
    // Saving strip 2's compressor creates preset 1, SAVE1, and list finds the type whatever its
    // case. Recall copies it onto strip 7, which is checked field by field against strip 2.
    const Output saved = Run({"preset", "save", "Compressor", "2"});
    ASSERT_EQ(saved.exitCode, 0) << saved.err.toStdString();
    EXPECT_EQ(saved.out.trimmed(), "1:SAVE1");
    EXPECT_EQ(Run({"preset", "list", "COMPRESSOR"}, false).out.trimmed(), "1:SAVE1");
    ASSERT_EQ(Run({"preset", "recall", "Compressor", "7", "1"}).exitCode, 0);
    for (const char* field : {"compRatio", "compThreshold", "compAttack", "compRelease", "compGain", "compOn"}) {
        EXPECT_EQ(Run({"get", QStringLiteral("inputs.7.%1").arg(field)}).out,
                  Run({"get", QStringLiteral("inputs.2.%1").arg(field)}).out)
            << field;
    }
}

// Three processes saving presets into one database at the same moment: each waits for the
// others instead of failing, and every save is kept.
TEST_F(VeldarctlTest, ConcurrentSavesAllLand) {
    // Four rounds of three writers should leave twelve presets, listed one per line.
    constexpr int kRounds = 4;
    constexpr int kWriters = 3;
    ASSERT_EQ(Run({"preset", "list", "PEQ"}, false).exitCode, 0) << "the database exists first";
    for (int round = 0; round < kRounds; ++round) {
        std::vector<std::unique_ptr<QProcess>> writers;
        // All writers in a round start before any is waited on, so their saves overlap; each must
        // exit 0.
        for (int w = 0; w < kWriters; ++w) {
            auto ctl = std::make_unique<QProcess>();
            ctl->start(QStringLiteral(VELDARCTL_PATH),
                       {"--local-port", "0", "--data-dir", DataDir(), "preset", "save", "PEQ", QString::number(w)});
            writers.push_back(std::move(ctl));
        }
        for (auto& ctl : writers) {
            ASSERT_TRUE(ctl->waitForFinished(30000));
            EXPECT_EQ(ctl->exitCode(), 0) << ctl->readAllStandardError().toStdString();
        }
    }
    const Output list = Run({"preset", "list", "PEQ"}, false);
    EXPECT_EQ(list.out.split('\n', Qt::SkipEmptyParts).size(), kRounds * kWriters) << list.out.toStdString();
}

// A damaged group file: said on stderr, set aside, and a mute-group command fails instead of
// muting nothing.
TEST_F(VeldarctlTest, ABrokenGroupFileIsSaidAndMuteGroupFails) {
    // The data folder is made first so the broken file can be written into it.
    QDir().mkpath(DataDir());
    QFile file(QDir(DataDir()).filePath("groups.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{ not json");
    file.close();
    // The first run names the file on stderr, moves it aside to groups.json.bad and fails; with
    // the file moved away, the second run succeeds.
    const Output out = Run({"mute-group", "1", "on"});
    EXPECT_EQ(out.exitCode, 1);
    EXPECT_TRUE(out.err.contains("groups.json")) << out.err.toStdString();
    EXPECT_TRUE(QFile::exists(QDir(DataDir()).filePath("groups.json.bad")));
    EXPECT_EQ(Run({"mute-group", "1", "on"}).exitCode, 0) << "the next run starts clean";
}

// The simulator under a flood of firmware starts, valid frames and garbage keeps its memory
// bounded (it also runs inside veldar --demo).
TEST(VeldarSim, MemoryStaysBoundedUnderAFlood) {
    // Binding a probe to port 0 gets a free port from the system, and closing it leaves that port
    // for the simulator. The short wait lets the simulator start before the flood.
    QUdpSocket probe;
    ASSERT_TRUE(probe.bind(QHostAddress::LocalHost, 0));
    const quint16 port = probe.localPort();
    probe.close();
    QProcess sim;
    sim.start(QStringLiteral(VELDAR_SIM_PATH), {"--bind", "127.0.0.1", "--port", QString::number(port)});
    ASSERT_TRUE(sim.waitForStarted());
    QTest::qWait(300);
    // rssMb reads VmRSS from /proc, given there in kB, and divides by 1024 to get MB. It returns
    // -1 when the file or line is missing, which the ASSERT_GT below turns into a failure.
    const auto rssMb = [&sim] {
        QFile status(QStringLiteral("/proc/%1/status").arg(sim.processId()));
        if (!status.open(QIODevice::ReadOnly)) return -1.0;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
        }
        return -1.0;
    };
    QUdpSocket flood;
    const auto send = [&](const std::string& text) {
        flood.writeDatagram(text.data(), static_cast<qint64>(text.size()), QHostAddress::LocalHost, port);
    };
    using veldar::FinishFrame;
    // Forty announced uploads, each followed by its %U frame, with a short wait every tenth round
    // so the simulator can read its socket.
    for (int i = 0; i < 40; ++i) {
        send(FinishFrame("%S,01,01,1000,3FFFFF,"));  // a 4 MiB image announced, never sent
        send(FinishFrame("%U,01,"));
        if (i % 10 == 0) QTest::qWait(20);
    }
    // A fixed seed makes the garbage repeat between runs. Each 64-character string is drawn from a
    // 21-character set and sent after a valid query, 60000 times, with a 5 ms pause every 2000.
    std::mt19937 rng(3);
    for (int i = 0; i < 60000; ++i) {
        send(FinishFrame("%Q,01,00,"));
        std::string garbage(64, ' ');
        for (char& c : garbage) c = "%#,0123456789ABCDEFZQ"[rng() % 21];
        send(garbage);
        if (i % 2000 == 0) QTest::qWait(5);
    }
    // The last wait lets queued datagrams be handled before the size is read; the simulator is
    // stopped only after that reading.
    QTest::qWait(500);
    const double rss = rssMb();
    sim.terminate();
    sim.waitForFinished(3000);
    ASSERT_GT(rss, 0);
    EXPECT_LT(rss, 64.0) << "resident MB after the flood";
}

TEST_F(VeldarctlTest, NamesWithControlCharactersStayOnTheirRow) {
    ASSERT_EQ(Run({"preset", "save", "PEQ", "0"}, false).exitCode, 0);
    // A name with a newline and a tab is listed with both escaped as \x0a and \x09, so the preset
    // stays on one row.
    ASSERT_EQ(Run({"preset", "rename", "PEQ", "1", "two\nlines\ttab"}, false).exitCode, 0);
    const Output list = Run({"preset", "list", "PEQ"}, false);
    EXPECT_EQ(list.out, "1:two\\x0alines\\x09tab\n");
}

TEST_F(VeldarctlTest, AResetWhoseGroupSetUpCannotBeKeptFails) {
    // Folders where the group file and its set-aside copy go (root may write anywhere else):
    // the cleared set-up cannot be written.
    ASSERT_TRUE(QDir().mkpath(QDir(DataDir()).filePath("groups.json/x")));
    ASSERT_TRUE(QDir().mkpath(QDir(DataDir()).filePath("groups.json.bad/x")));
    // reset runs without a device and must fail with exit 1 when it cannot write the cleared group
    // set-up.
    const Output out = Run({"reset"}, false);
    EXPECT_EQ(out.exitCode, 1) << out.err.toStdString();
    EXPECT_TRUE(out.err.contains("could not be saved")) << out.err.toStdString();
}

// Through a lossy path a plain set may say success for a frame that never arrived; with
// --verify a success means the mixer holds the value.
TEST_F(VeldarctlTest, VerifiedSetsOnALossyPathAreReallyThere) {
    // Three frames in ten are lost. Six runs set 30 to 35, a fresh value each time so an earlier
    // value cannot pass. Failed runs are skipped, but at least one must succeed, and each success
    // must hold on the mixer.
    veldar::sim::Faults faults;
    faults.loseRate = 0.3;
    mixer.SetFaults(faults);
    int verified = 0;
    for (int i = 0; i < 6; ++i) {
        const int value = 30 + i;
        const Output out = Run({"--verify", "set", "inputs.2.volume", QString::number(value)});
        if (out.exitCode != 0) continue;  // a connect that found no answer, or a named miss
        ++verified;
        EXPECT_EQ(mixer.State().inputs[2].volume, value) << "run " << i;
    }
    EXPECT_GT(verified, 0);
}

TEST_F(VeldarctlTest, TypedTextThatIsNoValueIsAUsageErrorAndSendsNothing) {
    const int before = mixer.State().inputs[2].volume;
    // abc is no number, 1e999 is beyond the largest double, and -6 apples has trailing text. Each
    // gives exit 2, and the mixer logs no 'A' frame.
    for (const char* typo : {"abc", "1e999", "-6 apples"}) {
        const Output out = Run({"type", "2", "3", typo});
        EXPECT_EQ(out.exitCode, 2) << typo;
        EXPECT_TRUE(out.err.contains("not a value")) << out.err.toStdString();
    }
    EXPECT_EQ(mixer.State().inputs[2].volume, before);
    EXPECT_EQ(mixer.ReceivedCount('A'), 0);
    // Units are read: 1.5kHz on code 20 is shown as 1500Hz on CH 3's HPF.
    EXPECT_EQ(Run({"type", "2", "20", "1.5kHz"}).out, "CH 3\tHPF\t1500Hz\n");
}

TEST_F(VeldarctlTest, UsageAndFailuresHaveTheirExitCodes) {
    // These usage errors exit 2: an unknown command, a missing path, an index past the last input,
    // an unknown preset type, and a device command with no device. Help exits 0.
    EXPECT_EQ(Run({"frobnicate"}).exitCode, 2);
    EXPECT_EQ(Run({"get"}).exitCode, 2);
    EXPECT_EQ(Run({"get", "inputs.99.volume"}).exitCode, 2);
    EXPECT_EQ(Run({"preset", "list", "NOPE"}, false).exitCode, 2);
    EXPECT_EQ(Run({"dump"}, false).exitCode, 2) << "a device command without --device";
    const Output help = Run({"type", "--help"}, false);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("type STRIP CODE TEXT"));
}

// Numbers from the command line are finite and in range before anything runs: the mixer is
// there, so a number let through would run and exit 0.
TEST_F(VeldarctlTest, NumbersOutOfTheirRangeAreUsageErrorsNamingTheRange) {
    struct Case {
        QStringList args;
        const char* range;
    };
    // Each case must exit 2, name its range on stderr and print nothing. Non-numbers, nan, inf,
    // negatives and values past the top are all refused, as are fractions given to whole-number
    // options.
    const std::vector<Case> cases = {
        {{"meters", "--seconds", "abc"}, "from 0 to 86400"},
        {{"meters", "--seconds", "-1"}, "from 0 to 86400"},
        {{"meters", "--seconds", "nan"}, "from 0 to 86400"},
        {{"meters", "--seconds", "inf"}, "from 0 to 86400"},
        {{"meters", "--seconds", "1e12"}, "from 0 to 86400"},
        {{"meters", "--seconds", "2147484"}, "from 0 to 86400"},
        {{"discover", "--subnet", "127.0.0.0/30", "--seconds", "1e12"}, "from 0 to 86400"},
        {{"--local-port", "65536", "dump"}, "from 0 to 65535"},
        {{"--local-port", "-1", "dump"}, "from 0 to 65535"},
        {{"type", "28", "3", "-6"}, "STRIP must be a whole number from 0 to 27"},
        {{"type", "2.5", "3", "-6"}, "STRIP must be a whole number from 0 to 27"},
        {{"type", "2", "71", "-6"}, "CODE must be a whole number from 1 to 70"},
        {{"mute-group", "0", "on"}, "N must be a whole number from 1 to 4"},
        {{"mute-group", "99999999999", "on"}, "N must be a whole number from 1 to 4"},
        {{"preset", "save", "Compressor", "18"}, "STRIP must be a whole number from 0 to 17"},
        {{"preset", "save", "LIMIT", "5"}, "STRIP must be a whole number from 18 to 27"},
        {{"preset", "recall", "PEQ", "2", "0"}, "ID must be a whole number from 1 to 2147483647"},
        {{"preset", "delete", "PEQ", "x"}, "ID must be a whole number from 1 to 2147483647"},
        {{"scene", "recall", "33"}, "ID must be a whole number from 1 to 32"},
        {{"scene", "rename", "one", "Encore"}, "ID must be a whole number from 1 to 32"},
        {{"--on-connect", "maybe", "dump"}, "--on-connect takes take, send or ask"},
        {{"discover", "--interface", "nosuch0"}, "no such interface: nosuch0"},
        {{"discover", "--interface", "lo", "--subnet", "127.0.0.0/30"}, "not both"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        // Global options are given without the fixture's own --local-port.
        const bool global = c.args.first().startsWith("--");
        const Output o = global ? RunWith(c.args) : Run(c.args);
        EXPECT_EQ(o.exitCode, 2);
        EXPECT_TRUE(o.err.contains(c.range)) << o.err.toStdString();
        EXPECT_TRUE(o.out.isEmpty()) << o.out.toStdString();
    }
    // In range, fractions of a second are fine.
    const Output meters = Run({"meters", "--seconds", "0.5"});
    EXPECT_EQ(meters.exitCode, 0) << meters.err.toStdString();
}

TEST(VeldarctlLanguage, LangZhGivesTheConsoleTextsInChinese) {
    // No fixture is needed: /proc/nope cannot be created, so both languages fail with exit 1 and
    // only the message text differs.
    const auto run = [](const char* lang) {
        QProcess ctl;
        ctl.start(QStringLiteral(VELDARCTL_PATH),
                  {"--lang", lang, "--data-dir", "/proc/nope", "preset", "list", "REV"});
        EXPECT_TRUE(ctl.waitForFinished(10000));
        return Output{ctl.exitCode(), QString::fromUtf8(ctl.readAllStandardOutput()),
                      QString::fromUtf8(ctl.readAllStandardError())};
    };
    const Output zh = run("zh");
    EXPECT_EQ(zh.exitCode, 1);
    EXPECT_EQ(zh.err, QString::fromUtf8("无法创建文件夹 /proc/nope。\n"));
    const Output en = run("en");
    EXPECT_EQ(en.exitCode, 1);
    EXPECT_EQ(en.err, "Cannot create the folder /proc/nope.\n");
}

TEST(VeldarctlVersion, EveryProgramAnswersVersion) {
    // Each program prints its name and kProgramVersion, separated by a space, and exits 0.
    for (const auto& [program, name] :
         {std::pair{VELDARCTL_PATH, "veldarctl"}, std::pair{VELDAR_SIM_PATH, "veldar-sim"}}) {
        QProcess p;
        p.start(QString::fromUtf8(program), {"--version"});
        ASSERT_TRUE(p.waitForFinished(10000));
        EXPECT_EQ(p.exitCode(), 0);
        EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(),
                  QStringLiteral("%1 %2").arg(QLatin1String(name),
                                              QLatin1String(veldar::kProgramVersion)));
    }
}

TEST_F(VeldarctlTest, AMuteGroupSetUpInTheConsoleIsEngagedFromTheCommandLine) {
    {
        // The console is destroyed at the brace, after its group set-up is saved to the data
        // folder that veldarctl then reads. muteGroups[1] is group 2 on the command line.
        veldar::ConsoleOptions options;
        options.dataDir = DataDir();
        options.localPort = 0;
        veldar::Console console(options);
        console.State().muteGroups[1].inputs[2] = 1;
        console.State().muteGroups[1].outputs[0] = 1;
        ASSERT_TRUE(console.SaveGroups());
    }
    ASSERT_EQ(Run({"mute-group", "2", "on"}).exitCode, 0);
    // outputs.1 follows outputs.0, as MAIN's two sides did above. off clears the mute again, and
    // group 5 is past the four groups, so it gives exit 2.
    EXPECT_EQ(Run({"get", "inputs.2.mute"}).out.trimmed(), "1");
    EXPECT_EQ(Run({"get", "outputs.1.mute"}).out.trimmed(), "1");
    ASSERT_EQ(Run({"mute-group", "2", "off"}).exitCode, 0);
    EXPECT_EQ(Run({"get", "inputs.2.mute"}).out.trimmed(), "0");
    EXPECT_EQ(Run({"mute-group", "5", "on"}).exitCode, 2);
}

// The loopback interface is the only one a test may search.
TEST(VeldarctlDiscover, SearchesTheNamedInterface) {
    // With port 0 the simulator prints its address, and the port is taken from after the last
    // colon of that first line.
    QProcess sim;
    sim.start(QStringLiteral(VELDAR_SIM_PATH), {"--bind", "127.0.0.30", "--port", "0"});
    ASSERT_TRUE(sim.waitForReadyRead(5000));
    const QString port = QString::fromUtf8(sim.readLine()).trimmed().section(u':', -1);
    QProcess ctl;
    // discover searches lo for 4 seconds and prints only the simulator's address, one per line.
    ctl.start(QStringLiteral(VELDARCTL_PATH), {"--local-port", "0", "--device", "127.0.0.1:" + port, "discover",
                                               "--interface", "lo", "--seconds", "4"});
    ASSERT_TRUE(ctl.waitForFinished(20000));
    EXPECT_EQ(ctl.exitCode(), 0) << ctl.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(ctl.readAllStandardOutput()), "127.0.0.30\n");
    sim.kill();
    sim.waitForFinished(2000);
}

TEST(VeldarctlDiscover, ListsEveryMixerThatAnswersOnce) {
    // The second simulator binds another loopback address on the first one's port, so both listen
    // on the same port.
    QProcess first, second;
    first.start(QStringLiteral(VELDAR_SIM_PATH), {"--bind", "127.0.0.10", "--port", "0"});
    ASSERT_TRUE(first.waitForReadyRead(5000));
    const QString port = QString::fromUtf8(first.readLine()).trimmed().section(u':', -1);
    second.start(QStringLiteral(VELDAR_SIM_PATH), {"--bind", "127.0.0.20", "--port", port});
    ASSERT_TRUE(second.waitForReadyRead(5000));

    QProcess ctl;
    ctl.start(QStringLiteral(VELDARCTL_PATH), {"--local-port", "0", "--device", "127.0.0.1:" + port, "discover",
                                               "--subnet", "127.0.0.0/24", "--seconds", "4"});
    ASSERT_TRUE(ctl.waitForFinished(20000));
    EXPECT_EQ(ctl.exitCode(), 0);
    // Each mixer is listed once and in this order, even if it answers more than once.
    EXPECT_EQ(QString::fromUtf8(ctl.readAllStandardOutput()), "127.0.0.10\n127.0.0.20\n");
    for (QProcess* sim : {&first, &second}) {
        sim->kill();
        sim->waitForFinished(2000);
    }
}

}  // namespace
