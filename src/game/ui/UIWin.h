#pragma once
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/services/AdsManager.h"
#include "game/services/GameEvents.h"
#include "game/ui/UISTATE.h"

namespace game {

// What the three reward screens share: the multiplier dial whose needle swings
// over the x2/x3/x4 bands, continue (the reward once) and multiply (the reward
// times the needle's factor, paid at once: no video stands in front of it), and
// the six coins that fly to the money counter and pay on landing.
class RewardScreen : public engine::Component {
public:
    static constexpr int COIN_COUNT = 6;
    static constexpr float NEEDLE_START = 90;  // z degrees, the left x3 edge
    static constexpr float NEEDLE_END = -90;   // the right x3 edge, through the x4 middle
    static constexpr float SWING_SECONDS = 1;
    static constexpr float RETURN_SECONDS = 1;  // from the tap to the transition
    static constexpr const char* COIN_ICON = " <sprite=19>";

    // The factor a needle at z degrees points at: 2, 3 or 4 (any angle, wrapped into 0..360).
    static int FactorForAngle(float z);
    // "Claim " + the short amount + the coin icon.
    static std::string ClaimText(int amount);
    // amount x factor, held inside the int range.
    static int Multiplied(int amount, int factor);

    void Start() override;
    // Keeps the multiply label on the needle's current factor.
    void Update() override;

    // Multiply: stops the needle, pays TempMoney x the needle's factor at once
    // and returns after 1 s of game time.
    void WatchAds();
    // Pays TempMoney once and returns after 1 s of real time.
    void Continue();
    // Flies the six coins; the first five landings pay `temp` each, the sixth sets `tempTotalCoin`.
    void GetMoneyAnimation();
    // The factor where the needle stands now; 4 without a needle.
    int CurrentFactor() const;
    // A button was taken: the coins fly and the return is on its way.
    bool Paying() const { return paying; }

    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::Label> reward;
    engine::Ref<engine::Label> rewardMultiplier;
    engine::Ref<engine::Button> watchAds;
    engine::Ref<engine::Button> cont;
    engine::Ref<engine::GameObject> needle;
    int temp = 0;
    int tempTotalCoin = 0;
    std::vector<engine::Ref<engine::RectTransform>> getCoin;
    engine::Ref<engine::GameObject> coinObj;

protected:
    void ReflectReward(engine::Reflector& r);
    // The common end of EnableUI: the needle swings again and both buttons are offered.
    void OfferReward();
    // "button_name" of the continue button.
    virtual const char* ContinueName() const = 0;
    // Where the transition ends.
    virtual UISTATE Destination() const = 0;
    // Puts TempMoney in the store as owed to the player (PendingReward) once per screen,
    // so a kill from here on still pays it at the next start. The won screen banks the
    // win (Level + 1 with it) instead; see SecureReward.
    void OweReward();
    // Makes sure the reward shown is owed before the coins fly; the won screen banks
    // the win here if its finish sequence has not yet.
    virtual void SecureReward() {}
    int owed = 0;  // what this screen's reward has put in the store's owed amount so far

private:
    void StartSwing();
    void StopSwing();
    void Pay(int factor);
    // Owes `won` in full, then flies the coins that pay it.
    void StartPayout(int won);
    void FlyCoin(int index, engine::RectTransform& coin);
    engine::Vec2 CoinTarget(const engine::RectTransform& coin) const;
    void CoinLanded();
    void Return();

    int landed = 0;  // coins landed so far in this flight
    bool paying = false;
};

// The won and the lost screen: the same class on the templates "Win" and "Lose".
class UIWin : public RewardScreen {
public:
    static constexpr const char* TYPE_NAME = "UIWin";
    std::shared_ptr<engine::Component> CloneComponent() const override { return std::make_shared<UIWin>(*this); }
    std::string TypeName() const override { return TYPE_NAME; }
    void Reflect(engine::Reflector& r) override;

    // Reports the finished level, plays the win or lose sound, shows the reward and swings the needle.
    void EnableUI();
    // "level_finish" parameters for the level just played, in report order.
    AdsManager::Parameters LevelFinishReport() const;

    bool isWin = true;
    AdsManager::Parameters dictionary;  // parameters of the "level_finish" report

protected:
    const char* ContinueName() const override { return ButtonName::CONTINUE_NORMAL; }
    UISTATE Destination() const override { return UISTATE::SHOP; }
    void SecureReward() override;
};

}  // namespace game
