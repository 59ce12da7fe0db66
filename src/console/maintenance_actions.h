// The DEVICE SETTING window's maintenance buttons without the window: LOCAL and UPDATE load
// firmware on a worker thread, RESET puts the mixer back to its reset defaults. One busy flag
// keeps them from overlapping; every text they show comes out as a signal.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QTimer>
#include <memory>
#include <optional>

#include "maintenance/firmware_session.h"
#include "maintenance/version_check.h"
#include "model/mixer_state.h"

namespace veldar {

class Clock;
class DeviceLink;
class Discovery;

class MaintenanceActions : public QObject {
    Q_OBJECT
public:
    MaintenanceActions(MixerState& state, DeviceLink& link, Clock& clock, QObject* parent = nullptr);
    ~MaintenanceActions() override;

    void SetLanguage(Language language) { language_ = language; }
    // A search holds the device port too; an update stops it first.
    void SetDiscovery(Discovery* discovery);
    // Folders searched in order for the shipped images (beside the executable, the data
    // directory); a missing image fails its transfer.
    void SetImageFolders(const QStringList& folders) { imageFolders_ = folders; }
    // Where UPDATE stores its downloads.
    void SetDownloadFolder(const QString& folder) { downloadFolder_ = folder; }
    // The announcement page; without one UPDATE only says that the address is not set.
    void SetAnnouncementUrl(const QUrl& url) { announcementUrl_ = url; }
    // The announcement page as typed: an http or https address, or empty for none. Anything
    // else is refused with a notice and keeps the address there was.
    bool SetUpdateAddress(const QString& text);
    QString UpdateAddress() const { return announcementUrl_.toString(); }
    // Local port of the update socket (the device port; 0 picks any).
    void SetUpdatePort(quint16 port) { updatePort_ = port; }
    void SetTiming(const FirmwareTiming& timing) { timing_ = timing; }
    WebFetcher& Web() { return web_; }

    bool Busy() const { return busy_; }
    // Where the shipped image of that name is looked for now.
    QString ImagePath(const QString& name) const;
    // Whether both shipped images are in one of the image folders under their fixed names.
    bool ShippedImagesFound() const;

    // The buttons. `typedAddress` is the device address box as typed ("host" or
    // "host:port"); empty keeps the link's address.
    void StartLocalUpdate(const QString& typedAddress = QString());
    // LOCAL with images chosen by the operator: `first` goes where "Rarevuv-Eraro12.bin" goes
    // (target 1), `second` where "12KDSP-21489.bin" goes (target 0). A file that is not there
    // is refused with a notice before anything starts.
    void StartLocalUpdate(const QString& typedAddress, const QString& first, const QString& second);
    void StartRemoteUpdate(const QString& typedAddress = QString());
    void ResetDevice();
    // The answer to confirmationNeeded(): go on loading, or end the update.
    void AnswerConfirmation(bool proceed);

signals:
    // A message box: text and caption (empty for none).
    void notice(const QString& text, const QString& caption);
    // An OK / Cancel question; AnswerConfirmation() takes the answer.
    void confirmationNeeded(const QString& question);
    void versionsShown(const QString& deviceLabel, const QString& otherLabel);
    void progress(int blocksSent, int blocks);
    void busyChanged(bool busy);
    // LOCAL or UPDATE ended, on any path; loaded when images went in whole.
    void updateFinished(bool loaded);
    // RESET changed the state: back to the first page, refresh every strip and editor.
    void stateReset();
    // RESET is about to replace the state (the console closes the step before it).
    void aboutToReset();
    void resetFinished();

private:
    enum class Flow { None, Local, Remote };

    bool PrepareUpdateLink(const QString& typedAddress);
    void OnOpened(bool ok);
    void OnVersionRead(bool ok, const QString& text);
    void ShowVersions(const QString& otherLabel);
    void LoadShippedImages();
    void OnPage(const std::optional<QByteArray>& page);
    void OnDownloaded(int result);
    void OnTransferFinished(bool ok, const QString& deviceReport, const QString& why);
    void PageFailed();
    void Finish(bool loaded);
    void FinishReset();
    void SetBusy(bool busy);

    MixerState& state_;
    DeviceLink& link_;
    Clock& clock_;
    QPointer<Discovery> discovery_;
    Language language_ = Language::English;
    QStringList imageFolders_;
    QString downloadFolder_;
    QUrl announcementUrl_;
    QStringList chosenImages_;  // LOCAL's images when the operator picked them
    quint16 updatePort_ = kDefaultDevicePort;
    FirmwareTiming timing_;
    WebFetcher web_;

    bool busy_ = false;
    Flow flow_ = Flow::None;
    bool wasOnline_ = false;
    bool awaitingAnswer_ = false;
    int generation_ = 0;  // answers from an ended update are ignored
    std::unique_ptr<FirmwareSession> session_;
    std::optional<Announcement> announcement_;
    int downloadsLeft_ = 0;
    bool downloadFailed_ = false;
    int resetFramesLeft_ = 0;
    bool resetting_ = false;
    QTimer resetDeadline_;
};

}  // namespace veldar
