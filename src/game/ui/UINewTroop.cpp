/*
 * Fills the new-troop popup from tables indexed by troop type and tier, and returns to the main
 * menu on its button. EnableUI takes a tier counted from 1 and passes it to Fill counted from 0.
 * Fill rejects an unknown troop before it touches a label, so the sound and the menu badges follow
 * only for a known one. The rating tables may be shorter than troopDetails; a gap there shows as
 * no stars or an empty value.
 */
#include "game/ui/UINewTroop.h"

#include "engine/core/Log.h"
#include "engine/reflect/Reflector.h"
#include "game/presentation/AudioManager.h"
#include "game/services/GameEvents.h"
#include "game/ui/TapFeedback.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIMenu.h"
#include "game/ui/UIMenuHorde.h"

namespace game {
namespace {
using Stars = std::vector<engine::Ref<engine::GameObject>>;

// Sets the whole row, on and off, so no star of an earlier troop stays lit. A count of 3 lights
// indices 0 to 2, and a count beyond the row lights all of it.
void ShowFirst(const Stars& stars, int count) {
    for (int i = 0; i < static_cast<int>(stars.size()); i++)
        if (auto star = stars[i].Lock()) star->SetActive(i < count);
}

// The stars of `tier` for `type`, or 0 when the template has no entry.
int StarsOf(const std::vector<UINewTroop::Statistic>& table, int type, int tier) {
    // Only the upper bounds are tested; Fill has already ruled out a negative type or tier.
    if (type >= static_cast<int>(table.size())) return 0;
    const std::vector<int>& stars = table[type].star;
    return tier < static_cast<int>(stars.size()) ? stars[tier] : 0;
}

void ShowValue(const engine::Ref<engine::Label>& label, const std::vector<UINewTroop::Statistic>& table, int type,
               int tier) {
    auto l = label.Lock();
    if (!l) return;
    const std::vector<std::string>* values = type < static_cast<int>(table.size()) ? &table[type].value : nullptr;
    // A missing entry clears the label, otherwise the number of the troop shown before would
    // remain.
    l->text = values && tier < static_cast<int>(values->size()) ? (*values)[tier] : "";
}

void ShowBadge(const engine::Ref<engine::GameObject>& badge) {
    if (auto b = badge.Lock()) b->SetActive(true);
}
}  // namespace

void UINewTroop::Reflect(engine::Reflector& r) {
    r.Field("recruit", recruit);
    r.Refs("dmgStar", dmgStar);
    r.Refs("rangeStar", rangeStar);
    r.Refs("rateStar", rateStar);
    r.Field("name", name);
    r.Field("desc", desc);
    r.Field("dmgValue", dmgValue);
    r.Field("rangeValue", rangeValue);
    r.Field("rateValue", rateValue);
    r.Method("Recruit", [this] { Recruit(); });
}

void UINewTroop::Start() {
    if (auto b = recruit.Lock()) b->AddListener([this] { Recruit(); });
}

void UINewTroop::EnableUI(int type, int minitype) {
    // Done before Fill can fail, so an unknown troop shows no stars, though the labels keep their
    // earlier text.
    HideStars();
    if (!Fill(type, minitype - 1)) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(SFX::UNLOCK);
    // Tier 2 leaves the badges as they are; any other known tier lights them.
    if (minitype != 2) ShowBadges();
}

void UINewTroop::HideStars() {
    for (const Stars* row : {&dmgStar, &rangeStar, &rateStar}) ShowFirst(*row, 0);
}

bool UINewTroop::Fill(int type, int tier) {
    // The order matters: `type` is checked before it indexes troopDetails. Names and descriptions
    // are bounded separately because their lists can differ in length.
    const bool known = type >= 0 && type < static_cast<int>(troopDetails.size()) && tier >= 0 &&
                       tier < static_cast<int>(troopDetails[type].name.size()) &&
                       tier < static_cast<int>(troopDetails[type].desc.size());
    if (!known) {
        engine::Log::Warning("UINewTroop: no details for troop " + std::to_string(type) + " tier " +
                             std::to_string(tier + 1));
        return false;
    }
    const std::string& troopName = troopDetails[type].name[tier];
    if (auto l = name.Lock()) l->text = troopName;
    if (auto l = desc.Lock()) l->text = troopDetails[type].desc[tier];
    // Sent on each successful fill, so showing the same troop twice reports it twice.
    GameEvents::UnitUnlock(troopName);
    ShowFirst(dmgStar, StarsOf(statisticDmg, type, tier));
    ShowFirst(rangeStar, StarsOf(statisticRange, type, tier));
    ShowFirst(rateStar, StarsOf(statisticRate, type, tier));
    ShowValue(dmgValue, statisticDmg, type, tier);
    ShowValue(rangeValue, statisticRange, type, tier);
    ShowValue(rateValue, statisticRate, type, tier);
    return true;
}

void UINewTroop::ShowBadges() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    // Both menus are marked, whichever one the player sees next; either may be absent.
    if (auto menu = ui->uiMenu.Lock()) ShowBadge(menu->notifSelectTroop);
    if (auto horde = ui->uiMenuHorde.Lock()) ShowBadge(horde->notifSelectTroop);
}

void UINewTroop::Recruit() {
    TapFeedback::Tap(SFX::ACCEPT);
    // Leads to the normal menu even when the troop came from horde mode, and buys nothing itself.
    if (UIManager* ui = UIManager::Instance()) ui->UIState(UISTATE::MENU);
}

}  // namespace game
