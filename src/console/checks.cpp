/*
 * Counts each refused call and logs it as a warning; debug builds then abort, unless a test has
 * switched that off.
 */
#include "console/checks.h"

#include <QtGlobal>
#include <atomic>
#include <cstdlib>

namespace veldar {

namespace {
// Misuse is fatal until SetMisuseFatal(false).
std::atomic<bool> gFatal{true};
std::atomic<long> gCount{0};
}  // namespace

void ReportMisuse(const char* action, const char* condition, const char* file, int line) {
    ++gCount;
    qWarning("%s refused: %s (%s:%d)", action, condition, file, line);
#ifndef NDEBUG
    if (gFatal) std::abort();
#endif
}

void SetMisuseFatal(bool fatal) { gFatal = fatal; }

long MisuseCount() { return gCount; }

}  // namespace veldar
