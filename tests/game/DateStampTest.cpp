/*
 * Checks DateStamp's conversions between an Instant and its stored forms: a signed 64-bit binary
 * value with its decimal text, a month-first claim text, and ISO 8601 text that is read here but
 * not written. Fixed literals pin the formats themselves, and round trips show that writer and
 * parser agree. Out-of-range instants are clamped when written to binary, while unusable input
 * gives std::nullopt when read. The tests share no state and can run in any order.
 */
#include "game/core/DateStamp.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

namespace game {
namespace {
using namespace std::chrono;
using Instant = DateStamp::Instant;

// Builds a UTC instant from calendar parts. The date is not validated: day 30 of February would
// roll over into March, so pass real dates only.
Instant At(int y, unsigned mo, unsigned d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return Instant{sys_days{year{y} / month{mo} / day{d}}} + hours{h} + minutes{mi} + seconds{s} + milliseconds{ms};
}

constexpr int64_t UTC_KIND = INT64_MIN;  // bit 63

TEST(DateStampBinary, MatchesKnownValues) {
    // The binary value is the count of 100 ns ticks since 0001-01-01 with bit 63 set. For 1970
    // that is INT64_MIN + 621355968000000000 = -8602016068854775808.
    EXPECT_EQ(DateStamp::ToBinary(At(1970, 1, 1)), -8602016068854775807LL - 1);
    EXPECT_EQ(DateStamp::ToBinary(At(2026, 3, 1, 12)), -8584292404854775807LL - 1);
    EXPECT_EQ(DateStamp::ToBinary(DateStamp::Earliest()), UTC_KIND);
    // Latest() ends in .999 s, so its ticks stop at ...9990000: one millisecond is 10000 ticks,
    // and the finer digits stay zero.
    EXPECT_EQ(DateStamp::ToBinary(DateStamp::Latest()), UTC_KIND | 3155378975999990000LL);
}

TEST(DateStampBinary, RoundTripsToTheMillisecond) {
    const Instant cases[] = {
        DateStamp::Earliest(),
        DateStamp::Latest(),
        At(1970, 1, 1),
        At(1969, 12, 31, 23, 59, 59, 999),
        At(2026, 3, 1, 12, 0, 0, 1),
        At(2024, 2, 29, 23, 59, 59, 500),
    };
    // The 1969 case lies 1 ms before the Unix epoch, so its count is negative, which catches
    // arithmetic that holds only from 1970 onwards.
    for (const Instant& t : cases) {
        EXPECT_EQ(DateStamp::FromBinary(DateStamp::ToBinary(t)), t) << t.time_since_epoch().count();
        EXPECT_EQ(DateStamp::ParseOfflineText(DateStamp::OfflineText(t)), t) << t.time_since_epoch().count();
    }
}

TEST(DateStampBinary, ClampsInstantsOutsideTheCalendar) {
    // Instant::max() and Instant::min() lie far outside years 1 to 9999, so converting to ticks
    // without clamping first would overflow or spill into the kind bits.
    EXPECT_EQ(DateStamp::FromBinary(DateStamp::ToBinary(Instant::max())), DateStamp::Latest());
    EXPECT_EQ(DateStamp::FromBinary(DateStamp::ToBinary(Instant::min())), DateStamp::Earliest());
}

TEST(DateStampBinary, ReadsAnyKindButRejectsTicksPastYear9999) {
    constexpr int64_t EPOCH_TICKS = 621355968000000000;
    constexpr int64_t MAX_TICKS = 3155378975999999999;
    constexpr int64_t LOCAL_KIND = int64_t{1} << 62;
    EXPECT_EQ(DateStamp::FromBinary(EPOCH_TICKS), At(1970, 1, 1));
    // The top two bits are a kind marker and are masked off. A local kind is read as the same
    // ticks, with no time zone shift.
    EXPECT_EQ(DateStamp::FromBinary(EPOCH_TICKS | LOCAL_KIND), At(1970, 1, 1));
    // The last 9999 ticks do not fill a millisecond and are dropped, which gives exactly Latest().
    EXPECT_EQ(DateStamp::FromBinary(MAX_TICKS | UTC_KIND), DateStamp::Latest());
    EXPECT_EQ(DateStamp::FromBinary((MAX_TICKS + 1) | UTC_KIND), std::nullopt);
    // With the kind bits removed, -1 and INT64_MAX both leave 2^62 - 1 = 4611686018427387903,
    // which is above MAX_TICKS.
    EXPECT_EQ(DateStamp::FromBinary(-1), std::nullopt);
    EXPECT_EQ(DateStamp::FromBinary(INT64_MAX), std::nullopt);
}

TEST(DateStampBinary, OfflineTextRejectsAnythingButOneInteger) {
    const char* cases[] = {"",
                           "abc",
                           "12x",
                           " -8602016068854775808",
                           "-8602016068854775808 ",
                           "+5",
                           "1.5",
                           "99999999999999999999",
                           "-99999999999999999999",
                           "-",
                           "0x10"};
    // The whole text must be one decimal integer that fits int64_t. Spaces, a plus sign, trailing
    // characters and 20-digit values are refused, not trimmed or saturated.
    for (const char* text : cases) EXPECT_EQ(DateStamp::ParseOfflineText(text), std::nullopt) << text;
    EXPECT_EQ(DateStamp::ParseOfflineText("-8602016068854775808"), At(1970, 1, 1));
}

TEST(DateStampClaim, FormatsUtcToTheSecond) {
    struct Case {
        Instant t;
        const char* text;
    };
    const Case cases[] = {
        {At(2026, 3, 1, 12), "03/01/2026 12:00:00"},
        {At(2026, 3, 1, 12, 0, 0, 999), "03/01/2026 12:00:00"},
        {At(1969, 12, 31, 23, 59, 59, 500), "12/31/1969 23:59:59"},
        {At(2024, 2, 29, 8, 5, 9), "02/29/2024 08:05:09"},
        {DateStamp::Earliest(), "01/01/0001 00:00:00"},
        {DateStamp::Latest(), "12/31/9999 23:59:59"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DateStamp::ClaimText(c.t), c.text);
        // Claim text drops the milliseconds, so the way back gives the floor. For 1969-12-31
        // 23:59:59.500, which is -500 ms, rounding toward zero would give 1970-01-01 00:00:00
        // instead.
        EXPECT_EQ(DateStamp::ParseClaimText(c.text), floor<seconds>(c.t)) << c.text;
    }
}

TEST(DateStampClaim, RejectsMalformedOrImpossibleDates) {
    const char* cases[] = {
        "",
        "02/29/2025 00:00:00",
        "02/29/1900 00:00:00",
        "02/30/2000 00:00:00",
        "04/31/2026 00:00:00",
        "13/01/2026 00:00:00",
        "00/01/2026 00:00:00",
        "01/00/2026 00:00:00",
        "01/01/0000 00:00:00",
        "12/31/2026 24:00:00",
        "12/31/2026 23:60:00",
        "12/31/2026 23:59:60",
        "3/1/2026 12:00:00",
        "03-01-2026 12:00:00",
        "03/01/2026T12:00:00",
        "03/01/2026 12:00:00 ",
        "03/01/2026 12:00",
        "0a/01/2026 12:00:00",
        "-3/01/2026 12:00:00",
        "03/01/2026 12:00:0\xff",
    };
    // Fields have fixed widths and separators, and dates follow the Gregorian leap rule: 1900 has
    // no 29 February, but 2000, divisible by 400, does.
    for (const char* text : cases) EXPECT_EQ(DateStamp::ParseClaimText(text), std::nullopt) << text;
    EXPECT_EQ(DateStamp::ParseClaimText("02/29/2000 00:00:00"), At(2000, 2, 29));
}

TEST(DateStampIso, ParsesZuluFractionsAndOffsets) {
    struct Case {
        const char* text;
        Instant t;
    };
    const Case cases[] = {
        {"2026-03-01T12:00:00Z", At(2026, 3, 1, 12)},
        {"2026-03-01T12:00:00.5Z", At(2026, 3, 1, 12, 0, 0, 500)},
        {"2026-03-01T12:00:00.123456789Z", At(2026, 3, 1, 12, 0, 0, 123)},
        {"2026-03-01T14:30:00+02:30", At(2026, 3, 1, 12)},
        {"2026-03-01T07:00:00.250-05:00", At(2026, 3, 1, 12, 0, 0, 250)},
        {"2026-03-01T00:30:00+01:00", At(2026, 2, 28, 23, 30)},
        {"2024-02-29T23:59:59Z", At(2024, 2, 29, 23, 59, 59)},
    };
    // The offset is subtracted to reach UTC: 14:30 at +02:30 is 12:00, and 00:30 on 1 March at
    // +01:00 falls back to 23:30 on 28 February. Fraction digits past the third are cut off.
    for (const Case& c : cases) EXPECT_EQ(DateStamp::ParseIso(c.text), c.t) << c.text;
}

TEST(DateStampIso, RejectsMalformedText) {
    const char* cases[] = {
        "",
        "garbage",
        "2026-03-01T12:00:00",
        "2026-03-01 12:00:00Z",
        "2026-02-30T12:00:00Z",
        "2026-03-01T25:00:00Z",
        "2026-03-01T12:00:00.Z",
        "2026-03-01T12:00:00+0200",
        "2026-03-01T12:00:00+24:00",
        "2026-03-01T12:00:00+02:60",
        "2026-03-01T12:00:00ZZ",
        "2026-03-01T12:00:00Z ",
        "26-03-01T12:00:00Z",
        "0001-01-01T00:30:00+01:00",
        "9999-12-31T23:30:00-01:00",
    };
    // The last two cases are well formed but leave the calendar once the offset is applied: 00:30
    // at +01:00 on the first day lands in year 0. Unlike ToBinary, the parser refuses them and
    // does not clamp.
    for (const char* text : cases) EXPECT_EQ(DateStamp::ParseIso(text), std::nullopt) << text;
}

}  // namespace
}  // namespace game
