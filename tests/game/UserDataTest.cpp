/*
 * Checks how the player record becomes JSON text and returns from it, including damaged text,
 * values out of range, recovery from the backup file and the board, which lives under keys of its
 * own. Each test has a PreferenceStore in a temporary folder: LoadText plants raw text and loads
 * it, while a second store opened on the same folder shows what reached the disk. Text that cannot
 * be used as a record is refused whole and kept under DAMAGED_KEY; one bad value costs only its
 * own field. The log is shared, so tests drain it with TakeSince before counting lines.
 */
#include "game/core/UserData.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

namespace game {

// Stays outside the unnamed namespace below: gtest finds it by argument-dependent lookup in the
// namespace of UserData, and that lookup does not see into a nested unnamed one. It makes a failed
// comparison print both records as JSON.
void PrintTo(const UserData& data, std::ostream* out) { *out << data.ToJson(); }

namespace {

// Compared as text, so the order of the keys and the lack of spaces count too. A field added to
// the record has to be added here at the place where ToJson writes it.
const char* const DEFAULT_JSON =
    R"({"sound":true,"vibrate":true,"BGM":true,"tutorial":true,"tutorialUpgrade":true,"tutorialMerge":true,)"
    R"("tutorialBase":true,"skinUsed":0,"lastClaimTime":"","level":1,"levelHorde":1,"money":200,"idleTime":0,)"
    R"("rv_show":0,"upgradeDamage":1,"upgradeReload":1,"upgradeBullet":1,"upgradeDamageION":1,)"
    R"("upgradeReloadION":1,"upgradeBulletION":1,"upgradeDamageAgent":1,"upgradeReloadAgent":1,)"
    R"("upgradeBulletAgent":1,"upgradeDamageVIP":1,"upgradeReloadVIP":1,"upgradeBulletVIP":1,)"
    R"("upgradeBarrack":0,"upgradeCommando":0,"upgradeArmory":0,"latestGunnerType":-1,"latestBomberType":-1,)"
    R"("latestSniperType":-1,"latestBazookaType":-1,"latestTechnicianType":-1,"latestFlamethrowerType":-1,)"
    R"("offlineTime":"","highestKills":0,"totalBuy":0})";

// Every key with a value no other key has, so a key wired to the wrong member shows
// (inside each field's valid range, where skinUsed 0..3 must share a value with a troop tier).
const char* const DISTINCT_JSON =
    R"({"sound":false,"vibrate":true,"BGM":false,"tutorial":true,"tutorialUpgrade":false,"tutorialMerge":true,)"
    R"("tutorialBase":false,"skinUsed":3,"lastClaimTime":"03/01/2026 12:00:00","level":70,"levelHorde":80,)"
    R"("money":2147483647,"idleTime":3600,"rv_show":90,"upgradeDamage":11,"upgradeReload":12,)"
    R"("upgradeBullet":13,"upgradeDamageION":14,"upgradeReloadION":15,"upgradeBulletION":16,)"
    R"("upgradeDamageAgent":17,"upgradeReloadAgent":18,"upgradeBulletAgent":19,"upgradeDamageVIP":20,)"
    R"("upgradeReloadVIP":21,"upgradeBulletVIP":22,"upgradeBarrack":6,"upgradeCommando":7,)"
    R"("upgradeArmory":8,"latestGunnerType":0,"latestBomberType":1,"latestSniperType":2,)"
    R"("latestBazookaType":3,"latestTechnicianType":4,"latestFlamethrowerType":5,)"
    R"("offlineTime":"-8584292404854775808","highestKills":2147483646,"totalBuy":77})";

// The same values as DISTINCT_JSON, set member by member, so the two must change together. This
// copy does not pass through the JSON code, which lets it expose a key tied to the wrong member.
UserData Distinct() {
    UserData d;
    d.sound = false;
    d.vibrate = true;
    d.BGM = false;
    d.tutorial = true;
    d.tutorialUpgrade = false;
    d.tutorialMerge = true;
    d.tutorialBase = false;
    d.skinUsed = 3;
    d.lastClaimTime = "03/01/2026 12:00:00";
    d.level = 70;
    d.levelHorde = 80;
    d.money = INT_MAX;
    d.idleTime = 3600;
    d.rv_show = 90;
    d.upgradeDamage = 11;
    d.upgradeReload = 12;
    d.upgradeBullet = 13;
    d.upgradeDamageION = 14;
    d.upgradeReloadION = 15;
    d.upgradeBulletION = 16;
    d.upgradeDamageAgent = 17;
    d.upgradeReloadAgent = 18;
    d.upgradeBulletAgent = 19;
    d.upgradeDamageVIP = 20;
    d.upgradeReloadVIP = 21;
    d.upgradeBulletVIP = 22;
    d.upgradeBarrack = 6;
    d.upgradeCommando = 7;
    d.upgradeArmory = 8;
    d.latestGunnerType = 0;
    d.latestBomberType = 1;
    d.latestSniperType = 2;
    d.latestBazookaType = 3;
    d.latestTechnicianType = 4;
    d.latestFlamethrowerType = 5;
    d.offlineTime = "-8584292404854775808";
    d.highestKills = INT_MAX - 1;
    d.totalBuy = 77;
    return d;
}

std::string ReadTextFile(const std::filesystem::path& path) {
    // Binary mode keeps the bytes as they are on disk, which matters because backup files are
    // compared exactly. A file that cannot be opened reads as empty text.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteTextFile(const std::filesystem::path& path, const std::string& text) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and can be read straight afterwards.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A store in a fresh temporary folder, removed afterwards.
class UserDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "outpost-userdata-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs the string's own writable
        // buffer, and folder can be set only after the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        store.emplace(folder);
        // Drops lines logged before the test body, including those from opening the store, so
        // tests can demand an empty log.
        engine::Log::TakeSince();
    }
    void TearDown() override {
        // The store goes first, so none is open on the folder while it is removed. With the
        // error_code overload a failed removal does not throw out of TearDown.
        store.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    UserData LoadText(const std::string& text) {
        // Clears what an earlier text in the same test left behind, so a damaged copy found after
        // loading belongs to this text.
        store->DeleteKey(UserData::DAMAGED_KEY);
        store->SetString(UserData::DATA_KEY, text);
        return UserData::Load(*store);
    }
    // Log lines of `level` since the last call that mention `part`.
    static int CountLogged(const std::vector<engine::LogLine>& lines, engine::LogLevel level, const std::string& part) {
        int count = 0;
        for (const engine::LogLine& line : lines) {
            // The comparison is a bool and adds 1 or 0 to the count.
            count += line.level == level && line.text.find(part) != std::string::npos;
        }
        return count;
    }

    std::filesystem::path folder;
    std::optional<engine::PreferenceStore> store;
};

TEST_F(UserDataTest, FirstStartGivesDefaultsAndWritesNothing) {
    const UserData data = UserData::Load(*store);
    EXPECT_EQ(data, UserData{});
    // Loading alone must not store the defaults; the record first appears with a save.
    EXPECT_TRUE(store->Dump().empty());
    EXPECT_TRUE(engine::Log::TakeSince().empty());
}

TEST_F(UserDataTest, DefaultRecordText) { EXPECT_EQ(UserData{}.ToJson(), DEFAULT_JSON); }

TEST_F(UserDataTest, EveryKeyLoadsIntoItsOwnField) {
    const UserData data = LoadText(DISTINCT_JSON);
    EXPECT_EQ(data, Distinct());
    // Writing the record back has to give the same text. A round trip alone would miss two keys
    // swapped in both reading and writing, so the loaded fields are compared with Distinct() as
    // well.
    EXPECT_EQ(data.ToJson(), DISTINCT_JSON);
    EXPECT_TRUE(engine::Log::TakeSince().empty());
}

TEST_F(UserDataTest, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
    const UserData data =
        LoadText(R"({"money":5000,"tutorial":false,"lastClaimTime":"x","future":[1,{"a":null}],"level":3})");
    UserData expected;
    expected.money = 5000;
    expected.tutorial = false;
    expected.lastClaimTime = "x";
    expected.level = 3;
    EXPECT_EQ(data, expected);
    EXPECT_TRUE(engine::Log::TakeSince().empty());
}

TEST_F(UserDataTest, SaveRoundTripsThroughTheDisk) {
    UserData saved = Distinct();
    // The zero character is appended on its own because a C string ends at its first zero, and a
    // longer literal would lose the rest. Quotes, backslashes, control characters and multi-byte
    // UTF-8 must all survive.
    saved.lastClaimTime = std::string("quote\" back\\ line\n tab\t bell\x07 nul") + '\0' + " \xC3\xA9 \xE6\xBC\xA2";
    saved.Save(*store);

    // A second store has only the folder to go by, so equality shows that Save wrote to disk and
    // not just to memory.
    engine::PreferenceStore reopened(folder);
    EXPECT_EQ(UserData::Load(reopened), saved);
}

TEST_F(UserDataTest, InvalidUtf8InAStringDoesNotSpoilTheRecord) {
    UserData saved = Distinct();
    // The bytes FF and FE never occur in valid UTF-8. Saving replaces them, so the stored text
    // stays valid; the same kind of byte met raw while loading makes the whole record refused, as
    // the next test shows.
    saved.offlineTime = "bad \xFF\xFE bytes";
    saved.Save(*store);

    UserData expected = saved;
    expected.offlineTime = "bad \xEF\xBF\xBD\xEF\xBF\xBD bytes";  // each bad byte becomes U+FFFD
    EXPECT_EQ(UserData::Load(*store), expected);
    EXPECT_FALSE(store->HasKey(UserData::DAMAGED_KEY));
}

TEST_F(UserDataTest, HostileRecordsFallBackWithoutCrashing) {
    struct Case {
        const char* name;
        std::string text;
        bool damaged;             // refused whole, kept aside, all defaults
        const char* warnedField;  // field expected in a warning, or nullptr
        // Turns a default record into the expected one, so each case names only the fields that
        // should differ from the defaults.
        std::function<void(UserData&)> expect;
    };
    const auto none = [](UserData&) {};
    // Balanced brackets 100000 deep are valid JSON, yet a parser that recurses for each level
    // could run out of stack, so the record is refused.
    const std::string deep = R"({"money":7,"x":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
    // Brackets inside a string are not nesting, so this record must load with money 7.
    const std::string bracketsInString = R"({"money":7,"x":")" + std::string(1000, '[') + R"("})";
    // Valid JSON again, refused for its length alone: the padding is 1100000 characters.
    const std::string huge = R"({"money":7,"pad":")" + std::string(1100000, 'x') + R"("})";
    const Case cases[] = {
        {"empty", "", false, nullptr, none},
        {"not JSON", "hello", true, nullptr, none},
        {"array", "[1,2,3]", true, nullptr, none},
        {"bare string", R"("text")", true, nullptr, none},
        {"bare number", "42", true, nullptr, none},
        {"null", "null", true, nullptr, none},
        {"truncated", R"({"money":500,"level":)", true, nullptr, none},
        {"trailing garbage", R"({"money":5}x)", true, nullptr, none},
        {"invalid UTF-8", "{\"lastClaimTime\":\"\xFF\"}", true, nullptr, none},
        {"deep nesting", deep, true, nullptr, none},
        {"huge", huge, true, nullptr, none},
        {"brackets inside a string", bracketsInString, false, nullptr, [](UserData& d) { d.money = 7; }},
        {"string for int", R"({"money":"lots","level":4})", false, "money", [](UserData& d) { d.level = 4; }},
        {"float for int", R"({"level":1.5,"money":9})", false, "level", [](UserData& d) { d.money = 9; }},
        {"whole float for int", R"({"level":2.0})", false, "level", none},
        // Numbers beyond the range are clamped to the field's edge (see ClampedFields below).
        {"above int32", R"({"money":2147483648,"level":4})", false, "money",
         [](UserData& d) {
             // 2147483648 is one more than INT_MAX and is held there. On the low side money stops
             // at 0 and not at INT_MIN, because 0 is the floor of its range.
             d.money = INT_MAX;
             d.level = 4;
         }},
        {"below int32", R"({"money":-2147483649})", false, "money", [](UserData& d) { d.money = 0; }},
        {"beyond int64", R"({"money":99999999999999999999})", false, "money", [](UserData& d) { d.money = INT_MAX; }},
        {"int for bool", R"({"sound":1,"vibrate":false})", false, "sound", [](UserData& d) { d.vibrate = false; }},
        {"int for string", R"({"lastClaimTime":5,"offlineTime":"ok"})", false, "lastClaimTime",
         [](UserData& d) { d.offlineTime = "ok"; }},
        {"null for int", R"({"money":null,"levelHorde":3})", false, "money", [](UserData& d) { d.levelHorde = 3; }},
        {"object for int", R"({"money":{"a":1}})", false, "money", none},
        {"bool for int", R"({"money":true})", false, "money", none},
        {"int32 limits", R"({"money":2147483647,"idleTime":-2147483648})", false, nullptr,
         [](UserData& d) {
             d.money = INT_MAX;
             // The lower limit passes here without a warning, unlike a negative money, because the
             // range of idleTime reaches down to INT_MIN.
             d.idleTime = INT_MIN;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const UserData data = LoadText(c.text);
        // Taken directly after loading, so the lines belong to this case and the next one starts
        // with an empty log.
        const std::vector<engine::LogLine> lines = engine::Log::TakeSince();
        UserData expected;
        c.expect(expected);
        EXPECT_EQ(data, expected);
        EXPECT_EQ(store->HasKey(UserData::DAMAGED_KEY), c.damaged);
        if (c.damaged) {
            // The refused text is kept unchanged, byte for byte, so nothing the player had is lost
            // when defaults take its place.
            EXPECT_EQ(store->GetString(UserData::DAMAGED_KEY), c.text);
            EXPECT_EQ(CountLogged(lines, engine::LogLevel::ERROR, "UserData"), 1);
        }
        if (c.warnedField) {
            // The quotes are part of the search, so a warning about "levelHorde" does not count as
            // one about "level".
            EXPECT_EQ(CountLogged(lines, engine::LogLevel::WARNING, std::string("\"") + c.warnedField + "\""), 1);
        }
        if (!c.damaged && !c.warnedField) {
            EXPECT_TRUE(lines.empty());
        }
    }
}

// A hand-edited save: each field out of its range is clamped into it with a warning naming
// it, and every other field still loads.
TEST_F(UserDataTest, ClampedFields) {
    struct Case {
        const char* field;
        // Spliced in as a bare JSON number, not a string. 1e400 is beyond even a double, yet it
        // must be clamped by its sign like any other: INT_MAX for money, and 0 for -1e400.
        const char* value;
        int loaded;
    };
    const Case cases[] = {
        {"money", "-5", 0},           {"money", "1e400", INT_MAX},
        {"money", "-1e400", 0},       {"money", "1e12", INT_MAX},
        {"level", "-3", 1},           {"level", "0", 1},
        {"level", "1e400", INT_MAX},  {"levelHorde", "-1", 1},
        {"totalBuy", "-7", 0},        {"totalBuy", "99999999999", INT_MAX},
        {"skinUsed", "9", 3},         {"skinUsed", "-1", 0},
        {"rv_show", "-2", 0},         {"highestKills", "-100", 0},
        {"upgradeDamage", "0", 1},    {"upgradeBulletVIP", "-4", 1},
        {"upgradeBarrack", "99", 10}, {"upgradeArmory", "-1", 0},
        {"latestGunnerType", "7", 5}, {"latestFlamethrowerType", "-5", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + "=" + c.value);
        // The field among others, first and last, so one bad value cannot spoil its neighbours.
        const UserData data =
            LoadText(std::string(R"({"tutorial":false,")") + c.field + "\":" + c.value + R"(,"offlineTime":"42"})");
        const std::vector<engine::LogLine> lines = engine::Log::TakeSince();
        EXPECT_FALSE(store->HasKey(UserData::DAMAGED_KEY));
        EXPECT_FALSE(data.tutorial);
        EXPECT_EQ(data.offlineTime, "42");
        // Finds the field by its key in the record's own table and reads it through the member
        // pointer. The cases must name int fields, since std::get throws for a member of another
        // type.
        for (const UserDataField& field : UserData::Fields()) {
            if (std::string(field.name) == c.field) {
                EXPECT_EQ(data.*std::get<int UserData::*>(field.member), c.loaded);
            }
        }
        EXPECT_EQ(CountLogged(lines, engine::LogLevel::WARNING, std::string("\"") + c.field + "\""), 1);
        EXPECT_EQ(CountLogged(lines, engine::LogLevel::ERROR, ""), 0);
    }
}

// Hand-edited stores that must load: every field lands inside its range, with warnings.
TEST_F(UserDataTest, KeptHostileStoresLoadInsideTheRanges) {
    const std::filesystem::path kept = std::filesystem::path(OUTPOST_TEST_DATA) / "hostile_stores" / "kept";
    ASSERT_TRUE(std::filesystem::is_directory(kept));
    // Each file in the folder is a case, so a new one needs no change here, but it has to load
    // without being refused and log at least one "clamped" warning.
    for (const auto& entry : std::filesystem::directory_iterator(kept)) {
        SCOPED_TRACE(entry.path().filename().string());
        // Copied before the store is opened, because the new store takes its contents from this
        // file.
        std::filesystem::copy_file(entry.path(), folder / "prefs.json",
                                   std::filesystem::copy_options::overwrite_existing);
        engine::PreferenceStore disk(folder);
        // Drops what opening the store logged, so the counts below cover only the loading of the
        // record.
        engine::Log::TakeSince();
        const UserData data = UserData::Load(disk);
        const std::vector<engine::LogLine> lines = engine::Log::TakeSince();
        EXPECT_FALSE(disk.HasKey(UserData::DAMAGED_KEY));
        EXPECT_EQ(CountLogged(lines, engine::LogLevel::ERROR, ""), 0);
        EXPECT_GE(CountLogged(lines, engine::LogLevel::WARNING, "clamped"), 1);
        for (const UserDataField& field : UserData::Fields()) {
            // Has to come before std::get, which would throw for a bool or string member.
            if (field.Kind() != UserDataKind::INT) continue;
            const int value = data.*std::get<int UserData::*>(field.member);
            EXPECT_GE(value, field.low) << field.name;
            EXPECT_LE(value, field.high) << field.name;
        }
    }
}

TEST_F(UserDataTest, HugeNumbersInsideStringsAreLeftAlone) {
    // The same characters count as a number only outside a string: money is clamped to INT_MAX
    // while both texts stay as written. The escaped quotes check that a \" is not taken for the
    // end of the string.
    const UserData data = LoadText(R"({"offlineTime":"1e400","lastClaimTime":"-9e999 \"1e400\"","money":1e400})");
    EXPECT_EQ(data.offlineTime, "1e400");
    EXPECT_EQ(data.lastClaimTime, "-9e999 \"1e400\"");
    EXPECT_EQ(data.money, INT_MAX);
}

TEST_F(UserDataTest, DamagedTextReachesTheDiskWithTheNextSave) {
    const UserData data = LoadText("{broken");
    // Loading puts the refused text under its own key, and this save carries it to disk along with
    // the defaults that replace the record.
    data.Save(*store);

    engine::PreferenceStore reopened(folder);
    EXPECT_EQ(reopened.GetString(UserData::DAMAGED_KEY), "{broken");
    EXPECT_EQ(reopened.GetString(UserData::DATA_KEY), DEFAULT_JSON);
}

// One bad token typed into the record on disk ("money":NaN): the record comes back from
// the backup file, and the flushes after it never put a record of defaults over that backup.
TEST_F(UserDataTest, AnUnreadableRecordFallsBackToTheBackupsAndTheBackupOutlivesIt) {
    // The good backup brings back the older record; when both copies are bad, only the defaults
    // are left.
    struct Case {
        const char* what;
        bool backupReadable;
    };
    for (const Case& c : {Case{"a good backup", true}, Case{"a backup as bad", false}}) {
        SCOPED_TRACE(c.what);
        // Runs the fixture's steps by hand, so the second case gets a new folder without the files
        // of the first.
        TearDown();
        SetUp();
        UserData older = Distinct();
        older.money = 1234;
        older.Save(*store);
        // Each save turns the file before it into the backup, so the backup now holds money 1234
        // and the main file 2147483647.
        Distinct().Save(*store);  // the older record is now the backup
        const std::filesystem::path main = store->FilePath();
        const std::filesystem::path backup = main.string() + ".bak";
        // The record is a JSON string inside the JSON of the preference file, so its quotes stand
        // there as \" and the search text must contain the backslashes. A failed assertion leaves
        // only this lambda, not the test.
        const auto spoil = [](const std::filesystem::path& file, const std::string& from) {
            std::string text = ReadTextFile(file);
            const size_t at = text.find(from);
            ASSERT_NE(at, std::string::npos) << text;
            WriteTextFile(file, text.replace(at, from.size(), R"(\"money\":NaN)"));
        };
        spoil(main, R"(\"money\":2147483647)");
        if (!c.backupReadable) spoil(backup, R"(\"money\":1234)");
        // Read after any spoiling, so it is the backup exactly as the next start finds it.
        const std::string backupText = ReadTextFile(backup);

        store.emplace(folder);  // the next start
        const UserData loaded = UserData::Load(*store);
        EXPECT_EQ(loaded, c.backupReadable ? older : UserData{});
        EXPECT_NE(store->GetString(UserData::DAMAGED_KEY).find("NaN"), std::string::npos);
        // After a recovery the main file is the bad one. Making it the backup on this save would
        // overwrite the only good copy, so this first save must leave the backup alone.
        loaded.Save(*store);
        EXPECT_EQ(ReadTextFile(backup), backupText) << "the first flush keeps the backup";
        loaded.Save(*store);
        engine::PreferenceStore fromBackup(folder);
        // Puts the backup's record in place of the main one, so Load can be used to read what the
        // backup holds after the second save.
        fromBackup.SetString(UserData::DATA_KEY, *fromBackup.BackupString(UserData::DATA_KEY));
        EXPECT_EQ(UserData::Load(fromBackup), loaded) << "later backups hold the record loaded, never a mix";
    }
}

TEST_F(UserDataTest, BoardKeysRoundTripAndStayOutOfTheRecord) {
    UserData saved;
    for (int tile = 0; tile < UserData::BOARD_TILES; ++tile) {
        // Gives every slot a value of its own, such as 15 * 10 + 2 = 152 for "Character15-2", so
        // swapped tiles or slots show.
        for (int slot = 0; slot < UserData::TILE_SLOTS; ++slot) saved.characters[tile][slot] = tile * 10 + slot;
    }
    saved.characters[4][1] = -1;
    saved.SaveCharacter(*store);
    // The fallback -5 is never stored, so a missing key cannot pass for a saved value.
    EXPECT_EQ(store->GetInt("Character0-0", -5), 0);
    EXPECT_EQ(store->GetInt("Character15-2", -5), 152);
    EXPECT_EQ(store->GetInt("Character4-1", -5), -1);
    EXPECT_EQ(saved.ToJson(), DEFAULT_JSON);

    UserData loaded;
    loaded.LoadCharacters(*store);
    EXPECT_EQ(loaded.characters, saved.characters);

    saved.Save(*store);
    // The board keys are still in the store, yet Load leaves the board at its defaults: only
    // LoadCharacters reads them.
    EXPECT_EQ(UserData::Load(*store).characters, UserData{}.characters);
}

TEST_F(UserDataTest, MissingBoardKeyReadsAsEmpty) {
    UserData saved;
    for (auto& tile : saved.characters) tile.fill(3);
    saved.SaveCharacter(*store);
    store->DeleteKey("Character7-2");

    UserData loaded;
    loaded.LoadCharacters(*store);
    // Only the slot whose key was deleted becomes -1, the empty value; its neighbours keep their
    // 3.
    saved.characters[7][2] = -1;
    EXPECT_EQ(loaded.characters, saved.characters);
}

TEST_F(UserDataTest, SaveCharacterLeavesFlushingToTheCaller) {
    UserData saved;
    saved.characters[0][0] = 5;
    saved.SaveCharacter(*store);
    // Reload goes back to what is on disk. The key is gone, so SaveCharacter had changed only the
    // store in memory, and a caller that wants the board kept must flush afterwards.
    store->Reload();
    EXPECT_FALSE(store->HasKey("Character0-0"));
}

}  // namespace
}  // namespace game
