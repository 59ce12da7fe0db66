// The firmware transfer: a socket of its own on a worker thread, lock-step with the mixer.
// FirmwareChannel holds the protocol steps and waits (blocking, worker thread only);
// FirmwareSession owns the thread and reports to the GUI thread through queued signals.
#pragma once

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QUdpSocket>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "maintenance/firmware_protocol.h"

class QThread;

namespace veldar {

// Every wait of the update, in milliseconds. "Answer" bounds end a step when nothing comes;
// "gather" pauses follow each datagram of an answer; "quiet" is the silence that ends an
// answer (0: the first empty read ends it).
struct FirmwareTiming {
    int versionSettleMs = 200;
    int versionAnswerMs = 5000;
    int versionGatherMs = 100;

    int drainPauseMs = 200;
    int startSettleMs = 10;
    int startAnswerMs = 8000;
    int startGatherMs = 20;
    int startQuietMs = 5000;

    int datagramPauseMs = 20;
    int blockSettleMs = 50;
    int blockAnswerMs = 4000;
    int blockGatherMs = 20;

    int endSettleMs = 10;
    int endAnswerMs = 24000;
    int endGatherMs = 20;
    int endQuietMs = 2500;

    int linkSettleMs = 1000;       // after taking an online link down, before the version read
    int betweenImagesMs = 2000;
    int beforeDownloadedMs = 1000; // remote update: after the downloads, before the first image
};

// Why a transfer stopped, so the operator hears more than that it failed.
enum class TransferFault {
    None,
    ImageUnreadable,  // the file could not be read whole
    NoAnswer,         // the mixer stopped answering (start, a block or the end)
    Refused,          // it answered, but not with the acceptance
    BadStatus,        // its end report named a failure
};

struct TransferOutcome {
    bool ok = false;
    std::string deviceReport;  // the mixer's end report when it named a failure
    TransferFault fault = TransferFault::None;
    int block = -1;    // the block it stopped at, when it was a block (0-based)
    int blocks = 0;
};

class FirmwareChannel {
public:
    using Progress = std::function<void(int blocksSent, int blocks)>;

    FirmwareChannel(QUdpSocket& socket, const QHostAddress& device, quint16 devicePort,
                    const FirmwareTiming& timing, const std::atomic<bool>& stop);

    // The version segment of the mixer's state dump, or nothing.
    [[nodiscard]] std::optional<std::string> ReadDeviceVersion();
    [[nodiscard]] bool ExchangeStart(int target, int blocks, std::size_t length);
    [[nodiscard]] bool ExchangeBlock(int target, int index, const FirmwareBlock& block);
    // The mixer's end report, or nothing when none came within the bound.
    [[nodiscard]] std::optional<EndReport> AwaitEndReport(int target);
    // One image: start, every block, end report. Nothing is sent for a missing or empty file.
    [[nodiscard]] TransferOutcome TransferImage(const QString& path, int target, const Progress& progress);

    // Sleeps on the worker; returns early when the session stops.
    void Pause(int ms);

private:
    bool WaitForData(int ms);
    // Every datagram waiting from the device, cut at its first NUL, appended up to `cap`
    // bytes; false when none was waiting.
    bool TakePending(std::string& text, std::size_t cap);
    std::string Gather(std::string text, int afterMs, int quietMs, std::size_t cap);
    bool Send(std::string_view datagram);

    TransferFault lastFault_ = TransferFault::None;  // why the last exchange returned false
    QUdpSocket& socket_;
    QHostAddress device_;
    quint16 devicePort_;
    const FirmwareTiming& timing_;
    const std::atomic<bool>& stop_;
    std::string carried_;  // an end report that came in with the last block's answer
};

struct FirmwareImage {
    QString path;
    int target = 0;
};

// One update: opens the update socket on its worker, runs the steps it is given in order,
// closes the socket when destroyed. The destructor stops a running step within a few
// milliseconds; no signal arrives after it.
class FirmwareSession : public QObject {
    Q_OBJECT
public:
    FirmwareSession(quint16 localPort, const QHostAddress& device, quint16 devicePort,
                    const FirmwareTiming& timing, QObject* parent = nullptr);
    ~FirmwareSession() override;

    // Binds the update socket (exclusively, on every local IPv4 address); opened() follows.
    void Start();
    // Waits settleMs, then reads the mixer's version; versionRead() follows.
    void ReadVersion(int settleMs);
    // Waits pauseBeforeMs, then loads the images in order with the pause between images;
    // progress() after each block, transferFinished() at the end or at the first failure.
    void Transfer(const QList<FirmwareImage>& images, int pauseBeforeMs);

signals:
    void opened(bool ok, quint16 port);
    void versionRead(bool ok, const QString& versionText);
    void progress(int blocksSent, int blocks);
    // `why` says in a line why it failed (empty on success).
    void transferFinished(bool ok, const QString& deviceReport, const QString& why = {});

private:
    using Task = std::function<void(FirmwareChannel&)>;
    void Post(Task task);
    void Run();

    const quint16 localPort_;
    const QHostAddress device_;
    const quint16 devicePort_;
    const FirmwareTiming timing_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Task> tasks_;
    std::unique_ptr<QThread> thread_;
};

}  // namespace veldar
