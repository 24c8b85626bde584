#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// Conversions between clock instants and the text kept in the save: the offline
// time as a 64-bit date value (100-ns ticks since 0001-01-01 UTC, kind bits marking
// UTC), the claim time as "MM/dd/yyyy HH:mm:ss" in UTC, and ISO text for the
// console's --clock. All of it is UTC; no locale or time zone is consulted.
class DateStamp {
public:
    using Instant = std::chrono::time_point<std::chrono::system_clock, std::chrono::milliseconds>;

    // Instants outside years 1..9999 are clamped to that range.
    static int64_t ToBinary(Instant utc);
    // Ignores the kind bits; nullopt when the ticks fall past year 9999.
    static std::optional<Instant> FromBinary(int64_t value);

    static std::string OfflineText(Instant utc);
    static std::optional<Instant> ParseOfflineText(std::string_view text);

    // To the second, e.g. "03/01/2026 12:00:00".
    static std::string ClaimText(Instant utc);
    static std::optional<Instant> ParseClaimText(std::string_view text);

    // "2026-03-01T12:00:00Z", optionally with fractional seconds, and "Z" or a
    // "+HH:MM" / "-HH:MM" offset. A text without a zone is refused.
    static std::optional<Instant> ParseIso(std::string_view text);

    static Instant Earliest();  // 0001-01-01T00:00:00.000Z
    static Instant Latest();    // 9999-12-31T23:59:59.999Z
};

}  // namespace game
