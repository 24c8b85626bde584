/*
 * Takes an exclusive flock on a file in the data folder, and the open descriptor itself stands for
 * the held lock. Failures are left in the object's fields, so the caller has to ask Held() after
 * construction.
 */
#include "engine/prefs/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace engine {

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
    std::error_code ec;
    // The result is not checked: without the folder, the open below fails and its errno supplies
    // the message.
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path path = folder / FILE_NAME;
    // O_NONBLOCK: a FIFO planted under the name must not hang the start.
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
    if (fd < 0) {
        error = "cannot open " + path.string() + ": " + std::strerror(errno);
        return;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = path.string() + " is not a regular file";
    } else if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        heldElsewhere = errno == EWOULDBLOCK;
        error = heldElsewhere ? "another copy of the game is using " + folder.string()
                              : "cannot lock " + path.string() + ": " + std::strerror(errno);
    } else {
        return;
    }
    ::close(fd);
    // Makes Held() false and stops the destructor from closing the descriptor again.
    fd = -1;
}

DataFolderLock::~DataFolderLock() {
    if (fd >= 0) ::close(fd);
}

}  // namespace engine
