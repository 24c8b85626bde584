#pragma once
#include <filesystem>
#include <string_view>

namespace engine {

// A fresh folder under the system's temporary folder, removed with everything in
// it when this goes. Runs that must never touch the player's own save (reports,
// benchmarks, tests) play on one. Path() is empty when none could be made.
class ScratchFolder {
public:
    explicit ScratchFolder(std::string_view prefix = "outpost16");
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

}  // namespace engine
