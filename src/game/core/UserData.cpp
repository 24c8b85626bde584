#include "game/core/UserData.h"

#include <cstdint>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

namespace game {
namespace {
using Json = nlohmann::json;

// The record is a flat object of a few hundred bytes; anything far past these is
// not a save of ours and is refused before the parser sees it.
constexpr size_t MAX_TEXT_BYTES = 1 << 20;
constexpr int MAX_DEPTH = 64;

#define USER_DATA_FIELD(name) UserDataField{#name, &UserData::name}
const std::array FIELDS = {
    USER_DATA_FIELD(sound),
    USER_DATA_FIELD(vibrate),
    USER_DATA_FIELD(BGM),
    USER_DATA_FIELD(tutorial),
    USER_DATA_FIELD(tutorialUpgrade),
    USER_DATA_FIELD(tutorialMerge),
    USER_DATA_FIELD(tutorialBase),
    USER_DATA_FIELD(skinUsed),
    USER_DATA_FIELD(lastClaimTime),
    USER_DATA_FIELD(level),
    USER_DATA_FIELD(levelHorde),
    USER_DATA_FIELD(money),
    USER_DATA_FIELD(idleTime),
    USER_DATA_FIELD(rv_show),
    USER_DATA_FIELD(upgradeDamage),
    USER_DATA_FIELD(upgradeReload),
    USER_DATA_FIELD(upgradeBullet),
    USER_DATA_FIELD(upgradeDamageION),
    USER_DATA_FIELD(upgradeReloadION),
    USER_DATA_FIELD(upgradeBulletION),
    USER_DATA_FIELD(upgradeDamageAgent),
    USER_DATA_FIELD(upgradeReloadAgent),
    USER_DATA_FIELD(upgradeBulletAgent),
    USER_DATA_FIELD(upgradeDamageVIP),
    USER_DATA_FIELD(upgradeReloadVIP),
    USER_DATA_FIELD(upgradeBulletVIP),
    USER_DATA_FIELD(upgradeBarrack),
    USER_DATA_FIELD(upgradeCommando),
    USER_DATA_FIELD(upgradeArmory),
    USER_DATA_FIELD(latestGunnerType),
    USER_DATA_FIELD(latestBomberType),
    USER_DATA_FIELD(latestSniperType),
    USER_DATA_FIELD(latestBazookaType),
    USER_DATA_FIELD(latestTechnicianType),
    USER_DATA_FIELD(latestFlamethrowerType),
    USER_DATA_FIELD(offlineTime),
    USER_DATA_FIELD(highestKills),
    USER_DATA_FIELD(totalBuy),
};
#undef USER_DATA_FIELD

// Counts brackets outside strings; good enough to refuse a bomb, the parser judges the rest.
bool NestsTooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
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

void RefuseRecord(const std::string& why) {
    engine::Log::Error("UserData: saved record refused (" + why + "); starting from defaults, text kept as " +
                       UserData::DAMAGED_KEY);
}

std::optional<Json> ParseRecord(const std::string& text) {
    if (text.size() > MAX_TEXT_BYTES) {
        RefuseRecord(std::to_string(text.size()) + " bytes is too large");
        return std::nullopt;
    }
    if (NestsTooDeep(text)) {
        RefuseRecord("nested deeper than " + std::to_string(MAX_DEPTH));
        return std::nullopt;
    }
    Json parsed;
    try {
        parsed = Json::parse(text);
    } catch (const Json::exception& e) {
        // The parser quotes the offending token, which a hostile text can make huge.
        RefuseRecord(std::string("not JSON: ") + std::string(e.what()).substr(0, 200));
        return std::nullopt;
    }
    if (!parsed.is_object()) {
        RefuseRecord(std::string("a JSON ") + parsed.type_name() + ", not an object");
        return std::nullopt;
    }
    return parsed;
}

std::optional<int> ReadInt(const Json& value) {
    constexpr int64_t LOW = std::numeric_limits<int>::min();
    constexpr int64_t HIGH = std::numeric_limits<int>::max();
    if (value.is_number_unsigned()) {
        const uint64_t n = value.get<uint64_t>();
        if (n <= static_cast<uint64_t>(HIGH)) return static_cast<int>(n);
    } else if (value.is_number_integer()) {
        const int64_t n = value.get<int64_t>();
        if (n >= LOW && n <= HIGH) return static_cast<int>(n);
    }
    return std::nullopt;
}

bool Read(const Json& value, bool& out) {
    if (!value.is_boolean()) return false;
    out = value.get<bool>();
    return true;
}

bool Read(const Json& value, int& out) {
    const std::optional<int> n = ReadInt(value);
    if (n) out = *n;
    return n.has_value();
}

bool Read(const Json& value, std::string& out) {
    if (!value.is_string()) return false;
    out = value.get<std::string>();
    return true;
}

void WarnUnusable(const char* name, const Json& value) {
    const std::string shown = value.dump(-1, ' ', false, Json::error_handler_t::replace).substr(0, 40);
    engine::Log::Warning(std::string("UserData: field \"") + name + "\" holds an unusable " + value.type_name() +
                         " (" + shown + "), keeping its default");
}

void ReadFields(const Json& record, UserData& data) {
    for (const UserDataField& field : FIELDS) {
        const auto it = record.find(field.name);
        if (it == record.end()) continue;
        const bool taken = std::visit([&](auto member) { return Read(*it, data.*member); }, field.member);
        if (!taken) WarnUnusable(field.name, *it);
    }
}
}  // namespace

std::span<const UserDataField> UserData::Fields() { return FIELDS; }

UserData UserData::Load(engine::PreferenceStore& store) {
    UserData data;
    const std::string text = store.GetString(DATA_KEY);
    if (text.empty()) return data;
    const std::optional<Json> record = ParseRecord(text);
    if (!record) {
        store.SetString(DAMAGED_KEY, text);
        return data;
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

void UserData::SaveCharacter(engine::PreferenceStore& store) const {
    for (int tile = 0; tile < BOARD_TILES; ++tile) {
        for (int slot = 0; slot < TILE_SLOTS; ++slot) store.SetInt(CharacterKey(tile, slot), characters[tile][slot]);
    }
}

void UserData::LoadCharacters(const engine::PreferenceStore& store) {
    for (int tile = 0; tile < BOARD_TILES; ++tile) {
        for (int slot = 0; slot < TILE_SLOTS; ++slot) {
            characters[tile][slot] = store.GetInt(CharacterKey(tile, slot), -1);
        }
    }
}

UserData::Board UserData::EmptyBoard() {
    Board board;
    for (auto& tile : board) tile.fill(-1);
    return board;
}

}  // namespace game
