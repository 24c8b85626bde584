#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Where the game keeps its data: --data-dir, else $XDG_DATA_HOME/outpost16, else
// $HOME/.local/share/outpost16, else ./outpost16-data.
class DataFolder {
public:
    static constexpr const char* APP_FOLDER = "outpost16";
    static constexpr const char* FALLBACK_FOLDER = "outpost16-data";

    // Reads XDG_DATA_HOME and HOME from the environment.
    static std::filesystem::path Resolve(const std::optional<std::string>& overrideDir);
    // The same with the environment passed in (nullopt for an unset variable).
    static std::filesystem::path Resolve(const std::optional<std::string>& overrideDir,
                                         const std::optional<std::string>& xdgDataHome,
                                         const std::optional<std::string>& home);
};

}  // namespace engine
