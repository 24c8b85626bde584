#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct StoreParseResult {
    bool ok = false;
    std::string error;  // why the whole file was refused
    std::map<std::string, int> ints;
    std::map<std::string, std::string> strings;
    std::vector<std::string> warnings;  // the first few skipped entries
    size_t skipped = 0;                 // every skipped entry, listed or not
};

// The text form of a preference store:
// {"format":"outpost16-prefs","version":1,"ints":{...},"strings":{...}}
class StoreFormat {
public:
    static constexpr const char* FORMAT_MARKER = "outpost16-prefs";
    static constexpr int VERSION = 1;
    // The format itself nests two levels; anything much deeper is hostile.
    static constexpr int MAX_DEPTH = 32;
    static constexpr size_t MAX_WARNINGS = 20;

    // Never throws: a file that cannot be trusted as a whole comes back with ok == false,
    // single entries of the wrong type are skipped and listed in warnings.
    static StoreParseResult Parse(std::string_view text);
    // Invalid UTF-8 is replaced rather than thrown on, so a flush cannot fail on content.
    static std::string Serialize(const std::map<std::string, int>& ints,
                                 const std::map<std::string, std::string>& strings);
};

}  // namespace engine
