#pragma once
#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace engine {

// Integers and strings under text keys, kept in one file. Writes stay in memory
// until Flush(), which replaces the file atomically (temp file, fsync, rename,
// fsync of the folder) so a crash leaves either the old or the new content.
// The last good file is kept as "<file>.bak". A damaged file is moved aside as
// "<file>.damaged" and the store falls back to the backup or starts empty.
class PreferenceStore {
public:
    static constexpr const char* FILE_NAME = "prefs.json";

    // Opens (and reads) the store in `folder`, creating the folder on first flush.
    explicit PreferenceStore(std::filesystem::path folder);

    bool HasKey(const std::string& key) const;
    int GetInt(const std::string& key, int fallback = 0) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    void SetInt(const std::string& key, int value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);

    // Writes everything to disk; returns false (and logs) when the disk refuses. Inside a
    // FlushGroup it only notes the request and returns true; the group's end flushes.
    bool Flush();
    // True while the last flush failed, or the front end's last copy of it did;
    // cleared by the next one that succeeds.
    bool FlushFailing() const { return !flushError.empty() || !copyError.empty(); }
    // Why the last flush (or else its copy) failed; empty while saving works.
    const std::string& FlushError() const { return flushError.empty() ? copyError : flushError; }
    // A front end that copies the flushed file on (the page into the browser's storage)
    // reports how its last copy went: empty when it worked, else why not.
    void NoteCopyResult(const std::string& error) { copyError = error; }
    bool CopyFailing() const { return !copyError.empty(); }
    const std::string& CopyError() const { return copyError; }
    bool Sealed() const { return sealed; }
    // Puts these entries in place of all others and flushes them at once. When the flush
    // fails the store keeps what it held, so the game never runs on a half-replaced store.
    // Once it succeeds the store is sealed: the file now belongs to the world built next,
    // and the writes of the world still running are kept off the disk.
    bool Replace(std::map<std::string, int> newInts, std::map<std::string, std::string> newStrings);
    // The store as its file would hold it now, unflushed writes included.
    std::string Text() const;
    // Forgets unflushed writes and reads the file again, as a new process would.
    void Reload();

    // The string under `key` in the backup file ("<file>.bak") as it is on disk; nothing
    // when the backup is missing, damaged or holds no such string.
    std::optional<std::string> BackupString(const std::string& key) const;
    // The file on disk holds a value the game refused: the next flush keeps the backup as it
    // is instead of making that file the backup, so the good backup outlives the refusal.
    void KeepBackup() { diskText.reset(); }

    // Every key with its value as text, sorted by key (for the console's `prefs`).
    std::map<std::string, std::string> Dump() const;
    const std::filesystem::path& Folder() const { return folder; }
    std::filesystem::path FilePath() const { return folder / FILE_NAME; }

    static constexpr size_t MAX_FILE_BYTES = 8u << 20;

private:
    friend class FlushGroup;

    std::filesystem::path folder;
    std::map<std::string, int> ints;
    std::map<std::string, std::string> strings;
    // The text of the file on disk while it is known to be good; it becomes the backup
    // at the next flush. Empty when the file is missing or was refused.
    std::optional<std::string> diskText;
    std::string flushError;
    std::string copyError;
    int groupDepth = 0;
    bool flushHeld = false;
    bool backupFailing = false;
    bool sealed = false;

    std::filesystem::path SiblingPath(const char* suffix) const;
    void Load();
    void RemoveLeftovers() const;
    void SetAsideDamaged(const std::string& reason) const;
    bool WriteFiles(std::string& error);
    void NoteFlushResult(bool ok, const std::string& error);
};

// Holds back the store's flushes while it lives and flushes once at the end of the
// outermost group, when any was asked for: every change of one player action (money,
// bought count, board, level) reaches the disk in the same write, so a kill keeps all
// of them or none. Groups nest; nothing inside may wait for a later frame.
class FlushGroup {
public:
    explicit FlushGroup(PreferenceStore& store);
    ~FlushGroup();
    FlushGroup(const FlushGroup&) = delete;
    FlushGroup& operator=(const FlushGroup&) = delete;

private:
    PreferenceStore& store;
};

}  // namespace engine
