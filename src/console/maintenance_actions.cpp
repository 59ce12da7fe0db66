/*
 * Runs the firmware update and device reset flows. An update, either local from shipped or chosen
 * image files or remote from an announcement page, marks the actions busy, drops the normal link
 * and discovery, opens a FirmwareSession, reads the device version and then transfers two images.
 * Each session and web callback carries the generation it was started under and is ignored once
 * generation_ has moved on, which Finish and the destructor both cause. A reset applies default
 * state, pushes it, and ends when the pushed frames have all been sent, the link goes offline or a
 * deadline passes. busy_ keeps an update and a reset from overlapping.
 */
#include "console/maintenance_actions.h"

#include <QDir>
#include <QFileInfo>

#include "link/device_link.h"
#include "link/discovery.h"
#include "link/outbound.h"
#include "maintenance/device_reset.h"
#include "maintenance/maintenance_texts.h"

namespace veldar {

MaintenanceActions::MaintenanceActions(MixerState& state, DeviceLink& link, Clock& clock, QObject* parent)
    : QObject(parent), state_(state), link_(link), clock_(clock) {
    // The timer is single-shot, so each deadline ends only one reset.
    resetDeadline_.setSingleShot(true);
    connect(&resetDeadline_, &QTimer::timeout, this, &MaintenanceActions::FinishReset);
    // The reset push is over when its last frame has left, or when the link dropped it.
    connect(&link_, &DeviceLink::frameSent, this, [this] {
        // Counts down one per sent frame while resetting, so a 40-frame push ends on the 40th
        // frameSent.
        if (resetting_ && --resetFramesLeft_ <= 0) FinishReset();
    });
    connect(&link_, &DeviceLink::statusChanged, this, [this] {
        // A link that goes offline mid-push will send no more frames, so the reset ends here.
        if (resetting_ && !link_.Online()) FinishReset();
    });
}

MaintenanceActions::~MaintenanceActions() {
    // Late answers (a fetch torn down with the network manager, a queued session signal)
    // must find nothing to act on.
    ++generation_;
    resetting_ = false;
    // Destroying the session ends its socket; anything it already queued sees the bumped
    // generation and does nothing.
    session_.reset();
}

void MaintenanceActions::SetDiscovery(Discovery* discovery) { discovery_ = discovery; }

QString MaintenanceActions::ImagePath(const QString& name) const {
    for (const QString& folder : imageFolders_) {
        const QString path = QDir(folder).filePath(name);
        if (QFileInfo::exists(path)) return path;
    }
    // When no folder holds the file, the first folder's path is returned, so a later isFile check
    // fails there. With no folders at all, the bare name is returned.
    return imageFolders_.isEmpty() ? name : QDir(imageFolders_.front()).filePath(name);
}

void MaintenanceActions::SetBusy(bool busy) {
    if (busy_ == busy) return;
    busy_ = busy;
    emit busyChanged(busy);
}

bool MaintenanceActions::ShippedImagesFound() const {
    return QFileInfo(ImagePath(QString::fromLatin1(kFirstImageName))).isFile() &&
           QFileInfo(ImagePath(QString::fromLatin1(kSecondImageName))).isFile();
}

bool MaintenanceActions::SetUpdateAddress(const QString& text) {
    const QString typed = text.trimmed();
    // A blank address clears the URL and counts as accepted; StartRemoteUpdate then refuses to
    // start.
    if (typed.isEmpty()) {
        announcementUrl_ = QUrl();
        return true;
    }
    const QUrl url(typed, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty()) {
        emit notice(tr("The update address must be an http:// or https:// address: %1").arg(typed),
                    QString());
        return false;
    }
    announcementUrl_ = url;
    return true;
}

void MaintenanceActions::StartLocalUpdate(const QString& typedAddress) {
    StartLocalUpdate(typedAddress, QString(), QString());
}

void MaintenanceActions::StartLocalUpdate(const QString& typedAddress, const QString& first,
                                          const QString& second) {
    if (busy_) {
        emit notice(MaintenanceText(MaintenanceMessage::UpdateBusy, language_), QString());
        return;
    }
    chosenImages_.clear();
    // If either path is given, both must be existing files, so a single empty path fails the check
    // and nothing starts.
    if (!first.isEmpty() || !second.isEmpty()) {
        for (const QString& path : {first, second}) {
            if (!QFileInfo(path).isFile()) {
                emit notice(tr("No firmware image at %1.").arg(QDir::toNativeSeparators(path)), QString());
                return;
            }
        }
        chosenImages_ = {first, second};
    }
    flow_ = Flow::Local;
    PrepareUpdateLink(typedAddress);
}

void MaintenanceActions::StartRemoteUpdate(const QString& typedAddress) {
    if (busy_) {
        emit notice(MaintenanceText(MaintenanceMessage::UpdateBusy, language_), QString());
        return;
    }
    // Checked before the link goes down: without an address there is nothing to do.
    if (!announcementUrl_.isValid() || announcementUrl_.host().isEmpty()) {
        emit notice(MaintenanceText(MaintenanceMessage::AddressNotSet, language_), QString());
        return;
    }
    flow_ = Flow::Remote;
    PrepareUpdateLink(typedAddress);
}

bool MaintenanceActions::PrepareUpdateLink(const QString& typedAddress) {
    SetBusy(true);
    // Bumping the generation cuts off the callbacks of any earlier session before the new one is
    // made.
    ++generation_;
    session_.reset();
    awaitingAnswer_ = false;
    announcement_.reset();
    // The update socket must be the only one on the device port.
    wasOnline_ = state_.link.online;
    if (state_.link.online || state_.link.connecting || link_.ReceiverRunning()) link_.Disconnect();
    if (discovery_ && discovery_->Listening()) discovery_->StopSearch();
    if (!typedAddress.trimmed().isEmpty()) link_.SetDeviceAddress(typedAddress);  // not saved

    const auto endpoint = ParseDeviceAddress(QString::fromStdString(state_.link.deviceAddress),
                                             state_.link.devicePort);
    // An address that does not parse ends the update at once, and Finish clears busy.
    if (!endpoint) {
        emit notice(QString::fromLatin1(kSocketErrorText), QString::fromLatin1(kSocketErrorCaption));
        Finish(false);
        return false;
    }
    session_ = std::make_unique<FirmwareSession>(updatePort_, endpoint->address, endpoint->port, timing_);
    // Each lambda captures this generation, so this session's signals are ignored after Finish or
    // a newer start.
    const int generation = generation_;
    FirmwareSession* session = session_.get();
    connect(session, &FirmwareSession::opened, this, [this, generation](bool ok) {
        if (generation == generation_) OnOpened(ok);
    });
    connect(session, &FirmwareSession::versionRead, this, [this, generation](bool ok, const QString& text) {
        if (generation == generation_) OnVersionRead(ok, text);
    });
    connect(session, &FirmwareSession::progress, this, [this, generation](int sent, int blocks) {
        if (generation == generation_) emit progress(sent, blocks);
    });
    connect(session, &FirmwareSession::transferFinished, this,
            [this, generation](bool ok, const QString& report, const QString& why) {
                if (generation == generation_) OnTransferFinished(ok, report, why);
            });
    session->Start();
    return true;
}

void MaintenanceActions::OnOpened(bool ok) {
    if (!ok) {
        emit notice(QString::fromLatin1(kSocketErrorText), QString::fromLatin1(kSocketErrorCaption));
        Finish(false);
        return;
    }
    // The version read is delayed by linkSettleMs only when the link was online before.
    session_->ReadVersion(wasOnline_ ? timing_.linkSettleMs : 0);
}

void MaintenanceActions::OnVersionRead(bool ok, const QString& text) {
    // The version text is stored whenever it was read, whichever flow follows.
    if (ok) state_.deviceVersionText = text.toStdString();
    if (flow_ == Flow::Remote) {
        if (!ok) {
            emit notice(MaintenanceText(MaintenanceMessage::RemoteVersionFailed, language_), QString());
            Finish(false);
            return;
        }
        // The fetch callback checks the generation too, so a page arriving after Finish is
        // dropped.
        web_.FetchText(announcementUrl_, [this, generation = generation_](std::optional<QByteArray> page) {
            if (generation == generation_) OnPage(page);
        });
        return;
    }
    if (!ok) {
        emit notice(MaintenanceText(MaintenanceMessage::LocalVersionFailed, language_), QString());
        // The local flow pauses here until AnswerConfirmation, with the session still open.
        awaitingAnswer_ = true;
        emit confirmationNeeded(MaintenanceText(MaintenanceMessage::AskToContinue, language_));
        return;
    }
    LoadShippedImages();
}

void MaintenanceActions::AnswerConfirmation(bool proceed) {
    // An answer with no question pending, or a second answer, is ignored.
    if (!awaitingAnswer_) return;
    awaitingAnswer_ = false;
    if (!proceed) {
        Finish(false);
        return;
    }
    LoadShippedImages();
}

void MaintenanceActions::ShowVersions(const QString& otherLabel) {
    emit versionsShown(VersionText(state_.deviceVersionText, language_), otherLabel);
}

void MaintenanceActions::LoadShippedImages() {
    ShowVersions(LocalVersionLabel(kLocalVersionText, language_));
    // Chosen files replace the shipped images only as a pair.
    const bool chosen = chosenImages_.size() == 2;
    session_->Transfer({{chosen ? chosenImages_[0] : ImagePath(QString::fromLatin1(kFirstImageName)),
                         kFirstImageTarget},
                        {chosen ? chosenImages_[1] : ImagePath(QString::fromLatin1(kSecondImageName)),
                         kSecondImageTarget}},
                       0);
}

void MaintenanceActions::OnPage(const std::optional<QByteArray>& page) {
    announcement_ = page ? ParseAnnouncement(*page) : std::nullopt;
    if (!announcement_) {
        PageFailed();
        return;
    }
    ShowVersions(RemoteVersionLabel(announcement_->version.toStdString(), language_));
    // A device that already has the announced version or a newer one ends the flow without a
    // transfer.
    if (!IsNewerVersion(QByteArray::fromStdString(state_.deviceVersionText), announcement_->version)) {
        emit notice(MaintenanceText(MaintenanceMessage::AlreadyNewest, language_), QString());
        Finish(false);
        return;
    }
    const QUrl first = DownloadUrl(announcement_->firstUrl);
    const QUrl second = DownloadUrl(announcement_->secondUrl);
    if (!first.isValid() || !second.isValid()) {
        PageFailed();
        return;
    }
    const QDir folder(downloadFolder_);
    // Both downloads share one counter, so the transfer starts only after the second callback,
    // whichever finishes first.
    downloadsLeft_ = 2;
    downloadFailed_ = false;
    const auto downloaded = [this, generation = generation_](int result) {
        if (generation == generation_) OnDownloaded(result);
    };
    web_.DownloadFile(first, folder.filePath(QString::fromLatin1(kFirstDownloadName)), downloaded);
    web_.DownloadFile(second, folder.filePath(QString::fromLatin1(kSecondDownloadName)), downloaded);
}

void MaintenanceActions::OnDownloaded(int result) {
    // A non-zero result marks failure, but the counter still runs down so the outcome is decided
    // exactly once.
    if (result != 0) downloadFailed_ = true;
    if (--downloadsLeft_ > 0) return;
    // Nothing reaches the mixer unless both images came down whole.
    if (downloadFailed_) {
        PageFailed();
        return;
    }
    const QDir folder(downloadFolder_);
    session_->Transfer({{folder.filePath(QString::fromLatin1(kSecondDownloadName)), kFirstImageTarget},
                        {folder.filePath(QString::fromLatin1(kFirstDownloadName)), kSecondImageTarget}},
                       timing_.beforeDownloadedMs);
}

void MaintenanceActions::OnTransferFinished(bool ok, const QString& deviceReport, const QString& why) {
    if (!ok) {
        if (!deviceReport.isEmpty()) emit notice(deviceReport, QString());
        const QString failed = MaintenanceText(MaintenanceMessage::TransferFailed, language_);
        emit notice(why.isEmpty() ? failed : failed + QLatin1Char('\n') + why, QString());
        Finish(false);
        return;
    }
    emit notice(MaintenanceText(MaintenanceMessage::UpdateSucceeded, language_), QString());
    Finish(true);
}

void MaintenanceActions::PageFailed() {
    emit notice(MaintenanceText(MaintenanceMessage::PageFailed, language_),
                QString::fromLatin1(kWarningCaption));
    Finish(false);
}

void MaintenanceActions::Finish(bool loaded) {
    // Invalidates every pending callback. The normal link stays offline, and nothing here
    // reconnects it.
    ++generation_;
    session_.reset();  // closes the update socket; the link stays offline
    flow_ = Flow::None;
    awaitingAnswer_ = false;
    SetBusy(false);
    emit updateFinished(loaded);
}

void MaintenanceActions::ResetDevice() {
    if (busy_) {
        emit notice(MaintenanceText(MaintenanceMessage::ResetBusy, language_), QString());
        return;
    }
    SetBusy(true);
    emit aboutToReset();
    ApplyDeviceReset(state_, language_, clock_.WallNow());
    emit stateReset();
    // Offline, the state is already reset and there is nothing to send, so the reset ends at once.
    if (!state_.link.online) {
        FinishReset();
        return;
    }
    // The size of FullStateSequence is taken as the number of frames the push will send.
    const auto frames = static_cast<int>(FullStateSequence().size());
    resetting_ = true;
    // The deadline allows twice the paced time plus one second: 50 frames give 100 kLoopPauseMs
    // intervals plus 1000 ms.
    resetFramesLeft_ = frames;
    link_.PushFullState();
    // Should the queue be cleared under us, the reset still ends.
    resetDeadline_.start(frames * kLoopPauseMs * 2 + 1000);
}

void MaintenanceActions::FinishReset() {
    // Stopping the timer keeps a reset that ended on its last frame from being finished again.
    // Clearing resetting_ also stops further counting.
    resetDeadline_.stop();
    resetting_ = false;
    SetBusy(false);
    emit notice(MaintenanceText(MaintenanceMessage::ResetSucceeded, language_), QString());
    emit resetFinished();
}

}  // namespace veldar
