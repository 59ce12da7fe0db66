// LOCAL against a virtual mixer over loopback: what arrives, how failures end, the busy flag.
#include <QSignalSpy>
#include <QUdpSocket>
#include <gtest/gtest.h>

#include "maintenance/firmware_protocol.h"
#include "tests/maintenance/maintenance_fixture.h"

namespace veldar {
namespace {

using test::MaintenanceFixture;
using test::RandomImage;
using test::WaitUntil;

using Notices = std::vector<std::string>;

int SentBlocks(int size) { return (size + 2 + 1023) / 1024; }

// MaintenanceFixture supplies the actions, the virtual mixer and link, and the notices, labels,
// captions, loaded and finished records that each test reads.
class LocalUpdateTest : public MaintenanceFixture {
protected:
    // The first image beside the executable, the second only in the data directory.
    void WriteImages(const QByteArray& first, const QByteArray& second) {
        // Each image file is rewritten before every case, so content from an earlier case is never
        // loaded.
        Write(exeDir.filePath(QString::fromLatin1(kFirstImageName)), first);
        Write(dataDir.filePath(QString::fromLatin1(kSecondImageName)), second);
    }
};

TEST_F(LocalUpdateTest, ImagesArriveWholeInOrderAndTheLinkStaysOffline) {
    struct Case {
        int first;
        int second;
        bool online;        // connected when LOCAL is pressed
        int reportDelayMs;  // 0: the end report comes with the last block's answer
    };
    // The three cases cover sizes small enough for one block, sizes on both sides of the 2048
    // spill, and a 201-block image. Both link states and both report timings are covered.
    const std::vector<Case> cases = {
        {500, 1500, true, 50},
        {2047, 2048, false, 0},
        {200 * 1024 + 300, 1024, false, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        // The fixture is shared across the loop, so faults, the mixer's records and the notice and
        // finished flags are reset before each case.
        sim::Faults faults;
        faults.firmware.reportDelayMs = c.reportDelayMs;
        mixer.SetFaults(faults);
        mixer.ClearFirmware();
        mixer.ClearReceived();
        notices.clear();
        finished = false;
        const QByteArray first = RandomImage(c.first, 1);
        const QByteArray second = RandomImage(c.second, 2);
        WriteImages(first, second);
        if (c.online && !ConnectLink()) {
            ADD_FAILURE() << "the link did not come online";
            continue;
        }
        // Frames from connecting are cleared, so Received()[0] is the first frame the update
        // itself sends.
        mixer.ClearReceived();
        QSignalSpy progress(&actions, &MaintenanceActions::progress);

        actions.StartLocalUpdate();
        // Busy is already set when StartLocalUpdate returns, before any event loop runs.
        EXPECT_TRUE(actions.Busy());
        // RunUpdate returns a negative value when the update does not end in time, and the elapsed
        // milliseconds otherwise.
        if (RunUpdate() < 0) {
            ADD_FAILURE() << "the update never ended";
            continue;
        }

        EXPECT_TRUE(loaded);
        EXPECT_EQ(notices, Notices{"Update successfully."});
        // Version labels put a dot between the two version digits, so "11" reads "1.1".
        EXPECT_EQ(labels, (Notices{"Current version：1.3", "Local version：1.1"}));
        const auto& images = mixer.Firmware().Images();
        EXPECT_EQ(images.size(), 2u);
        if (images.size() == 2u) {
            // The first image goes to target 1 and the second to target 0, in that order.
            EXPECT_EQ(images[0].target, 1);
            EXPECT_EQ(images[0].bytes, test::Bytes(first));
            // announcedBlocks counts only the data, so for 2048 bytes the mixer is told 2 blocks
            // but receives 3 block frames.
            EXPECT_EQ(images[0].announcedBlocks, (c.first + 1023) / 1024);
            EXPECT_EQ(images[0].blockFrames, SentBlocks(c.first));
            EXPECT_EQ(images[1].target, 0);
            EXPECT_EQ(images[1].bytes, test::Bytes(second));
            EXPECT_EQ(images[1].blockFrames, SentBlocks(c.second));
        }
        for (const auto& image : images) {
            EXPECT_TRUE(image.checksumValid);
            EXPECT_EQ(image.reportedStatus, 0);
        }
        EXPECT_EQ(mixer.ReceivedCount('U'), 0);  // the mixer reports on its own
        EXPECT_FALSE(progress.isEmpty());
        if (!progress.isEmpty()) {
            // The last progress signal carries done and total for the second image, and both equal
            // its block count once it is finished.
            EXPECT_EQ(progress.last().at(0).toInt(), SentBlocks(c.second));
            EXPECT_EQ(progress.last().at(1).toInt(), SentBlocks(c.second));
        }
        // An online link stops the meters before the update socket asks for the version.
        EXPECT_GE(mixer.Received().size(), 2u);
        if (mixer.Received().size() >= 2u) {
            EXPECT_EQ(mixer.Received()[0], c.online ? "%Q,01,00,25E0#" : "%Z,01,F143#");
            if (c.online) {
                EXPECT_EQ(mixer.Received()[1], "%Z,01,F143#");
            }
        }
        // The update leaves the link offline with its receiver stopped, even when it was online
        // when LOCAL was pressed.
        EXPECT_FALSE(actions.Busy());
        EXPECT_FALSE(link.Online());
        EXPECT_FALSE(link.ReceiverRunning());
        EXPECT_EQ(link.Status(), LinkStatus::Offline);
    }
}

// Images the operator picked under any names go where the fixed names would; a picked file
// that is not there starts nothing.
TEST_F(LocalUpdateTest, ChosenImagesAreLoadedInTheirPlaces) {
    // ShippedImagesFound needs both fixed-name images, one in each directory, and none is written
    // yet.
    EXPECT_FALSE(actions.ShippedImagesFound());
    WriteImages(RandomImage(100, 9), RandomImage(100, 9));
    EXPECT_TRUE(actions.ShippedImagesFound()) << "one beside the program, one in the data folder";

    const QByteArray controller = RandomImage(1500, 3);
    const QByteArray dsp = RandomImage(700, 4);
    Write(dataDir.filePath("ctl-v2.bin"), controller);
    Write(dataDir.filePath("dsp-v2.bin"), dsp);
    // The first argument is left empty while the second names a file that does not exist. The
    // press gives one notice, and the update never becomes busy.
    actions.StartLocalUpdate(QString(), dataDir.filePath("nowhere.bin"), dataDir.filePath("dsp-v2.bin"));
    EXPECT_FALSE(actions.Busy());
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_TRUE(QString::fromStdString(notices[0]).startsWith("No firmware image at"));
    notices.clear();

    // Picked files take the same targets as the fixed ones: the controller image goes to 1 and the
    // dsp image to 0.
    actions.StartLocalUpdate(QString(), dataDir.filePath("ctl-v2.bin"), dataDir.filePath("dsp-v2.bin"));
    ASSERT_GE(RunUpdate(), 0);
    EXPECT_TRUE(loaded);
    const auto& images = mixer.Firmware().Images();
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].target, 1);
    EXPECT_EQ(images[0].bytes, test::Bytes(controller));
    EXPECT_EQ(images[1].target, 0);
    EXPECT_EQ(images[1].bytes, test::Bytes(dsp));
}

TEST_F(LocalUpdateTest, TheUpdateAddressIsHttpOrHttpsOnly) {
    struct Case {
        const char* typed;
        bool taken;
    };
    const Case cases[] = {
        {"https://veldar.example/cn/index.php?c=article&id=344", true},
        {"  HTTP://10.0.0.5:8080/fw  ", true},
        {"ftp://veldar.example/fw", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"veldar.example/cn/index.php", false},
        {"http://", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // A known address is set first, so a refused entry can be shown to leave the previous one
        // in place.
        ASSERT_TRUE(actions.SetUpdateAddress("http://before.example/"));
        notices.clear();
        EXPECT_EQ(actions.SetUpdateAddress(c.typed), c.taken);
        if (c.taken) {
            EXPECT_TRUE(notices.empty());
            // The stored address is compared trimmed and lower-cased, so its letter case may
            // differ from what was typed.
            EXPECT_EQ(actions.UpdateAddress().toLower(), QString::fromUtf8(c.typed).trimmed().toLower());
        } else {
            EXPECT_EQ(actions.UpdateAddress(), "http://before.example/") << "kept";
            ASSERT_EQ(notices.size(), 1u);
            EXPECT_TRUE(QString::fromStdString(notices[0]).contains("http:// or https://"));
        }
    }
    // An empty address is accepted and clears it, after which UPDATE stops with the not-set
    // notice.
    EXPECT_TRUE(actions.SetUpdateAddress(""));
    notices.clear();
    actions.StartRemoteUpdate();
    EXPECT_EQ(notices, Notices{"The update address is not set."});
}

TEST_F(LocalUpdateTest, RefusalsAndBadEndStatusEndInUpdateFail) {
    struct Case {
        const char* name;
        int refuseBlock;
        int endStatus;
        int firstSize;  // -1: no image file
        Notices expected;
        bool started;   // the mixer saw a start frame
    };
    // "update fail" says on a second line why.
    const auto failed = [](const std::string& why) { return "update fail\n" + why; };
    const std::string unreadable = failed("The firmware image could not be read.");
    const std::vector<Case> cases = {
        {"refused block", 1, -1, 3000,
         {failed("The mixer refused block 2 of " + std::to_string(SentBlocks(3000)) + ".")}, true},
        {"end status 3", -1, 3, 1500,
         {"%U,01,03,26E1#", failed("The mixer reported a failed write.")}, true},
        {"missing image", -1, -1, -1, {unreadable}, false},
        {"empty image", -1, -1, 0, {unreadable}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::Faults faults;
        faults.firmware.refuseBlock = c.refuseBlock;
        faults.firmware.endStatus = c.endStatus;
        mixer.SetFaults(faults);
        mixer.ClearFirmware();
        mixer.ClearReceived();
        notices.clear();
        finished = false;
        // The first image is removed every time, so the missing-image case lacks it. The other
        // cases write it again.
        QFile::remove(exeDir.filePath(QString::fromLatin1(kFirstImageName)));
        if (c.firstSize >= 0) WriteImages(RandomImage(c.firstSize, 3), RandomImage(700, 4));

        actions.StartLocalUpdate();
        if (RunUpdate() < 0) {
            ADD_FAILURE() << "the update never ended";
            continue;
        }
        EXPECT_FALSE(loaded);
        EXPECT_EQ(notices, c.expected);
        // Only a transfer that got past reading the first image sends a start frame, and no
        // failure reaches the second image.
        EXPECT_EQ(mixer.ReceivedCount('S'), c.started ? 1 : 0);  // the second image never starts
        EXPECT_FALSE(actions.Busy());
    }
}

TEST_F(LocalUpdateTest, SilentMixerFailsOnTheBoundOfTheStepItLeftUnanswered) {
    FirmwareTiming timing = test::FastTiming();
    // Each step has its own bound, 400, 500 and 600 ms, so the elapsed time shows which step's
    // bound ended the update.
    timing.startAnswerMs = 400;
    timing.blockAnswerMs = 500;
    timing.endAnswerMs = 600;
    actions.SetTiming(timing);
    // 1500 bytes plan (1502+1023)/1024 = 2 block frames.
    const int size = 1500;  // two blocks
    WriteImages(RandomImage(size, 5), RandomImage(size, 6));
    struct Case {
        const char* name;
        int answers;  // start, blocks, end report
        int boundMs;
        int blocksSent;  // where the transfer stopped: nothing is sent after the silent step
        std::string why;
    };
    const Case cases[] = {
        {"start unanswered", 0, 400, 0, "The mixer did not answer."},
        {"first block unanswered", 1, 500, 1,
         "The mixer stopped answering at block 1 of " + std::to_string(SentBlocks(size)) + "."},
        {"end report missing", 1 + SentBlocks(size), 600, SentBlocks(size), "The mixer did not answer."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::Faults faults;
        faults.firmware.answerFrames = c.answers;
        mixer.SetFaults(faults);
        mixer.ClearFirmware();
        mixer.ClearReceived();
        notices.clear();
        finished = false;

        actions.StartLocalUpdate();
        const qint64 elapsed = RunUpdate();
        if (elapsed < 0) {
            ADD_FAILURE() << "the update never ended";
            continue;
        }
        // The block message counts blocks from one, while the start and end steps share the same
        // reason.
        EXPECT_EQ(notices, Notices{"update fail\n" + c.why});
        // The silent step ends only at its bound; how much later is the machine's business.
        EXPECT_GE(elapsed, c.boundMs);
        EXPECT_EQ(mixer.ReceivedCount('S'), 1) << "the second image never starts";
        // No block frame follows the unanswered one, so the count stops where the silence began.
        EXPECT_EQ(mixer.ReceivedCount('T'), c.blocksSent);
        EXPECT_FALSE(actions.Busy());
    }
}

TEST_F(LocalUpdateTest, UnreadVersionAsksWhetherToGoOn) {
    FirmwareTiming timing = test::FastTiming();
    timing.versionAnswerMs = 300;
    actions.SetTiming(timing);
    sim::Faults faults;
    // The mixer stays silent to the version query, so reading the version runs into the 300 ms
    // versionAnswerMs bound.
    faults.answerOnlyNthZ = 1000;  // the dump never comes, the loader answers
    mixer.SetFaults(faults);
    console.deviceVersionText = "12";
    WriteImages(RandomImage(900, 7), RandomImage(900, 8));
    QSignalSpy questions(&actions, &MaintenanceActions::confirmationNeeded);
    // Declining ends with nothing sent to the mixer, while going on loads both images.
    for (const bool proceed : {false, true}) {
        SCOPED_TRACE(proceed);
        mixer.ClearFirmware();
        notices.clear();
        finished = false;
        actions.StartLocalUpdate();
        // The update pauses with the error notice given and stays busy until AnswerConfirmation is
        // called.
        if (!WaitUntil([&] { return questions.count() > 0; })) {
            ADD_FAILURE() << "no question came";
            continue;
        }
        // takeFirst removes the signal, so the next round waits for a question of its own.
        EXPECT_EQ(questions.takeFirst().at(0).toString(), QStringLiteral("If do you continue to update the device？"));
        EXPECT_EQ(notices, Notices{"Get version error."});
        EXPECT_TRUE(actions.Busy());
        actions.AnswerConfirmation(proceed);
        if (RunUpdate() < 0) {
            ADD_FAILURE() << "the update never ended";
            continue;
        }
        EXPECT_EQ(loaded, proceed);
        EXPECT_EQ(mixer.Firmware().Images().size(), proceed ? 2u : 0u);
        if (proceed) {
            EXPECT_EQ(labels, (Notices{"Current version：1.2", "Local version：1.1"}));
        }
        EXPECT_FALSE(actions.Busy());
    }
}

TEST_F(LocalUpdateTest, WhileBusyEveryButtonAnswersWithItsBusyText) {
    FirmwareTiming timing = test::FastTiming();
    timing.datagramPauseMs = 5;  // about 50 ms a block: long enough to press buttons meanwhile
    actions.SetTiming(timing);
    // An 8 KiB first image takes (8192+2+1023)/1024 = 9 block frames, leaving time for the presses
    // below.
    WriteImages(RandomImage(8 * 1024, 9), RandomImage(2 * 1024, 10));
    console.inputs[0].volume = 33;

    actions.StartLocalUpdate();
    // Waiting for the first block frame puts the presses in the middle of a transfer, not before
    // it starts.
    ASSERT_TRUE(WaitUntil([&] { return mixer.ReceivedCount('T') > 0; }));
    actions.StartLocalUpdate();
    // An announcement URL is set so the UPDATE press cannot stop on a missing address and must
    // meet the busy check.
    actions.SetAnnouncementUrl(QUrl(QStringLiteral("http://127.0.0.1:9/cn/index.php?c=article&id=344")));
    actions.StartRemoteUpdate();
    actions.ResetDevice();
    // LOCAL and UPDATE both answer with the update busy text, and RESET with its own.
    EXPECT_EQ(notices, (Notices{"Updateing.......", "Updateing.......", "Reseting device......."}));
    // The volume of 33 is unchanged, so the reset did not run.
    EXPECT_EQ(console.inputs[0].volume, 33);  // the reset did not run

    ASSERT_GE(RunUpdate(), 0);
    EXPECT_TRUE(loaded);
    // The presses did not disturb the running update: both start frames went out and both images
    // arrived.
    EXPECT_EQ(mixer.ReceivedCount('S'), 2);
    EXPECT_EQ(mixer.Firmware().Images().size(), 2u);
}

TEST_F(LocalUpdateTest, SocketFailureIsReportedAndClearsTheBusyFlag) {
    WriteImages(RandomImage(600, 11), RandomImage(600, 12));
    QUdpSocket holder;
    // Holding a port with DontShareAddress makes the update socket's bind on it fail.
    ASSERT_TRUE(holder.bind(QHostAddress::AnyIPv4, 0, QUdpSocket::DontShareAddress));
    actions.SetUpdatePort(holder.localPort());

    actions.StartLocalUpdate();
    ASSERT_GE(RunUpdate(), 0);
    // The bind failure gives one notice under the caption "Warming", and no datagram reaches the
    // mixer.
    EXPECT_EQ(notices, Notices{"Winsock error!"});
    EXPECT_EQ(captions, std::vector<std::string>{"Warming"});
    EXPECT_FALSE(actions.Busy());
    EXPECT_EQ(mixer.Received().size(), 0u);

    // The next press is taken.
    actions.SetUpdatePort(0);
    finished = false;
    actions.StartLocalUpdate();
    ASSERT_GE(RunUpdate(), 0);
    EXPECT_TRUE(loaded);
}

}  // namespace
}  // namespace veldar
