/*
 * Makes a uniquely named temporary folder for the object's lifetime; when that fails the path
 * stays empty, and the destructor then removes nothing.
 */
#include "engine/prefs/ScratchFolder.h"

#include <cstdlib>
#include <string>
#include <system_error>

namespace engine {

ScratchFolder::ScratchFolder(std::string_view prefix) {
    std::error_code failed;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(failed);
    if (failed) return;
    std::string pattern = (temp / (std::string(prefix) + "-XXXXXX")).string();
    // mkdtemp overwrites the six X characters in place, so the pattern must be a writable buffer.
    if (::mkdtemp(pattern.data())) path = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
}

}  // namespace engine
