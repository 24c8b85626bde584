/*
 * Shortens a number to at most three leading digits, two decimals and a suffix for its power of a
 * thousand. FormatWithSuffix records the sign and passes on the magnitude's digits;
 * FormatNumberWithSuffix cuts them as text and asks GetSuffixForNumber, which grows the shared
 * list on demand.
 */
#include "game/core/SuffixFormat.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Log.h"

namespace game {
namespace {
constexpr int LAST_GENERATION = 26;  // 'z' as the leading letter

void TrimTrailing(std::string& text, char c) {
    while (!text.empty() && text.back() == c) text.pop_back();
}
}  // namespace

std::string SuffixFormat::FormatWithSuffix(int num) {
    negative = num < 0;
    // Widened first so INT_MIN has a magnitude.
    int64_t magnitude = num;
    if (magnitude < 0) magnitude = -magnitude;
    return FormatNumberWithSuffix(std::to_string(magnitude));
}

std::string SuffixFormat::FormatNumberWithSuffix(std::string_view digits) {
    const std::string sign = negative ? "-" : "";
    const size_t count = digits.size();
    if (count < 4) return sign + std::string(digits);
    const size_t exponent = count - 1;
    const size_t lead = exponent % 3 + 1;
    // Digits are cut, not rounded: "12345" has exponent 4 and lead 2, giving "12.34" and group 1,
    // so 12.34K.
    std::string text = std::string(digits.substr(0, lead)) + "." + std::string(digits.substr(lead, 2));
    TrimTrailing(text, '0');
    // The point goes only after the zeros: "1.00" becomes "1." and then "1".
    TrimTrailing(text, '.');
    const size_t group = std::min<size_t>(exponent / 3, LAST_SUFFIX_INDEX + 1);
    return sign + text + GetSuffixForNumber(static_cast<int>(group));
}

std::string SuffixFormat::GetSuffixForNumber(int id) {
    if (id < 0 || id > LAST_SUFFIX_INDEX) {
        engine::Log::Warning("SuffixFormat: no suffix for group " + std::to_string(id));
        return "";
    }
    if (suffixList.empty()) suffixList = CreateFirstSuffix();
    if (id >= static_cast<int>(suffixList.size())) IncreaseSuffixList(suffixList, id);
    if (id >= static_cast<int>(suffixList.size())) return "";
    return suffixList[id];
}

std::vector<std::string> SuffixFormat::CreateFirstSuffix() { return {"", "K", "M", "B", "T"}; }

void SuffixFormat::IncreaseSuffixList(std::vector<std::string>& list, int index) {
    index = std::min(index, LAST_SUFFIX_INDEX);
    // Whole generations are added: id 5 brings in a..z without k as ids 5 to 29, and id 30 brings
    // in aa..az. generationCount must advance with the list, as it alone picks the next letters.
    while (static_cast<int>(list.size()) - 1 < index && generationCount <= LAST_GENERATION) {
        for (char c = 'a'; c <= 'z'; ++c) {
            if (generationCount == 0) {
                if (c != 'k') list.emplace_back(1, c);
            } else {
                list.push_back(std::string{static_cast<char>('a' + generationCount - 1), c});
            }
        }
        generationCount++;
    }
}

}  // namespace game
