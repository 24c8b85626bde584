#include "engine/prefs/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/prefs/DurableFile.h"

namespace engine {
namespace {

// O_NONBLOCK: a FIFO that appears under the name must not hang the start; O_NOFOLLOW:
// a link planted there is refused instead of creating or locking its target.
constexpr int OPEN_FLAGS = O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW;

bool Missing(const std::filesystem::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

}  // namespace

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path path = folder / FILE_NAME;
    // A folder, FIFO or link at the name would switch the lock off; it goes aside first.
    if (!DurableFile::ClearWay(path, error)) return;
    if (Open(path)) Lock(folder, path);
}

DataFolderLock::~DataFolderLock() {
    if (fd >= 0) ::close(fd);
}

bool DataFolderLock::Open(const std::filesystem::path& path) {
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | OPEN_FLAGS, 0644);
    // flock needs no write access: a read-only lock file (or folder) still locks.
    if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(path.c_str(), O_RDONLY | OPEN_FLAGS);
    if (fd >= 0) return true;
    const int err = errno;
    error = "cannot open " + path.string() + ": " + std::strerror(err);
    // Nothing at the name and none can be made: the store cannot save here either.
    folderRefusesFiles = Missing(path);
    return false;
}

void DataFolderLock::Lock(const std::filesystem::path& folder, const std::filesystem::path& path) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = path.string() + " is not a regular file";
    } else if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        heldElsewhere = err == EWOULDBLOCK;
        error = heldElsewhere ? "another copy of the game is using " + folder.string()
                              : "cannot lock " + path.string() + ": " + std::strerror(err);
    } else {
        return;
    }
    ::close(fd);
    fd = -1;
}

}  // namespace engine
