/*
 * Turns floating numbers into text and back, with a portable route that needs no floating
 * overloads from the standard library. Formatting searches for the fewest digits that survive a
 * round trip, lays them out both plainly and with an exponent, and keeps the shorter text. Parsing
 * first measures how much of the input is a number, then gives just that stretch to strtof or
 * strtod. The portable functions are compiled in either build; the outer ones go to the library
 * where it has the overloads and to the portable ones elsewhere.
 */
#include "engine/core/Chars.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace engine {
namespace {

// The fewest significant digits that read back as `value`, and the decimal exponent of the first.
template <class F>
void ShortestDigits(F value, std::string& digits, int& exponent) {
    // 9 digits identify any float and 17 any double, so the last pass can stop without a match.
    constexpr int MAX_DIGITS = sizeof(F) == 4 ? 9 : 17;
    char buffer[64];
    for (int precision = 1; precision <= MAX_DIGITS; precision++) {
        // The precision of `%e` counts digits after the point, hence the minus one. For 0.25 one
        // digit does not read back, two give 2.5e-01: digits "25", exponent -1.
        std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, static_cast<double>(value));
        // A float is read with strtof because going through double would round twice.
        F back = sizeof(F) == 4 ? static_cast<F>(std::strtof(buffer, nullptr))
                                : static_cast<F>(std::strtod(buffer, nullptr));
        if (back == value || precision == MAX_DIGITS) break;
    }
    // buffer: d[.ddd]e[+-]XX
    const char* e = std::strchr(buffer, 'e');
    digits.clear();
    for (const char* p = buffer; p < e; p++)
        if (*p >= '0' && *p <= '9') digits += *p;
    exponent = std::atoi(e + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

// The exponent gets a sign and at least two digits: "15" with -7 becomes 1.5e-07.
std::string Scientific(const std::string& digits, int exponent) {
    std::string out(1, digits[0]);
    if (digits.size() > 1) out += "." + digits.substr(1);
    char tail[16];
    std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return out + tail;
}

// `magnitude` is the value itself: a whole number written out in full is as long
// as its shortest digits padded with zeros, and the library picks the exact one.
std::string Fixed(const std::string& digits, int exponent, double magnitude) {
    int count = static_cast<int>(digits.size());
    // The zeros fill the places between the point and the first digit: "15" with exponent -3 gets
    // two, giving 0.0015.
    if (exponent < 0) return "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    // No digit falls after the point here. The buffer has room for the largest double, which is
    // 309 digits long.
    if (count <= exponent + 1) {
        char whole[400];
        std::snprintf(whole, sizeof whole, "%.0f", magnitude);
        return whole;
    }
    // The point goes after exponent + 1 digits: "1234" with exponent 1 gives 12.34.
    return digits.substr(0, static_cast<size_t>(exponent + 1)) + "." + digits.substr(static_cast<size_t>(exponent + 1));
}

template <class F>
std::to_chars_result Format(char* first, char* last, F value) {
    std::string text;
    if (std::isnan(value))
        text = std::signbit(value) ? "-nan" : "nan";
    else if (std::isinf(value))
        text = value < 0 ? "-inf" : "inf";
    else if (value == 0)
        text = std::signbit(value) ? "-0" : "0";
    else {
        std::string digits;
        int exponent = 0;
        // Works on the magnitude; the sign is put back once a form is chosen. 10000 stays plain
        // since 1e+04 is equally long, while 100000 becomes 1e+05.
        ShortestDigits(std::fabs(value), digits, exponent);
        std::string fixed = Fixed(digits, exponent, std::fabs(static_cast<double>(value))),
                    scientific = Scientific(digits, exponent);
        // The shorter of the two forms; the plain one on a tie.
        text = (std::signbit(value) ? "-" : "") + (scientific.size() < fixed.size() ? scientific : fixed);
    }
    // A short buffer is left untouched. On success no terminating null is written, so the returned
    // pointer is the only mark of the end.
    if (static_cast<size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// How much of [first, last) forms a number in the syntax from_chars reads.
size_t NumberLength(const char* first, const char* last) {
    const char* p = first;
    if (p < last && *p == '-') p++;
    // Compares without regard to case, as setting bit 0x20 lowers a letter; `w` must be lower
    // case. The length check keeps reads inside the range.
    auto word = [&](const char* w) {
        size_t n = std::strlen(w);
        if (static_cast<size_t>(last - p) < n) return false;
        for (size_t i = 0; i < n; i++)
            if ((p[i] | 0x20) != w[i]) return false;
        return true;
    };
    // The long word goes first, or "infinity" would match as "inf" and leave five characters
    // behind.
    if (word("infinity")) return static_cast<size_t>(p + 8 - first);
    if (word("inf") || word("nan")) return static_cast<size_t>(p + 3 - first);
    // One digit on either side of the point is enough: "5." and ".5" count whole, "." and "-" give
    // 0.
    const char* digitsStart = p;
    while (p < last && IsDigit(*p)) p++;
    bool any = p > digitsStart;
    if (p < last && *p == '.') {
        const char* fraction = ++p;
        while (p < last && IsDigit(*p)) p++;
        any = any || p > fraction;
        if (!any) return 0;
    }
    if (!any) return 0;
    // An exponent counts only if it has digits; otherwise the number ends before the 'e', so "2e+"
    // has length 1 and "2e+3" length 4.
    if (p < last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q < last && (*q == '+' || *q == '-')) q++;
        const char* exponentDigits = q;
        while (q < last && IsDigit(*q)) q++;
        if (q > exponentDigits) p = q;
    }
    return static_cast<size_t>(p - first);
}

template <class F>
std::from_chars_result Parse(const char* first, const char* last, F& value) {
    size_t length = NumberLength(first, last);
    if (length == 0) return {first, std::errc::invalid_argument};
    // The copy ends with a null, which strtod needs, and holds no more than was measured, so of
    // "0x10" strtod sees just "0" and cannot read it as hexadecimal.
    std::string text(first, length);
    // strtod does not clear errno on success, so an older ERANGE would look like a failure of this
    // call.
    errno = 0;
    char* end = nullptr;
    F parsed = sizeof(F) == 4 ? static_cast<F>(std::strtof(text.c_str(), &end))
                              : static_cast<F>(std::strtod(text.c_str(), &end));
    // strtod also reports ERANGE for a result that is merely subnormal, which from_chars takes.
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) return {first + length, std::errc::result_out_of_range};
    // Reached on success only; after an error the caller's value is unchanged.
    value = parsed;
    return {first + length, std::errc()};
}

}  // namespace

namespace portable {
std::to_chars_result FormatFloat(char* first, char* last, double value) { return Format(first, last, value); }
std::to_chars_result FormatFloat(char* first, char* last, float value) { return Format(first, last, value); }
std::from_chars_result ParseFloat(const char* first, const char* last, double& value) {
    return Parse(first, last, value);
}
std::from_chars_result ParseFloat(const char* first, const char* last, float& value) {
    return Parse(first, last, value);
}
}  // namespace portable

#if defined(__cpp_lib_to_chars)

std::to_chars_result FormatFloat(char* first, char* last, double value) { return std::to_chars(first, last, value); }
std::to_chars_result FormatFloat(char* first, char* last, float value) { return std::to_chars(first, last, value); }
std::from_chars_result ParseFloat(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}
std::from_chars_result ParseFloat(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value);
}

#else

std::to_chars_result FormatFloat(char* first, char* last, double value) {
    return portable::FormatFloat(first, last, value);
}
std::to_chars_result FormatFloat(char* first, char* last, float value) {
    return portable::FormatFloat(first, last, value);
}
std::from_chars_result ParseFloat(const char* first, const char* last, double& value) {
    return portable::ParseFloat(first, last, value);
}
std::from_chars_result ParseFloat(const char* first, const char* last, float& value) {
    return portable::ParseFloat(first, last, value);
}

#endif

}  // namespace engine
