/*
 * Drives PreferenceStore against real files in throwaway folders and checks both what it keeps in
 * memory and what ends up on disk. A typical test sets values, flushes, then opens a second store
 * on the same folder, so the result comes from the files and not from the first object. Around
 * prefs.json the tests also plant or inspect its companions: .bak, .tmp, .damaged and .aside. The
 * log is shared by the whole process, so tests clear it before the step whose messages they count.
 * The later parts cover refused input, grouped flushes, failing disks and a store replaced whole.
 */
#include "engine/PrefsTestFolder.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <unistd.h>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::Log;
using engine::LogLevel;
using engine::PreferenceStore;
using Dumped = std::map<std::string, std::string>;

// A fragment without braces, so a case can put it after "{" and append its own sections after a
// comma.
const std::string HEADER = R"("format":"outpost16-prefs","version":1)";
// ExpectRefused compares the backup with this text byte for byte, so a store that merely rewrote
// the same values in another layout would fail there.
const std::string BACKUP_TEXT = "{" + HEADER + R"(,"ints":{"saved":7},"strings":{"name":"base"}})";
// Dump merges both sections into one map and shows ints as text, so the int 7 appears here as "7".
const Dumped BACKUP_DUMP = {{"name", "base"}, {"saved", "7"}};

// Looks only at lines logged since the previous take, and takes them itself. Asking for a second
// level right afterwards would not see the same lines again.
bool Logged(LogLevel level) {
    for (const engine::LogLine& line : Log::TakeSince()) {
        if (line.level == level) return true;
    }
    return false;
}

// Lines at WARNING or above since the last call, for failure messages.
std::string Complaints() {
    std::string out;
    for (const engine::LogLine& line : Log::TakeSince()) {
        if (line.level != LogLevel::INFO) out += line.text + "\n";
    }
    return out;
}

class PreferenceStoreTest : public ::testing::Test {
protected:
    // Without this, lines from an earlier test in the same process would count against this one.
    void SetUp() override { Log::Clear(); }

    // The suffix goes after the full file name: File(".bak.tmp") is prefs.json.bak.tmp.
    fs::path File(const char* suffix = "") const { return folder.Path() / (std::string("prefs.json") + suffix); }

    // Stores a value under "v" and flushes, as one session of the game would.
    void FlushSession(int value) {
        // The new store first loads what the previous session left. Calling this with 1 and then 2
        // therefore leaves 2 in the main file and 1 in the backup.
        PreferenceStore store(folder.Path());
        store.SetInt("v", value);
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(store.Flush());
    }

    // gtest builds a new fixture object for each test, so no files carry over from one test to the
    // next.
    PrefsTestFolder folder;
};

TEST_F(PreferenceStoreTest, ValuesSurviveFlushAndANewStore) {
    const std::map<std::string, int> ints = {{"gold", 12}, {"min", INT_MIN}, {"max", INT_MAX}, {"zero", 0}};
    // Strings that JSON must escape or that C strings cut short. The entries built with an
    // explicit length need it: converted from a plain literal, "a\0b" would end after the "a". The
    // empty key and the empty value must both come back as real entries.
    const std::map<std::string, std::string> strings = {
        {"name", "Outpost \"16\" \\ / \n\t"},
        {"", "empty key"},
        {"zombie \xF0\x9F\xA7\x9F", "w\xC3\xA4ve \xE2\x82\xAC"},
        {"control", std::string("\x01\x1f", 2)},
        {"nul", std::string("a\0b", 3)},
        {"blank", ""},
    };
    Dumped expected;
    {
        // Neither "new" nor "nested" exists yet, so the store has to create the whole path by the
        // time it flushes.
        PreferenceStore store(folder.Path() / "new" / "nested");
        for (const auto& [key, value] : ints) {
            store.SetInt(key, value);
            expected[key] = std::to_string(value);
        }
        for (const auto& [key, value] : strings) {
            store.SetString(key, value);
            expected[key] = value;
        }
        ASSERT_TRUE(store.Flush());
    }
    PreferenceStore reopened(folder.Path() / "new" / "nested");
    EXPECT_EQ(reopened.Dump(), expected);
    EXPECT_EQ(reopened.GetInt("min"), INT_MIN);
    EXPECT_EQ(reopened.GetString("nul"), std::string("a\0b", 3));
    // Covers both stores: starting in a folder without files is normal and must not log a warning.
    EXPECT_EQ(Complaints(), "");
}

TEST_F(PreferenceStoreTest, FileHasTheDocumentedLayout) {
    PreferenceStore store(folder.Path());
    store.SetInt("gold", 5);
    store.SetString("name", "base");
    ASSERT_TRUE(store.Flush());
    // Parsed directly and not through a second store, because a mistake shared by the store's
    // writer and reader would cancel out in a round trip.
    nlohmann::json file = nlohmann::json::parse(ReadTextFile(File()));
    EXPECT_EQ(file["format"], "outpost16-prefs");
    EXPECT_EQ(file["version"], 1);
    EXPECT_EQ(file["ints"], nlohmann::json({{"gold", 5}}));
    EXPECT_EQ(file["strings"], nlohmann::json({{"name", "base"}}));
}

// nlohmann::json throws by default when it serialises a string that is not valid UTF-8, so one bad
// value could otherwise stop all the others from being saved.
TEST_F(PreferenceStoreTest, InvalidUtf8IsReplacedInsteadOfBreakingTheFlush) {
    {
        PreferenceStore store(folder.Path());
        // The bytes 0xff and 0xfe never occur in UTF-8. The key below ends in 0xc3, a lead byte
        // whose continuation is absent.
        store.SetString("bad", "\xff\xfe ok");
        store.SetString("key \xc3", "value");
        ASSERT_TRUE(store.Flush());
    }
    PreferenceStore reopened(folder.Path());
    EXPECT_EQ(Complaints(), "");
    // The exact replacement is left open. Only the survival of the valid part " ok" and of both
    // entries is fixed.
    EXPECT_NE(reopened.GetString("bad"), "\xff\xfe ok");
    EXPECT_NE(reopened.GetString("bad").find(" ok"), std::string::npos);
    EXPECT_EQ(reopened.Dump().size(), 2u);
}

TEST_F(PreferenceStoreTest, ReloadForgetsUnflushedWrites) {
    PreferenceStore store(folder.Path());
    store.SetInt("kept", 1);
    store.SetString("gone later", "still here");
    ASSERT_TRUE(store.Flush());
    // From here one change of each kind is pending: an overwritten value, a new key and a
    // deletion. Reload has to undo all three.
    store.SetInt("kept", 2);
    store.SetString("fresh", "x");
    store.DeleteKey("gone later");
    store.Reload();
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas
    // into more macro arguments.
    EXPECT_EQ(store.Dump(), (Dumped{{"gone later", "still here"}, {"kept", "1"}}));
}

TEST_F(PreferenceStoreTest, AKeyHoldsOneValueOfOneType) {
    PreferenceStore store(folder.Path());
    EXPECT_FALSE(store.HasKey("k"));
    EXPECT_EQ(store.GetInt("k", -3), -3);
    store.SetInt("k", 1);
    store.SetString("k", "text");
    EXPECT_TRUE(store.HasKey("k"));
    // Setting the string removed the int 1, and reading a string as an int gives the caller's
    // default, not a conversion.
    EXPECT_EQ(store.GetInt("k", -1), -1);
    EXPECT_EQ(store.Dump(), (Dumped{{"k", "text"}}));
    store.SetInt("k", 2);
    EXPECT_EQ(store.GetString("k", "fallback"), "fallback");
    EXPECT_EQ(store.Dump(), (Dumped{{"k", "2"}}));

    store.DeleteKey("k");
    // Deleting an unknown key is allowed and changes nothing.
    store.DeleteKey("never there");
    EXPECT_FALSE(store.HasKey("k"));
    ASSERT_TRUE(store.Flush());
    store.Reload();
    EXPECT_TRUE(store.Dump().empty());
}

TEST_F(PreferenceStoreTest, FlushReportsADiskThatRefusesAndKeepsMemory) {
    WriteTextFile(folder.Path() / "plain file", "x");
    // The first path is a regular file where the folder should be, the second lies below that
    // file. Neither can become a folder even for root, whereas permission bits would not stop
    // root.
    for (const fs::path& where : {folder.Path() / "plain file", folder.Path() / "plain file" / "below"}) {
        SCOPED_TRACE(where.string());
        PreferenceStore store(where);
        store.SetInt("gold", 3);
        EXPECT_FALSE(store.Flush());
        EXPECT_TRUE(Logged(LogLevel::ERROR));
        EXPECT_EQ(store.GetInt("gold"), 3);
    }
}

// -------- crash leftovers and backups --------

TEST_F(PreferenceStoreTest, BackupHoldsThePreviousFlush) {
    FlushSession(1);
    FlushSession(2);
    // The second flush kept the file holding 1 as the backup, so losing the main file costs one
    // session: v falls back from 2 to 1.
    WriteTextFile(File(), "{\"format\":");  // the main file gets damaged afterwards
    PreferenceStore store(folder.Path());
    EXPECT_EQ(store.GetInt("v"), 1);
}

TEST_F(PreferenceStoreTest, MissingMainFileFallsBackToBackup) {
    FlushSession(1);
    FlushSession(2);
    fs::remove(File());
    PreferenceStore store(folder.Path());
    EXPECT_EQ(store.GetInt("v"), 1);
    // A missing main file with a good backup is only a warning; errors are for files that exist
    // but are refused.
    EXPECT_EQ(Log::ErrorCount(), 0);
    EXPECT_TRUE(Logged(LogLevel::WARNING));
}

TEST_F(PreferenceStoreTest, UnfinishedTempFilesAreIgnoredAndRemoved) {
    FlushSession(1);
    FlushSession(2);
    // Cut off before its closing braces, as if a write had stopped midway. The 3 must not win over
    // the finished main file's 2.
    WriteTextFile(File(".tmp"), "{" + HEADER + R"(,"ints":{"v":3)");
    WriteTextFile(File(".bak.tmp"), "{\"form");
    PreferenceStore store(folder.Path());
    EXPECT_EQ(store.GetInt("v"), 2);
    EXPECT_EQ(Complaints(), "");
    EXPECT_FALSE(fs::exists(File(".tmp")));
    EXPECT_FALSE(fs::exists(File(".bak.tmp")));
}

TEST_F(PreferenceStoreTest, DamagedBackupAsWellStartsEmpty) {
    WriteTextFile(File(), "not json");
    // Valid JSON, but an array and not an object with the header, so it is refused like the main
    // file. That makes the two errors expected below, one per file.
    WriteTextFile(File(".bak"), "[]");
    PreferenceStore store(folder.Path());
    EXPECT_TRUE(store.Dump().empty());
    EXPECT_EQ(Log::ErrorCount(), 2);
    // With nothing loaded the store must still be usable and able to save.
    store.SetInt("v", 4);
    ASSERT_TRUE(store.Flush());
    store.Reload();
    EXPECT_EQ(store.GetInt("v"), 4);
}

TEST_F(PreferenceStoreTest, NewDamagedFileReplacesTheOlderOne) {
    WriteTextFile(File(".damaged"), "older damage");
    WriteTextFile(File(), "newer damage");
    PreferenceStore store(folder.Path());
    // Just one damaged file is kept, and the latest takes the place of the earlier one.
    EXPECT_EQ(ReadTextFile(File(".damaged")), "newer damage");
}

// Opening a FIFO for reading normally waits until a writer appears. A store that opened it like a
// plain file would hang the test run here and not merely fail.
TEST_F(PreferenceStoreTest, SpecialFileUnderTheNameIsRefusedWithoutBlocking) {
    struct Case {
        const char* name;
        bool (*make)(const fs::path&);
    };
    const Case cases[] = {
        {"folder", [](const fs::path& p) { return fs::create_directory(p); }},
        {"fifo", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0644) == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrefsTestFolder dir;
        fs::path main = dir.Path() / "prefs.json";
        ASSERT_TRUE(c.make(main));
        PreferenceStore store(dir.Path());
        EXPECT_TRUE(Logged(LogLevel::ERROR));
        store.SetInt("v", 1);
        EXPECT_TRUE(store.Flush());
        // The flush must put a real file at the name, not write into whatever stood there.
        EXPECT_TRUE(fs::is_regular_file(main));
    }
}

// -------- hostile files --------

struct HostileCase {
    const char* name;
    // A std::string because the binary case contains NUL bytes, which a char pointer would cut
    // off.
    std::string text;
};

std::vector<HostileCase> HostileCases() {
    // A reader that recurses once per bracket could run out of stack on this. The case that closes
    // the brackets again is well-formed JSON, so there the depth alone must cause the refusal; a
    // shallow array in an entry is merely skipped, as the entry cases further down show.
    const std::string deep(100000, '[');
    // Several cases are wrong in one respect only. The large one is well formed but holds 9 << 20
    // = 9437184 characters, above 8 MiB = 8388608. A section of the wrong type refuses the whole
    // file, unlike a single entry of the wrong type.
    return {
        {"truncated", "{" + HEADER + R"(,"ints":{"gold":12)"},
        {"binary garbage", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18)},
        {"empty", ""},
        {"json array", R"([{"format":"outpost16-prefs"}])"},
        {"ints not an object", "{" + HEADER + R"(,"ints":"gold"})"},
        {"strings an array", "{" + HEADER + R"(,"strings":["a","b"]})"},
        {"format of the wrong type", R"({"format":16,"version":1})"},
        {"wrong format marker", R"({"format":"other-prefs","version":1,"ints":{}})"},
        {"no format marker", R"({"version":1,"ints":{"a":1}})"},
        {"newer version", R"({"format":"outpost16-prefs","version":2,"ints":{}})"},
        {"larger than 8 MiB", "{" + HEADER + R"(,"strings":{"s":")" + std::string(9u << 20, 'x') + "\"}}"},
        {"deep nesting", deep},
        {"deep nesting in an entry", "{" + HEADER + R"(,"ints":{"a":)" + deep + std::string(100000, ']') + "}}"},
        {"invalid utf-8", "{" + HEADER + ",\"strings\":{\"s\":\"\xff\xfe\"}}"},
        {"trailing garbage", "{" + HEADER + "} {}"},
    };
}

// The damaged file must be set aside untouched, the backup (or nothing) loaded, and
// the next flush must leave a good main file without spoiling the backup.
void ExpectRefused(const fs::path& dir, const std::string& text, bool withBackup) {
    const fs::path main = dir / "prefs.json";
    WriteTextFile(main, text);
    if (withBackup) WriteTextFile(dir / "prefs.json.bak", BACKUP_TEXT);
    Log::Clear();
    PreferenceStore store(dir);
    EXPECT_TRUE(Logged(LogLevel::ERROR));
    EXPECT_FALSE(fs::exists(main));
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both texts on failure, and one of
    // them is over 9 MiB.
    EXPECT_TRUE(ReadTextFile(dir / "prefs.json.damaged") == text) << "damaged file not kept as it was";
    const Dumped expected = withBackup ? BACKUP_DUMP : Dumped{};
    EXPECT_EQ(store.Dump(), expected);

    ASSERT_TRUE(store.Flush());
    if (withBackup) {
        // The refused file has been moved away, so this flush has no good main file to turn into a
        // backup. Copying anything over the old backup here would destroy the last good state.
        EXPECT_EQ(ReadTextFile(dir / "prefs.json.bak"), BACKUP_TEXT);
    }
    Log::Clear();
    PreferenceStore reopened(dir);
    // With a backup present, silence also proves that the main file was written: loading from the
    // backup would log a warning.
    EXPECT_EQ(Complaints(), "");
    EXPECT_EQ(reopened.Dump(), expected);
}

TEST(PreferenceStoreHostileTest, DamagedFilesAreSetAsideAndNeverCrash) {
    for (const HostileCase& c : HostileCases()) {
        for (bool withBackup : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (withBackup ? ", with backup" : ", no backup"));
            PrefsTestFolder dir;
            ExpectRefused(dir.Path(), c.text, withBackup);
        }
    }
}

// The counterpart of the refusal tests: these files must be accepted. Warnings are tolerated,
// errors are not.
TEST(PreferenceStoreHostileTest, KeptCorpusFilesLoadWithoutAnError) {
    const fs::path kept = fs::path(OUTPOST_TEST_DATA) / "hostile_stores" / "kept";
    ASSERT_TRUE(fs::is_directory(kept)) << kept;
    for (const fs::directory_entry& entry : fs::directory_iterator(kept)) {
        SCOPED_TRACE(entry.path().filename().string());
        PrefsTestFolder dir;
        // The store may move or delete files in its folder, so it gets a copy and the corpus stays
        // as it is.
        WriteTextFile(dir.Path() / "prefs.json", ReadTextFile(entry.path()));
        // This suite does not use the fixture, so there is no SetUp to reset the error count left
        // by earlier tests.
        Log::Clear();
        PreferenceStore store(dir.Path());
        EXPECT_EQ(Log::ErrorCount(), 0) << Complaints();
        EXPECT_TRUE(store.HasKey("_data"));
        EXPECT_FALSE(fs::exists(dir.Path() / "prefs.json.damaged"));
    }
}

TEST(PreferenceStoreHostileTest, EveryCorpusFileIsRefused) {
    const fs::path corpus = fs::path(OUTPOST_TEST_DATA) / "hostile_stores";
    ASSERT_TRUE(fs::is_directory(corpus)) << corpus;
    for (const fs::directory_entry& entry : fs::directory_iterator(corpus)) {
        if (!entry.is_regular_file()) continue;  // kept/: files that load, see below
        for (bool withBackup : {false, true}) {
            SCOPED_TRACE(entry.path().filename().string() + (withBackup ? ", with backup" : ", no backup"));
            PrefsTestFolder dir;
            ExpectRefused(dir.Path(), ReadTextFile(entry.path()), withBackup);
        }
    }
}

struct EntryCase {
    const char* name;
    // The text after the header, placed between a comma and the closing brace.
    std::string sections;
    Dumped expected;
};

TEST(PreferenceStoreHostileTest, WrongTypedEntriesAreSkippedAndTheRestLoads) {
    // Bad entries are dropped, not clamped or converted: 2147483647 loads while 2147483648, one
    // more, vanishes. A key in both sections keeps its int. 1e400 overflows a double, which
    // nlohmann::json reports as an error for the whole parse, so the store must handle it without
    // refusing the file. The same characters inside a string must stay untouched.
    const EntryCase cases[] = {
        {"string among ints", R"("ints":{"a":1,"b":"two","c":3})", {{"a", "1"}, {"c", "3"}}},
        {"outside int32",
         R"("ints":{"max":2147483647,"min":-2147483648,"over":2147483648,"under":-2147483649,"vast":99999999999999999999999})",
         {{"max", "2147483647"}, {"min", "-2147483648"}}},
        {"fraction, bool, null", R"("ints":{"f":1.5,"t":true,"n":null,"k":4})", {{"k", "4"}}},
        {"nested values",
         R"("ints":{"arr":[1,[2]],"obj":{"x":1},"k":5},"strings":{"o":{"y":"z"},"s":"ok"})",
         {{"k", "5"}, {"s", "ok"}}},
        {"number among strings", R"("strings":{"n":5,"s":"ok"})", {{"s", "ok"}}},
        {"key in both sections", R"("ints":{"k":1},"strings":{"k":"x","s":"y"})", {{"k", "1"}, {"s", "y"}}},
        {"beyond double range",
         R"("ints":{"big":1e400,"neg":-1e400,"k":4},"strings":{"s":"1e400"})",
         {{"k", "4"}, {"s", "1e400"}}},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.name);
        PrefsTestFolder dir;
        WriteTextFile(dir.Path() / "prefs.json", "{" + HEADER + "," + c.sections + "}");
        Log::Clear();
        PreferenceStore store(dir.Path());
        EXPECT_EQ(store.Dump(), c.expected);
        EXPECT_EQ(Log::ErrorCount(), 0);
        // Skipping is reported as a warning and the file stays in place, since the rest of it was
        // usable.
        EXPECT_TRUE(Logged(LogLevel::WARNING));
        EXPECT_FALSE(fs::exists(dir.Path() / "prefs.json.damaged"));
    }
}

}  // namespace

namespace {

// -------- one flush per action --------

TEST_F(PreferenceStoreTest, AGroupHoldsItsFlushesBackAndWritesOnceAtItsEnd) {
    PreferenceStore store(folder.Path());
    // Opens a separate store for each look, so it sees the file and not the memory of the store
    // under test. The result is -1 as long as no file holds the key.
    const auto onDisk = [this] { return PreferenceStore(folder.Path()).GetInt("money", -1); };
    {
        engine::FlushGroup outer(store);
        store.SetInt("money", 10);
        // Inside a group Flush reports success although nothing is written yet, as the check after
        // the inner group shows.
        EXPECT_TRUE(store.Flush());
        {
            engine::FlushGroup inner(store);
            store.SetInt("board", 3);
            store.Flush();
        }
        EXPECT_EQ(onDisk(), -1) << "an inner group's end must not flush";
        // Set after the last Flush call, yet the file ends up with 20 and not 10: the outer group
        // writes the state at its end, not the state at the time of the request.
        store.SetInt("money", 20);
    }
    EXPECT_EQ(onDisk(), 20);
    PreferenceStore reopened(folder.Path());
    EXPECT_EQ(reopened.GetInt("board"), 3);
    {
        engine::FlushGroup quiet(store);
        store.SetInt("money", 30);  // set but never flushed: the group has nothing to write
    }
    EXPECT_EQ(onDisk(), 20);
}

// -------- saves that fail, and the leftovers that make them fail --------

struct Obstacle {
    const char* name;
    const char* at;  // file name inside the data folder
    bool (*make)(const fs::path&);
};

// The inner folder makes it non-empty, so a plain remove of the path fails and the store has to
// move it out of the way.
bool MakeFolder(const fs::path& p) { return fs::create_directories(p / "inside"); }
// The first save has already put a regular file at this name, which must go before a folder can
// take it.
bool ReplaceByFolder(const fs::path& p) { return fs::remove(p) && MakeFolder(p); }
bool MakeFifo(const fs::path& p) { return ::mkfifo(p.c_str(), 0644) == 0; }
// The target does not exist, so a check that follows links would report nothing at this name.
bool MakeDanglingLink(const fs::path& p) { return ::symlink("/nonexistent/outpost16", p.c_str()) == 0; }

TEST_F(PreferenceStoreTest, ALeftoverInTheWayIsMovedAsideAndTheSaveGoesThrough) {
    const Obstacle obstacles[] = {
        {"folder at the temp name", "prefs.json.tmp", MakeFolder},
        {"folder at the backup name", "prefs.json.bak", MakeFolder},
        {"folder at the backup's temp name", "prefs.json.bak.tmp", MakeFolder},
        {"folder at the main name, made while running", "prefs.json", ReplaceByFolder},
        {"FIFO at the temp name", "prefs.json.tmp", MakeFifo},
        {"link at the temp name", "prefs.json.tmp", MakeDanglingLink},
    };
    for (const Obstacle& o : obstacles) {
        SCOPED_TRACE(o.name);
        PrefsTestFolder dir;
        PreferenceStore store(dir.Path());
        store.SetInt("v", 1);
        // Creates the main file first, so the next save also goes through the backup step that
        // some obstacles block.
        ASSERT_TRUE(store.Flush());
        ASSERT_TRUE(o.make(dir.Path() / o.at));
        Log::Clear();
        store.SetInt("v", 2);
        EXPECT_TRUE(store.Flush()) << Complaints();
        EXPECT_FALSE(store.FlushFailing());
        EXPECT_EQ(PreferenceStore(dir.Path()).GetInt("v"), 2);
        // symlink_status looks at the link itself; fs::exists on the path would follow the
        // dangling link and answer false.
        EXPECT_TRUE(fs::exists(fs::symlink_status(dir.Path() / (std::string(o.at) + ".aside"))));
        store.SetInt("v", 3);
        EXPECT_TRUE(store.Flush()) << "and the save after it";
    }
}

// Losing the backup is only worth a warning. Flush still returns true because the new values
// reached the main file.
TEST_F(PreferenceStoreTest, ABackupThatCannotBeWrittenDoesNotStopTheMainWrite) {
    PreferenceStore store(folder.Path());
    store.SetInt("v", 1);
    ASSERT_TRUE(store.Flush());
    // Both the backup's name and its aside name are taken by folders that cannot go.
    ASSERT_TRUE(MakeFolder(File(".bak")));
    ASSERT_TRUE(MakeFolder(File(".bak.aside")));
    Log::Clear();
    store.SetInt("v", 2);
    EXPECT_TRUE(store.Flush());
    EXPECT_TRUE(Logged(LogLevel::WARNING));
    EXPECT_EQ(PreferenceStore(folder.Path()).GetInt("v"), 2);
}

TEST_F(PreferenceStoreTest, AFailingSaveIsReportedOnceNamesTheFileAndIsRetried) {
    const fs::path blocked = folder.Path() / "data";
    WriteTextFile(blocked, "a file where the folder should be");
    PreferenceStore store(blocked);
    // Cleared after construction, so the count below covers only the three flushes.
    Log::Clear();
    for (int i = 0; i < 3; i++) {
        store.SetInt("v", i);
        EXPECT_FALSE(store.Flush());
        EXPECT_TRUE(store.FlushFailing());
        // Log lines are not repeated, but the state and the message, including the path, stay
        // available after every failed attempt.
        EXPECT_NE(store.FlushError().find(blocked.string()), std::string::npos) << store.FlushError();
    }
    EXPECT_EQ(Log::ErrorCount(), 1) << "one line for a disk that keeps refusing";
    // The same store object must recover once the path is free, creating the folder by itself.
    fs::remove(blocked);
    store.SetInt("v", 9);
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(store.FlushFailing());
    EXPECT_EQ(store.FlushError(), "");
    EXPECT_EQ(PreferenceStore(blocked).GetInt("v"), 9);
}

// A small tmpfs of our own, for a disk that fills up or turns read-only. Needs the right
// to mount (root in a container that allows it); elsewhere the test is skipped.
class SmallDisk {
public:
    // The user check comes first, so without root no mount is attempted. The single quotes keep a
    // path with spaces as one shell word.
    explicit SmallDisk(const fs::path& at, const char* size) : path(at) {
        fs::create_directories(path);
        const std::string command =
            std::string("mount -t tmpfs -o size=") + size + " tmpfs '" + path.string() + "' 2>/dev/null";
        mounted = ::geteuid() == 0 && std::system(command.c_str()) == 0;
    }
    ~SmallDisk() {
        // Must happen before the surrounding folder is deleted. In the test the disk is a local
        // variable, so it goes before the fixture's folder member.
        if (mounted) std::system(("umount '" + path.string() + "' 2>/dev/null").c_str());
    }
    bool Mounted() const { return mounted; }
    bool MakeReadOnly() const {
        // Linux refuses this remount while a file on the mount is open for writing.
        return std::system(("mount -o remount,ro '" + path.string() + "' 2>/dev/null").c_str()) == 0;
    }
    bool MakeWritable() const {
        return std::system(("mount -o remount,rw '" + path.string() + "' 2>/dev/null").c_str()) == 0;
    }

private:
    fs::path path;
    bool mounted = false;
};

TEST_F(PreferenceStoreTest, AFullOrReadOnlyDiskKeepsTheLastGoodFileAndSavingResumesAfter) {
    SmallDisk disk(folder.Path() / "disk", "256k");
    if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
    const fs::path data = folder.Path() / "disk" / "outpost16";
    PreferenceStore store(data);
    store.SetInt("v", 1);
    ASSERT_TRUE(store.Flush());
    // Nothing has changed since the first flush, but this one is needed so that both files exist
    // before the disk fills.
    ASSERT_TRUE(store.Flush());  // now with a backup

    // Full: a filler takes every free block.
    {
        std::ofstream filler(folder.Path() / "disk" / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        // Runs until a write fails and the stream turns false. The file is closed at the end of
        // the block but keeps its space until it is removed.
        while (filler.write(block.data(), block.size())) {}
    }
    store.SetInt("v", 2);
    // 64 KiB, so the new file cannot fit into leftover space that a few bytes might still find.
    store.SetString("pad", std::string(64 * 1024, 'p'));
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(store.FlushFailing());
    // The failed save must not have touched the main file, which still holds 1 while memory holds
    // 2.
    EXPECT_EQ(PreferenceStore(data).GetInt("v"), 1) << "the old file stays whole";
    fs::remove(folder.Path() / "disk" / "filler");
    // No value is set in between: a failed flush keeps its changes pending, so calling Flush again
    // is enough.
    EXPECT_TRUE(store.Flush()) << "retried at the next save";
    EXPECT_EQ(PreferenceStore(data).GetInt("v"), 2);

    // Read-only.
    ASSERT_TRUE(disk.MakeReadOnly());
    store.SetInt("v", 3);
    EXPECT_FALSE(store.Flush());
    EXPECT_NE(store.FlushError().find(data.string()), std::string::npos) << store.FlushError();
    ASSERT_TRUE(disk.MakeWritable());
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(PreferenceStore(data).GetInt("v"), 3);
}

}  // namespace

// -------- a store replaced whole (an imported save) --------

TEST_F(PreferenceStoreTest, AReplacedStoreIsOnDiskAtOnceAndTakesNoLaterWritesOfItsWorld) {
    PreferenceStore store(folder.Path());
    store.SetInt("gold", 3);
    store.SetString("old", "x");
    ASSERT_TRUE(store.Flush());
    // Takes the full ints and strings. Nothing is merged, so "old" disappears.
    ASSERT_TRUE(store.Replace({{"gold", 40}}, {{"name", "imported"}}));
    EXPECT_EQ(store.Dump(), (Dumped{{"gold", "40"}, {"name", "imported"}}));
    EXPECT_TRUE(store.Sealed());
    store.SetInt("gold", 1);  // the old game, before its world is gone
    // A sealed store answers true without writing, so the replaced game can still run its normal
    // saves without overwriting the import with gold 1.
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(PreferenceStore(folder.Path()).Dump(), (Dumped{{"gold", "40"}, {"name", "imported"}}));
    // Reading the file again lifts the seal, and writes count from then on.
    store.Reload();
    EXPECT_FALSE(store.Sealed());
}

TEST_F(PreferenceStoreTest, AReplacementTheDiskRefusesLeavesTheStoreAsItWas) {
    WriteTextFile(folder.Path() / "plain file", "x");
    PreferenceStore store(folder.Path() / "plain file");
    store.SetInt("gold", 3);
    // The replacement may take effect only if it reaches the disk. On failure the earlier values
    // stay in memory and the store stays unsealed, so play can go on.
    EXPECT_FALSE(store.Replace({{"gold", 40}}, {{"name", "imported"}}));
    EXPECT_EQ(store.Dump(), (Dumped{{"gold", "3"}}));
    EXPECT_FALSE(store.Sealed());
    EXPECT_TRUE(store.FlushFailing());
}

TEST_F(PreferenceStoreTest, AFailedCopyCountsAsAFailingSaveUntilACopyLands) {
    PreferenceStore store(folder.Path());
    ASSERT_TRUE(store.Flush());
    store.NoteCopyResult("QuotaExceededError");
    EXPECT_TRUE(store.FlushFailing());
    EXPECT_TRUE(store.CopyFailing());
    EXPECT_EQ(store.FlushError(), "QuotaExceededError");
    // The flush itself succeeds but does not clear the copy's failure; only a later copy result
    // can do that.
    ASSERT_TRUE(store.Flush());
    EXPECT_TRUE(store.FlushFailing()) << "a flush to the page's memory is not a copy";
    store.NoteCopyResult("");
    EXPECT_FALSE(store.FlushFailing());
}
