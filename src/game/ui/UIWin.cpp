/*
 * Runs the screen after a level: it shows the reward, swings a needle over a multiplier dial and
 * pays the money out with flying coins. EnableUI starts a round of it, and WatchAds or Continue
 * ends it; paying lets only the first of them through until OfferReward clears it. StartPayout
 * records the full win as owed before any coin moves, then every landing turns a share of that
 * debt into money. The field owed tracks how much of this reward is already recorded, so no part
 * is recorded twice.
 */
#include "game/ui/UIWin.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/reflect/Reflector.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenFactory.h"
#include "engine/tween/TweenManager.h"
#include "game/core/Chronos.h"
#include "game/core/ClampToInt.h"
#include "game/core/GameManager.h"
#include "game/core/PendingReward.h"
#include "game/core/SuffixFormat.h"
#include "game/presentation/AudioManager.h"
#include "game/ui/TapFeedback.h"
#include "game/ui/UIManager.h"

namespace game {
namespace {
// The coins scatter first, then fly in one after the other.
constexpr float SCATTER_SECONDS = 0.2f;
// Longer than the scatter, because both tweens write the same anchoredPosition and must not
// overlap.
constexpr float FLIGHT_DELAY = 0.3f;
constexpr float FLIGHT_SECONDS = 0.3f;
constexpr float FLIGHT_STAGGER = 0.1f;
constexpr int SCATTER_X = 80;   // dx in -80..79
constexpr int SCATTER_Y = 120;  // dy in -120..119

void SetText(const engine::Ref<engine::Label>& label, const std::string& text) {
    if (auto l = label.Lock()) l->text = text;
}

// The needle's angle as a signed value, so the swing runs from +90 through 0 to -90.
float SignedZ(const engine::GameObject& needle) {
    // Angles above 180 are the negative half of the swing: 270 becomes -90 and 315 becomes -45.
    float z = needle.GetTransform().LocalEulerAngles().z;
    return z > 180 ? z - 360 : z;
}

}  // namespace

// ---- RewardScreen ----

int RewardScreen::FactorForAngle(float z) {
    // Infinity or NaN would pass through fmod as NaN and fail every comparison, so it gets the
    // default straight away.
    if (!std::isfinite(z)) return 4;
    z = std::fmod(z, 360.0f);
    // fmod keeps the sign, so -45 is lifted to 315 and lands in the right-hand x2 band.
    if (z < 0) z += 360.0f;
    // The bands are open at both ends: 70 gives 3, 30 gives 2, 0 gives 4, and exactly 65 or 90
    // falls through to 4.
    if ((z > 65 && z < 90) || (z > 270 && z < 297)) return 3;
    if ((z > 18 && z < 65) || (z > 297 && z < 344)) return 2;
    return 4;  // the middle band and the exact boundaries
}

std::string RewardScreen::ClaimText(int amount) {
    return "Claim " + SuffixFormat::FormatWithSuffix(amount) + COIN_ICON;
}

// Multiplying in 64 bits comes first; 1000000000 x 4 does not fit an int and has to be clamped,
// not wrapped.
int RewardScreen::Multiplied(int amount, int factor) { return ClampToInt(static_cast<int64_t>(amount) * factor); }

// The factor and paying entries are read through functions, so they give the current state and
// have no stored field to set.
void RewardScreen::ReflectReward(engine::Reflector& r) {
    r.Field("anim", anim);
    r.Field("reward", reward);
    r.Field("rewardMultiplier", rewardMultiplier);
    r.Field("watchAds", watchAds);
    r.Field("cont", cont);
    r.Field("needle", needle);
    r.Field("temp", temp);
    r.Field("tempTotalCoin", tempTotalCoin);
    r.Refs("getCoin", getCoin);
    r.Field("coinObj", coinObj);
    r.Property<int>("factor", [this] { return CurrentFactor(); });
    r.Property<bool>("paying", [this] { return paying; });
    r.Method("WatchAds", [this] { WatchAds(); });
    r.Method("Continue", [this] { Continue(); });
}

void RewardScreen::Start() {
    // Replaces whatever the reflected anim field held with the animator on this object.
    anim = engine::Ref<engine::Animator>(Owner().GetComponentShared<engine::Animator>());
    if (auto b = watchAds.Lock()) b->AddListener([this] { WatchAds(); });
    if (auto b = cont.Lock()) b->AddListener([this] { Continue(); });
}

// Keeps running after the needle has stopped, where it goes on showing the factor that was taken.
void RewardScreen::Update() {
    GameManager* gm = GameManager::Instance();
    if (gm) SetText(rewardMultiplier, ClaimText(Multiplied(gm->TempMoney(), CurrentFactor())));
}

int RewardScreen::CurrentFactor() const {
    auto n = needle.Lock();
    return n ? FactorForAngle(n->GetTransform().LocalEulerAngles().z) : 4;
}

// Stops an earlier swing first, so opening the screen again does not leave two tweens pulling at
// one needle. The loop has no end of its own and runs until StopSwing.
void RewardScreen::StartSwing() {
    auto n = needle.Lock();
    if (!n) return;
    StopSwing();
    engine::GameObject* object = n.get();
    object->GetTransform().SetLocalEulerAngles({0, 0, NEEDLE_START});
    // A plain angle rather than a rotation: half a turn has no short way, this one always passes 0.
    engine::tween::Float(
        needle, [object] { return SignedZ(*object); },
        [object](float z) {
            object->GetTransform().SetLocalEulerAngles({0, 0, z});
        },
        NEEDLE_END, SWING_SECONDS)
        .SetEase(engine::EASE::LINEAR)
        .SetLoops(-1, engine::LOOP_TYPE::YOYO);
}

void RewardScreen::StopSwing() {
    // Kills by target object, so any other tween attached to the needle would end as well.
    if (auto n = needle.Lock()) GetWorld().Tweens().Kill(n.get());
}

// Clearing paying is what makes both buttons work again, so this must run on each opening.
void RewardScreen::OfferReward() {
    paying = false;
    StartSwing();
    if (auto b = watchAds.Lock()) b->interactable = true;
    if (auto label = rewardMultiplier.Lock()) label->Owner().SetActive(true);
}

void RewardScreen::WatchAds() {
    // Once a payout has begun, a second tap here or on the other button does nothing.
    if (paying) return;
    TapFeedback::Tap(SFX::ACCEPT);
    GameEvents::ButtonClick(ButtonName::MULTIPLY);
    // The needle is halted before its angle is read, so the factor paid is the one it stays on.
    StopSwing();
    Pay(CurrentFactor());  // the multiplier pays at once; no video stands in front of it
}

void RewardScreen::Pay(int factor) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    StartPayout(Multiplied(gm->TempMoney(), factor));
    // The screen can be gone by the time the wait ends, so the callback holds a weak reference and
    // also checks for an object that is destroyed but still referenced.
    std::weak_ptr<engine::Object> self = weak_from_this();
    Chronos::WaitOnSecond(
        [self] {
            if (auto live = self.lock(); live && !live->Destroyed()) static_cast<RewardScreen*>(live.get())->Return();
        },
        RETURN_SECONDS);
}

// Pays the plain reward, whatever the needle shows. The wait counts real time, so it does not
// depend on the speed of game time.
void RewardScreen::Continue() {
    GameManager* gm = GameManager::Instance();
    if (paying || !gm) return;
    TapFeedback::Tap(SFX::ACCEPT);
    GameEvents::ButtonClick(ContinueName());
    StartPayout(gm->TempMoney());
    std::weak_ptr<engine::Object> self = weak_from_this();
    Chronos::WaitOnRealtimeSecond(
        [self] {
            if (auto live = self.lock(); live && !live->Destroyed()) static_cast<RewardScreen*>(live.get())->Return();
        },
        RETURN_SECONDS);
}

void RewardScreen::OweReward() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // Records only what is not yet recorded: with 500 won and owed at 0 it adds 500, and a second
    // call adds 0.
    PendingReward::Owe(*gm, gm->TempMoney() - owed);
    owed = std::max(owed, gm->TempMoney());
}

void RewardScreen::StartPayout(int won) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    paying = true;
    {
        // The multiplied part joins what is owed before any coin pays, in one write.
        engine::FlushGroup oneWrite(gm->GetWorld().Prefs());
        // Has to precede the subtraction below, since it may raise owed. With 500 already owed and
        // a tripled win of 1500, the next line adds the remaining 1000.
        SecureReward();
        PendingReward::Owe(*gm, won - owed);
        owed = std::max(owed, won);
    }
    // Integer division drops the remainder, which the last coin makes up: 1000 gives 166 a coin,
    // five of them 830, and the sixth pays 170.
    temp = won / COIN_COUNT;
    tempTotalCoin = ClampToInt(static_cast<int64_t>(gm->Money()) + won);
    GetMoneyAnimation();
}

void RewardScreen::GetMoneyAnimation() {
    if (UIManager* ui = UIManager::Instance()) ui->RaycastTarget(true);  // until the menu shows
    // Must be reset before the loop, because a missing coin calls CoinLanded from inside it.
    landed = 0;
    if (getCoin.size() != COIN_COUNT)
        engine::Log::Warning(Owner().name + ": " + std::to_string(getCoin.size()) + " coins instead of 6");
    for (int i = 0; i < COIN_COUNT; i++) {
        auto coin = i < static_cast<int>(getCoin.size()) ? getCoin[i].Lock() : nullptr;
        if (coin)
            FlyCoin(i, *coin);
        else
            CoinLanded();  // a missing coin pays at once, so the total is still reached
    }
}

void RewardScreen::FlyCoin(int index, engine::RectTransform& coin) {
    coin.Owner().SetActive(true);
    coin.anchoredPosition = {0, 0};
    engine::Random& random = GetWorld().GetRandom();
    const float dx = static_cast<float>(random.Range(-SCATTER_X, SCATTER_X));
    const float dy = static_cast<float>(random.Range(-SCATTER_Y, SCATTER_Y));
    engine::RectTransform* rect = &coin;
    engine::Ref<engine::RectTransform> ref(&coin);
    auto get = [rect] { return rect->anchoredPosition; };
    auto set = [rect](engine::Vec2 p) { rect->anchoredPosition = p; };
    // Relative, so the random offset is added to the centre; the flight below goes to an absolute
    // position.
    engine::tween::Vector2(ref, get, set, {dx, dy}, SCATTER_SECONDS).SetRelative();
    std::weak_ptr<engine::Object> self = weak_from_this();
    engine::tween::Vector2(ref, get, set, CoinTarget(coin), FLIGHT_SECONDS + FLIGHT_STAGGER * index)
        .SetDelay(FLIGHT_DELAY)
        .OnComplete([self] {
            if (auto live = self.lock(); live && !live->Destroyed())
                static_cast<RewardScreen*>(live.get())->CoinLanded();
        });
}

// Without a counter the coin flies back to the centre, but it still lands and pays.
engine::Vec2 RewardScreen::CoinTarget(const engine::RectTransform& coin) const {
    auto target = coinObj.Lock();
    const engine::RectTransform* targetRect = target ? engine::RectTransform::Of(*target) : nullptr;
    if (!targetRect) return {0, 0};
    // The coin sits at anchored (0, 0) now; the offset between the centres is where it must go.
    return targetRect->CanvasRect().Center() - coin.CanvasRect().Center();
}

void RewardScreen::CoinLanded() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(SFX::COIN);
    // Coins are hidden by landing number, not by index. With all six present the two agree, as a
    // higher index flies longer.
    if (landed < static_cast<int>(getCoin.size()))
        if (auto coin = getCoin[landed].Lock()) coin->Owner().SetActive(false);
    // The share leaves owed and enters the money together, and the last landing clears owed so
    // that no rounding remainder is left.
    if (GameManager* gm = GameManager::Instance()) {
        // Five rounded-down sixths, then the exact total.
        // Each landing moves its share from owed into Money in one write.
        const int share =
            landed == COIN_COUNT - 1 ? ClampToInt(static_cast<int64_t>(tempTotalCoin) - gm->Money()) : temp;
        PendingReward::Pay(*gm, share);
        owed = std::max(0, owed - share);
        if (landed == COIN_COUNT - 1) owed = 0;
    }
    landed++;
    TapFeedback::Haptic();
}

// The destination comes from the derived class, which lets one payout serve several screens.
void RewardScreen::Return() {
    if (UIManager* ui = UIManager::Instance()) ui->StartTransition(0, true, Destination());
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayBGM(false);
}

// ---- UIWin ----

void UIWin::Reflect(engine::Reflector& r) {
    ReflectReward(r);
    r.Field("isWin", isWin);
    r.Method("EnableUI", [this] { EnableUI(); });
}

// Gives empty parameters when there is no game manager.
AdsManager::Parameters UIWin::LevelFinishReport() const {
    GameManager* gm = GameManager::Instance();
    if (!gm) return {};
    return GameEvents::LevelFinishValues(gm->Level(), gm->Timer(), isWin, gm->TimerLeft());
}

void UIWin::EnableUI() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    dictionary = LevelFinishReport();
    GameEvents::LevelFinish(gm->Level(), gm->Timer(), isWin, gm->TimerLeft());
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(isWin ? SFX::WIN : SFX::LOSE);
    SetText(reward, ClaimText(gm->TempMoney()));
    // Must be cleared before OweReward, or the amount left from an earlier showing would be
    // subtracted from this one.
    owed = 0;
    if (!isWin) OweReward();  // the won screen's reward is banked with the level rise
    OfferReward();
}

// Does nothing on a lost screen, whose reward EnableUI has already recorded. On a win it commits
// only if that has not happened yet, then adds the amount from TakeWinOwed to owed, so StartPayout
// records just the multiplied part on top.
void UIWin::SecureReward() {
    GameManager* gm = GameManager::Instance();
    if (!gm || !isWin) return;
    if (!gm->WinCommitted()) gm->CommitWin();
    owed += gm->TakeWinOwed();
}

}  // namespace game
