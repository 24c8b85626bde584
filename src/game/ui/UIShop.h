#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Widgets.h"

namespace game {

// The shop: a free reward of money once per cooldown, with a countdown to the
// next one while it is not available. The UI manager's ticker refreshes the
// reward state every second, also while the shop is closed, for the menu badges.
class UIShop : public engine::Behaviour<UIShop> {
public:
    static constexpr const char* TYPE_NAME = "UIShop";
    static constexpr int DAILY_REWARD = 10000;
    static constexpr float CLAIM_COOLDOWN_HOURS = 24;

    // Whether a reward claimed at `last` (never: nullopt) can be claimed at `now`:
    // only while less than `cooldownHours` have passed is it withheld.
    static bool CanClaim(std::optional<engine::Instant> last, engine::Instant now, float cooldownHours);
    // "HH:MM:SS" from the hours, minutes and seconds of `span`; whole days are
    // dropped and a negative span reads as zero.
    static std::string CountdownText(std::chrono::milliseconds span);

    void Reflect(engine::Reflector& r) override;
    void Awake() override;

    // Recomputes canClaimReward from the stored claim time and refreshes the badges and the button.
    void UpdateRewardState();
    // The reward button's caption, or the countdown while the reward is not available.
    void UpdateUI();
    // The reward button: pays `money` once and stores the claim time, while the reward is available.
    void BuyCurrency(int money);
    void Close();

    engine::Ref<engine::Button> close;
    // Entry 0 is the free reward; the packs after it are not on sale.
    std::vector<engine::Ref<engine::Button>> buyCurrencies;
    engine::Ref<engine::Label> price;
    // Its parent is the countdown group.
    engine::Ref<engine::Label> nextReward;
    engine::Ref<engine::GameObject> notifLogin;
    bool canClaimReward = false;
    float claimCooldown = CLAIM_COOLDOWN_HOURS;

private:
    void ShowBadges(bool on) const;
    engine::GameObject* CountdownGroup() const;
};

}  // namespace game
