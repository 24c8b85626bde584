#pragma once
#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Widgets.h"
#include "game/ui/UISTATE.h"

namespace game {

// The menu of horde mode: the best kill count, a random recruit for money, the
// way into an endless round, back to normal mode, and the upgrade, base,
// buy-troop and shop screens. It keeps no state of its own.
class UIMenuHorde : public engine::Behaviour<UIMenuHorde> {
public:
    static constexpr const char* TYPE_NAME = "UIMenuHorde";
    static constexpr int FOG_INDEX = 4;  // the first four fog colours belong to the normal stages

    void Reflect(engine::Reflector& r) override;
    void Start() override;
    bool OnMessage(std::string_view name, const std::any& arg) override;

    // Refreshes the labels, buttons, badges and the horde fog and light.
    void EnableUI();
    // TotalBuy x 200 + 200.
    int RandomUnlockPrice() const;

    void Play();
    void Normal();
    void Upgrade();
    void ArmyBase();
    void BuyTroop();
    void Shop();
    // Recruits a random troop when the money and the board allow it.
    void RandomUnlock();
    // End-of-animation event: the animator rests until the screen shows again.
    void AnimationDone();

    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::Label> kill;
    engine::Ref<engine::Label> price;
    engine::Ref<engine::Button> play;
    engine::Ref<engine::Button> normal;
    engine::Ref<engine::Button> upgrade;
    engine::Ref<engine::Button> randomUnlock;
    engine::Ref<engine::Button> armyBase;
    engine::Ref<engine::Button> buyTroop;
    engine::Ref<engine::Button> shop;
    engine::Ref<engine::GameObject> notif;  // base badge, set by the base screen
    engine::Ref<engine::GameObject> notifUpgrade;
    engine::Ref<engine::GameObject> notifDaily;  // shop badge, set by the shop
    engine::Ref<engine::GameObject> rosterFull;
    engine::Ref<engine::GameObject> notifSelectTroop;  // set by the new-troop popup

private:
    void ShowHordeLighting();
    bool UpgradeAffordable() const;
    void Navigate(const char* buttonName, UISTATE state);
};

}  // namespace game
