// UPDATE: the announcement block, the version comparison, and the whole remote update against
// a small HTTP server on 127.0.0.1 and a virtual mixer.
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <gtest/gtest.h>
#include <map>

#include "maintenance/firmware_protocol.h"
#include "maintenance/version_check.h"
#include "tests/maintenance/maintenance_fixture.h"

namespace veldar {
namespace {

using test::RandomImage;
using test::WaitUntil;
using Notices = std::vector<std::string>;

// Only the block between the first "##$$" and the next "$$##" is read, so the second block in the
// first case is ignored. With one "%%%%" only firstUrl is filled. Swapped markers, spaces instead
// of separators, or no closing marker give no announcement.
TEST(Announcement, BlockBetweenTheFirstMarkersIsCutAtTheSeparators) {
    struct Case {
        const char* page;
        bool found;
        const char* first;
        const char* second;
        const char* version;
    };
    const std::vector<Case> cases = {
        {"<p>##$$http://a/1.bin%%%%http://a/2.bin%%%%13$$##</p>##$$x%%%%y%%%%99$$##", true, "http://a/1.bin",
         "http://a/2.bin", "13"},
        {"##$$http://a/1.bin%%%%http://a/2.bin$$##", true, "http://a/1.bin", "", ""},
        {"$$##http://a/1.bin%%%%http://a/2.bin%%%%13##$$", false, "", "", ""},
        {"##$$http://a/1.bin http://a/2.bin 13$$##", false, "", "", ""},
        {"##$$http://a/1.bin%%%%http://a/2.bin%%%%13", false, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        const auto a = ParseAnnouncement(QByteArray(c.page));
        EXPECT_EQ(a.has_value(), c.found);
        if (!a) continue;
        EXPECT_EQ(a->firstUrl, c.first);
        EXPECT_EQ(a->secondUrl, c.second);
        EXPECT_EQ(a->version, c.version);
    }
}

TEST(Announcement, VersionsCompareAsNumbers) {
    struct Case {
        const char* device;
        const char* web;
        bool newer;
    };
    // Versions compare as integers, so 9 is older than 10. Spaces and line ends around the web
    // value are ignored. An empty side, a dotted version such as "1.4" or trailing letters never
    // count as newer.
    for (const Case& c : {Case{"12", "13", true}, Case{"13", "13", false}, Case{"9", "10", true},
                          Case{"10", "9", false}, Case{"13", "", false}, Case{"13", " 14\r\n", true},
                          Case{"", "14", false}, Case{"13", "1.4", false}, Case{"13", "14a", false}}) {
        SCOPED_TRACE(std::string(c.device) + " / " + c.web);
        EXPECT_EQ(IsNewerVersion(c.device, c.web), c.newer);
    }
}

// Answers each request from a table of routes, then closes the connection.
class HttpServer {
public:
    // chunks lists the sizes of the leading chunks, and whatever body is left goes in one last
    // chunk. When chunks is empty, the body goes out whole with a Content-Length header.
    struct Response {
        int status = 200;
        QByteArray body;
        std::vector<int> chunks;  // chunk sizes (the rest goes last); empty: Content-Length
    };
    struct Request {
        QByteArray target;
        // Header names are lower-cased when parsed, so lookups use lower-case keys.
        std::map<QByteArray, QByteArray> headers;  // names in lower case
    };

    HttpServer() {
        // Each accepted socket deletes itself on disconnect, and every readyRead feeds Read.
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Read(socket); });
            }
        });
    }
    bool Listen() { return server_.listen(QHostAddress::LocalHost, 0); }
    QByteArray Base() const { return "http://127.0.0.1:" + QByteArray::number(server_.serverPort()); }
    // Routing the same target again replaces its response, which lets each case install its own.
    void Route(const QByteArray& target, const Response& response) { routes_[target] = response; }
    int Count(const QByteArray& target) const {
        return static_cast<int>(std::count_if(requests.begin(), requests.end(),
                                              [&](const Request& r) { return r.target == target; }));
    }

    // Every parsed request is kept in arrival order, and tests clear this list between cases.
    std::vector<Request> requests;

private:
    // Data is gathered per socket until the blank line after the headers, and any body is ignored.
    // Lines split on '\n' keep their '\r'. The '\r' falls in the third word of the request line,
    // so the target is clean, and trimmed() removes it from header values.
    void Read(QTcpSocket* socket) {
        QByteArray& buffer = buffers_[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0) return;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        Request request;
        request.target = lines.front().split(' ').value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            // A line with no name before its colon is skipped.
            if (colon > 0) request.headers[lines[i].left(colon).trimmed().toLower()] = lines[i].mid(colon + 1).trimmed();
        }
        // The socket's buffer is dropped once its request is parsed.
        buffers_.erase(socket);
        requests.push_back(request);
        const auto route = routes_.find(request.target);
        // An unrouted target gets a 404 whose body is "not here".
        Respond(socket, route == routes_.end() ? Response{404, "not here", {}} : route->second);
    }

    static void Respond(QTcpSocket* socket, const Response& r) {
        // Any status other than 200 is labelled "Not Found", and every reply asks for the
        // connection to close.
        QByteArray head = "HTTP/1.1 " + QByteArray::number(r.status) + (r.status == 200 ? " OK" : " Not Found") +
                          "\r\nConnection: close\r\nContent-Type: application/octet-stream\r\n";
        if (r.chunks.empty()) {
            socket->write(head + "Content-Length: " + QByteArray::number(r.body.size()) + "\r\n\r\n" + r.body);
            socket->disconnectFromHost();
            return;
        }
        socket->write(head + "Transfer-Encoding: chunked\r\n\r\n");
        // Each chunk a little later than the one before, so they arrive apart.
        qsizetype at = 0;
        int delay = 0;
        std::vector<QByteArray> pieces;
        for (const int size : r.chunks) {
            pieces.push_back(r.body.mid(at, size));
            at += size;
        }
        if (at < r.body.size()) pieces.push_back(r.body.mid(at));
        for (const QByteArray& piece : pieces) {
            // An empty piece is skipped, because a zero-size chunk would end the chunked body
            // early.
            if (piece.isEmpty()) continue;
            // Each piece goes 5 ms after the one before. For chunks {1, 6, 17, 300} the pieces
            // leave at 5, 10, 15, 20 and 25 ms, the last holding the rest of the body, and the
            // terminator follows at 30 ms.
            delay += 5;
            QTimer::singleShot(delay, socket, [socket, piece] {
                // The chunk size is written in hex, as chunked transfer encoding requires.
                socket->write(QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n");
            });
        }
        // The zero-size terminator goes after the last piece, and then the connection closes.
        QTimer::singleShot(delay + 5, socket, [socket] {
            socket->write("0\r\n\r\n");
            socket->disconnectFromHost();
        });
    }

    QTcpServer server_;
    std::map<QByteArray, Response> routes_;
    // The buffers are keyed by socket, so requests arriving over several connections at once do
    // not mix.
    std::map<QTcpSocket*, QByteArray> buffers_;
};

constexpr char kPagePath[] = "/cn/index.php?c=article&id=344";

class RemoteUpdateTest : public test::MaintenanceFixture {
protected:
    // Every test gets its own server on a fresh port, and the announcement URL points at the page
    // path on it.
    void SetUp() override {
        MaintenanceFixture::SetUp();
        ASSERT_TRUE(server.Listen());
        actions.SetAnnouncementUrl(QUrl(QString::fromLatin1(server.Base() + kPagePath)));
    }
    // Page builds an announcement with both image URLs on this server and the given version, set
    // inside other page text.
    QByteArray Page(const QByteArray& version) const {
        return "<html><body>News ##$$" + server.Base() + "/one.bin%%%%" + server.Base() + "/two.bin%%%%" + version +
               "$$## more</body></html>";
    }

    HttpServer server;
    const QByteArray one = RandomImage(3000, 21);
    const QByteArray two = RandomImage(1500, 22);
};

TEST_F(RemoteUpdateTest, LoadsOnlyANewerVersionAndOnlyWholeDownloads) {
    using Response = HttpServer::Response;
    struct Case {
        const char* name;
        const char* deviceVersion;
        QByteArray page;
        Response pageResponse;  // body filled from `page` when empty
        Response oneResponse;
        Response twoResponse;
        Notices expected;
        Notices labels;  // empty when no versions are shown
        bool downloads;
    };
    // The first image is 3000 bytes and the second 1500, both sent with a Content-Length header.
    const Response ok1{200, one, {}}, ok2{200, two, {}};
    const Notices v12 = {"Current version：1.2", "Remote version：1.3"};
    const std::vector<Case> cases = {
        {"newer", "12", Page("13"), {}, ok1, ok2, {"Update successfully."}, v12, true},
        {"equal", "13", Page("13"), {}, ok1, ok2, {"Software is the newst."},
         {"Current version：1.3", "Remote version：1.3"}, false},
        {"9 before 10", "9", Page("10"), {}, ok1, ok2, {"Update successfully."},
         {"Current version：0.9", "Remote version：1.0"}, true},
        {"one separator", "12", "##$$" + server.Base() + "/one.bin%%%%" + server.Base() + "/two.bin$$##", {},
         ok1, ok2, {"Software is the newst."}, {"Current version：1.2", "Remote version：0.0"}, false},
        {"markers swapped", "12", "$$##" + server.Base() + "/one.bin%%%%x%%%%13##$$", {}, ok1, ok2,
         {"Update fail."}, {}, false},
        {"chunked", "12", Page("13"), {200, {}, {1, 6, 17, 300}}, {200, one, {100, 1000}}, ok2,
         {"Update successfully."}, v12, true},
        {"page 404", "12", Page("13"), {404, {}, {}}, ok1, ok2, {"Update fail."}, {}, false},
        {"image 404", "12", Page("13"), {}, ok1, {404, two, {}}, {"Update fail."}, v12, true},
        {"empty image", "12", Page("13"), {}, {200, {}, {}}, ok2, {"Update fail."}, v12, true},
        {"not http", "12", "##$$file:///etc/hostname%%%%file:///etc/hostname%%%%13$$##", {}, ok1, ok2,
         {"Update fail."}, v12, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mixer.State().deviceVersionText = c.deviceVersion;
        mixer.ClearFirmware();
        server.requests.clear();
        notices.clear();
        captions.clear();
        labels.clear();
        finished = false;
        Response page = c.pageResponse;
        // An empty response body is filled with the case's page, so the 404 case also carries a
        // page that must be ignored.
        if (page.body.isEmpty()) page.body = c.page;
        server.Route(kPagePath, page);
        server.Route("/one.bin", c.oneResponse);
        server.Route("/two.bin", c.twoResponse);

        actions.StartRemoteUpdate();
        if (RunUpdate() < 0) {
            ADD_FAILURE() << "the update never ended";
            continue;
        }
        EXPECT_EQ(notices, c.expected);
        // Only the success notice means the images reached the mixer.
        const bool loads = c.expected == Notices{"Update successfully."};
        EXPECT_EQ(loaded, loads);
        if (c.expected == Notices{"Update fail."}) {
            EXPECT_EQ(captions, std::vector<std::string>{"Warming"});
        }
        EXPECT_EQ(labels, c.labels);
        // Either both images are requested or neither; no case fetches only one.
        EXPECT_EQ(server.Count("/one.bin") + server.Count("/two.bin"), c.downloads ? 2 : 0);
        EXPECT_FALSE(actions.Busy());
        // The link is offline after every outcome, whether the update ran or not.
        EXPECT_FALSE(link.Online());
        const auto& images = mixer.Firmware().Images();
        if (!loads) {
            EXPECT_TRUE(images.empty());  // nothing reaches the mixer
            continue;
        }
        EXPECT_EQ(images.size(), 2u);
        if (images.size() != 2u) continue;
        EXPECT_EQ(images[0].target, 1);
        EXPECT_EQ(images[0].bytes, test::Bytes(two));  // the second URL loads first
        EXPECT_EQ(images[1].target, 0);
        EXPECT_EQ(images[1].bytes, test::Bytes(one));
    }
}

TEST_F(RemoteUpdateTest, UnreadVersionFetchesNothing) {
    FirmwareTiming timing = test::FastTiming();
    timing.versionAnswerMs = 200;
    actions.SetTiming(timing);
    sim::Faults faults;
    faults.silent = true;
    mixer.SetFaults(faults);
    // The page announces version 99, so only the unread device version can stop the fetch.
    server.Route(kPagePath, {200, Page("99"), {}});
    actions.StartRemoteUpdate();
    ASSERT_GE(RunUpdate(), 0);
    EXPECT_EQ(notices, Notices{"Get version error."});
    // The device version is read before the page is requested, so a silent mixer leaves the server
    // untouched.
    EXPECT_TRUE(server.requests.empty());
    EXPECT_FALSE(actions.Busy());
}

TEST_F(RemoteUpdateTest, WithoutAnAddressNothingIsTakenDown) {
    actions.SetAnnouncementUrl(QUrl());
    ASSERT_TRUE(ConnectLink());
    actions.StartRemoteUpdate();
    EXPECT_EQ(notices, Notices{"The update address is not set."});
    EXPECT_FALSE(actions.Busy());
    // Without an announcement address the update stops before taking the link down, so it stays
    // online.
    EXPECT_TRUE(link.Online());
}

TEST_F(RemoteUpdateTest, FetchJoinsChunksAndAsksForAFreshCopy) {
    // The page is repeated 40 times so that it is longer than the 4609 bytes the listed chunks
    // cover, leaving a final remainder chunk.
    const QByteArray page = Page("13").repeated(40);
    server.Route(kPagePath, {200, page, {1, 2, 3, 500, 7, 4096}});
    WebFetcher web;
    std::optional<QByteArray> got;
    bool done = false;
    web.FetchText(QUrl(QString::fromLatin1(server.Base() + kPagePath)), [&](std::optional<QByteArray> text) {
        got = std::move(text);
        done = true;
    });
    ASSERT_TRUE(WaitUntil([&] { return done; }));
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, page);
    ASSERT_EQ(server.requests.size(), 1u);
    const auto& headers = server.requests[0].headers;
    // The user agent must be "Agent" followed by digits only. headers.at fails the test if a
    // header is missing.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Agent\\d+$"))
                    .match(QString::fromLatin1(headers.at("user-agent")))
                    .hasMatch());
    EXPECT_EQ(headers.at("accept"), "*/*");
    // "no-cache" asks for a fresh copy instead of a cached page.
    EXPECT_EQ(headers.at("pragma"), "no-cache");
}

TEST_F(RemoteUpdateTest, DownloadReplacesTheFileOnlyWhenTheWholeBodyCame) {
    const QString path = dataDir.filePath(QStringLiteral("upate1.bin"));
    Write(path, "old image");
    server.Route("/one.bin", {200, one, {}});
    WebFetcher web;
    const auto download = [&](const char* target) {
        // 1 marks "no result yet", since the callback reports 0 for success and -1 for failure.
        int result = 1;
        web.DownloadFile(QUrl(QString::fromLatin1(server.Base() + target)), path, [&](int r) { result = r; });
        EXPECT_TRUE(WaitUntil([&] { return result != 1; }));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return std::make_pair(result, file.readAll());
    };
    // A 404 reports -1 and leaves the earlier file content in place.
    EXPECT_EQ(download("/missing.bin"), std::make_pair(-1, QByteArray("old image")));
    // A whole body reports 0 and replaces the file with the downloaded bytes.
    EXPECT_EQ(download("/one.bin"), std::make_pair(0, one));
}

}  // namespace
}  // namespace veldar
