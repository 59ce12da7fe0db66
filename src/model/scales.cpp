/*
 * Converts parameters between the raw integer codes the model stores and the numbers and text a
 * user sees or types, with one rule per Scale. RangeOf gives each scale's raw bounds, and
 * ToDisplay and FormatValue turn a raw code into a value or label. FromTyped parses typed text
 * leniently with TypedInt or TypedReal, scales it, truncates it with TruncRaw and clamps it to
 * RangeOf. CheckTyped instead validates typed text with its unit and returns the number in fixed
 * notation or nothing. The remaining helpers map frequencies to a logarithmic position and convert
 * dragged values.
 */
#include "model/scales.h"

#include <string>

#include <cstdio>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace veldar {

// Index i labels graphic EQ band i. A k stands for thousands and the digits after it continue the
// number, so 1k25 labels the 1250 Hz band.
const std::array<const char*, 31> kGeqBandLabels = {
    "20",  "25",  "31.5", "40", "50", "63",  "80",   "100", "125", "160", "200",
    "250", "315", "400",  "500", "630", "800", "1k",  "1k25", "1k6", "2k",  "2k5",
    "3k15", "4k", "5k",   "6k3", "8k",  "10k", "12k5", "16k", "20k"};

// Inclusive raw bounds; the preamp upper bound is whatever the caller passes.
ScaleRange RangeOf(Scale scale, int32_t preampMaximum) {
    switch (scale) {
        case Scale::Level: return {0, 70};
        case Scale::Threshold: return {0, 60};
        case Scale::Pan: return {0, 200};
        case Scale::EqGain: return {0, 300};
        case Scale::Frequency: return {20, 20000};
        case Scale::Q: return {1, 200};
        case Scale::Slope: return {2, 8};
        case Scale::Attack: return {1, 250};
        case Scale::Release: return {20, 250};
        case Scale::LimiterRelease: return {1, 250};
        case Scale::Ratio: return {10, 100};
        case Scale::MakeupGain: return {0, 200};
        case Scale::PreampGain: return {0, preampMaximum};
        case Scale::ReverbTime: return {1, 100};
        case Scale::DelayTime: return {30, 100};
        case Scale::PreDelay: return {10, 1000};
        case Scale::Feedback: return {0, 100};
        case Scale::Switch: return {0, 1};
    }
    return {};
}

// Converts raw codes to display units: Level raw 60 is 0 dB, Pan raw 150 is 0.50, EqGain raw 180
// is 3.0 dB and Slope raw 4 is -24. Scales without a case, such as Frequency and the times, show
// the raw number.
double ToDisplay(Scale scale, int32_t raw) {
    const double r = raw;
    switch (scale) {
        case Scale::Level:
        case Scale::Threshold: return r - 60;
        case Scale::Pan: return (r - 100) * 0.01;
        case Scale::EqGain: return (r - 150) * 0.1;
        case Scale::Q:
        case Scale::Ratio:
        case Scale::MakeupGain:
        case Scale::ReverbTime: return r * 0.1;
        case Scale::Slope: return -6 * r;
        case Scale::Switch: return raw != 0 ? 1 : 0;
        default: return r;
    }
}

namespace {

// to_chars formats with a fixed count of decimals and ignores the locale's decimal separator.
std::string Fixed(double value, int decimals) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    return std::string(buf, res.ptr);
}

std::string Int(long long value) { return std::to_string(value); }

}  // namespace

// Code 4 gives "-24dB/Oct"; the product is taken in 64 bits.
std::string SlopeText(int32_t code) { return Int(-6LL * code) + "dB/Oct"; }

// Level raw 70 gives "10dB", Ratio raw 40 gives "1:4.0", and Switch gives OPEN or CLOSE. A value
// outside the enumerators gives an empty string.
std::string FormatValue(Scale scale, int32_t raw) {
    switch (scale) {
        case Scale::Level:
        case Scale::Threshold: return Int(raw - 60LL) + "dB";
        case Scale::Pan: return Fixed(ToDisplay(scale, raw), 2);
        case Scale::EqGain: return Fixed(ToDisplay(scale, raw), 1) + "dB";
        case Scale::Frequency: return Int(raw) + "Hz";
        case Scale::Q: return Fixed(ToDisplay(scale, raw), 2);
        case Scale::Slope: return SlopeText(raw);
        case Scale::Attack:
        case Scale::Release:
        case Scale::LimiterRelease:
        case Scale::DelayTime:
        case Scale::PreDelay: return Int(raw) + "ms";
        case Scale::Ratio: return "1:" + Fixed(ToDisplay(scale, raw), 1);
        case Scale::MakeupGain: return Fixed(ToDisplay(scale, raw), 1) + "dB";
        case Scale::PreampGain: return Int(raw);
        case Scale::ReverbTime: return Fixed(ToDisplay(scale, raw), 1) + "s";
        case Scale::Feedback: return Int(raw) + "%";
        case Scale::Switch: return raw != 0 ? "OPEN" : "CLOSE";
    }
    return {};
}

namespace {

std::string_view SkipBlanks(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    return text.substr(i);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Case folding goes through toupper on bytes cast to unsigned char, so negative chars stay
// defined.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

}  // namespace

// Reads blanks, an optional sign and the leading digits, stopping at the first other character.
// "12.7" gives 12, and "abc" or "" give 0. The value never exceeds four times INT32_MAX before it
// is multiplied by ten, so the long long cannot overflow.
long long TypedInt(std::string_view text) {
    text = SkipBlanks(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // Saturate instead of overflowing: the caller clamps anyway.
    constexpr long long kLimit = std::numeric_limits<int32_t>::max() * 4LL;
    long long value = 0;
    for (char c : text) {
        if (!IsDigit(c)) break;
        value = std::min(kLimit, value * 10 + (c - '0'));
    }
    return negative ? -value : value;
}

// Parses the longest numeric prefix and ignores the rest: "2.5dB" gives 2.5 and ".5" gives 0.5.
// Text with no mantissa digit gives 0.
double TypedReal(std::string_view text) {
    text = SkipBlanks(text);
    // Take the longest prefix of the form [sign] digits [. digits] [e [sign] digits].
    std::string number;
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
    size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) number += text[i++], ++digits;
    if (i < text.size() && text[i] == '.') {
        number += text[i++];
        while (i < text.size() && IsDigit(text[i])) number += text[i++], ++digits;
    }
    if (digits == 0) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        std::string exponent = "e";
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
        size_t expDigits = 0;
        while (j < text.size() && IsDigit(text[j])) exponent += text[j++], ++expDigits;
        // An exponent is kept only if it has digits, so "2e" reads as 2.
        if (expDigits > 0) number += exponent;
    }
    const char* begin = number.c_str();
    // from_chars rejects a leading plus sign, so it is skipped.
    if (*begin == '+') ++begin;
    double value = 0;
    const auto res = std::from_chars(begin, number.c_str() + number.size(), value);
    if (res.ec == std::errc::result_out_of_range) {
        // Too large or too small to hold: the sign and the magnitude decide the clamp.
        const bool negative = number[0] == '-';
        // A negative exponent means underflow, so "1e-999" reads 0, while "-1e999" reads the most
        // negative double.
        const bool tiny = number.find("e-") != std::string::npos;
        if (tiny) return 0;
        return negative ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
    }
    return std::isfinite(value) ? value : 0;
}

// Values within 1e-6 of an integer round to it, so 0.3·10, computed as 2.9999999999999996, becomes
// 3. Other values truncate toward zero: 2.7 gives 2 and -2.7 gives -2.
int32_t TruncRaw(double value) {
    const double nearest = std::round(value);
    const double t = std::fabs(value - nearest) < 1e-6 ? nearest : std::trunc(value);
    constexpr double kMax = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::clamp(t, -kMax, kMax));
}

namespace {

// Compares in 64 bits before narrowing, so a saturated TypedInt result cannot wrap.
int32_t ClampInt(long long value, int32_t lo, int32_t hi) {
    if (value < lo) return lo;
    if (value > hi) return hi;
    return static_cast<int32_t>(value);
}

// Both bounds are tested on the real value, so 10.5 typed into a ratio stores its maximum.
int32_t ClampReal(double value, double lo, double hi, int32_t rawLo, int32_t rawHi,
                  int32_t raw) {
    if (value < lo) return rawLo;
    if (value > hi) return rawHi;
    // Inside the real range the raw value is still clamped to the raw bounds.
    return std::clamp(raw, rawLo, rawHi);
}

}  // namespace

int32_t FromTyped(Scale scale, std::string_view text, int32_t preampMaximum) {
    const ScaleRange range = RangeOf(scale, preampMaximum);
    switch (scale) {
        case Scale::Level:
        // Typed in dB: "-6" gives raw 54, and text without a number reads 0, giving 60, which is 0
        // dB.
        case Scale::Threshold: return ClampInt(TypedInt(text) + 60, range.min, range.max);
        case Scale::Pan: {
            const double v = TypedReal(text);
            // "0.5" gives (0.5 + 1)·100 = 150.
            return ClampReal(v, -1, 1, 0, 200, TruncRaw((v + 1) * 100));
        }
        case Scale::EqGain: {
            const double v = TypedReal(text);
            // "3.25" gives 182.5, truncated to raw 182.
            return ClampReal(v, -15, 15, 0, 300, TruncRaw(v * 10 + 150));
        }
        case Scale::Frequency: {
            // The integer part decides the clamps first, so "19.9" stores 20. Inside the range the
            // real value is truncated, so "1000.7" gives 1000. No k suffix is read here: "1k"
            // parses as 1 and stores 20.
            const long long i = TypedInt(text);
            if (i < 20) return 20;
            if (i > 20000) return 20000;
            return ClampInt(TruncRaw(TypedReal(text)), 20, 20000);
        }
        case Scale::Q: {
            const double v = TypedReal(text);
            // "0.75" gives 7.5, truncated to raw 7.
            return ClampReal(v, 0.1, 20, 1, 200, TruncRaw(v * 10));
        }
        case Scale::Ratio: {
            const double v = TypedReal(text);
            return ClampReal(v, 1, 10, 10, 100, TruncRaw(v * 10));
        }
        case Scale::MakeupGain: {
            const double v = TypedReal(text);
            return ClampReal(v, 0, 20, 0, 200, TruncRaw(v * 10));
        }
        case Scale::ReverbTime: {
            const double v = TypedReal(text);
            return ClampReal(v, 0.1, 10, 1, 100, TruncRaw(v * 10));
        }
        case Scale::Slope: {
            // Typed as the list shows it, "-24" or "24" dB/Oct, or as the code itself.
            const long long i = TypedInt(text);
            const long long a = i < 0 ? -i : i;
            // Magnitudes above 8 are taken as dB/Oct and divided by 6, so "-24" gives 4 and "30"
            // gives 5. Smaller magnitudes are taken as the code and clamped to 2..8, so "1" gives
            // 2.
            return ClampInt(a > 8 ? a / 6 : a, range.min, range.max);
        }
        case Scale::Switch: {
            const std::string_view t = SkipBlanks(text);
            // The words match as case-blind prefixes, so "Opened" gives 1.
            if (EqualsNoCase(t.substr(0, 4), "OPEN")) return 1;
            if (EqualsNoCase(t.substr(0, 5), "CLOSE")) return 0;
            return TypedInt(text) != 0 ? 1 : 0;
        }
        case Scale::Attack:
        case Scale::Release:
        case Scale::LimiterRelease:
        case Scale::PreampGain:
        case Scale::DelayTime:
        case Scale::PreDelay:
        case Scale::Feedback: return ClampInt(TypedInt(text), range.min, range.max);
    }
    // Reached only by a value outside the enumerators.
    return range.min;
}

// The position is trunc(100·log10(f) - 100): 20 Hz gives 30, 1 kHz gives 200 and 20 kHz gives 330.
int FrequencyToPosition(double hertz) {
    // Below 1 Hz the logarithm runs away; such values only come from a broken source.
    const double f = std::max(hertz, 1.0);
    return static_cast<int>(std::trunc(100 * std::log10(f) - 100));
}

// Positions clamp to -100..700, and the result rounds half up: 200 gives 1000 Hz, and 30 gives
// 19.95, stored as 20.
int32_t PositionToFrequency(int position) {
    const double p = std::clamp(position, -100, 700);
    return static_cast<int32_t>(std::floor(std::pow(10.0, (p + 100) * 0.01) + 0.5));
}

int32_t FrequencyFromDrag(double hertz) {
    // A non-finite drag gives 20 Hz. Finite values are clamped only to 0..1e9; the 20..20000 range
    // is not applied here.
    if (!std::isfinite(hertz)) return 20;
    return TruncRaw(std::clamp(hertz, 0.0, 1e9));
}

// Non-finite input gives raw 150, 0 dB, and 3 dB gives 180. The result is not clamped to 0..300.
int32_t EqGainFromDb(double db) {
    if (!std::isfinite(db)) return 150;
    return TruncRaw(std::clamp(db, -1e6, 1e6) * 10 + 150);
}

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// The units each scale may carry after its number.
bool UnitFits(Scale scale, std::string_view unit) {
    // The unit arrives lower-cased and trimmed from CheckTyped. An empty unit always fits, and
    // Pan, Q, Ratio and Switch accept no other unit.
    if (unit.empty()) return true;
    switch (scale) {
        case Scale::Level:
        case Scale::Threshold:
        case Scale::EqGain:
        case Scale::MakeupGain:
        case Scale::PreampGain: return unit == "db";
        case Scale::Frequency: return unit == "hz";
        case Scale::Slope: return unit == "db/oct" || unit == "db";
        case Scale::Attack:
        case Scale::Release:
        case Scale::LimiterRelease:
        case Scale::DelayTime:
        case Scale::PreDelay: return unit == "ms";
        case Scale::ReverbTime: return unit == "s";
        case Scale::Feedback: return unit == "%";
        default: return false;
    }
}

}  // namespace

// Returns the typed number in "%.6f" form. It returns nothing when the text has no digits, a value
// a double cannot hold, or a unit the scale does not take. Switch words come back as "open" or
// "close", and "1.2khz" on Frequency gives "1200.000000".
std::optional<std::string> CheckTyped(Scale scale, std::string_view typed) {
    std::string text = Lower(Trimmed(typed));
    if (scale == Scale::Switch && (text == "open" || text == "close")) return text;
    // A ratio as it is shown, "1:4".
    if (scale == Scale::Ratio && text.starts_with("1:")) text = text.substr(2);
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    const std::size_t digitsFrom = at;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
    std::size_t digits = at - digitsFrom;
    if (at < text.size() && text[at] == '.') {
        ++at;
        const std::size_t fraction = at;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
        digits += at - fraction;
    }
    if (digits == 0) return std::nullopt;
    if (at < text.size() && text[at] == 'e') {
        std::size_t e = at + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
        const std::size_t expFrom = e;
        while (e < text.size() && std::isdigit(static_cast<unsigned char>(text[e]))) ++e;
        // An e with no exponent digits stays in the unit text, where it fails the unit check.
        if (e > expFrom) at = e;
    }
    const std::string number = text.substr(0, at);
    double value = 0;
    try {
        // stod throws out_of_range for a value a double cannot hold; digits were found, so it
        // cannot see an invalid argument.
        value = std::stod(number);
    } catch (...) {
        return std::nullopt;  // out of range of a double
    }
    if (!std::isfinite(value)) return std::nullopt;
    // Far past every range: the clamp that follows gives the same step.
    value = std::clamp(value, -1e9, 1e9);
    std::string_view rest = Trimmed(std::string_view(text).substr(at));
    // "1k", "1.2khz": thousands of hertz.
    if (scale == Scale::Frequency && rest.starts_with("k")) {
        value *= 1000;
        rest.remove_prefix(1);
    }
    if (!UnitFits(scale, rest)) return std::nullopt;
    // Clamped again because the k multiplication can push a value past 1e9.
    value = std::clamp(value, -1e9, 1e9);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6f", value);
    return std::string(buffer);
}

}  // namespace veldar
