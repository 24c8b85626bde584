/*
 * Decides when the free reward is due, pays it, and shows its state in the shop and on the menu
 * badges. UpdateRewardState derives canClaimReward from the stored claim time, then refreshes the
 * badges and calls UpdateUI, which only reads the flag. BuyCurrency relies on the flag from the
 * last refresh and stores a new claim time, from which the countdown runs.
 */
#include "game/ui/UIShop.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/prefs/PreferenceStore.h"
#include "engine/reflect/Reflector.h"
#include "engine/scene/World.h"
#include "game/core/GameManager.h"
#include "game/presentation/FeedbackOverlay.h"
#include "game/ui/TapFeedback.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIMenu.h"
#include "game/ui/UIMenuHorde.h"

namespace game {
namespace {
constexpr const char* FREE_TEXT = "FREE";
constexpr const char* CLAIMED_TEXT = "CLAIMED";
constexpr double MS_PER_HOUR = 3600.0 * 1000.0;

// Null is accepted, so callers can pass a group or badge that may be missing.
void Show(engine::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
void Show(const engine::Ref<engine::GameObject>& o, bool on) { Show(o.Get(), on); }
void SetText(const engine::Ref<engine::Label>& label, const std::string& text) {
    if (auto l = label.Lock()) l->text = text;
}
}  // namespace

// Reaching the cooldown exactly is enough: with 24 hours, 23.5 is withheld and 24.0 can be
// claimed.
bool UIShop::CanClaim(std::optional<engine::Instant> last, engine::Instant now, float cooldownHours) {
    if (!last) return true;
    const double hours = static_cast<double>((now - *last).count()) / MS_PER_HOUR;
    // A clock set back gives a negative span: still withheld, as less than the cooldown has passed.
    return !(hours < static_cast<double>(cooldownHours));
}

std::string UIShop::CountdownText(std::chrono::milliseconds span) {
    // Part seconds are cut off: 3,725,900 ms becomes 3725 s and reads "01:02:05". A span of
    // exactly 24 hours reads "00:00:00", since the hours wrap at 24.
    const long long seconds = span.count() > 0 ? span.count() / 1000 : 0;
    char text[16];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", seconds / 3600 % 24, seconds / 60 % 60, seconds % 60);
    return text;
}

void UIShop::Reflect(engine::Reflector& r) {
    r.Field("close", close);
    r.Refs("buyCurrencies", buyCurrencies);
    r.Field("price", price);
    r.Field("nextReward", nextReward);
    r.Field("notifLogin", notifLogin);
    r.Field("canClaimReward", canClaimReward);
    r.Field("claimCooldown", claimCooldown);
    r.Method("UpdateRewardState", [this] { UpdateRewardState(); });
    r.Method("UpdateUI", [this] { UpdateUI(); });
    r.Method("Close", [this] { Close(); });
}

void UIShop::Awake() {
    // Replaces whatever value the field held before Awake.
    claimCooldown = CLAIM_COOLDOWN_HOURS;
    if (auto b = close.Lock()) b->AddListener([this] { Close(); });
    if (!buyCurrencies.empty())
        if (auto b = buyCurrencies[0].Lock()) b->AddListener([this] { BuyCurrency(DAILY_REWARD); });
}

// Null when the label is gone or has no parent; Show then does nothing.
engine::GameObject* UIShop::CountdownGroup() const {
    auto label = nextReward.Lock();
    return label ? label->Owner().GetTransform().Parent() : nullptr;
}

void UIShop::ShowBadges(bool on) const {
    Show(notifLogin, on);
    UIManager* ui = UIManager::Instance();
    // Without a UI manager only the shop's own badge changes.
    if (!ui) return;
    if (auto menu = ui->uiMenu.Lock()) Show(menu->notifDaily, on);
    if (auto horde = ui->uiMenuHorde.Lock()) Show(horde->notifDaily, on);
}

void UIShop::UpdateRewardState() {
    GameManager* gm = GameManager::Instance();
    const engine::Instant now = GetWorld().Now();
    // A claim stamped later than now is stored as made now, once: the cooldown then runs
    // from here on the real clock instead of waiting for that far date.
    if (const auto last = gm ? gm->LastClaimTime() : std::nullopt; last && *last > now) gm->SetLastClaimTime(now);
    // The claim time is read again because the line above may have just rewritten it. Without a
    // GameManager the reward shows as available, but BuyCurrency still refuses to pay.
    canClaimReward = CanClaim(gm ? gm->LastClaimTime() : std::nullopt, now, claimCooldown);
    ShowBadges(canClaimReward);
    UpdateUI();
}

void UIShop::UpdateUI() {
    Show(CountdownGroup(), !canClaimReward);
    if (canClaimReward) {
        SetText(price, FREE_TEXT);
        return;
    }
    SetText(price, CLAIMED_TEXT);
    const GameManager* gm = GameManager::Instance();
    const auto last = gm ? gm->LastClaimTime() : std::nullopt;
    if (!last) return;
    const auto cooldown = std::chrono::milliseconds(std::llround(static_cast<double>(claimCooldown) * MS_PER_HOUR));
    // A claim later than now counts as made now, as UpdateRewardState stores it.
    const engine::Instant now = GetWorld().Now();
    // Claimed 1.5 hours ago with a 24 hour cooldown, this shows "22:30:00". The min keeps the
    // remaining time from exceeding one full cooldown.
    SetText(nextReward, CountdownText(std::min(*last, now) + cooldown - now));
}

void UIShop::BuyCurrency(int money) {
    TapFeedback::Tap(SFX::ACCEPT);
    GameManager* gm = GameManager::Instance();
    if (!canClaimReward || !gm) return;
    // Cleared before paying, so another tap ahead of the next refresh pays nothing.
    canClaimReward = false;
    {
        // The inner braces end the group before the UI is refreshed.
        engine::FlushGroup oneWrite(GetWorld().Prefs());  // the claim and its money in one write
        gm->SetLastClaimTime(GetWorld().Now());
        gm->AddMoney(money);
    }
    // Updates the caption and countdown only; the badges change at the next UpdateRewardState.
    UpdateUI();
    auto button = buyCurrencies.empty() ? nullptr : buyCurrencies[0].Lock();
    FeedbackOverlay::FlyCoins(button ? button->OwnerShared().get() : nullptr);
}

void UIShop::Close() {
    TapFeedback::Tap(SFX::ACCEPT);
    // The shop does not hide itself but leaves that to the manager.
    if (UIManager* ui = UIManager::Instance()) ui->CloseUpgrade();
}

}  // namespace game
