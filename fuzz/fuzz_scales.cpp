// Typed entry: whatever the operator types, every scale's value stays inside its range, and
// the C-style number readers never crash.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "model/scales.h"

// The typed-number readers only need to return without crashing, so their results are thrown away.
// The one exception is the real value, which is fed to TruncRaw.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)veldar::TypedInt(text);
    const double real = veldar::TypedReal(text);
    (void)veldar::TruncRaw(std::isfinite(real) ? real : 0.0);
    // Every enum value from 0 through Switch is checked.
    for (int s = 0; s <= static_cast<int>(veldar::Scale::Switch); ++s) {
        const auto scale = static_cast<veldar::Scale>(s);
        // Each scale is checked with a preamp maximum of both 60 and 20, because the range depends
        // on it. Whatever value is typed must land inside that range before it is formatted.
        for (const int32_t preampMaximum : {60, 20}) {
            const veldar::ScaleRange range = veldar::RangeOf(scale, preampMaximum);
            const int32_t raw = veldar::FromTyped(scale, text, preampMaximum);
            if (raw < range.min || raw > range.max) {
                std::fprintf(stderr, "fuzz_scales: scale %d (preamp max %d) typed to %d, range %d..%d\n",
                             s, preampMaximum, raw, range.min, range.max);
                std::abort();
            }
            (void)veldar::FormatValue(scale, raw);
        }
    }
    return 0;
}
