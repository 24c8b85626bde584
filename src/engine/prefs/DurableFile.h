#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

enum class ReadStatus { OK, MISSING, FAILED };

struct ReadResult {
    ReadStatus status = ReadStatus::FAILED;
    std::string text;
    std::string error;
};

// POSIX file steps that leave a file either whole-old or whole-new when the process
// dies at any instant.
class DurableFile {
public:
    // Reads a regular file of at most maxBytes; a bigger one is refused without reading it.
    static ReadResult Read(const std::filesystem::path& path, size_t maxBytes);
    // Writes "<path>.tmp", fsyncs it, renames it over path and fsyncs the folder. Anything
    // but a regular file standing at either name (a folder, FIFO or link left behind) is
    // moved aside as "<name>.aside" first, so one leftover cannot make every save fail.
    static bool Write(const std::filesystem::path& path, std::string_view text, std::string& error);
    // Moves anything but a regular file at `path` (a folder, FIFO, socket or link, dangling
    // or not) aside as "<path>.aside", with a warning; a missing or regular one is left alone.
    static bool ClearWay(const std::filesystem::path& path, std::string& error);
    // Renames path to target, replacing an older target.
    static bool MoveAside(const std::filesystem::path& path, const std::filesystem::path& target, std::string& error);
    static std::filesystem::path TempPath(const std::filesystem::path& path);
    static std::filesystem::path AsidePath(const std::filesystem::path& path);
};

}  // namespace engine
