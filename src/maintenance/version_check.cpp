/*
 * Fetches the announcement page and firmware files over HTTP, and parses the page's marked block
 * into download addresses and a version. ParseAnnouncement, IsNewerVersion and DownloadUrl are
 * pure helpers over the page bytes. WebFetcher issues every request through one
 * QNetworkAccessManager whose proxy factory sends loopback hosts direct. Both fetch methods build
 * their request with MakeRequest and answer through a callback once the reply finishes. The
 * transfer timeout and page limit in force when a fetch starts are the ones it uses.
 */
#include "maintenance/version_check.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <memory>

namespace veldar {

namespace {

// The system's proxy settings, except for this machine itself.
class SystemProxy final : public QNetworkProxyFactory {
public:
    // Only the name "localhost" or a literal loopback address goes direct. Any other name gives a
    // null QHostAddress, which is not loopback, so it gets the system's proxy.
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override {
        const QString host = query.peerHostName();
        if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0 ||
            QHostAddress(host).isLoopback()) {
            return {QNetworkProxy(QNetworkProxy::NoProxy)};
        }
        return systemProxyForQuery(query);
    }
};

// Both a network-level success and an HTTP 200 are required. A reply with no network error but a
// status such as 204 or an unfollowed redirect still fails here.
bool StatusOk(const QNetworkReply& reply) {
    return reply.error() == QNetworkReply::NoError &&
           reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
}

// After trimming, only plain decimal digits pass, so "+5", "1.0" and a blank text give nothing.
// toULongLong still fails on a number too large for qulonglong.
std::optional<qulonglong> WholeNumber(const QByteArray& text) {
    const QByteArray digits = text.trimmed();
    if (digits.isEmpty()) return std::nullopt;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    bool ok = false;
    const qulonglong value = digits.toULongLong(&ok);
    if (!ok) return std::nullopt;
    return value;
}

}  // namespace

std::optional<Announcement> ParseAnnouncement(const QByteArray& page) {
    const qsizetype p = page.indexOf("##$$");
    const qsizetype e = page.indexOf("$$##");
    // The first "$$##" must come after the opening marker with at least three bytes between them,
    // so "##$$ab$$##" is rejected.
    if (p < 0 || e < 0 || p + 6 >= e) return std::nullopt;
    // For example, "##$$u1%%%%u2%%%%12$$##" yields firstUrl "u1", secondUrl "u2" and version "12".
    // With only one "%%%%", the second address and the version stay empty.
    const QByteArray block = page.mid(p + 4, e - (p + 4));
    const qsizetype first = block.indexOf("%%%%");
    if (first < 0) return std::nullopt;
    Announcement announcement;
    announcement.firstUrl = block.left(first);
    const QByteArray rest = block.mid(first + 4);
    const qsizetype second = rest.indexOf("%%%%");
    if (second >= 0) {
        announcement.secondUrl = rest.left(second);
        announcement.version = rest.mid(second + 4);
    }
    return announcement;
}

bool IsNewerVersion(const QByteArray& deviceVersion, const QByteArray& webVersion) {
    const auto device = WholeNumber(deviceVersion);
    const auto web = WholeNumber(webVersion);
    // The comparison is numeric, so "007" and "7" are equal and not newer, and a blank web version
    // is never newer.
    return device && web && *web > *device;
}

QUrl DownloadUrl(const QByteArray& text) {
    // StrictMode refuses malformed encodings rather than repairing them. The default QUrl returned
    // on rejection is invalid, which DownloadFile checks before opening a request.
    const QUrl url = QUrl::fromEncoded(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QStringLiteral("http") && scheme != QStringLiteral("https"))) {
        return {};
    }
    return url;
}

WebFetcher::WebFetcher(QObject* parent) : QObject(parent) {
    network_.setProxyFactory(new SystemProxy);  // the manager owns it
}

QNetworkRequest WebFetcher::MakeRequest(const QUrl& url) const {
    QNetworkRequest request(url);
    // The timer is started only so msecsSinceReference can be read, so the user agent number
    // changes from one request to the next.
    QElapsedTimer sinceBoot;
    sinceBoot.start();
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QStringLiteral("Agent%1").arg(sinceBoot.msecsSinceReference()));
    request.setRawHeader("Accept", "*/*");
    request.setRawHeader("Pragma", "no-cache");
    request.setRawHeader("Cache-Control", "no-cache");
    // The no-cache headers ask proxies and the server for a fresh copy, and the two attributes
    // keep Qt's own cache out. A changed announcement page is therefore seen at once.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // The timeout is read here, when the request is built, so SetTransferTimeoutMs affects only
    // requests made after it.
    request.setTransferTimeout(timeoutMs_);
    return request;
}

void WebFetcher::FetchText(const QUrl& url, std::function<void(std::optional<QByteArray>)> done) {
    QNetworkReply* reply = network_.get(MakeRequest(url));
    // The body is shared by both handlers. The readyRead handler's context is the reply, so that
    // handler is disconnected when the reply is deleted.
    auto page = std::make_shared<QByteArray>();
    connect(reply, &QNetworkReply::readyRead, reply, [reply, page, limit = pageLimit_] {
        *page += reply->readAll();
        // Aborting makes the reply finish with a cancellation error, which StatusOk turns into
        // nothing. A body of exactly the limit is still accepted.
        if (page->size() > limit) reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [reply, page, done = std::move(done)] {
        // deleteLater comes first so the reply is freed on both return paths, after this handler
        // finishes.
        reply->deleteLater();
        *page += reply->readAll();
        if (!StatusOk(*reply)) {
            done(std::nullopt);
            return;
        }
        done(std::move(*page));
    });
}

void WebFetcher::DownloadFile(const QUrl& url, const QString& path, std::function<void(int)> done) {
    // QSaveFile does not create missing directories, so the parent path is made before the file is
    // opened.
    QDir().mkpath(QFileInfo(path).absolutePath());
    auto file = std::make_shared<QSaveFile>(path);
    if (!url.isValid() || !file->open(QIODevice::WriteOnly)) {
        // Answer as a fetch would: later, not from inside the caller.
        QMetaObject::invokeMethod(this, [done = std::move(done)] { done(-1); }, Qt::QueuedConnection);
        return;
    }
    QNetworkReply* reply = network_.get(MakeRequest(url));
    auto written = std::make_shared<qint64>(0);
    auto failed = std::make_shared<bool>(false);
    // After a failed write, later chunks are still read from the reply but dropped, so they do not
    // pile up in the reply's buffer.
    const auto drain = [reply, file, written, failed] {
        const QByteArray chunk = reply->readAll();
        if (chunk.isEmpty() || *failed) return;
        if (file->write(chunk) != chunk.size()) *failed = true;
        *written += chunk.size();
    };
    connect(reply, &QNetworkReply::readyRead, reply, drain);
    connect(reply, &QNetworkReply::finished, this, [reply, file, written, failed, drain, done = std::move(done)] {
        reply->deleteLater();
        // Bytes that arrived after the last readyRead are written only when the status is good.
        if (StatusOk(*reply)) drain();
        const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
        // A missing Content-Length is accepted on the byte count alone. An announced length of
        // 1000 with 600 bytes written is not whole, so the download fails.
        const bool whole = !announced.isValid() || announced.toLongLong() == *written;
        if (!StatusOk(*reply) || *failed || *written == 0 || !whole) {
            // Cancelling before commit discards the temporary file, so whatever already sat at
            // path stays as it was.
            file->cancelWriting();
            file->commit();
            done(-1);
            return;
        }
        // A commit that fails, for instance because the target cannot be replaced, still reports
        // -1.
        done(file->commit() ? 0 : -1);
    });
}

}  // namespace veldar
