#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Short money text for the HUD: 1234 -> "1.23K", 2147483647 -> "2.14B".
// Past "T" the suffixes run a..z (no k, it would read as thousands), then aa..az,
// ba..bz and so on. The list is built lazily and shared by every caller; the game
// formats from one thread only.
class SuffixFormat {
public:
    static inline std::vector<std::string> suffixList;
    static inline int generationCount = 0;
    // Set by FormatWithSuffix and read by FormatNumberWithSuffix.
    static inline bool negative = false;

    static std::string FormatWithSuffix(int num);
    // `digits` is a plain magnitude; the sign comes from `negative`.
    static std::string FormatNumberWithSuffix(std::string_view digits);
    // Suffix for the thousands group `id` (0 = none, 1 = K, ...); "" for ids past "zz".
    static std::string GetSuffixForNumber(int id);
    static std::vector<std::string> CreateFirstSuffix();
    static void IncreaseSuffixList(std::vector<std::string>& list, int index);

    // Highest id with a suffix: 5 base, 25 single letters, 26 generations of 26.
    static constexpr int LAST_SUFFIX_INDEX = 5 + 25 + 26 * 26 - 1;
};

}  // namespace game
