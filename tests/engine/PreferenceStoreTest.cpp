#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/PrefsTestFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <climits>
#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::Log;
using engine::LogLevel;
using engine::PreferenceStore;
using Dumped = std::map<std::string, std::string>;

const std::string HEADER = R"("format":"outpost16-prefs","version":1)";
const std::string BACKUP_TEXT = "{" + HEADER + R"(,"ints":{"saved":7},"strings":{"name":"base"}})";
const Dumped BACKUP_DUMP = {{"name", "base"}, {"saved", "7"}};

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
    void SetUp() override { Log::Clear(); }

    fs::path File(const char* suffix = "") const { return folder.Path() / (std::string("prefs.json") + suffix); }

    // Stores a value under "v" and flushes, as one session of the game would.
    void FlushSession(int value) {
        PreferenceStore store(folder.Path());
        store.SetInt("v", value);
        ASSERT_TRUE(store.Flush());
    }

    PrefsTestFolder folder;
};

TEST_F(PreferenceStoreTest, ValuesSurviveFlushAndANewStore) {
    const std::map<std::string, int> ints = {{"gold", 12}, {"min", INT_MIN}, {"max", INT_MAX}, {"zero", 0}};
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
    EXPECT_EQ(Complaints(), "");
}

TEST_F(PreferenceStoreTest, FileHasTheDocumentedLayout) {
    PreferenceStore store(folder.Path());
    store.SetInt("gold", 5);
    store.SetString("name", "base");
    ASSERT_TRUE(store.Flush());
    nlohmann::json file = nlohmann::json::parse(ReadTextFile(File()));
    EXPECT_EQ(file["format"], "outpost16-prefs");
    EXPECT_EQ(file["version"], 1);
    EXPECT_EQ(file["ints"], nlohmann::json({{"gold", 5}}));
    EXPECT_EQ(file["strings"], nlohmann::json({{"name", "base"}}));
}

TEST_F(PreferenceStoreTest, InvalidUtf8IsReplacedInsteadOfBreakingTheFlush) {
    {
        PreferenceStore store(folder.Path());
        store.SetString("bad", "\xff\xfe ok");
        store.SetString("key \xc3", "value");
        ASSERT_TRUE(store.Flush());
    }
    PreferenceStore reopened(folder.Path());
    EXPECT_EQ(Complaints(), "");
    EXPECT_NE(reopened.GetString("bad"), "\xff\xfe ok");
    EXPECT_NE(reopened.GetString("bad").find(" ok"), std::string::npos);
    EXPECT_EQ(reopened.Dump().size(), 2u);
}

TEST_F(PreferenceStoreTest, ReloadForgetsUnflushedWrites) {
    PreferenceStore store(folder.Path());
    store.SetInt("kept", 1);
    store.SetString("gone later", "still here");
    ASSERT_TRUE(store.Flush());
    store.SetInt("kept", 2);
    store.SetString("fresh", "x");
    store.DeleteKey("gone later");
    store.Reload();
    EXPECT_EQ(store.Dump(), (Dumped{{"gone later", "still here"}, {"kept", "1"}}));
}

TEST_F(PreferenceStoreTest, AKeyHoldsOneValueOfOneType) {
    PreferenceStore store(folder.Path());
    EXPECT_FALSE(store.HasKey("k"));
    EXPECT_EQ(store.GetInt("k", -3), -3);
    store.SetInt("k", 1);
    store.SetString("k", "text");
    EXPECT_TRUE(store.HasKey("k"));
    EXPECT_EQ(store.GetInt("k", -1), -1);
    EXPECT_EQ(store.Dump(), (Dumped{{"k", "text"}}));
    store.SetInt("k", 2);
    EXPECT_EQ(store.GetString("k", "fallback"), "fallback");
    EXPECT_EQ(store.Dump(), (Dumped{{"k", "2"}}));

    store.DeleteKey("k");
    store.DeleteKey("never there");
    EXPECT_FALSE(store.HasKey("k"));
    ASSERT_TRUE(store.Flush());
    store.Reload();
    EXPECT_TRUE(store.Dump().empty());
}

TEST_F(PreferenceStoreTest, FlushReportsADiskThatRefusesAndKeepsMemory) {
    WriteTextFile(folder.Path() / "plain file", "x");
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
    EXPECT_EQ(Log::ErrorCount(), 0);
    EXPECT_TRUE(Logged(LogLevel::WARNING));
}

TEST_F(PreferenceStoreTest, UnfinishedTempFilesAreIgnoredAndRemoved) {
    FlushSession(1);
    FlushSession(2);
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
    WriteTextFile(File(".bak"), "[]");
    PreferenceStore store(folder.Path());
    EXPECT_TRUE(store.Dump().empty());
    EXPECT_EQ(Log::ErrorCount(), 2);
    store.SetInt("v", 4);
    ASSERT_TRUE(store.Flush());
    store.Reload();
    EXPECT_EQ(store.GetInt("v"), 4);
}

TEST_F(PreferenceStoreTest, NewDamagedFileReplacesTheOlderOne) {
    WriteTextFile(File(".damaged"), "older damage");
    WriteTextFile(File(), "newer damage");
    PreferenceStore store(folder.Path());
    EXPECT_EQ(ReadTextFile(File(".damaged")), "newer damage");
}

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
        EXPECT_TRUE(fs::is_regular_file(main));
    }
}

// -------- hostile files --------

struct HostileCase {
    const char* name;
    std::string text;
};

std::vector<HostileCase> HostileCases() {
    const std::string deep(100000, '[');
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
    EXPECT_TRUE(ReadTextFile(dir / "prefs.json.damaged") == text) << "damaged file not kept as it was";
    const Dumped expected = withBackup ? BACKUP_DUMP : Dumped{};
    EXPECT_EQ(store.Dump(), expected);

    ASSERT_TRUE(store.Flush());
    if (withBackup) {
        EXPECT_EQ(ReadTextFile(dir / "prefs.json.bak"), BACKUP_TEXT);
    }
    Log::Clear();
    PreferenceStore reopened(dir);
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

TEST(PreferenceStoreHostileTest, EveryCorpusFileIsRefused) {
    const fs::path corpus = fs::path(OUTPOST_TEST_DATA) / "hostile_stores";
    ASSERT_TRUE(fs::is_directory(corpus)) << corpus;
    for (const fs::directory_entry& entry : fs::directory_iterator(corpus)) {
        for (bool withBackup : {false, true}) {
            SCOPED_TRACE(entry.path().filename().string() + (withBackup ? ", with backup" : ", no backup"));
            PrefsTestFolder dir;
            ExpectRefused(dir.Path(), ReadTextFile(entry.path()), withBackup);
        }
    }
}

struct EntryCase {
    const char* name;
    std::string sections;
    Dumped expected;
};

TEST(PreferenceStoreHostileTest, WrongTypedEntriesAreSkippedAndTheRestLoads) {
    const EntryCase cases[] = {
        {"string among ints", R"("ints":{"a":1,"b":"two","c":3})", {{"a", "1"}, {"c", "3"}}},
        {"outside int32",
         R"("ints":{"max":2147483647,"min":-2147483648,"over":2147483648,"under":-2147483649,"vast":99999999999999999999999})",
         {{"max", "2147483647"}, {"min", "-2147483648"}}},
        {"fraction, bool, null", R"("ints":{"f":1.5,"t":true,"n":null,"k":4})", {{"k", "4"}}},
        {"nested values", R"("ints":{"arr":[1,[2]],"obj":{"x":1},"k":5},"strings":{"o":{"y":"z"},"s":"ok"})",
         {{"k", "5"}, {"s", "ok"}}},
        {"number among strings", R"("strings":{"n":5,"s":"ok"})", {{"s", "ok"}}},
        {"key in both sections", R"("ints":{"k":1},"strings":{"k":"x","s":"y"})", {{"k", "1"}, {"s", "y"}}},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.name);
        PrefsTestFolder dir;
        WriteTextFile(dir.Path() / "prefs.json", "{" + HEADER + "," + c.sections + "}");
        Log::Clear();
        PreferenceStore store(dir.Path());
        EXPECT_EQ(store.Dump(), c.expected);
        EXPECT_EQ(Log::ErrorCount(), 0);
        EXPECT_TRUE(Logged(LogLevel::WARNING));
        EXPECT_FALSE(fs::exists(dir.Path() / "prefs.json.damaged"));
    }
}

}  // namespace
