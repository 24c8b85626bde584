#pragma once
#include <string>
#include <string_view>

#include "game/services/AdsManager.h"

namespace game {

// The values of "button_name" in "button_click".
struct ButtonName {
    static constexpr const char* PLAY_NORMAL = "play_normal";  // after GameEvents::LevelStart
    static constexpr const char* HORDE = "horde";
    static constexpr const char* NORMAL = "normal";
    static constexpr const char* PLAY_HORDE = "play_horde";  // after GameEvents::HordeStart
    static constexpr const char* UPGRADE = "upgrade";
    static constexpr const char* ARMY_BASE = "army_base";
    static constexpr const char* SHOP = "shop";
    static constexpr const char* BUY_TROOP = "buy_troop";
    static constexpr const char* RANDOM_UNIT = "random_unit";  // only when a troop was placed
    static constexpr const char* NUKE = "nuke";
    static constexpr const char* MULTIPLY = "multiply";
    static constexpr const char* CONTINUE_NORMAL = "continue_normal";
    static constexpr const char* CONTINUE_HORDE = "continue_horde";
    static constexpr const char* UPGRADE_DAMAGE = "upgrade_damage";  // only when the level was bought
    static constexpr const char* UPGRADE_RELOAD = "upgrade_reload";
    static constexpr const char* UPGRADE_BULLET = "upgrade_bullet";
    static constexpr const char* CLAIM_BASE = "claim_base";  // sent by GameEvents::ClaimBase
    static constexpr const char* CLAIM_BASE_ADS = "claim_base_ads";

    static std::string Build(std::string_view building) { return "build_" + std::string(building); }
    static std::string Upgrade(std::string_view building) { return "upgrade_" + std::string(building); }
};

// Every analytics report the game makes, each with its parameters formatted one
// way for all senders, through AdsManager. Numbers go out in plain decimal.
class GameEvents {
public:
    static void ButtonClick(std::string_view buttonName);
    // A normal round starts: the attribution milestone LEVEL_START.
    static void RoundStart();
    // Play on the main menu: the second service's "level_start", then "level_start".
    static void LevelStart(int level);
    // The win or lose screen opens: the second service's "level_finish" (timer,
    // result, progress), then "level_end" or "level_fail". `timer` is the round's
    // seconds; `timerLeft` the share of zombies not yet killed (0..1), used on a loss.
    static void LevelFinish(int level, float timer, bool won, float timerLeft);
    // The values of that "level_finish" report, in report order.
    static AdsManager::Parameters LevelFinishValues(int level, float timer, bool won, float timerLeft);
    static void HordeStart();
    // `playCount` is the horde play count before it is raised.
    static void HordeEnd(int kills, int playCount);
    static void UnitUnlock(const std::string& unitName);
    // The base claim: its button ("claim_base" / "claim_base_ads"), then
    // "claim_base" or, doubled, "rv_claim_base" with the coins paid.
    static void ClaimBase(int coin, bool doubled);

    // Shortest decimal that reads back as `value`; non-finite values as "0".
    static std::string Decimal(float value);
};

}  // namespace game
