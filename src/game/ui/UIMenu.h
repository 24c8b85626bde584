#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/ui/UISTATE.h"

namespace game {

class GameManager;

// The main screen of normal mode: next level and stage progress, a random
// recruit for money, the way into the level, horde mode, upgrades, base,
// buy-troop and shop, the first-time tutorials and the badges.
class UIMenu : public engine::Behaviour<UIMenu> {
public:
    static constexpr const char* TYPE_NAME = "UIMenu";
    static constexpr int PRICE_STEP = 200;         // every recruit raises the price by this
    static constexpr int MIN_STAGE_SEGMENTS = 95;  // the longest stage has 95 levels
    static constexpr int ENDLESS_SEGMENTS = 40;    // past level 160 the bar counts in forties

    // The stage bar of a level: how many segments it has, how many are lit and
    // the caption after "WAVE ". Nothing when the stage number is unknown.
    struct StageProgress {
        int segments = 0;
        int lit = 0;
        std::string counter;
    };
    static std::optional<StageProgress> StageProgressOf(int level, int tempLevel);
    // Scroll of the stage strip (anchored x) for a level.
    static float WaveBarX(int level);

    void Reflect(engine::Reflector& r) override;
    void Start() override;
    bool OnMessage(std::string_view name, const std::any& arg) override;

    // Refreshes every label, button and badge; run when the menu shows and after board changes.
    void EnableUI();
    // Counter and segments of the current stage; the last step of EnableUI.
    void StageCounterUpdate();
    // TotalBuy x 200 + 200.
    int RandomUnlockPrice() const;
    // TotalBuy × 200 + 200, never wrapped by a hostile save.
    static int RandomUnlockPriceNow();

    void Play();
    void Horde();
    void Upgrade();
    void ArmyBase();
    void BuyTroop();
    void Shop();
    // Recruits a random troop when the money and the board allow it.
    void RandomUnlock();
    // The recruit of both menus: the tap, the purchase at today's price and its report, then
    // `refreshMenu` and the board tiles; nothing after the tap when the purchase fails.
    static void RandomRecruit(const std::function<void()>& refreshMenu);
    // End-of-animation event: the animator rests until the screen shows again.
    void AnimationDone();

    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::Label> level;
    engine::Ref<engine::Label> levelCounter;
    engine::Ref<engine::Label> price;
    engine::Ref<engine::Button> play;
    engine::Ref<engine::Button> horde;
    engine::Ref<engine::Button> upgrade;
    engine::Ref<engine::Button> randomUnlock;
    engine::Ref<engine::Button> randomUnlockTutorial;
    std::vector<engine::Ref<engine::Button>> armyBase;  // [1] sits in the base tutorial
    engine::Ref<engine::Button> buyTroop;
    engine::Ref<engine::Button> shop;
    engine::Ref<engine::Image> currArea;
    engine::Ref<engine::Image> nextArea;
    std::vector<std::string> areaSpr;  // sprite names of the stage areas 1 to 4
    // Segments of the stage bar; each one's parent is its empty frame.
    std::vector<engine::Ref<engine::GameObject>> currentStageBar;
    engine::Ref<engine::GameObject> notif;       // base badge, set by the base screen
    engine::Ref<engine::GameObject> notifDaily;  // shop badge, set by the shop
    engine::Ref<engine::GameObject> notifUpgrade;
    engine::Ref<engine::GameObject> notifSelectTroop;  // set by the new-troop popup
    engine::Ref<engine::GameObject> rosterFull;
    engine::Ref<engine::GameObject> tutorial;
    engine::Ref<engine::GameObject> tutorialMerge;
    engine::Ref<engine::GameObject> tutorialBase;
    engine::Ref<engine::RectTransform> waveBar;
    std::map<std::string, std::string> dictionary;  // parameters of the "level_start" report

    // A tap on a button locked until `wave`: the decline tap and the note saying so.
    static void LockedTap(int wave);

private:
    void ShowTutorials();
    void ShowMergeTutorial(GameManager& gm);
    void ShowStageArt();
    static void KeepStripInView(engine::RectTransform& strip);
    void RefreshButtons();
    bool UpgradeAffordable() const;
    void ShowSegments(int frames, int lit);
    void Navigate(const char* buttonName, UISTATE state);
};

}  // namespace game
