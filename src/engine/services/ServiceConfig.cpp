#include "engine/services/ServiceConfig.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {
constexpr const char* APP_KEY = "adAppKey";
constexpr const char* TOKENS = "attributionTokens";
constexpr const char* INSTALL_FOLDER = "config";
// The file has two levels; anything nested deeper is dropped while parsing, so a
// hostile file cannot build a deep tree.
constexpr int MAX_DEPTH = 3;

std::string Where(std::string_view origin) { return "services config " + std::string(origin) + ": "; }

// A name from the file as it may appear in the log: printable and short.
std::string Shown(std::string_view name) {
    constexpr size_t LONGEST = 40;
    std::string out;
    // Each byte outside printable ASCII becomes '?', so a line break in a name cannot split a log
    // line. A 50-character name comes out as its first 40 characters plus "...".
    for (char c : name.substr(0, LONGEST)) out += (c >= ' ' && c <= '~') ? c : '?';
    return name.size() > LONGEST ? out + "..." : out;
}

std::filesystem::path ExecutableFolder() {
    std::error_code ec;
    // On Linux this link points to the running program. Where it cannot be read, the empty result
    // makes SearchPaths leave out the install folder.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

bool Exists(const std::filesystem::path& path) {
    // With an error code the check does not throw: a path that cannot be examined counts as absent
    // and the search moves on.
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

void ReadAppKey(const nlohmann::json& root, std::string_view origin, ServiceConfig& out) {
    auto it = root.find(APP_KEY);
    if (it == root.end()) return Log::Error(Where(origin) + "no \"" + APP_KEY + "\"; ads run without an app key");
    if (!it->is_string()) return Log::Error(Where(origin) + "\"" + APP_KEY + "\" is not a string; ignored");
    out.appKey = it->get<std::string>();
}

void ReadTokens(const nlohmann::json& root, std::string_view origin, ServiceConfig& out) {
    auto it = root.find(TOKENS);
    if (it == root.end()) return Log::Error(Where(origin) + "no \"" + TOKENS + "\"; attribution is off");
    if (!it->is_object()) return Log::Error(Where(origin) + "\"" + TOKENS + "\" is not an object; ignored");
    for (const auto& [event, token] : it->items()) {
        // The event name is ours to show; the token stays out of the log.
        if (!token.is_string() || !ServiceConfig::IsValidToken(token.get<std::string>())) {
            Log::Error(Where(origin) + "token of \"" + Shown(event) +
                       "\" is not 6 lower-case letters or digits; ignored");
            // A bad token costs only its own event; the remaining ones are still read.
            continue;
        }
        out.attributionTokens[event] = token.get<std::string>();
    }
}
}  // namespace

std::string ServiceConfig::Token(std::string_view event) const {
    // The map's transparent comparator lets find take the string_view without building a string.
    auto it = attributionTokens.find(event);
    return it == attributionTokens.end() ? std::string() : it->second;
}

std::vector<std::filesystem::path> ServiceConfig::SearchPaths(const std::filesystem::path& dataFolder) {
    std::vector<std::filesystem::path> paths;
    if (!dataFolder.empty()) paths.push_back(dataFolder / FILE_NAME);
    if (auto exe = ExecutableFolder(); !exe.empty()) paths.push_back(exe / INSTALL_FOLDER / FILE_NAME);
#ifdef __EMSCRIPTEN__
    paths.push_back(std::filesystem::path(PACKED_FOLDER) / FILE_NAME);
#endif
#ifdef OUTPOST_CONFIG_DIR
    paths.push_back(std::filesystem::path(OUTPOST_CONFIG_DIR) / FILE_NAME);
#endif
    return paths;
}

ServiceConfig ServiceConfig::Load(const std::filesystem::path& dataFolder) {
    // The first file that exists decides. If it turns out broken, the result is empty and later
    // paths are not tried.
    for (const auto& path : SearchPaths(dataFolder))
        if (Exists(path)) return ReadFile(path);
    Log::Error(std::string("services config: no ") + FILE_NAME +
               " in the data folder, next to the program or in the source tree; ads and attribution run without keys");
    return {};
}

ServiceConfig ServiceConfig::ReadFile(const std::filesystem::path& path) {
    std::string origin = path.string();
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        Log::Error(Where(origin) + "cannot be read (" + ec.message() + ")");
        return {};
    }
    // Checked before the buffer is allocated, so an oversized file is not loaded. Exactly 65536
    // bytes still passes.
    if (size > MAX_FILE_BYTES) {
        Log::Error(Where(origin) + "larger than " + std::to_string(MAX_FILE_BYTES) + " bytes; ignored");
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    std::string text(static_cast<size_t>(size), '\0');
    // A file that shrank after its size was taken fails here as a short read. An empty file gets
    // through and is turned down by Parse as invalid JSON.
    if (!in || !in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
        Log::Error(Where(origin) + "cannot be read");
        return {};
    }
    ServiceConfig config = Parse(text, origin);
    // Set even when Parse rejected the text, so source tells which file was read, not that its
    // content was valid.
    config.source = path;
    return config;
}

ServiceConfig ServiceConfig::Parse(std::string_view text, std::string_view origin) {
    ServiceConfig config;
    auto shallow = [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) { return depth <= MAX_DEPTH; };
    // No exceptions: the parser's message may quote the file, secrets included.
    nlohmann::json root = nlohmann::json::parse(text.begin(), text.end(), shallow, false);
    // With exceptions off, a syntax error shows up as a discarded value, which must be caught
    // before the tree is used.
    if (root.is_discarded()) {
        Log::Error(Where(origin) + "not valid JSON; ads and attribution run without keys");
        return config;
    }
    if (!root.is_object()) {
        Log::Error(Where(origin) + "top level is not an object; ads and attribution run without keys");
        return config;
    }
    ReadAppKey(root, origin, config);
    ReadTokens(root, origin, config);
    return config;
}

bool ServiceConfig::IsValidToken(std::string_view token) {
    // "ab12cd" passes; "ab12c" fails here on length and "AB12CD" fails below on its capitals.
    if (token.size() != TOKEN_LENGTH) return false;
    for (char c : token)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

std::string ServiceConfig::Masked(std::string_view secret) {
    constexpr size_t SHOWN = 2;
    constexpr size_t SHORTEST_SHOWN = 8;  // below this, two characters give too much away
    // Seven characters give only stars, eight give two characters and stars. The number of stars
    // is fixed, so it does not reveal the secret's length.
    if (secret.size() < SHORTEST_SHOWN) return std::string("****");
    return std::string(secret.substr(0, SHOWN)) + "****";
}

}  // namespace engine
