// A console (state, link, maintenance actions) on the loopback fixture, with fast waits and two
// temporary folders for the images.
#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#include "console/maintenance_actions.h"
#include "tests/support/loopback_fixture.h"

namespace veldar::test {

// Every pause short and every bound generous enough for a busy machine.
inline FirmwareTiming FastTiming() {
    // Settle and pause times are zero, gather and quiet windows are a few milliseconds, and answer
    // bounds stay at 2 to 3 seconds, so a slow machine does not fail a step.
    FirmwareTiming t;
    t.versionSettleMs = 0;
    t.versionAnswerMs = 2000;
    t.versionGatherMs = 5;
    t.drainPauseMs = 5;
    t.startSettleMs = 0;
    t.startAnswerMs = 2000;
    t.startGatherMs = 2;
    t.startQuietMs = 20;
    t.datagramPauseMs = 0;
    t.blockSettleMs = 0;
    t.blockAnswerMs = 2000;
    t.blockGatherMs = 2;
    t.endSettleMs = 0;
    t.endAnswerMs = 3000;
    t.endGatherMs = 2;
    t.endQuietMs = 20;
    t.linkSettleMs = 0;
    t.betweenImagesMs = 0;
    t.beforeDownloadedMs = 0;
    return t;
}

// Images are deterministic: the same size and seed always give the same bytes, keeping the low 8
// bits of each mt19937 draw.
inline QByteArray RandomImage(int size, unsigned seed) {
    std::mt19937 rng(seed);
    QByteArray bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(rng() & 0xFF);
    return bytes;
}

// Copies the bytes into a vector so they can be compared with data the mixer received.
inline std::vector<uint8_t> Bytes(const QByteArray& data) {
    return {data.begin(), data.end()};
}

class MaintenanceFixture : public LinkFixture {
protected:
    void SetUp() override {
        // ASSERT_NO_FATAL_FAILURE ends SetUp if the base fixture failed, so nothing below runs
        // without a link.
        ASSERT_NO_FATAL_FAILURE(LinkFixture::SetUp());
        ASSERT_TRUE(exeDir.isValid() && dataDir.isValid());
        // Port 0 lets the update socket take any free port.
        actions.SetUpdatePort(0);
        actions.SetTiming(FastTiming());
        // Images are looked up in two temporary folders standing in for the program and data
        // folders; tests write files there with Write.
        actions.SetImageFolders({exeDir.path(), dataDir.path()});
        // The downloads folder lies inside dataDir, so it is removed along with it.
        actions.SetDownloadFolder(dataDir.filePath(QStringLiteral("downloads")));
        // Using actions as the connection context drops these slots when actions is destroyed.
        // Notices and captions are appended together, so their indexes match.
        QObject::connect(&actions, &MaintenanceActions::notice, &actions,
                         [this](const QString& text, const QString& caption) {
                             notices.push_back(text.toStdString());
                             captions.push_back(caption.toStdString());
                         });
        // finished marks the end of an update, and loaded holds the result it reported.
        QObject::connect(&actions, &MaintenanceActions::updateFinished, &actions, [this](bool ok) {
            finished = true;
            loaded = ok;
        });
        QObject::connect(&actions, &MaintenanceActions::versionsShown, &actions,
                         [this](const QString& device, const QString& other) {
                             labels = {device.toStdString(), other.toStdString()};
                         });
    }

    // A failed ASSERT here returns only from this helper, so the calling test carries on unless it
    // checks for a fatal failure.
    static void Write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // Runs the event loop until the update has ended; the elapsed wall milliseconds (the
    // transfer waits on its own thread), or -1.
    qint64 RunUpdate(int timeoutMs = 20000) {
        QElapsedTimer timer;
        timer.start();
        // -1 means the update did not finish within timeoutMs.
        if (!WaitUntil([&] { return finished; }, timeoutMs)) return -1;
        return timer.elapsed();
    }

    // Built from the base fixture's console, link and clock, which already exist when this member
    // is initialised.
    MaintenanceActions actions{console, link, clock};
    QTemporaryDir exeDir;
    QTemporaryDir dataDir;
    std::vector<std::string> notices;
    std::vector<std::string> captions;
    std::vector<std::string> labels;
    bool finished = false;
    bool loaded = false;
};

}  // namespace veldar::test
