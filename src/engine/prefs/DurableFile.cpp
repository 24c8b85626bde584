/*
 * Reads, replaces and moves aside whole files with POSIX calls, returning failures as text instead
 * of throwing them itself. A write first clears both names of anything that is not a regular file,
 * then fills and syncs a temporary file, renames it over the target and syncs the folder. Changing
 * that order would break the promise that a reader finds the old text or the new one. Descriptors
 * belong to FileHandle, so early returns close them.
 */
#include "engine/prefs/DurableFile.h"

#include "engine/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace engine {
namespace {

// Sole owner of a descriptor; -1 means none. Copying is forbidden because two owners would close
// the same number twice.
class FileHandle {
public:
    explicit FileHandle(int fd) : fd(fd) {}
    ~FileHandle() {
        if (fd >= 0) ::close(fd);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    int Get() const { return fd; }
    bool Valid() const { return fd >= 0; }
    // Closing can report a late write error, so writers close explicitly.
    bool Close() {
        // Call it only on a valid handle. The descriptor is forgotten even when close fails, so
        // the destructor cannot close a number that has since been given to another file.
        int result = ::close(fd);
        fd = -1;
        return result == 0;
    }

private:
    int fd;
};

// Takes errno first: building the message may allocate, which is allowed to change errno.
std::string ErrnoText(int err, const std::string& what) { return what + ": " + std::strerror(err); }

ReadResult Failed(std::string error) { return {ReadStatus::FAILED, {}, std::move(error)}; }

// Appends until end of file. The limit is checked again here because the file can grow after its
// size was taken.
bool ReadAll(int fd, size_t maxBytes, std::string& text, std::string& error) {
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            int err = errno;
            error = ErrnoText(err, "read failed");
            return false;
        }
        if (got == 0) return true;
        // Checked before appending, so text does not pass the limit; exactly maxBytes is still
        // accepted.
        if (text.size() + static_cast<size_t>(got) > maxBytes) {
            error = "larger than " + std::to_string(maxBytes) + " bytes";
            return false;
        }
        text.append(buffer, static_cast<size_t>(got));
    }
}

// A single write may take only part of the text: if 4 of 10 bytes are taken, the next round offers
// the other 6. EINTR means a signal came before anything was written, so the same call is
// repeated.
bool WriteAll(int fd, std::string_view text, std::string& error) {
    while (!text.empty()) {
        ssize_t done = ::write(fd, text.data(), text.size());
        if (done < 0 && errno == EINTR) continue;
        if (done < 0) {
            int err = errno;
            error = ErrnoText(err, "write failed");
            return false;
        }
        text.remove_prefix(static_cast<size_t>(done));
    }
    return true;
}

bool WriteAndSync(const std::filesystem::path& path, std::string_view text, std::string& error) {
    FileHandle file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!file.Valid()) {
        int err = errno;
        error = ErrnoText(err, "cannot create " + path.string());
        return false;
    }
    if (!WriteAll(file.Get(), text, error)) return false;
    // Must succeed before the caller renames: otherwise the new name could reach the disk ahead of
    // the contents, and a power cut would leave an empty or partial file.
    if (::fsync(file.Get()) != 0) {
        int err = errno;
        error = ErrnoText(err, "fsync failed");
        return false;
    }
    if (!file.Close()) {
        int err = errno;
        error = ErrnoText(err, "close failed");
        return false;
    }
    return true;
}

// Makes a rename in the folder durable. Some file systems cannot sync folders (EINVAL);
// there the rename is as durable as it gets.
bool SyncFolder(const std::filesystem::path& file, std::string& error) {
    std::filesystem::path folder = file.parent_path();
    // A bare file name has an empty parent path, which open would reject; its folder is the
    // current one.
    if (folder.empty()) folder = ".";
    FileHandle dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.Valid()) {
        int err = errno;
        error = ErrnoText(err, "cannot open folder " + folder.string());
        return false;
    }
    if (::fsync(dir.Get()) != 0 && errno != EINVAL) {
        int err = errno;
        error = ErrnoText(err, "fsync of folder failed");
        return false;
    }
    return true;
}

}  // namespace

bool DurableFile::ClearWay(const std::filesystem::path& path, std::string& error) {
    struct stat info {};
    // lstat looks at a link itself, not at its target, so a link to a regular file also counts as
    // in the way. If lstat fails there is nothing to move, and the result is true.
    if (::lstat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return true;
    if (MoveAside(path, AsidePath(path), error)) {
        Log::Warning(path.string() + " was not a regular file; moved aside as " + AsidePath(path).string());
        return true;
    }
    error = "cannot move the leftover " + path.string() + " aside: " + error;
    return false;
}

std::filesystem::path DurableFile::AsidePath(const std::filesystem::path& path) {
    std::filesystem::path aside = path;
    // Appends to the name itself, so "a.json" becomes "a.json.aside"; the / operator would make a
    // child path instead.
    aside += ".aside";
    return aside;
}

std::filesystem::path DurableFile::TempPath(const std::filesystem::path& path) {
    std::filesystem::path tmp = path;
    tmp += ".tmp";
    return tmp;
}

ReadResult DurableFile::Read(const std::filesystem::path& path, size_t maxBytes) {
    // O_NONBLOCK so a FIFO planted under the name cannot hang the game.
    FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!file.Valid()) {
        // ENOTDIR means that a parent in the path is not a folder, so the file cannot exist
        // either. Both cases are kept apart from a file that exists but cannot be read.
        if (errno == ENOENT || errno == ENOTDIR) return {ReadStatus::MISSING, {}, {}};
        int err = errno;
        return Failed(ErrnoText(err, "cannot open"));
    }
    struct stat info {};
    // Asks the open descriptor, not the path, so that type and size belong to the very file read
    // below, even if the name is replaced meanwhile.
    if (::fstat(file.Get(), &info) != 0) {
        int err = errno;
        return Failed(ErrnoText(err, "cannot stat"));
    }
    if (!S_ISREG(info.st_mode)) return Failed("not a regular file");
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        return Failed(std::to_string(info.st_size) + " bytes, more than the limit of " + std::to_string(maxBytes));
    }
    ReadResult result{ReadStatus::OK, {}, {}};
    // The size was checked against maxBytes above, which bounds this allocation.
    result.text.reserve(static_cast<size_t>(info.st_size));
    if (!ReadAll(file.Get(), maxBytes, result.text, result.error)) return Failed(result.error);
    return result;
}

bool DurableFile::Write(const std::filesystem::path& path, std::string_view text, std::string& error) {
    std::filesystem::path tmp = TempPath(path);
    // Opening the temporary name would follow a link or wait on a FIFO, and a folder at path would
    // make the rename fail.
    if (!ClearWay(tmp, error) || !ClearWay(path, error)) return false;
    if (!WriteAndSync(tmp, text, error)) {
        ::unlink(tmp.c_str());
        return false;
    }
    // The temporary file is in the same folder, and so normally on the same file system, as rename
    // requires to replace the target in one step.
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        int err = errno;
        error = ErrnoText(err, "cannot rename " + tmp.string() + " to " + path.string());
        ::unlink(tmp.c_str());
        return false;
    }
    // The new text already stands under path here; false then means only that the rename may not
    // survive a power cut.
    return SyncFolder(path, error);
}

bool DurableFile::MoveAside(const std::filesystem::path& path, const std::filesystem::path& target,
                            std::string& error) {
    if (::rename(path.c_str(), target.c_str()) != 0) {
        // rename cannot replace a folder with a file or the other way round; clear the old one first.
        std::error_code ignored;
        // Removes a file or an empty folder only. If a full folder stays, the second rename fails
        // and reports the reason.
        std::filesystem::remove(target, ignored);
        if (::rename(path.c_str(), target.c_str()) != 0) {
            int err = errno;
            error = ErrnoText(err, "cannot rename to " + target.string());
            return false;
        }
    }
    std::string syncError;
    SyncFolder(target, syncError);  // best effort: the move only has to survive a normal exit
    return true;
}

}  // namespace engine
