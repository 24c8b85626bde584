/*
 * Turns moments of the game into named reports and passes them to AdsManager, which does the
 * sending. Each sender fetches the manager first and does nothing while there is none, so callers
 * need no check of their own. Whole numbers become text through std::to_string and floats through
 * Decimal.
 */
#include "game/services/GameEvents.h"

#include <charconv>
#include <cmath>

#include "engine/core/Chars.h"
#include "game/services/AdsManager.h"

namespace game {
namespace {
constexpr const char* LEVEL = "level";

AdsManager* Ads() { return AdsManager::Instance(); }
}  // namespace

void GameEvents::ButtonClick(std::string_view buttonName) {
    if (auto* ads = Ads()) ads->SendAnalyticsEvent("button_click", "button_name", std::string(buttonName));
}

void GameEvents::RoundStart() {
    if (auto* ads = Ads()) ads->SendAttributionEvent(ATTRIBUTION_EVENT::LEVEL_START);
}

void GameEvents::LevelStart(int level) {
    auto* ads = Ads();
    if (!ads) return;
    ads->SendSecondAnalyticsEvent("level_start", {{LEVEL, std::to_string(level)}});
    ads->SendAnalyticsEvent("level_start", LEVEL, std::to_string(level));
}

void GameEvents::LevelFinish(int level, float timer, bool won, float timerLeft) {
    auto* ads = Ads();
    if (!ads) return;
    // A won and a lost round share this report and differ in its result and progress values, while
    // the analytics event after it differs in its name.
    ads->SendSecondAnalyticsEvent("level_finish", LevelFinishValues(level, timer, won, timerLeft));
    ads->SendAnalyticsEvent(won ? "level_end" : "level_fail", LEVEL, std::to_string(level));
}

AdsManager::Parameters GameEvents::LevelFinishValues(int level, float timer, bool won, float timerLeft) {
    // A win reports full progress and ignores timerLeft.
    return {{LEVEL, std::to_string(level)},
            {"timer", Decimal(timer)},
            {"result", won ? "win" : "lose"},
            {"progress", won ? "100%" : Decimal(timerLeft) + "%"}};
}

void GameEvents::HordeStart() {
    if (auto* ads = Ads()) ads->SendAnalyticsEvent("horde_start");
}

void GameEvents::HordeEnd(int kills, int playCount) {
    if (auto* ads = Ads())
        ads->SendAnalyticsEvent("horde_end",
                                {{"kills", std::to_string(kills)}, {"horde_playcount", std::to_string(playCount)}});
}

void GameEvents::UnitUnlock(const std::string& unitName) {
    if (auto* ads = Ads()) ads->SendAnalyticsEvent("unit_unlock", "unit_name", unitName);
}

void GameEvents::ClaimBase(int coin, bool doubled) {
    auto* ads = Ads();
    if (!ads) return;
    // ButtonClick looks the manager up again for itself. With doubled set and 50 coins, this sends
    // claim_base_ads as the button, then rv_claim_base with coin 50.
    ButtonClick(doubled ? ButtonName::CLAIM_BASE_ADS : ButtonName::CLAIM_BASE);
    ads->SendAnalyticsEvent(doubled ? "rv_claim_base" : "claim_base", "coin", std::to_string(coin));
}

std::string GameEvents::Decimal(float value) {
    // Infinity and NaN have no decimal form, so they are caught before formatting.
    if (!std::isfinite(value)) return "0";
    char text[32];
    auto [end, ec] = engine::FormatFloat(text, text + sizeof text, value);
    // The end pointer bounds the string, so the buffer needs no terminator; a formatting error
    // also gives "0".
    return ec == std::errc() ? std::string(text, end) : "0";
}

}  // namespace game
