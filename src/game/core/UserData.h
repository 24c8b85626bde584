#pragma once
#include <array>
#include <climits>
#include <span>
#include <string>
#include <variant>

namespace engine {
class PreferenceStore;
}

namespace game {

class UserData;

enum class UserDataKind { BOOL, INT, STRING };

// One saved field: its JSON key and where it lives in the record.
struct UserDataField {
    using Member = std::variant<bool UserData::*, int UserData::*, std::string UserData::*>;

    const char* name;
    Member member;
    // The valid range of an int field; a loaded value outside it is clamped with a warning.
    int low = INT_MIN;
    int high = INT_MAX;

    UserDataKind Kind() const { return static_cast<UserDataKind>(member.index()); }
};

// The player's save. The record is one JSON text under "_data"; the board lives in
// separate integer keys ("Character<tile>-<slot>") because it changes far more often.
// Field names are also the JSON keys, so they keep the spelling of existing saves.
class UserData {
public:
    static constexpr const char* DATA_KEY = "_data";
    static constexpr const char* DAMAGED_KEY = "_data.damaged";
    static constexpr int BOARD_TILES = 16;
    static constexpr int TILE_SLOTS = 3;
    using Board = std::array<std::array<int, TILE_SLOTS>, BOARD_TILES>;

    // Defaults when nothing is saved; a damaged record is logged, kept aside under
    // DAMAGED_KEY and replaced by the backup file's record (defaults when that is no
    // better), and the store keeps its backup through the next flush; a field of the
    // wrong type keeps its default; a number outside its field's range (1e400 included)
    // is clamped into it, with a warning.
    static UserData Load(engine::PreferenceStore& store);
    std::string ToJson() const;
    // Writes the record and flushes the store.
    void Save(engine::PreferenceStore& store) const;

    // Board keys only; the caller decides when to flush. True when any key changed.
    bool SaveCharacter(engine::PreferenceStore& store) const;
    void LoadCharacters(const engine::PreferenceStore& store);
    static std::string CharacterKey(int tile, int slot);

    // Every saved field in JSON key order.
    static std::span<const UserDataField> Fields();

    bool operator==(const UserData&) const = default;

    bool sound = true;
    bool vibrate = true;
    bool BGM = true;
    bool tutorial = true;
    bool tutorialUpgrade = true;
    bool tutorialMerge = true;
    bool tutorialBase = true;
    int skinUsed = 0;
    std::string lastClaimTime;
    int level = 1;
    int levelHorde = 1;
    int money = 200;
    int idleTime = 0;
    int rv_show = 0;
    int upgradeDamage = 1;
    int upgradeReload = 1;
    int upgradeBullet = 1;
    int upgradeDamageION = 1;
    int upgradeReloadION = 1;
    int upgradeBulletION = 1;
    int upgradeDamageAgent = 1;
    int upgradeReloadAgent = 1;
    int upgradeBulletAgent = 1;
    int upgradeDamageVIP = 1;
    int upgradeReloadVIP = 1;
    int upgradeBulletVIP = 1;
    int upgradeBarrack = 0;
    int upgradeCommando = 0;
    int upgradeArmory = 0;
    int latestGunnerType = -1;
    int latestBomberType = -1;
    int latestSniperType = -1;
    int latestBazookaType = -1;
    int latestTechnicianType = -1;
    int latestFlamethrowerType = -1;
    std::string offlineTime;
    int highestKills = 0;
    int totalBuy = 0;

    // Not part of the JSON record: -1 marks an empty slot.
    Board characters = EmptyBoard();

private:
    static Board EmptyBoard();
};

}  // namespace game
