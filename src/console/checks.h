// Argument checks for the console's public actions. A call with a strip, band, point or code
// out of range is a caller's bug: it changes nothing, sends nothing, says so in the log, and in a
// debug build stops the program where it happened, unless a test has asked for refusals only.
#pragma once

namespace veldar {

// Logs the refused call; aborts in debug builds while misuse is fatal.
void ReportMisuse(const char* action, const char* condition, const char* file, int line);
// Tests that call actions with bad arguments on purpose turn the debug abort off.
void SetMisuseFatal(bool fatal);
// How many calls were refused since the start (tests compare before and after).
long MisuseCount();

}  // namespace veldar

// Usage: VELDAR_CHECK(index < count, "SetPeqGain") { return false; }
#define VELDAR_CHECK(cond, action)                                            \
    if (const bool veldarCheckOk_ = static_cast<bool>(cond);                  \
        !veldarCheckOk_ &&                                                    \
        (::veldar::ReportMisuse(action, #cond, __FILE__, __LINE__), true))
