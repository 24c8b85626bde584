#pragma once
#include <filesystem>
#include <string>

namespace engine {

// Keeps a second copy of the game off the data folder this one plays on: an advisory
// lock on "<folder>/outpost16.lock", held while this object lives. The kernel drops
// it when the process ends, however it ends, so a kill never leaves the folder locked.
// A folder, FIFO or link at the name is moved aside as "outpost16.lock.aside" and the
// lock taken on a fresh file; a link is never followed.
class DataFolderLock {
public:
    static constexpr const char* FILE_NAME = "outpost16.lock";

    // Creates the folder if needed and takes the lock without waiting.
    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    bool Held() const { return fd >= 0; }
    // Another process holds the lock (as opposed to a folder that cannot be locked at all).
    bool HeldElsewhere() const { return heldElsewhere; }
    // Whether the game may play on the folder: locked, or the folder takes no new file at
    // all (missing and not creatable, read-only, full), where no copy can save either.
    bool MayPlay() const { return Held() || folderRefusesFiles; }
    // Why the lock was not taken; empty when it was.
    const std::string& Error() const { return error; }

private:
    int fd = -1;
    bool heldElsewhere = false;
    bool folderRefusesFiles = false;
    std::string error;

    bool Open(const std::filesystem::path& path);
    void Lock(const std::filesystem::path& folder, const std::filesystem::path& path);
};

}  // namespace engine
