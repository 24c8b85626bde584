#pragma once
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Canvas.h"
#include "game/core/Singleton.h"
#include "game/ui/UILoading.h"
#include "game/ui/UISTATE.h"

namespace game {

class UILoading;
class UIMenu;
class UIGameplay;
class UILeave;
class UIWin;
class UITransition;
class UISettings;
class UITopPanel;
class UINewTroop;
class UIUpgrade;
class UIBase;
class UIMenuHorde;
class UIResult;
class UIGameplayHorde;
class UIBaseIsland;
class UIBuyTroop;
class UIShop;

// The one place that decides which screen shows. Screens are cloned once at
// start-up; every change is asked for with UIState and runs afterwards, after
// a delay of real time, behind the input blocker.
class UIManager : public Singleton<UIManager> {
public:
    static constexpr float STARTUP_LAST_WAIT = 1;  // game seconds between the last bar step and the close
    static constexpr const char* TYPE_NAME = "UIManager";

    void Start() override;
    void Update() override;
    void Reflect(engine::Reflector& r) override;

    // Asks for a screen change after `duration` seconds of real time; never inside the call.
    void UIState(UISTATE state, float duration = 0, int type = 0, int minitype = 0);
    void StartTransition(float delay, bool loadStage, UISTATE state);
    // Back to the menu that lies underneath.
    void CloseUpgrade();
    void UpdateUIMenu();
    void UpdateBaseIsland();
    // Shows the money on the top panel; every screen change and every money change call it.
    void UpdateTopPanel();
    void SetActiveTutorial(bool act);
    // Switches the input blocker.
    void RaycastTarget(bool act);
    engine::Task Preload();
    void Init();
    engine::Task RewardStateUpdate();
    // The preload has ended and the main menu has been shown.
    bool StartupFinished() const { return preloadDone && menuShown; }

    // Placed in the scene.
    engine::Ref<engine::GameObject> canvas;
    engine::Ref<engine::GraphicRaycaster> graphicRaycaster;
    std::vector<engine::Ref<UIBaseIsland>> uiBaseIsland;

    engine::Ref<engine::GameObject> loadingScreen, mainMenu, mainMenuHorde, gameplay, gameplayHorde, leave, win, result,
        lose, topPanel, settings, raycast, transition, newTroop, upgrade, baseUpgrade, tutorial, buyTroop, shop;
    engine::Ref<UILoading> uiLoading;
    engine::Ref<UIMenu> uiMenu;
    engine::Ref<UIGameplay> uiGameplay;
    engine::Ref<UILeave> uiLeave;
    engine::Ref<UIWin> uiWin;
    engine::Ref<UIWin> uiLose;
    engine::Ref<UITransition> uiTransition;
    engine::Ref<UISettings> uiSettings;
    engine::Ref<UITopPanel> uiTopPanel;
    engine::Ref<UINewTroop> uiNewTroop;
    engine::Ref<UIUpgrade> uiUpgrade;
    engine::Ref<UIBase> uiBase;
    engine::Ref<UIMenuHorde> uiMenuHorde;
    engine::Ref<UIResult> uiResult;
    engine::Ref<UIGameplayHorde> uiGameplayHorde;
    engine::Ref<UIBuyTroop> uiBuyTroop;
    engine::Ref<UIShop> uiShop;

    UISTATE currState = UISTATE::MENU;
    bool menuNormal = false;
    engine::TaskHandle _RewardStateUpdate;

private:
    // The state-specific work of a change, then the common tail.
    void RunState(UISTATE state, int type, int minitype);
    void StateWork(UISTATE state, int type, int minitype);
    engine::Task LoadScreen(const char* name, engine::Ref<engine::GameObject>& field, bool active = false);
    void LookUpScreens();
    void AddBar(float value, float seconds = UILoading::STEP_SECONDS);
    void ShowMenu();
    void ShowMenuHorde();
    bool preloadDone = false;
    bool menuShown = false;
};

}  // namespace game
