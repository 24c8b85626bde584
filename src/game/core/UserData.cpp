#include "game/core/UserData.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/prefs/JsonText.h"
#include "engine/prefs/PreferenceStore.h"

namespace game {
namespace {
using Json = nlohmann::json;

// The record is a flat object of a few hundred bytes; anything far past these is
// not a save of ours and is refused before the parser sees it.
constexpr size_t MAX_TEXT_BYTES = 1 << 20;
constexpr int MAX_DEPTH = 64;

#define USER_DATA_FIELD(name) \
    UserDataField { #name, &UserData::name }
// An int field with its valid range.
#define USER_DATA_INT(name, low, high) \
    UserDataField { #name, &UserData::name, low, high }
constexpr int TOP = INT_MAX;
constexpr int COMMANDERS = 4;
constexpr int BUILDING_MAX = 10;  // the base screen's last level
constexpr int TYPE_NEVER = -1, TIER_MAX = 5;
// One row per saved member; a member without a row is neither written nor loaded. Row order is the
// key order in the written JSON. Rows without a range keep the full int limits of UserDataField.
const std::array FIELDS = {
    USER_DATA_FIELD(sound),
    USER_DATA_FIELD(vibrate),
    USER_DATA_FIELD(BGM),
    USER_DATA_FIELD(tutorial),
    USER_DATA_FIELD(tutorialUpgrade),
    USER_DATA_FIELD(tutorialMerge),
    USER_DATA_FIELD(tutorialBase),
    USER_DATA_INT(skinUsed, 0, COMMANDERS - 1),
    USER_DATA_FIELD(lastClaimTime),
    USER_DATA_INT(level, 1, TOP),
    USER_DATA_INT(levelHorde, 1, TOP),
    USER_DATA_INT(money, 0, TOP),
    USER_DATA_FIELD(idleTime),  // a clock set back makes it negative, and the claim rules cope
    USER_DATA_INT(rv_show, 0, TOP),
    USER_DATA_INT(upgradeDamage, 1, TOP),
    USER_DATA_INT(upgradeReload, 1, TOP),
    USER_DATA_INT(upgradeBullet, 1, TOP),
    USER_DATA_INT(upgradeDamageION, 1, TOP),
    USER_DATA_INT(upgradeReloadION, 1, TOP),
    USER_DATA_INT(upgradeBulletION, 1, TOP),
    USER_DATA_INT(upgradeDamageAgent, 1, TOP),
    USER_DATA_INT(upgradeReloadAgent, 1, TOP),
    USER_DATA_INT(upgradeBulletAgent, 1, TOP),
    USER_DATA_INT(upgradeDamageVIP, 1, TOP),
    USER_DATA_INT(upgradeReloadVIP, 1, TOP),
    USER_DATA_INT(upgradeBulletVIP, 1, TOP),
    USER_DATA_INT(upgradeBarrack, 0, BUILDING_MAX),
    USER_DATA_INT(upgradeCommando, 0, BUILDING_MAX),
    USER_DATA_INT(upgradeArmory, 0, BUILDING_MAX),
    USER_DATA_INT(latestGunnerType, TYPE_NEVER, TIER_MAX),
    USER_DATA_INT(latestBomberType, TYPE_NEVER, TIER_MAX),
    USER_DATA_INT(latestSniperType, TYPE_NEVER, TIER_MAX),
    USER_DATA_INT(latestBazookaType, TYPE_NEVER, TIER_MAX),
    USER_DATA_INT(latestTechnicianType, TYPE_NEVER, TIER_MAX),
    USER_DATA_INT(latestFlamethrowerType, TYPE_NEVER, TIER_MAX),
    USER_DATA_FIELD(offlineTime),
    USER_DATA_INT(highestKills, 0, TOP),
    USER_DATA_INT(totalBuy, 0, TOP),
};
#undef USER_DATA_INT
#undef USER_DATA_FIELD

// Counts brackets outside strings; good enough to refuse a bomb, the parser judges the rest.
bool NestsTooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > MAX_DEPTH) return true;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return false;
}

// The record as a JSON object, or nothing with `why` it was refused.
std::optional<Json> ParseRecord(const std::string& text, std::string& why) {
    if (text.size() > MAX_TEXT_BYTES) {
        why = std::to_string(text.size()) + " bytes is too large";
        return std::nullopt;
    }
    if (NestsTooDeep(text)) {
        why = "nested deeper than " + std::to_string(MAX_DEPTH);
        return std::nullopt;
    }
    Json parsed;
    try {
        parsed = Json::parse(engine::JsonText::TameHugeNumbers(text));
    } catch (const Json::exception& e) {
        // The parser quotes the offending token, which a hostile text can make huge.
        why = std::string("not JSON: ") + std::string(e.what()).substr(0, 200);
        return std::nullopt;
    }
    if (!parsed.is_object()) {
        why = std::string("a JSON ") + parsed.type_name() + ", not an object";
        return std::nullopt;
    }
    return parsed;
}

// The backup's record when it is readable, as the store kept it one flush before.
std::optional<Json> BackupRecord(const engine::PreferenceStore& store) {
    const std::optional<std::string> text = store.BackupString(UserData::DATA_KEY);
    std::string why;
    return text ? ParseRecord(*text, why) : std::nullopt;
}

// A whole number, or a number beyond the int range (saturated: the range clamp tells).
std::optional<int64_t> ReadWhole(const Json& value) {
    constexpr int64_t LOW = std::numeric_limits<int>::min();
    constexpr int64_t HIGH = std::numeric_limits<int>::max();
    // Unsigned is tested first because is_number_integer is true for it as well, and a value above
    // the int64 range would come out negative there. 3000000000 becomes 2147483648, one past the
    // int limit, so ReadInt sees it as out of range.
    if (value.is_number_unsigned()) return static_cast<int64_t>(std::min<uint64_t>(value.get<uint64_t>(), HIGH + 1ull));
    if (value.is_number_integer()) return std::clamp<int64_t>(value.get<int64_t>(), LOW - 1, HIGH + 1);
    if (value.is_number_float()) {
        // A fraction inside the range is a wrong type; one beyond it is just too big or small.
        const double d = value.get<double>();
        // 3e9 saturates like a whole number, but 2.5 and even 5.0 fall through to nullopt and the
        // field keeps its default.
        if (d > static_cast<double>(HIGH)) return HIGH + 1;
        if (d < static_cast<double>(LOW)) return LOW - 1;
    }
    return std::nullopt;
}

bool Read(const Json& value, bool& out) {
    if (!value.is_boolean()) return false;
    out = value.get<bool>();
    return true;
}

bool Read(const Json& value, std::string& out) {
    if (!value.is_string()) return false;
    out = value.get<std::string>();
    return true;
}

void WarnUnusable(const char* name, const Json& value) {
    const std::string shown = value.dump(-1, ' ', false, Json::error_handler_t::replace).substr(0, 40);
    engine::Log::Warning(std::string("UserData: field \"") + name + "\" holds an unusable " + value.type_name() + " (" +
                         shown + "), keeping its default");
}

bool ReadInt(const UserDataField& field, const Json& value, int& out) {
    const std::optional<int64_t> n = ReadWhole(value);
    if (!n) return false;
    // For skinUsed, whose range is 0..3, a saved 9 is taken as 3 with a warning. False is returned
    // only when ReadWhole gives nothing, and out is then untouched.
    const int64_t clamped = std::clamp<int64_t>(*n, field.low, field.high);
    if (clamped != *n) {
        const std::string shown = value.dump(-1, ' ', false, Json::error_handler_t::replace).substr(0, 40);
        engine::Log::Warning(std::string("UserData: field \"") + field.name + "\" holds " + shown + ", outside " +
                             std::to_string(field.low) + ".." + std::to_string(field.high) + "; clamped to " +
                             std::to_string(clamped));
    }
    out = static_cast<int>(clamped);
    return true;
}

void ReadFields(const Json& record, UserData& data) {
    for (const UserDataField& field : FIELDS) {
        const auto it = record.find(field.name);
        if (it == record.end()) continue;
        const bool taken = std::visit(
            [&](auto member) {
                if constexpr (std::is_same_v<decltype(member), int UserData::*>)
                    return ReadInt(field, *it, data.*member);
                else
                    return Read(*it, data.*member);
            },
            field.member);
        if (!taken) WarnUnusable(field.name, *it);
    }
}
}  // namespace

std::span<const UserDataField> UserData::Fields() { return FIELDS; }

UserData UserData::Load(engine::PreferenceStore& store) {
    UserData data;
    const std::string text = store.GetString(DATA_KEY);
    if (text.empty()) return data;
    std::string why;
    std::optional<Json> record = ParseRecord(text, why);
    if (!record) {
        store.SetString(DAMAGED_KEY, text);
        // The file on disk holds the refused record; the backup may hold the last good one,
        // and must not be replaced by it or by a record made of defaults.
        store.KeepBackup();
        record = BackupRecord(store);
        engine::Log::Error("UserData: saved record refused (" + why + "); starting from " +
                           (record ? "the backup's record" : "defaults") + ", text kept as " + DAMAGED_KEY);
        if (!record) return data;
    }
    ReadFields(*record, data);
    return data;
}

std::string UserData::ToJson() const {
    nlohmann::ordered_json record = nlohmann::ordered_json::object();
    for (const UserDataField& field : FIELDS) {
        std::visit([&](auto member) { record[field.name] = this->*member; }, field.member);
    }
    // Invalid UTF-8 in a string would make the whole record unreadable; replace it.
    return record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void UserData::Save(engine::PreferenceStore& store) const {
    store.SetString(DATA_KEY, ToJson());
    store.Flush();
}

std::string UserData::CharacterKey(int tile, int slot) {
    return "Character" + std::to_string(tile) + "-" + std::to_string(slot);
}

bool UserData::SaveCharacter(engine::PreferenceStore& store) const {
    bool changed = false;
    for (int tile = 0; tile < BOARD_TILES; ++tile) {
        for (int slot = 0; slot < TILE_SLOTS; ++slot) {
            const std::string key = CharacterKey(tile, slot);
            const int value = characters[tile][slot];
            // Compared before SetInt, which would hide the difference. HasKey is needed because
            // GetInt falls back to value itself, and a missing key would look unchanged. Once
            // changed is true the lookups are skipped, but every key is still written.
            changed = changed || !store.HasKey(key) || store.GetInt(key, value) != value;
            store.SetInt(key, value);
        }
    }
    return changed;
}

void UserData::LoadCharacters(const engine::PreferenceStore& store) {
    for (int tile = 0; tile < BOARD_TILES; ++tile) {
        for (int slot = 0; slot < TILE_SLOTS; ++slot) {
            // A missing key reads as -1, so a board that was never saved loads empty.
            characters[tile][slot] = store.GetInt(CharacterKey(tile, slot), -1);
        }
    }
}

UserData::Board UserData::EmptyBoard() {
    Board board;
    // A plain std::array of ints starts with indeterminate values, so each slot is set.
    for (auto& tile : board) tile.fill(-1);
    return board;
}

}  // namespace game
