/*
 * Clones the screens at start-up and afterwards switches between them. Preload loads them one
 * after another, looks up their components, waits for the audio and game data and then asks for
 * the main menu. A later change goes through UIState, which raises the input blocker and waits in
 * real time; RunState then does the work of the state, records it and lowers the blocker. Screens
 * are held as weakly locked references, so a step on a missing screen does nothing. The last menu
 * shown is remembered in menuNormal, which decides where CloseUpgrade returns.
 */
#include "game/ui/UIManager.h"

#include "engine/reflect/Reflector.h"
#include "engine/scene/World.h"
#include "game/core/Chronos.h"
#include "game/core/Const.h"
#include "game/core/GameManager.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/FeedbackOverlay.h"
#include "game/presentation/PreLoader.h"
#include "game/presentation/ScreenOptimizer.h"
#include "game/ui/BackKey.h"
#include "game/ui/TapFeedback.h"
#include "game/ui/UIBase.h"
#include "game/ui/UIBaseIsland.h"
#include "game/ui/UIBuyTroop.h"
#include "game/ui/UIGameplay.h"
#include "game/ui/UIGameplayHorde.h"
#include "game/ui/UILeave.h"
#include "game/ui/UILoading.h"
#include "game/ui/UIMenu.h"
#include "game/ui/UIMenuHorde.h"
#include "game/ui/UINewTroop.h"
#include "game/ui/UIResult.h"
#include "game/ui/UISettings.h"
#include "game/ui/UIShop.h"
#include "game/ui/UITopPanel.h"
#include "game/ui/UITransition.h"
#include "game/ui/UIUpgrade.h"
#include "game/ui/UIWin.h"

namespace game {
namespace {
void Show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (auto p = o.Lock()) p->SetActive(on);
}
void ToFront(const engine::Ref<engine::GameObject>& o) {
    if (auto p = o.Lock()) p->GetTransform().SetAsLastSibling();
}
void ToBack(const engine::Ref<engine::GameObject>& o) {
    if (auto p = o.Lock()) p->GetTransform().SetSiblingIndex(0);
}
// Gives an empty reference when the object is gone, so callers need no check of their own before
// they lock the result.
template <class T>
engine::Ref<T> ComponentOf(const engine::Ref<engine::GameObject>& o) {
    auto p = o.Lock();
    return p ? engine::Ref<T>(p->GetComponentShared<T>()) : engine::Ref<T>();
}
}  // namespace

void UIManager::Start() { StartTask(Preload()); }

void UIManager::Init() { StartTask(Preload()); }

void UIManager::UIState(UISTATE state, float duration, int type, int minitype) {
    if (GameManager* gm = GameManager::Instance()) Show(gm->environment, true);
    // The blocker goes up at once, not when the change runs, so that no tap lands on the old
    // screen during the wait. RunState takes it down again.
    Show(raycast, true);
    // The pending change owns what it needs; the manager may be gone when it runs.
    std::weak_ptr<engine::Component> self = std::static_pointer_cast<engine::Component>(shared_from_this());
    Chronos::WaitOnRealtimeSecond(
        [self, state, type, minitype] {
            // If the manager has been destroyed by now, the change is dropped.
            if (auto live = self.lock()) static_cast<UIManager*>(live.get())->RunState(state, type, minitype);
        },
        duration);
}

void UIManager::RunState(UISTATE state, int type, int minitype) {
    // The state's work comes first, so the blocker still covers the screens while they are
    // swapped.
    StateWork(state, type, minitype);
    // The settings open on top of another screen, so currState goes on naming the screen below
    // them.
    if (state != UISTATE::SETTINGS) currState = state;
    Show(raycast, false);
    UpdateTopPanel();
}

void UIManager::UpdateTopPanel() {
    // Does nothing until LookUpScreens has found the panel.
    if (auto p = uiTopPanel.Lock()) p->UpdateUI();
}

void UIManager::ShowMenu() {
    // The menu is refreshed before it is shown, so it does not appear with old values.
    if (auto m = uiMenu.Lock()) m->EnableUI();
    Show(loadingScreen, false);
    Show(leave, false);
    Show(mainMenu, true);
    // Both HUDs: a round left by any way must not stay live under the menu.
    for (auto* o : {&gameplay, &gameplayHorde, &settings, &mainMenuHorde, &upgrade, &newTroop, &win, &lose,
                    &baseUpgrade, &buyTroop, &shop})
        Show(*o, false);
    // Undoes the raise that the shop and the troop purchase give the top panel.
    ToBack(topPanel);
    if (GameManager* gm = GameManager::Instance()) gm->CheckTile();
    // CloseUpgrade reads this to come back here and not to the horde menu.
    menuNormal = true;
    // One half of StartupFinished; the other half, preloadDone, is set at the end of Preload.
    menuShown = true;
}

// The horde counterpart of ShowMenu. It clears menuNormal so that CloseUpgrade leads back here,
// and it leaves menuShown alone, because only the main menu counts as the end of start-up.
void UIManager::ShowMenuHorde() {
    Show(settings, false);
    if (auto m = uiMenuHorde.Lock()) m->EnableUI();
    Show(mainMenu, false);
    Show(mainMenuHorde, true);
    for (auto* o : {&result, &upgrade, &newTroop, &baseUpgrade, &buyTroop, &gameplayHorde, &gameplay, &shop})
        Show(*o, false);
    ToBack(topPanel);
    if (GameManager* gm = GameManager::Instance()) gm->CheckTile();
    menuNormal = false;
}

// Shows and hides the screens of one state. A case hides just the screens it names, so a screen it
// leaves out stays as it was; that is how the leave dialog, the settings, the shop and the troop
// purchase open over what is already there. Only NEW_TROOP uses `type` and `minitype`.
void UIManager::StateWork(UISTATE state, int type, int minitype) {
    switch (state) {
        case UISTATE::MENU: ShowMenu(); break;
        case UISTATE::LEAVE: Show(leave, true); break;
        case UISTATE::INGAME:
            if (auto g = uiGameplay.Lock()) g->EnableUI();
            for (auto* o : {&win, &lose, &settings, &mainMenu}) Show(*o, false);
            Show(gameplay, true);
            break;
        case UISTATE::SETTINGS:
            // Moved last among its siblings because the settings can open over other screens,
            // which may have been put last before.
            ToFront(settings);
            Show(settings, true);
            break;
        case UISTATE::WIN:
            if (auto w = uiWin.Lock()) w->EnableUI();
            Show(gameplay, false);
            Show(win, true);
            Show(settings, false);
            Show(lose, false);
            break;
        case UISTATE::LOSE:
            Show(lose, true);
            if (auto l = uiLose.Lock()) l->EnableUI();
            for (auto* o : {&gameplay, &win, &settings}) Show(*o, false);
            break;
        case UISTATE::SHOP:
            // The top panel is raised so that it stays above the shop that opens; the next menu
            // change sends it back. BUY_TROOP does the same.
            ToFront(topPanel);
            Show(shop, true);
            break;
        case UISTATE::MENU_HORDE: ShowMenuHorde(); break;
        case UISTATE::INGAME_HORDE:
            if (auto h = uiGameplayHorde.Lock()) h->UpdateUI();
            Show(settings, false);
            Show(gameplayHorde, true);
            Show(mainMenuHorde, false);
            break;
        case UISTATE::RESULT:
            if (auto r = uiResult.Lock()) r->EnableUI();
            Show(gameplayHorde, false);
            Show(settings, false);
            Show(result, true);
            break;
        case UISTATE::NEW_TROOP:
            if (auto n = uiNewTroop.Lock()) n->EnableUI(type, minitype);
            Show(settings, false);
            Show(newTroop, true);
            break;
        case UISTATE::UPGRADE:
            if (auto u = uiUpgrade.Lock()) u->EnableUI();
            Show(settings, false);
            Show(upgrade, true);
            Show(mainMenu, false);
            Show(mainMenuHorde, false);
            break;
        case UISTATE::BASE:
            if (auto b = uiBase.Lock()) b->EnableUI();
            // The islands are scene objects and not part of the cloned base screen, so they need a
            // refresh of their own.
            UpdateBaseIsland();
            Show(settings, false);
            Show(baseUpgrade, true);
            Show(mainMenu, false);
            Show(mainMenuHorde, false);
            break;
        case UISTATE::BUY_TROOP:
            if (auto b = uiBuyTroop.Lock()) b->EnableUI();
            ToFront(topPanel);
            Show(buyTroop, true);
            break;
        // Has no screen to switch; RunState still records the state and lowers the blocker.
        case UISTATE::SONGSELECT:
        default: break;
    }
}

void UIManager::StartTransition(float delay, bool loadStage, UISTATE state) {
    Show(transition, true);
    // The component takes `loadStage` before `delay`, the reverse of this method. A bool and a
    // float convert into each other silently, so a swap here would still compile.
    if (auto t = uiTransition.Lock()) t->StartTransition(loadStage, delay, state);
}

// With no duration given the change is still deferred, so the caller's screen is open when this
// returns.
void UIManager::CloseUpgrade() { UIState(menuNormal ? UISTATE::MENU : UISTATE::MENU_HORDE); }

void UIManager::UpdateUIMenu() {
    if (currState == UISTATE::MENU) {
        if (auto m = uiMenu.Lock()) m->EnableUI();
    } else if (auto h = uiMenuHorde.Lock()) {
        h->EnableUI();
    }
}

void UIManager::UpdateBaseIsland() {
    for (auto& island : uiBaseIsland)
        if (auto i = island.Lock()) i->EnableUI();
}

void UIManager::SetActiveTutorial(bool act) {
    if (act) Show(tutorial, true);
}

void UIManager::RaycastTarget(bool act) { Show(raycast, act); }

void UIManager::Update() {
    if (!GetWorld().GetInput().BackKeyDown()) return;
    // The blocker stands for a change that UIState has asked for but not yet run; a back press
    // then would act on a screen about to go.
    if (auto r = raycast.Lock(); r && r->ActiveInHierarchy()) return;  // a change is pending
    BackKey::Press(*this);
}

// Fills `field` with the clone. The reference is kept across the wait, so it must name something
// that outlives the load, as the manager's own members do. Preload relies on the field being set
// once this has finished, since it reads loadingScreen straight afterwards.
engine::Task UIManager::LoadScreen(const char* name, engine::Ref<engine::GameObject>& field, bool active) {
    co_await PreLoader::Load(
        std::string(Const::UI_PATH) + name, [&field](std::shared_ptr<engine::GameObject> clone) { field = clone; },
        canvas, active);
}

void UIManager::AddBar(float value, float seconds) {
    // Without uiLoading the progress is lost, which is why Preload looks that component up before
    // its first bar step.
    if (auto l = uiLoading.Lock()) l->AddLoadingBar(value, seconds);
}

// Must run after the loads: a screen that is not cloned yet would leave its reference empty. The
// win and lose screens share one component type, UIWin.
void UIManager::LookUpScreens() {
    uiMenu = ComponentOf<UIMenu>(mainMenu);
    uiGameplay = ComponentOf<UIGameplay>(gameplay);
    uiLeave = ComponentOf<UILeave>(leave);
    uiWin = ComponentOf<UIWin>(win);
    uiNewTroop = ComponentOf<UINewTroop>(newTroop);
    uiShop = ComponentOf<UIShop>(shop);
    uiLose = ComponentOf<UIWin>(lose);
    uiTopPanel = ComponentOf<UITopPanel>(topPanel);
}

engine::Task UIManager::Preload() {
    // Init can run the preload again, so a loading screen that is still alive is shown again and
    // not cloned a second time.
    if (!loadingScreen.Alive())
        co_await LoadScreen("Loading", loadingScreen, true);  // step 0
    else
        Show(loadingScreen, true);
    uiLoading = ComponentOf<UILoading>(loadingScreen);  // step 1
    // The bar steps of this method add up to 1: six of 0.1, one of 0.3 and a last one of 0.1. A
    // step that is added or changed must be balanced by another.
    AddBar(0.1f);
    co_await LoadScreen("TopPanel", topPanel);
    co_await LoadScreen("MainMenu", mainMenu);
    co_await LoadScreen("MainMenuHorde", mainMenuHorde);
    co_await LoadScreen("Upgrade", upgrade);
    co_await LoadScreen("Base", baseUpgrade);
    // Puts the loading screen behind the five clones made so far in sibling order, so that it
    // stays on top of them.
    ToFront(loadingScreen);  // step 6
    co_await LoadScreen("Gameplay", gameplay);
    co_await LoadScreen("GameplayHorde", gameplayHorde);
    co_await LoadScreen("Tutorial", tutorial);
    co_await LoadScreen("NewTroop", newTroop);
    co_await LoadScreen("BuyTroop", buyTroop);
    co_await LoadScreen("Shop", shop);
    AddBar(0.1f);  // step 12
    co_await LoadScreen("Win", win);
    co_await LoadScreen("Lose", lose);
    co_await LoadScreen("Result", result);
    co_await LoadScreen("Settings", settings);
    AddBar(0.1f);  // step 16
    co_await LoadScreen("Leave", leave);
    co_await LoadScreen("Transition", transition);
    co_await LoadScreen("Raycast", raycast);
    AddBar(0.1f);  // step 19
    LookUpScreens();
    AddBar(0.1f);
    uiSettings = ComponentOf<UISettings>(settings);
    uiTransition = ComponentOf<UITransition>(transition);
    uiBuyTroop = ComponentOf<UIBuyTroop>(buyTroop);
    uiUpgrade = ComponentOf<UIUpgrade>(upgrade);
    uiBase = ComponentOf<UIBase>(baseUpgrade);
    uiMenuHorde = ComponentOf<UIMenuHorde>(mainMenuHorde);
    uiResult = ComponentOf<UIResult>(result);
    uiGameplayHorde = ComponentOf<UIGameplayHorde>(gameplayHorde);
    AddBar(0.1f);
    co_await engine::NextPhysicsStep{};
    AddBar(0.3f);  // step 20
    co_await engine::NextPhysicsStep{};
    // Sound and game data are awaited before the menu is asked for, so it does not open on
    // half-loaded data.
    if (AudioManager* audio = AudioManager::Instance()) co_await audio->Preload();  // step 21
    if (GameManager* gm = GameManager::Instance()) co_await gm->Preload();          // step 22
    co_await engine::NextPhysicsStep{};                                             // step 23
    // On a second run the old loop would go on beside the new one and refresh the shop twice a
    // second; it is stopped first.
    StopTask(_RewardStateUpdate);                                                   // step 24
    _RewardStateUpdate = StartTask(RewardStateUpdate());
    if (auto s = uiSettings.Lock()) s->Init();
    AddBar(0.1f, STARTUP_LAST_WAIT);  // the bar fills through the last wait, up to the close
    co_await engine::WaitSeconds{STARTUP_LAST_WAIT};
    if (auto l = uiLoading.Lock()) l->FadeAnimation();  // step 25
    // The change waits in real time and the line below in game time, so either may end first.
    // StartupFinished therefore asks for both flags.
    UIState(UISTATE::MENU, 0.4f);
    co_await engine::WaitSeconds{0.4};
    Show(topPanel, true);  // step 26
    if (GameManager* gm = GameManager::Instance()) FeedbackOverlay::WelcomeBack(*gm);
    // The frame rate is judged on the running menu, not on the start-up's loads.
    if (auto* optimizer = GetWorld().FindObjectOfType<ScreenOptimizer>()) optimizer->CheckFPS();
    preloadDone = true;
}

engine::Task UIManager::RewardStateUpdate() {
    for (;;) {
        // The shop is looked up on every pass, so the loop lives on if the shop is missing and
        // picks it up when it is there.
        if (auto s = uiShop.Lock()) s->UpdateRewardState();
        co_await engine::WaitSeconds{1};
    }
}

void UIManager::Reflect(engine::Reflector& r) {
    r.Field("canvas", canvas);
    r.Field("graphicRaycaster", graphicRaycaster);
    r.Refs("uiBaseIsland", uiBaseIsland);
    r.Field("loadingScreen", loadingScreen);
    r.Field("mainMenu", mainMenu);
    r.Field("mainMenuHorde", mainMenuHorde);
    r.Field("gameplay", gameplay);
    r.Field("gameplayHorde", gameplayHorde);
    r.Field("leave", leave);
    r.Field("win", win);
    r.Field("result", result);
    r.Field("lose", lose);
    r.Field("topPanel", topPanel);
    r.Field("settings", settings);
    r.Field("raycast", raycast);
    r.Field("transition", transition);
    r.Field("newTroop", newTroop);
    r.Field("upgrade", upgrade);
    r.Field("baseUpgrade", baseUpgrade);
    r.Field("tutorial", tutorial);
    r.Field("buyTroop", buyTroop);
    r.Field("shop", shop);
    r.Field("uiLoading", uiLoading);
    r.Field("uiMenu", uiMenu);
    r.Field("uiGameplay", uiGameplay);
    r.Field("uiLeave", uiLeave);
    r.Field("uiWin", uiWin);
    r.Field("uiLose", uiLose);
    r.Field("uiTransition", uiTransition);
    r.Field("uiSettings", uiSettings);
    r.Field("uiTopPanel", uiTopPanel);
    r.Field("uiNewTroop", uiNewTroop);
    r.Field("uiUpgrade", uiUpgrade);
    r.Field("uiBase", uiBase);
    r.Field("uiMenuHorde", uiMenuHorde);
    r.Field("uiResult", uiResult);
    r.Field("uiGameplayHorde", uiGameplayHorde);
    r.Field("uiBuyTroop", uiBuyTroop);
    r.Field("uiShop", uiShop);
    r.Field("currState", currState);
    r.Field("menuNormal", menuNormal);
    r.Property<bool>("startupFinished", [this] { return StartupFinished(); });
    // The current state once start-up is over, else LOADING: what `until state` waits on.
    r.Property<std::string>("settledState", [this] {
        // currState starts out as MENU, so without this check a reader would take the menu for
        // shown while the screens are still loading.
        return StartupFinished()
                   ? engine::EnumValue{static_cast<int>(currState), engine::EnumNames<UISTATE>::NAMES}.Name()
                   : std::string("LOADING");
    });
    r.Method("CloseUpgrade", [this] { CloseUpgrade(); });
    r.Method("UpdateUIMenu", [this] { UpdateUIMenu(); });
    r.Method("UpdateBaseIsland", [this] { UpdateBaseIsland(); });
}

}  // namespace game
