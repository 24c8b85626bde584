/*
 * Chooses the folder for the game's data by trying candidates in a fixed order and returning the
 * first that qualifies. The one-argument Resolve reads the environment and passes the values to
 * the three-argument one, which makes the whole decision, so it can be run with made-up values.
 * Nothing here creates the folder or checks that it exists.
 */
#include "engine/prefs/DataFolder.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <system_error>

namespace engine {
namespace {

std::optional<std::string> Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// The XDG rules say a relative value is invalid and must be ignored; an empty one counts as unset.
bool IsAbsolute(const std::optional<std::string>& dir) {
    return dir && !dir->empty() && std::filesystem::path(*dir).is_absolute();
}

std::filesystem::path CurrentFolderFallback() {
    std::error_code ec;
    std::filesystem::path here = std::filesystem::current_path(ec);
    // If the current folder cannot be read, the result stays relative and follows later changes of
    // working directory.
    std::filesystem::path fallback = (ec ? std::filesystem::path(".") : here) / DataFolder::FALLBACK_FOLDER;
    Log::Warning("data folder: HOME is unset or not absolute, using " + fallback.string());
    return fallback;
}

}  // namespace

std::filesystem::path DataFolder::Resolve(const std::optional<std::string>& overrideDir) {
    return Resolve(overrideDir, Env("XDG_DATA_HOME"), Env("HOME"));
}

std::filesystem::path DataFolder::Resolve(const std::optional<std::string>& overrideDir,
                                          const std::optional<std::string>& xdgDataHome,
                                          const std::optional<std::string>& home) {
    // An override is taken as given, even a relative one.
    if (overrideDir && !overrideDir->empty()) return *overrideDir;
    if (overrideDir) Log::Warning("data folder: empty --data-dir ignored");
    if (IsAbsolute(xdgDataHome)) return std::filesystem::path(*xdgDataHome) / APP_FOLDER;
    if (IsAbsolute(home)) return std::filesystem::path(*home) / ".local" / "share" / APP_FOLDER;
    return CurrentFolderFallback();
}

}  // namespace engine
