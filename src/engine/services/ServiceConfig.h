#pragma once
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The keys of the outside services, read from a configuration file so that no
// secret lives in the code: the ad app key and the attribution tokens by event
// name. The app key is never logged or printed as it stands; use Masked().
//
// File format:
//   { "adAppKey": "...", "attributionTokens": { "LEVEL_START": "ab12cd", ... } }
struct ServiceConfig {
    static constexpr const char* FILE_NAME = "services.json";
    static constexpr size_t MAX_FILE_BYTES = 64 * 1024;
    static constexpr size_t TOKEN_LENGTH = 6;
    // Where the web's data pack keeps the file (free of the builder's folders).
    static constexpr const char* PACKED_FOLDER = "/config";

    std::string appKey;
    std::map<std::string, std::string, std::less<>> attributionTokens;
    std::filesystem::path source;  // the file read, empty when none was found

    // The token of `event`, or "" when none is configured.
    std::string Token(std::string_view event) const;

    // Reads the first file of SearchPaths() that exists. A missing or broken file
    // logs an error and yields empty values.
    static ServiceConfig Load(const std::filesystem::path& dataFolder);
    // The data folder's own file, then the default installed next to the
    // executable (on the web: packed under PACKED_FOLDER), then the one of the source tree.
    static std::vector<std::filesystem::path> SearchPaths(const std::filesystem::path& dataFolder);
    // Reads one file; errors name the file and the fault, never a value.
    static ServiceConfig ReadFile(const std::filesystem::path& path);
    // Parses the text of a file; `origin` names it in errors.
    static ServiceConfig Parse(std::string_view text, std::string_view origin);
    // A token is 6 lower-case letters or digits.
    static bool IsValidToken(std::string_view token);
    // The first two characters and stars, e.g. "ab****"; only stars for short texts.
    static std::string Masked(std::string_view secret);
};

}  // namespace engine
