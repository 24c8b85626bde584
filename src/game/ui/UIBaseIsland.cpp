/*
 * Runs one building's panel on the base screen. GameManager holds the building's level and the
 * money; EnableUI reads them and repaints labels, markers, model and buttons from that one level.
 * Upgrade and Build check their conditions again, store the new level, then ask UIManager to
 * refresh the island panels. Type decides which stored level the panel reads and writes, so its
 * flags must be set before the other methods are used.
 */
#include "game/ui/UIBaseIsland.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/prefs/PreferenceStore.h"
#include "engine/reflect/Reflector.h"
#include "engine/scene/World.h"
#include "game/core/GameManager.h"
#include "game/services/GameEvents.h"
#include "game/ui/TapFeedback.h"
#include "game/ui/UIBase.h"
#include "game/ui/UIManager.h"

namespace game {
namespace {
void Show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (auto p = o.Lock()) p->SetActive(on);
}
void ShowButton(const engine::Ref<engine::Button>& b, bool on) {
    if (auto p = b.Lock()) p->Owner().SetActive(on);
}
void SetInteractable(const engine::Ref<engine::Button>& b, bool on) {
    if (auto p = b.Lock()) p->interactable = on;
}
void SetText(const engine::Ref<engine::Label>& label, const std::string& text) {
    if (auto l = label.Lock()) l->text = text;
}
}  // namespace

// Level 3 gives 25000 x 3 + 25000 = 100000. The sum is made in 64 bits so that a huge level ends
// at INT_MAX instead of wrapping to a negative price that anyone could pay.
int UIBaseIsland::UpgradePrice(int level) {
    const int64_t price = static_cast<int64_t>(UPGRADE_STEP) * level + UPGRADE_STEP;
    return static_cast<int>(std::clamp<int64_t>(price, 0, INT_MAX));
}

std::string UIBaseIsland::LevelText(BASE_TYPE type, int level) {
    switch (type) {
        case BASE_TYPE::ARMORY: return "Armory lvl" + std::to_string(level);
        case BASE_TYPE::COMMANDO: return "commando lvl" + std::to_string(level);
        case BASE_TYPE::BARRACK: break;
    }
    // Barrack leaves the switch to land here, so a value outside the enum also gets a text.
    return "barrack lvl" + std::to_string(level);
}

void UIBaseIsland::Reflect(engine::Reflector& r) {
    r.Field("upgrade", upgrade);
    r.Field("build", build);
    r.Field("upgradePrice", upgradePrice);
    r.Field("lvlText", lvlText);
    r.Field("isArmory", isArmory);
    r.Field("isBarrack", isBarrack);
    r.Field("isCommando", isCommando);
    r.Field("tempUpgrade", tempUpgrade);
    r.Refs("buildings", buildings);
    r.Field("maxLvl", maxLvl);
    r.Field("notMaxLvl", notMaxLvl);
    r.Field("locked", locked);
    r.Field("name", name);
    r.Field("maxUpgrade", maxUpgrade);
    r.Property<int>("Level", [this] { return Level(); });
    r.Method("EnableUI", [this] { EnableUI(); });
    r.Method("Upgrade", [this] { Upgrade(); });
    r.Method("Build", [this] { Build(); });
}

void UIBaseIsland::Awake() {
    // Replaces whatever the reflected field held, so the cap is 10 from here on.
    maxUpgrade = MAX_LEVEL;
    if (auto b = upgrade.Lock()) b->AddListener([this] { Upgrade(); });
    if (auto b = build.Lock()) b->AddListener([this] { Build(); });
}

// The order of the tests matters: with both flags set, armory wins over commando.
BASE_TYPE UIBaseIsland::Type() const {
    if (isArmory) return BASE_TYPE::ARMORY;
    if (isCommando) return BASE_TYPE::COMMANDO;
    return BASE_TYPE::BARRACK;
}

int UIBaseIsland::Level() const {
    const GameManager* gm = GameManager::Instance();
    // Without a manager the building reads as not built.
    if (!gm) return 0;
    int stored = gm->UpgradeBarrack();
    if (Type() == BASE_TYPE::ARMORY) stored = gm->UpgradeArmory();
    if (Type() == BASE_TYPE::COMMANDO) stored = gm->UpgradeCommando();
    return std::max(stored, 0);  // a negative level in a broken save reads as not built
}

// Stores the level as given, without a range check; callers must have compared it with the cap
// first.
void UIBaseIsland::SetLevel(int level) const {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    switch (Type()) {
        case BASE_TYPE::ARMORY: gm->SetUpgradeArmory(level); return;
        case BASE_TYPE::COMMANDO: gm->SetUpgradeCommando(level); return;
        case BASE_TYPE::BARRACK: gm->SetUpgradeBarrack(level); return;
    }
}

void UIBaseIsland::EnableUI() {
    const int level = Level();
    tempUpgrade = level;
    // Whole thousands: level 3 costs 100000 and shows "100k".
    SetText(upgradePrice, std::to_string(UpgradePrice(level) / 1000) + "k");
    SetText(lvlText, LevelText(Type(), level));
    Show(locked, level == 0);
    Show(maxLvl, level >= maxUpgrade);
    Show(notMaxLvl, level < maxUpgrade);
    ShowModel(level);
    ShowButtons(level);
}

// Hides the whole list first, so the model of the previous level cannot stay visible beside the
// new one. Level 0 leaves the plot empty.
void UIBaseIsland::ShowModel(int level) const {
    for (auto& model : buildings) Show(model, false);
    // A level past the last model (a hostile save) keeps the biggest one.
    const int count = static_cast<int>(buildings.size());
    // With five models, level 3 shows entry 2, while level 9 is held to 5 and shows entry 4.
    if (level > 0 && count > 0) Show(buildings[std::min(level, count) - 1], true);
}

// Build and upgrade exclude each other by level; money and the cap only decide whether the visible
// one can be pressed.
void UIBaseIsland::ShowButtons(int level) const {
    const GameManager* gm = GameManager::Instance();
    const int money = gm ? gm->Money() : 0;
    ShowButton(upgrade, level != 0);
    ShowButton(build, level == 0);
    SetInteractable(build, money >= BUILD_PRICE);
    SetInteractable(upgrade, money >= UpgradePrice(level) && level < maxUpgrade);
    // The armory is tested first, so the tutorial rule below cannot hide its build button.
    if (Type() == BASE_TYPE::ARMORY) {
        // Overrides the money test above, to match Build, which charges nothing here.
        if (level <= 0) SetInteractable(build, true);  // the first armory is free
    } else if (gm && gm->TutorialBase()) {
        ShowButton(build, false);  // the tutorial builds the armory first
    }
}

// The tap feedback comes before the checks, so a refused press is still heard and felt.
void UIBaseIsland::Upgrade() {
    TapFeedback::Tap(SFX::BUY);
    GameManager* gm = GameManager::Instance();
    const int level = Level();
    // Repeats the button's own conditions, because the method can also be called by name through
    // Reflect.
    if (!gm || gm->Money() < UpgradePrice(level) || level >= maxUpgrade) return;
    GameEvents::ButtonClick(ButtonName::Upgrade(name));
    {
        engine::FlushGroup oneWrite(gm->GetWorld().Prefs());  // price and level in one write
        gm->Spend(UpgradePrice(level));
        SetLevel(level + 1);
    }
    // Runs after the block has closed the write group, so the refresh sees both the new money and
    // the new level.
    if (UIManager* ui = UIManager::Instance()) ui->UpdateBaseIsland();
}

void UIBaseIsland::Build() {
    TapFeedback::Tap(SFX::BUY);
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    const int level = Level();
    UIManager* ui = UIManager::Instance();
    // The free armory has no money test. It moves the tutorial on by one panel, or just shows the
    // exits when the panels are already done.
    if (Type() == BASE_TYPE::ARMORY && level <= 0) {
        GameEvents::ButtonClick(ButtonName::Build(name));
        SetLevel(level + 1);
        if (auto base = ui ? ui->uiBase.Lock() : nullptr) base->NextTutorial();
    } else {
        // Only an empty plot can be built on; the button is hidden otherwise.
        if (level > 0 || gm->Money() < BUILD_PRICE) return;
        GameEvents::ButtonClick(ButtonName::Build(name));
        engine::FlushGroup oneWrite(gm->GetWorld().Prefs());
        gm->Spend(BUILD_PRICE);
        // Level is 0 at this point, so this stores 1.
        SetLevel(level + 1);
    }
    if (ui) ui->UpdateBaseIsland();
}

}  // namespace game
