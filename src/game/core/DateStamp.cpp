/*
 * Converts between millisecond UTC instants and three stored or typed forms: a 64-bit tick value,
 * month-first claim text and ISO text. Writers clamp an instant to years 1 to 9999 first, while
 * parsers refuse bad input with nullopt and never repair it. The two text parsers cut out fixed
 * columns with Digits and let Compose judge all the fields together.
 */
#include "game/core/DateStamp.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace game {
namespace {
using namespace std::chrono;
using Instant = DateStamp::Instant;

constexpr int64_t TICKS_PER_MS = 10000;
constexpr int64_t EPOCH_TICKS = 621355968000000000;  // 1970-01-01 in ticks since 0001-01-01
constexpr int64_t MAX_TICKS = 3155378975999999999;   // 9999-12-31T23:59:59.9999999
constexpr uint64_t TICKS_MASK = 0x3FFFFFFFFFFFFFFFull;
constexpr uint64_t KIND_UTC = 0x8000000000000000ull;  // kind 2 in bits 62-63
// The division is exact here, while LATEST_MS drops the last 9999 ticks and so names the final
// whole millisecond of year 9999.
constexpr int64_t EARLIEST_MS = -EPOCH_TICKS / TICKS_PER_MS;
constexpr int64_t LATEST_MS = (MAX_TICKS - EPOCH_TICKS) / TICKS_PER_MS;

static_assert(sys_days{year{1} / 1 / 1}.time_since_epoch() == milliseconds{EARLIEST_MS});
static_assert(sys_days{year{10000} / 1 / 1}.time_since_epoch() == milliseconds{LATEST_MS + 1});

Instant Clamp(Instant utc) { return std::clamp(utc, DateStamp::Earliest(), DateStamp::Latest()); }

bool InRange(Instant utc) { return utc >= DateStamp::Earliest() && utc <= DateStamp::Latest(); }

// `count` decimal digits starting at `pos`, nothing else.
std::optional<int> Digits(std::string_view text, size_t pos, size_t count) {
    if (pos + count > text.size()) return std::nullopt;
    int value = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

bool CharAt(std::string_view text, size_t pos, char c) { return pos < text.size() && text[pos] == c; }

struct Fields {
    std::optional<int> year, month, day, hour, minute, second;
};

std::optional<Instant> Compose(const Fields& f) {
    // Missing fields are refused here, so callers can pass the results of Digits on unchecked.
    if (!f.year || !f.month || !f.day || !f.hour || !f.minute || !f.second) return std::nullopt;
    if (*f.year < 1 || *f.year > 9999) return std::nullopt;
    const year_month_day date{year{*f.year}, month{static_cast<unsigned>(*f.month)},
                              day{static_cast<unsigned>(*f.day)}};
    // ok() refuses dates such as February 30 or month 13. Digits yields no negative numbers, so
    // upper bounds are enough for the time; a leap second written as 60 is refused.
    if (!date.ok() || *f.hour > 23 || *f.minute > 59 || *f.second > 59) return std::nullopt;
    return Instant{sys_days{date}} + hours{*f.hour} + minutes{*f.minute} + seconds{*f.second};
}

// ".fff..." at `pos`: advances past every digit, keeps the first three as milliseconds.
std::optional<milliseconds> Fraction(std::string_view text, size_t& pos) {
    // No dot means no fraction, and `pos` stays where it is; a dot without a digit after it is an
    // error.
    if (!CharAt(text, pos, '.')) return milliseconds{0};
    size_t end = ++pos;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    if (end == pos) return std::nullopt;
    int ms = 0;
    // Missing places count as zero and extra ones are cut, not rounded: ".5" gives 500 and ".1239"
    // gives 123.
    for (size_t i = 0; i < 3; ++i) ms = ms * 10 + (pos + i < end ? text[pos + i] - '0' : 0);
    pos = end;
    return milliseconds{ms};
}

// "Z" or "+HH:MM" / "-HH:MM" filling the rest of the text: the local time's lead over UTC.
std::optional<minutes> Zone(std::string_view text, size_t pos) {
    // ParseIso passes position 19 even for a text of 17 or 18 characters, and substr throws when
    // the start lies past the end.
    const std::string_view rest = text.substr(std::min(pos, text.size()));
    if (rest == "Z" || rest == "z") return minutes{0};
    if (rest.size() != 6 || (rest[0] != '+' && rest[0] != '-') || rest[3] != ':') return std::nullopt;
    const std::optional<int> h = Digits(rest, 1, 2);
    const std::optional<int> m = Digits(rest, 4, 2);
    if (!h || !m || *h > 23 || *m > 59) return std::nullopt;
    const minutes offset = hours{*h} + minutes{*m};
    return rest[0] == '+' ? offset : -offset;
}
}  // namespace

Instant DateStamp::Earliest() { return Instant{milliseconds{EARLIEST_MS}}; }
Instant DateStamp::Latest() { return Instant{milliseconds{LATEST_MS}}; }

int64_t DateStamp::ToBinary(Instant utc) {
    // Clamping comes first so the product fits in 64 bits. The largest tick count is below 2^62,
    // so the kind bits never overlap it; the top bit makes the stored number negative.
    const int64_t ticks = Clamp(utc).time_since_epoch().count() * TICKS_PER_MS + EPOCH_TICKS;
    return static_cast<int64_t>(static_cast<uint64_t>(ticks) | KIND_UTC);
}

std::optional<Instant> DateStamp::FromBinary(int64_t value) {
    const uint64_t ticks = static_cast<uint64_t>(value) & TICKS_MASK;
    if (ticks > static_cast<uint64_t>(MAX_TICKS)) return std::nullopt;
    // Each term is divided by itself so times before 1970 round down too: one tick before the
    // epoch gives -1 ms, where dividing the difference would give 0.
    const int64_t ms = static_cast<int64_t>(ticks) / TICKS_PER_MS - EPOCH_TICKS / TICKS_PER_MS;
    return Instant{milliseconds{ms}};
}

std::string DateStamp::OfflineText(Instant utc) { return std::to_string(ToBinary(utc)); }

std::optional<Instant> DateStamp::ParseOfflineText(std::string_view text) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be one number: trailing characters, a leading space or plus sign, and
    // values past 64 bits are refused.
    if (text.empty() || ec != std::errc{} || ptr != end) return std::nullopt;
    return FromBinary(value);
}

std::string DateStamp::ClaimText(Instant utc) {
    // floor, not a cast, keeps times before 1970 right: -500 ms becomes second -1, written as
    // 12/31/1969 23:59:59. Flooring to days likewise leaves a time of day that is not negative.
    const sys_seconds secs = floor<seconds>(Clamp(utc));
    const sys_days date = floor<days>(secs);
    const year_month_day ymd{date};
    const hh_mm_ss<seconds> time{secs - date};
    char text[64];
    std::snprintf(text, sizeof text, "%02u/%02u/%04d %02d:%02d:%02d", static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()), static_cast<int>(ymd.year()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return text;
}

std::optional<Instant> DateStamp::ParseClaimText(std::string_view text) {
    if (text.size() != 19 || !CharAt(text, 2, '/') || !CharAt(text, 5, '/') || !CharAt(text, 10, ' ') ||
        !CharAt(text, 13, ':') || !CharAt(text, 16, ':')) {
        return std::nullopt;
    }
    // Compose takes the year first while the text starts with the month, so the columns are read
    // as 6, 0, 3.
    return Compose({Digits(text, 6, 4), Digits(text, 0, 2), Digits(text, 3, 2), Digits(text, 11, 2),
                    Digits(text, 14, 2), Digits(text, 17, 2)});
}

std::optional<Instant> DateStamp::ParseIso(std::string_view text) {
    if (!CharAt(text, 4, '-') || !CharAt(text, 7, '-') || !(CharAt(text, 10, 'T') || CharAt(text, 10, 't')) ||
        !CharAt(text, 13, ':') || !CharAt(text, 16, ':')) {
        return std::nullopt;
    }
    const std::optional<Instant> local = Compose({Digits(text, 0, 4), Digits(text, 5, 2), Digits(text, 8, 2),
                                                  Digits(text, 11, 2), Digits(text, 14, 2), Digits(text, 17, 2)});
    // The length of "2026-03-01T12:00:00"; Fraction then moves `pos` on to where the zone must
    // start.
    size_t pos = 19;
    const std::optional<milliseconds> fraction = Fraction(text, pos);
    const std::optional<minutes> offset = Zone(text, pos);
    if (!local || !fraction || !offset) return std::nullopt;
    // The offset is the lead over UTC, so it is taken away: 12:00 at "+02:00" is 10:00 UTC.
    const Instant utc = *local + *fraction - *offset;
    // The offset can push a valid local time out of range: the first hour of year 1 at "+01:00"
    // falls in the year before and is refused.
    if (!InRange(utc)) return std::nullopt;
    return utc;
}

}  // namespace game
