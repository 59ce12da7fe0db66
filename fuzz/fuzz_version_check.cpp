// The announcement page from the maker's site: the marker block parser, the version
// comparison and the download URL filter on whatever the page holds.
#include <QByteArray>
#include <QUrl>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "maintenance/version_check.h"

namespace {

// Prints the broken property to stderr and aborts, so the fuzzer records the input as a crash.
[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_version_check: %s\n", what);
    std::abort();
}

// An empty URL means DownloadUrl rejected the text. Anything it returns otherwise must be valid,
// have a host and use http or https, with the scheme compared in lower case.
void CheckUrl(const QByteArray& text) {
    const QUrl url = veldar::DownloadUrl(text);
    if (url.isEmpty()) return;
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QStringLiteral("http") && scheme != QStringLiteral("https"))) {
        Fail("a download URL passed that is not http(s) with a host");
    }
}

// IsNewerVersion must never rank a version above itself, and no two versions may each rank above
// the other.
void CheckVersions(const QByteArray& a, const QByteArray& b) {
    if (veldar::IsNewerVersion(a, a)) Fail("a version is newer than itself");
    if (veldar::IsNewerVersion(a, b) && veldar::IsNewerVersion(b, a)) Fail("each version newer than the other");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const QByteArray page(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto announcement = veldar::ParseAnnouncement(page);
    if (!announcement) {
        // Rejected pages still exercise the version comparison: first the whole page against "11",
        // then its two halves against each other. For a 5-byte page, left(2) takes two bytes and
        // mid(2) the last three.
        CheckVersions(page, QByteArrayLiteral("11"));
        CheckVersions(page.left(page.size() / 2), page.mid(page.size() / 2));
        return 0;
    }
    const qsizetype open = page.indexOf("##$$");
    const qsizetype close = page.indexOf("$$##");
    // "##$$" is four bytes, so close at least open + 7 leaves a block of at least three bytes
    // between the markers.
    if (open < 0 || close < open + 7) Fail("accepted without markers far enough apart");
    const QByteArray block = page.mid(open + 4, close - open - 4);
    // The block must open with the first URL immediately followed by the separator.
    if (!block.startsWith(announcement->firstUrl + "%%%%")) Fail("first URL is not the block's start");
    if (announcement->firstUrl.contains("%%%%") || announcement->secondUrl.contains("%%%%")) {
        Fail("a URL holds the separator");
    }
    if (!block.endsWith(announcement->version)) Fail("version is not the block's end");
    CheckUrl(announcement->firstUrl);
    CheckUrl(announcement->secondUrl);
    CheckVersions(announcement->version, QByteArrayLiteral("11"));
    return 0;
}
