// The UPDATE button's web side: the announcement page, its marker block, the version
// comparison and the two downloads, on QNetworkAccessManager (GUI thread, asynchronous).
#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

namespace veldar {

// Path and query of the announcement page on the maker's site; the host is a setting.
inline constexpr const char* kAnnouncementPath = "/cn/index.php?c=article&id=344";

struct Announcement {
    QByteArray firstUrl;   // "upate1.bin", loaded second with target 0
    QByteArray secondUrl;  // "upate2.bin", loaded first with target 1
    QByteArray version;    // empty when the block names no version
};

// The block between the first "##$$" and the first "$$##" (at least three characters
// apart), cut at "%%%%". Nothing when the markers are missing, out of order or too close,
// or when the block holds no "%%%%".
[[nodiscard]] std::optional<Announcement> ParseAnnouncement(const QByteArray& page);

// True when both texts are whole numbers (blanks around them allowed) and the web one is
// larger: "10" is newer than "9". Anything else is not newer.
[[nodiscard]] bool IsNewerVersion(const QByteArray& deviceVersion, const QByteArray& webVersion);

// An http or https URL from the page, or an invalid one.
QUrl DownloadUrl(const QByteArray& text);

class WebFetcher : public QObject {
    Q_OBJECT
public:
    explicit WebFetcher(QObject* parent = nullptr);

    // Gives up on a transfer that has been silent this long; 0 waits forever.
    void SetTransferTimeoutMs(int ms) { timeoutMs_ = ms; }
    // Longest page taken; a larger one is a failure.
    void SetPageLimit(qint64 bytes) { pageLimit_ = bytes; }

    // The page body, or nothing when the fetch failed or the status was not 200.
    void FetchText(const QUrl& url, std::function<void(std::optional<QByteArray> page)> done);
    // Writes the body to `path`, replacing the file only when the whole body arrived:
    // 0 on success, -1 on a failed fetch, a status other than 200, an empty body or a file
    // that cannot be written.
    void DownloadFile(const QUrl& url, const QString& path, std::function<void(int result)> done);

    // The request both use: fresh from the server, user agent "Agent<ms since boot>",
    // "Accept: */*", the system's proxy.
    QNetworkRequest MakeRequest(const QUrl& url) const;

private:
    QNetworkAccessManager network_;
    int timeoutMs_ = 30000;
    qint64 pageLimit_ = 1 << 20;
};

}  // namespace veldar
