/*
 * Runs firmware loading on a worker thread: FirmwareSession queues tasks under a mutex, and Run
 * binds the socket on the worker and executes them one at a time against a FirmwareChannel sharing
 * the session's stop flag. Each channel step sends, waits up to an answer bound for a first
 * datagram, then gathers more until a pause or quiet period passes, keeping at most a cap of text.
 * TransferImage chains start, blocks and end report, with lastFault_ saying why a step failed; the
 * tasks turn outcomes into signals emitted from the worker.
 */
#include "maintenance/firmware_session.h"
#include "maintenance/maintenance_texts.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QNetworkDatagram>
#include <QThread>
#include <algorithm>
#include <span>

#include "link/frame_codec.h"
#include "link/outbound.h"
#include "link/inbound.h"

namespace veldar {

namespace {

// How much each step gathers at most. The state dump is the one long answer.
constexpr std::size_t kStartAnswerCap = 256;
constexpr std::size_t kBlockAnswerCap = 512;
constexpr std::size_t kEndAnswerCap = 512;
constexpr std::size_t kDumpCap = 2 * kMaxFrameLength;

// Longest single sleep, so a stopping session is noticed quickly.
constexpr qint64 kSliceNs = 20'000'000;

bool Contains(std::string_view text, std::string_view what) {
    return text.find(what) != std::string_view::npos;
}

}  // namespace

FirmwareChannel::FirmwareChannel(QUdpSocket& socket, const QHostAddress& device, quint16 devicePort,
                                 const FirmwareTiming& timing, const std::atomic<bool>& stop)
    : socket_(socket), device_(device), devicePort_(devicePort), timing_(timing), stop_(stop) {}

// Sleeps in slices of at most 20 ms against a precise deadline, checking stop_ between them; e.g.
// Pause(50) sleeps 20, 20 and 10 ms unless the session stops.
void FirmwareChannel::Pause(int ms) {
    if (ms <= 0) return;
    const QDeadlineTimer deadline(ms, Qt::PreciseTimer);
    while (!stop_) {
        const qint64 left = deadline.remainingTimeNSecs();
        if (left <= 0) return;
        QThread::usleep(static_cast<unsigned long>(std::min(left, kSliceNs) / 1000));
    }
}

// Polls in waits of at most 20 ms so stop_ is seen; a waiting datagram is checked for before the
// deadline, and ms of 0 or less gives a single check.
bool FirmwareChannel::WaitForData(int ms) {
    const QDeadlineTimer deadline(std::max(ms, 0), Qt::PreciseTimer);
    for (;;) {
        if (socket_.hasPendingDatagrams()) return true;
        if (stop_ || deadline.hasExpired()) return false;
        const qint64 left = std::max<qint64>(1, deadline.remainingTime());
        socket_.waitForReadyRead(static_cast<int>(std::min<qint64>(left, 20)));
    }
}

// With cap 0 everything is read and dropped, which is how stale traffic is drained; datagrams from
// other senders neither add text nor count as arrivals.
bool FirmwareChannel::TakePending(std::string& text, std::size_t cap) {
    bool any = false;
    while (socket_.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket_.receiveDatagram(-1);
        QHostAddress from = datagram.senderAddress();
        // Only the mixer being loaded speaks on this socket; anyone else is ignored.
        if (!from.isEqual(device_, QHostAddress::ConvertV4MappedToIPv4)) continue;
        any = true;
        const QByteArray data = datagram.data();
        const qsizetype nul = data.indexOf('\0');
        const auto size = static_cast<std::size_t>(nul < 0 ? data.size() : nul);
        // Once text reaches cap, further data is still read off the socket but discarded.
        const std::size_t room = cap > text.size() ? cap - text.size() : 0;
        text.append(data.constData(), std::min(size, room));
    }
    return any;
}

// Each round pauses afterMs and takes what has arrived; when nothing has, quietMs 0 ends it at
// once, otherwise it waits up to quietMs for more. A stop returns what was gathered.
std::string FirmwareChannel::Gather(std::string text, int afterMs, int quietMs, std::size_t cap) {
    for (;;) {
        Pause(afterMs);
        if (stop_) return text;
        if (TakePending(text, cap)) continue;
        if (quietMs <= 0 || !WaitForData(quietMs)) return text;
    }
}

bool FirmwareChannel::Send(std::string_view datagram) {
    const auto size = static_cast<qint64>(datagram.size());
    return socket_.writeDatagram(datagram.data(), size, device_, devicePort_) == size;
}

std::optional<std::string> FirmwareChannel::ReadDeviceVersion() {
    std::string stale;
    TakePending(stale, 0);  // meter reports from before the link went down
    if (!Send(StateRequestFrame())) return std::nullopt;
    Pause(timing_.versionSettleMs);
    if (!WaitForData(timing_.versionAnswerMs)) return std::nullopt;
    std::string text;
    TakePending(text, kDumpCap);
    text = Gather(std::move(text), timing_.versionGatherMs, 0, kDumpCap);
    // The dump among whatever else arrived; the first valid one counts.
    std::optional<std::string> version;
    std::string remainder;
    // Only frames whose second character is 'Z' are parsed, each into a scratch state so the live
    // state is never touched.
    ExtractFrames(text, remainder, [&version](std::string_view frame) {
        if (version || frame[1] != 'Z') return;
        MixerState scratch;
        if (ParseStateDump(frame, scratch) && !scratch.deviceVersionText.empty()) {
            version = scratch.deviceVersionText;
        }
    });
    return version;
}

bool FirmwareChannel::ExchangeStart(int target, int blocks, std::size_t length) {
    const std::string frame = StartFrame(target, blocks, length);
    // Reads and drops old datagrams, pausing drainPauseMs after each non-empty read, until one
    // read finds none, so stale traffic cannot pass for the start answer.
    std::string stale;
    while (!stop_ && TakePending(stale, 0)) Pause(timing_.drainPauseMs);
    carried_.clear();
    // NoAnswer covers a failed send or silence; once an answer has been gathered, a false result
    // means Refused, the text holding no "%S".
    lastFault_ = TransferFault::NoAnswer;
    if (!Send(frame)) return false;
    Pause(timing_.startSettleMs);
    if (!WaitForData(timing_.startAnswerMs)) return false;
    std::string text;
    TakePending(text, kStartAnswerCap);
    text = Gather(std::move(text), timing_.startGatherMs, timing_.startQuietMs, kStartAnswerCap);
    lastFault_ = TransferFault::Refused;
    return Contains(text, "%S");
}

bool FirmwareChannel::ExchangeBlock(int target, int index, const FirmwareBlock& block) {
    const std::string frame = BlockFrame(target, index, block);
    lastFault_ = TransferFault::NoAnswer;
    // The block frame leaves as 256-byte datagrams with a pause after each; a stop or a short
    // write abandons the block.
    for (const std::string& datagram : SliceDatagrams(frame)) {
        if (stop_ || !Send(datagram)) return false;
        Pause(timing_.datagramPauseMs);
    }
    Pause(timing_.blockSettleMs);
    if (!WaitForData(timing_.blockAnswerMs)) return false;
    std::string text;
    TakePending(text, kBlockAnswerCap);
    text = Gather(std::move(text), timing_.blockGatherMs, 0, kBlockAnswerCap);
    const std::size_t answer = text.find("%Y");
    lastFault_ = TransferFault::Refused;
    if (answer == std::string::npos) return false;
    // A mixer that reports the end right after the last block's answer: keep the report.
    const std::size_t report = text.find("%U", answer);
    if (report != std::string::npos) carried_ = text.substr(report);
    return true;
}

std::optional<EndReport> FirmwareChannel::AwaitEndReport(int target) {
    // With kSendEndFrame false nothing is sent here; the step only listens.
    if (kSendEndFrame && !Send(EndFrame(target))) return std::nullopt;
    Pause(timing_.endSettleMs);
    // A report carried from the last block's answer skips the answer wait, but gathering still
    // runs to collect the rest of it.
    std::string text = std::move(carried_);
    carried_.clear();
    if (!Contains(text, "%U")) {
        if (!WaitForData(timing_.endAnswerMs)) return std::nullopt;
        TakePending(text, kEndAnswerCap);
    }
    text = Gather(std::move(text), timing_.endGatherMs, timing_.endQuietMs, kEndAnswerCap);
    return ParseEndReport(text);
}

TransferOutcome FirmwareChannel::TransferImage(const QString& path, int target,
                                               const Progress& progress) {
    const TransferOutcome unreadable{false, {}, TransferFault::ImageUnreadable};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return unreadable;
    const QByteArray image = file.readAll();
    // An empty or short read is never worth a flash write.
    if (image.isEmpty() || image.size() != file.size()) return unreadable;
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(image.constData()),
                                         static_cast<std::size_t>(image.size()));
    // total counts planned blocks, which is one more than the start frame announces when the
    // checksum needs an extra block.
    const std::vector<FirmwareBlock> blocks = PlanBlocks(bytes);
    const int total = static_cast<int>(blocks.size());
    if (progress) progress(0, total);
    if (!ExchangeStart(target, AnnouncedBlockCount(bytes.size()), bytes.size())) {
        return {false, {}, lastFault_, -1, total};
    }
    for (int i = 0; i < total; ++i) {
        if (!ExchangeBlock(target, i, blocks[static_cast<std::size_t>(i)])) {
            return {false, {}, lastFault_, i, total};
        }
        if (progress) progress(i + 1, total);
    }
    const std::optional<EndReport> report = AwaitEndReport(target);
    // A missing report counts as NoAnswer whatever lastFault_ holds.
    if (!report) return {false, {}, TransferFault::NoAnswer, -1, total};
    if (!report->Succeeded()) return {false, report->text, TransferFault::BadStatus, -1, total};
    return {true, {}};
}

FirmwareSession::FirmwareSession(quint16 localPort, const QHostAddress& device, quint16 devicePort,
                                 const FirmwareTiming& timing, QObject* parent)
    : QObject(parent),
      localPort_(localPort),
      device_(device),
      devicePort_(devicePort),
      timing_(timing) {}

// Disconnecting first means a task still running emits into nothing; stop_ set under the lock
// makes Post drop new tasks, Run return at its next wake, and Pause and WaitForData return within
// about 20 ms.
FirmwareSession::~FirmwareSession() {
    // Nothing this session says from now on reaches anyone.
    disconnect(this, nullptr, nullptr, nullptr);
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
        tasks_.clear();
    }
    wake_.notify_all();
    // Joins the worker so the socket and channel are gone before the members they refer to.
    if (thread_) thread_->wait();
}

void FirmwareSession::Start() {
    // A second Start is ignored; tasks posted before Start wait in the queue until the worker
    // runs.
    if (thread_) return;
    thread_.reset(QThread::create([this] { Run(); }));
    thread_->setObjectName(QStringLiteral("firmware"));
    thread_->start();
}

void FirmwareSession::Post(Task task) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (stop_) return;
        tasks_.push_back(std::move(task));
    }
    wake_.notify_all();
}

void FirmwareSession::ReadVersion(int settleMs) {
    // Runs on the worker, so versionRead is emitted from that thread; a failed read reports an
    // empty text.
    Post([this, settleMs](FirmwareChannel& channel) {
        channel.Pause(settleMs);
        const std::optional<std::string> version = channel.ReadDeviceVersion();
        emit versionRead(version.has_value(), QString::fromStdString(version.value_or(std::string())));
    });
}

void FirmwareSession::Transfer(const QList<FirmwareImage>& images, int pauseBeforeMs) {
    Post([this, images, pauseBeforeMs](FirmwareChannel& channel) {
        channel.Pause(pauseBeforeMs);
        for (qsizetype i = 0; i < images.size(); ++i) {
            if (i > 0) channel.Pause(timing_.betweenImagesMs);
            const TransferOutcome outcome = channel.TransferImage(
                images[i].path, images[i].target,
                [this](int sent, int blocks) { emit progress(sent, blocks); });
            // The first failing image ends the task; later images are not tried.
            if (!outcome.ok) {
                emit transferFinished(false, QString::fromLatin1(outcome.deviceReport),
                                      TransferFaultText(outcome.fault, outcome.block, outcome.blocks));
                return;
            }
        }
        emit transferFinished(true, QString());
    });
}

void FirmwareSession::Run() {
    // The socket lives and dies on this thread.
    QUdpSocket socket;
    // On a failed bind the worker ends after opened(false, 0), so tasks posted later never run.
    if (!socket.bind(QHostAddress::AnyIPv4, localPort_, QUdpSocket::DontShareAddress)) {
        emit opened(false, 0);
        return;
    }
    emit opened(true, socket.localPort());
    FirmwareChannel channel(socket, device_, devicePort_, timing_, stop_);
    for (;;) {
        Task task;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || !tasks_.empty(); });
            if (stop_) return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        // Runs outside the lock, so Post never blocks behind a transfer.
        task(channel);
    }
}

}  // namespace veldar
