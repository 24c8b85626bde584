/*
 * Drives the horde-mode menu. Start hooks the buttons to their handlers, and EnableUI repaints
 * labels, button states, badges and the scene's fog and light from the GameManager. The navigation
 * handlers give tap feedback, report the click and hand a new UISTATE to the UIManager, while Play
 * also starts the horde round before it switches. The random recruit and its price come from
 * UIMenu, with EnableUI passed along as the refresh. Nothing here polls, so EnableUI has to run
 * again whenever money, board room or level change.
 */
#include "game/ui/UIMenuHorde.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/reflect/Reflector.h"
#include "engine/scene/World.h"
#include "game/core/GameManager.h"
#include "game/core/SuffixFormat.h"
#include "game/presentation/AudioManager.h"
#include "game/services/GameEvents.h"
#include "game/ui/TapFeedback.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIMenu.h"
#include "game/ui/UnlockNote.h"

namespace game {
namespace {
// The horde's dusk: a dark red light over the field.
constexpr engine::Color HORDE_LIGHT{87 / 255.0f, 45 / 255.0f, 47 / 255.0f, 1};

// A commander upgrade costs 500 a level on top of 1500.
constexpr int64_t UPGRADE_BASE_PRICE = 1500;
// The 64-bit type carries over into the sum in UpgradeAffordable, so a high upgrade level cannot
// overflow an int there.
constexpr int64_t UPGRADE_PRICE_STEP = 500;

void Show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (auto p = o.Lock()) p->SetActive(on);
}
void SetText(const engine::Ref<engine::Label>& label, const std::string& text) {
    if (auto l = label.Lock()) l->text = text;
}
void SetInteractable(const engine::Ref<engine::Button>& button, bool on) {
    if (auto b = button.Lock()) b->interactable = on;
}
// A missing button counts as not interactable, so EnableUI skips the money test for it.
bool Interactable(const engine::Ref<engine::Button>& button) {
    auto b = button.Lock();
    return b && b->interactable;
}
}  // namespace

// The reflector gets each member under its string, so a member can be renamed in C++ while its
// outside name stays, as long as the string is kept.
void UIMenuHorde::Reflect(engine::Reflector& r) {
    r.Field("anim", anim);
    r.Field("kill", kill);
    r.Field("price", price);
    r.Field("play", play);
    r.Field("normal", normal);
    r.Field("upgrade", upgrade);
    r.Field("randomUnlock", randomUnlock);
    r.Field("armyBase", armyBase);
    r.Field("buyTroop", buyTroop);
    r.Field("shop", shop);
    r.Field("notif", notif);
    r.Field("notifUpgrade", notifUpgrade);
    r.Field("notifDaily", notifDaily);
    r.Field("rosterFull", rosterFull);
    r.Field("notifSelectTroop", notifSelectTroop);
    r.Property<int>("RandomUnlockPrice", [this] { return RandomUnlockPrice(); });
    r.Method("EnableUI", [this] { EnableUI(); });
    r.Method("Play", [this] { Play(); });
    r.Method("Normal", [this] { Normal(); });
    r.Method("Upgrade", [this] { Upgrade(); });
    r.Method("ArmyBase", [this] { ArmyBase(); });
    r.Method("BuyTroop", [this] { BuyTroop(); });
    r.Method("Shop", [this] { Shop(); });
    r.Method("RandomUnlock", [this] { RandomUnlock(); });
}

// Listeners are added, not replaced, so this is meant to run once per menu. The handlers capture
// `this` and need the menu to be alive when a button fires.
void UIMenuHorde::Start() {
    anim = engine::Ref<engine::Animator>(Owner().GetComponentShared<engine::Animator>());
    auto bind = [](const engine::Ref<engine::Button>& button, std::function<void()> handler) {
        if (auto b = button.Lock()) b->AddListener(std::move(handler));
    };
    bind(play, [this] { Play(); });
    bind(normal, [this] { Normal(); });
    bind(upgrade, [this] { Upgrade(); });
    bind(armyBase, [this] { ArmyBase(); });
    bind(randomUnlock, [this] { RandomUnlock(); });
    bind(buyTroop, [this] { BuyTroop(); });
    bind(shop, [this] { Shop(); });
    // The locked tap names the same BASE_WAVE that EnableUI uses to open the button; the two must
    // stay in step or the note would show a wrong wave.
    if (auto b = armyBase.Lock()) b->AddLockedListener([] { UIMenu::LockedTap(UnlockNote::BASE_WAVE); });
}

bool UIMenuHorde::OnMessage(std::string_view name, const std::any&) {
    if (name != "AnimationDone") return false;
    AnimationDone();
    return true;
}

void UIMenuHorde::AnimationDone() {
    if (auto a = anim.Lock()) a->SetEnabled(false);
}

// Both menus sell the random troop at the same price.
int UIMenuHorde::RandomUnlockPrice() const { return UIMenu::RandomUnlockPriceNow(); }

void UIMenuHorde::EnableUI() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    SetText(kill, std::to_string(gm->HighestKills()) + " kills");
    SetText(price, "$" + SuffixFormat::FormatWithSuffix(RandomUnlockPrice()));
    const bool room = gm->CanSummonCharacter();
    // Board room decides first; the money test further down can only take the button away again.
    SetInteractable(randomUnlock, room);
    ShowHordeLighting();
    Show(rosterFull, !room);
    // Asked only while the board has room, so enough money never re-enables the button on a full
    // board. The price itself is enough: at a price of 800, 800 keeps the button on and 799 turns
    // it off.
    if (Interactable(randomUnlock)) SetInteractable(randomUnlock, gm->Money() >= RandomUnlockPrice());
    Show(notifUpgrade, UpgradeAffordable());
    SetInteractable(normal, true);
    SetInteractable(armyBase, UnlockNote::Opened(gm->Level(), UnlockNote::BASE_WAVE));
}

// Relies on the caller having found a GameManager, as EnableUI does. It writes to the world's
// shared lighting, so the effect reaches beyond this menu.
void UIMenuHorde::ShowHordeLighting() {
    GameManager& gm = *GameManager::Instance();
    engine::SceneLighting& lighting = GetWorld().Services().lighting;
    lighting.fogEnabled = true;
    // Index 4 needs at least five colours in the list. With fewer, the previous fog colour stays
    // and a warning is logged, but the light still changes.
    if (FOG_INDEX < static_cast<int>(gm.fogColor.size()))
        lighting.fogColor = gm.fogColor[FOG_INDEX];
    else
        engine::Log::Warning("UIMenuHorde: no horde fog colour (fogColor[4])");
    lighting.lightColor = HORDE_LIGHT;
}

bool UIMenuHorde::UpgradeAffordable() const {
    const GameManager& gm = *GameManager::Instance();
    // `levelOf` is the level already reached. At level 2 the price is 500 x 2 + 1500 = 2500, and
    // at the maximum no amount of money counts. One affordable upgrade out of the three lights the
    // badge.
    auto affordable = [&gm](int levelOf, int maximum) {
        return gm.Money() >= UPGRADE_PRICE_STEP * levelOf + UPGRADE_BASE_PRICE && levelOf < maximum;
    };
    return affordable(gm.TempDmgUpgrade(), gm.TempDmgMaxUpgrade()) ||
           affordable(gm.TempRldUpgrade(), gm.TempRldMaxUpgrade()) ||
           affordable(gm.TempBltUpgrade(), gm.TempBltMaxUpgrade());
}

// Feedback and report come first and do not depend on the UIManager; without one the tap is still
// reported but no screen changes.
void UIMenuHorde::Navigate(const char* buttonName, UISTATE state) {
    TapFeedback::Tap(SFX::ACCEPT);
    GameEvents::ButtonClick(buttonName);
    if (UIManager* ui = UIManager::Instance()) ui->UIState(state);
}

void UIMenuHorde::ArmyBase() { Navigate(ButtonName::ARMY_BASE, UISTATE::BASE); }
void UIMenuHorde::Shop() { Navigate(ButtonName::SHOP, UISTATE::SHOP); }
void UIMenuHorde::Normal() { Navigate(ButtonName::NORMAL, UISTATE::MENU); }
void UIMenuHorde::Upgrade() { Navigate(ButtonName::UPGRADE, UISTATE::UPGRADE); }

void UIMenuHorde::BuyTroop() {
    TapFeedback::Tap(SFX::ACCEPT);
    GameEvents::ButtonClick(ButtonName::BUY_TROOP);
    // This is the step Navigate lacks: opening the troop screen clears the badge that
    // UINewTroop::ShowBadges lights.
    Show(notifSelectTroop, false);
    if (UIManager* ui = UIManager::Instance()) ui->UIState(UISTATE::BUY_TROOP);
}

void UIMenuHorde::Play() {
    TapFeedback::Tap(SFX::ACCEPT);
    GameEvents::HordeStart();
    GameEvents::ButtonClick(ButtonName::PLAY_HORDE);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayBGM(true);
    // The round is started before the switch to INGAME_HORDE, so the game screen comes up on a
    // round that is already set up.
    if (GameManager* gm = GameManager::Instance()) gm->StartHordeRound();
    if (UIManager* ui = UIManager::Instance()) ui->UIState(UISTATE::INGAME_HORDE);
}

void UIMenuHorde::RandomUnlock() {
    // EnableUI is the refresh that follows a purchase, so the new price, the remaining room and
    // the upgrade badge are worked out again from the changed money.
    UIMenu::RandomRecruit([this] { EnableUI(); });
}

}  // namespace game
