/*
 * Keeps integers and strings in two maps and carries them between memory and one file with a
 * backup. Loading tries the main file, then the backup, then starts empty; the raw text of a good
 * main file stays in diskText. A flush writes that text to the backup first, then the serialized
 * maps to the main file, and only then replaces diskText. Flush groups steer Flush() through
 * groupDepth and flushHeld, and a sealed store answers flushes without writing until Reload().
 */
#include "engine/prefs/PreferenceStore.h"

#include "engine/core/Log.h"
#include "engine/prefs/DurableFile.h"
#include "engine/prefs/StoreFormat.h"

#include <system_error>
#include <utility>

namespace engine {
namespace {

constexpr const char* BACKUP_SUFFIX = ".bak";
constexpr const char* DAMAGED_SUFFIX = ".damaged";

enum class SourceState { MISSING, GOOD, DAMAGED };

struct Source {
    SourceState state = SourceState::MISSING;
    // The bytes exactly as read, so entries of the main file that the parser skipped still reach
    // the backup at the next flush.
    std::string text;
    StoreParseResult parsed;
    std::string error;
};

// A read that fails counts as DAMAGED, just like text the parser refuses, so both take the same
// fallback path.
Source ReadSource(const std::filesystem::path& path) {
    ReadResult read = DurableFile::Read(path, PreferenceStore::MAX_FILE_BYTES);
    if (read.status == ReadStatus::MISSING) return {};
    if (read.status == ReadStatus::FAILED) return {SourceState::DAMAGED, {}, {}, read.error};
    StoreParseResult parsed = StoreFormat::Parse(read.text);
    if (!parsed.ok) return {SourceState::DAMAGED, {}, {}, parsed.error};
    return {SourceState::GOOD, std::move(read.text), std::move(parsed), {}};
}

void LogSkipped(const std::filesystem::path& path, const StoreParseResult& parsed) {
    for (const std::string& warning : parsed.warnings) Log::Warning("prefs: " + path.string() + ": " + warning);
    // The parser lists at most MAX_WARNINGS entries but counts each one: 25 skipped entries give
    // 20 lines and then "5 more entries skipped".
    if (parsed.skipped > parsed.warnings.size()) {
        Log::Warning("prefs: " + path.string() + ": " + std::to_string(parsed.skipped - parsed.warnings.size()) +
                     " more entries skipped");
    }
}

Source ReadBackup(const std::filesystem::path& path, bool mainMissing) {
    Source backup = ReadSource(path);
    if (backup.state == SourceState::DAMAGED) {
        Log::Error("prefs: backup " + path.string() + " is damaged as well (" + backup.error + ")");
    } else if (backup.state == SourceState::GOOD) {
        Log::Warning("prefs: " + std::string(mainMissing ? "main file missing" : "main file refused") +
                     ", loaded backup " + path.string());
        LogSkipped(path, backup.parsed);
    }
    return backup;
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path folder) : folder(std::move(folder)) { Load(); }

bool PreferenceStore::HasKey(const std::string& key) const { return ints.count(key) > 0 || strings.count(key) > 0; }

int PreferenceStore::GetInt(const std::string& key, int fallback) const {
    auto it = ints.find(key);
    return it == ints.end() ? fallback : it->second;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& fallback) const {
    auto it = strings.find(key);
    return it == strings.end() ? fallback : it->second;
}

// A key lives in one map at a time. Left in both, it would be written twice, and reading the file
// back would keep only the int.
void PreferenceStore::SetInt(const std::string& key, int value) {
    strings.erase(key);
    ints[key] = value;
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
    ints.erase(key);
    strings[key] = value;
}

void PreferenceStore::DeleteKey(const std::string& key) {
    ints.erase(key);
    strings.erase(key);
}

bool PreferenceStore::Flush() {
    if (groupDepth > 0) {
        flushHeld = true;
        return true;
    }
    // The caller gets true although nothing is written.
    if (sealed) return true;
    std::string error;
    const bool ok = WriteFiles(error);
    NoteFlushResult(ok, error);
    return ok;
}

bool PreferenceStore::Replace(std::map<std::string, int> newInts, std::map<std::string, std::string> newStrings) {
    // Inside a group Flush() would return true without writing, and the store would then be sealed
    // over entries that never reached the disk.
    if (groupDepth > 0) {
        Log::Error("prefs: a store cannot be replaced inside a flush group");
        return false;
    }
    // After the swap the parameters hold the old entries, which the failure path below moves back.
    std::swap(ints, newInts);
    std::swap(strings, newStrings);
    if (Flush()) {
        sealed = true;
        return true;
    }
    ints = std::move(newInts);
    strings = std::move(newStrings);
    return false;
}

std::string PreferenceStore::Text() const { return StoreFormat::Serialize(ints, strings); }

bool PreferenceStore::WriteFiles(std::string& error) {
    std::error_code ec;
    // An empty folder puts the file in the current directory, so there is nothing to create. The
    // error code is tested, not the return value, which is also false when the folder already
    // exists.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "cannot create folder " + folder.string() + ": " + ec.message();
        return false;
    }
    std::string text = StoreFormat::Serialize(ints, strings);
    // The good file becomes the backup before it is replaced, so whichever instant the
    // process dies at, the main file or the backup holds a whole store. A backup that
    // cannot be written must not stop the main write, which is atomic on its own.
    if (diskText) {
        // With A on disk, flushing B leaves A in the backup and B in the main file; flushing C
        // then leaves B and C.
        std::string backupError;
        const bool backupOk = DurableFile::Write(SiblingPath(BACKUP_SUFFIX), *diskText, backupError);
        if (!backupOk && !backupFailing) Log::Warning("prefs: backup not written, saving without it: " + backupError);
        backupFailing = !backupOk;
    }
    if (!DurableFile::Write(FilePath(), text, error)) return false;
    // Changed only after the main write succeeded. After a failure it still matches the file on
    // disk, so the retry writes the same backup.
    diskText = std::move(text);
    return true;
}

// Saves come about once a second; a disk that keeps refusing is reported once, not each time.
void PreferenceStore::NoteFlushResult(bool ok, const std::string& error) {
    if (ok) {
        if (!flushError.empty()) Log::Info("prefs: saving to " + FilePath().string() + " works again");
        flushError.clear();
        return;
    }
    if (error != flushError)
        Log::Error("prefs: flush failed, keeping preferences in memory and retrying at the next save: " + error);
    // FlushFailing() takes an empty flushError for success, so a failure that came without a
    // reason still needs some text here.
    flushError = error.empty() ? "cannot write " + FilePath().string() : error;
}

FlushGroup::FlushGroup(PreferenceStore& store) : store(store) { store.groupDepth++; }

// With two nested groups the inner end lowers the depth to 1 and returns; the outer end reaches 0,
// where Flush() really writes. The store must outlive the group, which holds it by reference.
FlushGroup::~FlushGroup() {
    if (--store.groupDepth > 0 || !store.flushHeld) return;
    store.flushHeld = false;
    store.Flush();
}

void PreferenceStore::Reload() {
    // Load() does not touch the seal, so without this line later flushes would still write
    // nothing.
    sealed = false;
    Load();
}

std::map<std::string, std::string> PreferenceStore::Dump() const {
    std::map<std::string, std::string> out(strings);
    for (const auto& [key, value] : ints) out[key] = std::to_string(value);
    return out;
}

std::optional<std::string> PreferenceStore::BackupString(const std::string& key) const {
    // Uses ReadSource() rather than ReadBackup(), so looking up a key logs nothing.
    Source backup = ReadSource(SiblingPath(BACKUP_SUFFIX));
    if (backup.state != SourceState::GOOD) return std::nullopt;
    auto it = backup.parsed.strings.find(key);
    if (it == backup.parsed.strings.end()) return std::nullopt;
    return std::move(it->second);
}

std::filesystem::path PreferenceStore::SiblingPath(const char* suffix) const {
    std::filesystem::path path = FilePath();
    // Appends to the file name itself, giving prefs.json.bak; the / operator would make a child
    // path instead.
    path += suffix;
    return path;
}

void PreferenceStore::Load() {
    ints.clear();
    strings.clear();
    // Stays empty unless the main file turns out good, so the first flush after a fallback leaves
    // the backup as it is.
    diskText.reset();
    RemoveLeftovers();
    Source main = ReadSource(FilePath());
    if (main.state == SourceState::GOOD) {
        LogSkipped(FilePath(), main.parsed);
        ints = std::move(main.parsed.ints);
        strings = std::move(main.parsed.strings);
        diskText = std::move(main.text);
        return;
    }
    if (main.state == SourceState::DAMAGED) SetAsideDamaged(main.error);
    // The backup is not made the main file here: the next flush writes a fresh one.
    Source backup = ReadBackup(SiblingPath(BACKUP_SUFFIX), main.state == SourceState::MISSING);
    if (backup.state == SourceState::GOOD) {
        ints = std::move(backup.parsed.ints);
        strings = std::move(backup.parsed.strings);
    } else if (main.state == SourceState::DAMAGED || backup.state == SourceState::DAMAGED) {
        // Two missing files are an ordinary first start and log nothing.
        Log::Warning("prefs: no usable backup, starting with empty preferences");
    }
}

// A temp file is a write that never finished its rename: the main file is still in charge.
void PreferenceStore::RemoveLeftovers() const {
    for (const std::filesystem::path& tmp :
         {DurableFile::TempPath(FilePath()), DurableFile::TempPath(SiblingPath(BACKUP_SUFFIX))}) {
        std::error_code ec;
        // The result is also false when there was no such file, so only a real leftover is logged.
        if (std::filesystem::remove(tmp, ec)) Log::Info("prefs: removed unfinished write " + tmp.string());
    }
}

void PreferenceStore::SetAsideDamaged(const std::string& reason) const {
    std::filesystem::path damaged = SiblingPath(DAMAGED_SUFFIX);
    std::string error;
    // Loading goes on even when the move fails; the damaged file then stays in place until a flush
    // replaces it.
    if (DurableFile::MoveAside(FilePath(), damaged, error)) {
        Log::Error("prefs: " + FilePath().string() + " is damaged (" + reason + "); kept as " + damaged.string());
    } else {
        Log::Error("prefs: " + FilePath().string() + " is damaged (" + reason + "); could not move it aside: " + error);
    }
}

}  // namespace engine
