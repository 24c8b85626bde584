#include "game/ui/UIBase.h"

#include <algorithm>
#include <cstdint>
#include <functional>

#include "engine/prefs/PreferenceStore.h"
#include "engine/reflect/Reflector.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"
#include "game/board/BoardCamera.h"
#include "game/core/ClampToInt.h"
#include "game/core/GameManager.h"
#include "game/core/SuffixFormat.h"
#include "game/presentation/FeedbackOverlay.h"
#include "game/services/GameEvents.h"
#include "game/ui/TapFeedback.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIMenu.h"
#include "game/ui/UIMenuHorde.h"

namespace game {
namespace {
constexpr const char* COIN_TAG = "<sprite=19> ";
constexpr int BASE_HINT_LEVEL = 16;  // the normal menu offers the base from level 17 on

void Show(engine::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
void Show(const engine::Ref<engine::GameObject>& o, bool on) { Show(o.Get(), on); }
void ShowButton(const engine::Ref<engine::Button>& b, bool on) {
    if (auto p = b.Lock()) p->Owner().SetActive(on);
}
void SetText(const engine::Ref<engine::Label>& label, const std::string& text) {
    if (auto l = label.Lock()) l->text = text;
}
}  // namespace

float UIBase::FillOf(int total, int max) {
    if (max <= 0) return 0;  // no building, no cap: 0 of 0 reads as empty
    return std::clamp(static_cast<float>(total) / static_cast<float>(max), 0.0f, 1.0f);
}

void UIBase::Reflect(engine::Reflector& r) {
    r.Field("claim", claim);
    r.Field("claimAds", claimAds);
    r.Field("close", close);
    r.Refs("nextTutor", nextTutor);
    r.Refs("tutorials", tutorials);
    r.Field("fill", fill);
    r.Field("earning", earning);
    r.Field("earningText", earningText);
    r.Field("tutorialCount", tutorialCount);
    r.Method("EnableUI", [this] { EnableUI(); });
    r.Method("UpdateUI", [this] { UpdateUI(); });
    r.Method("NextTutorial", [this] { NextTutorial(); });
    r.Method("Claim", [this] { Claim(); });
    r.Method("ClaimAds", [this] { ClaimAds(); });
    r.Method("Close", [this] { Close(); });
}

void UIBase::Awake() {
    auto bind = [](const engine::Ref<engine::Button>& button, std::function<void()> handler) {
        if (auto b = button.Lock()) b->AddListener(std::move(handler));
    };
    bind(claim, [this] { Claim(); });
    bind(claimAds, [this] { ClaimAds(); });
    bind(close, [this] { Close(); });
    // Only the buttons give feedback: the free armory already has its own.
    for (auto& next : nextTutor)
        bind(next, [this] {
            TapFeedback::Tap(SFX::ACCEPT);
            NextTutorial();
        });
}

UIBase::Shown UIBase::Current() {
    const GameManager* gm = GameManager::Instance();
    if (!gm) return {};
    return {gm->TotalEarning(), gm->MaxEarning(), gm->IsIdleEarning()};
}

void UIBase::Update() {
    // Whatever moved the figures (a payout, a claim, a new building), the open
    // screen shows it on the next frame.
    if (!shown || *shown != Current()) UpdateUI();
}

engine::GameObject* UIBase::ClaimGroup() const {
    auto button = claim.Lock();
    return button ? button->Owner().GetTransform().Parent() : nullptr;
}

engine::GameObject* UIBase::TutorialGroup() const {
    auto first = tutorials.empty() ? nullptr : tutorials[0].Lock();
    return first ? first->GetTransform().Parent() : nullptr;
}

void UIBase::PlaceCamera(engine::Vec3 position, engine::Vec3 euler) const {
    GameManager* gm = GameManager::Instance();
    auto camera = gm ? gm->cam.Lock() : nullptr;
    if (!camera) return;
    engine::GameObject& object = camera->Owner();
    GetWorld().Tweens().Kill(&object);  // a running camera move would pull it away again
    object.GetTransform().SetPosition(position);
    object.GetTransform().SetEulerAngles(euler);
}

void UIBase::ShowExits(bool on) const {
    ShowButton(close, on);
    if (UIManager* ui = UIManager::Instance()) Show(ui->topPanel, on);
}

void UIBase::EnableUI() {
    PlaceCamera(ISLAND_CAMERA_POSITION, ISLAND_CAMERA_EULER);
    const GameManager* gm = GameManager::Instance();
    const int panels = static_cast<int>(tutorials.size());
    // A finished panel list cannot hold the player in, whatever the flag says.
    const bool tutorial = gm && gm->TutorialBase() && tutorialCount < panels;
    Show(TutorialGroup(), tutorial);
    for (int i = 0; i < panels; i++) Show(tutorials[i], tutorial && i == tutorialCount);
    ShowExits(!tutorial);
    // The claim group follows the earnings.
    UpdateUI();
}

void UIBase::UpdateUI() {
    shown = Current();
    const GameManager* gm = GameManager::Instance();
    if (!gm) return;
    const int total = shown->total;
    const int max = shown->max;
    Show(ClaimGroup(), shown->earning);
    SetText(earning, SuffixFormat::FormatWithSuffix(total) + "/" + SuffixFormat::FormatWithSuffix(max));
    SetText(earningText, COIN_TAG + SuffixFormat::FormatWithSuffix(total));
    if (auto image = fill.Lock()) image->fillAmount = FillOf(total, max);
    // Worth a visit once it pays for the next recruit.
    const bool worthIt = total >= static_cast<int64_t>(UIMenu::PRICE_STEP) * gm->TotalBuy() + UIMenu::PRICE_STEP;
    if (UIManager* ui = UIManager::Instance()) {
        if (auto menu = ui->uiMenu.Lock()) Show(menu->notif, worthIt && gm->Level() > BASE_HINT_LEVEL);
        if (auto horde = ui->uiMenuHorde.Lock()) Show(horde->notif, worthIt);
    }
    // The doubled claim pays at once, without a video, so no ad state can hold it back.
    if (auto button = claimAds.Lock()) button->interactable = true;
}

void UIBase::NextTutorial() {
    const int panels = static_cast<int>(tutorials.size());
    if (tutorialCount >= panels) {
        // The free armory can come after the panels were clicked through.
        ShowExits(true);
        return;
    }
    Show(tutorials[tutorialCount], false);
    tutorialCount++;
    if (tutorialCount >= panels) {
        ShowExits(true);
        return;
    }
    Show(tutorials[tutorialCount], true);
    if (tutorialCount == TUTORIAL_DONE_PANEL)
        if (GameManager* gm = GameManager::Instance()) gm->SetTutorialBase(false);
}

void UIBase::Pay(int amount) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    {
        // Paid and emptied in one write: a kill between the two would pay the base twice.
        engine::FlushGroup oneWrite(gm->GetWorld().Prefs());
        gm->AddMoney(std::max(amount, 0));
        // Time owed by a clock set back stays owed: forgiving it would let the restored
        // clock pay for the same hours again.
        gm->SetIdleTime(std::min(gm->IdleTime(), 0));
    }
    UpdateUI();
}

void UIBase::Claim() {
    TapFeedback::Tap(SFX::ACCEPT);
    const GameManager* gm = GameManager::Instance();
    const int amount = gm ? gm->TotalEarning() : 0;
    GameEvents::ClaimBase(amount, false);
    Pay(amount);
    FlyCoins(claim, amount);
}

void UIBase::ClaimAds() {
    TapFeedback::Tap(SFX::ACCEPT);
    // The doubled claim pays at once; no video stands in front of it.
    const GameManager* gm = GameManager::Instance();
    const int amount = gm ? ClampToInt(2 * static_cast<int64_t>(gm->TotalEarning())) : 0;
    GameEvents::ClaimBase(amount, true);
    Pay(amount);
    FlyCoins(claimAds, amount);
}

void UIBase::FlyCoins(const engine::Ref<engine::Button>& from, int amount) {
    if (amount <= 0) return;  // an empty base has nothing to fly
    auto button = from.Lock();
    FeedbackOverlay::FlyCoins(button ? button->OwnerShared().get() : nullptr);
}

void UIBase::Close() {
    TapFeedback::Tap(SFX::ACCEPT);
    PlaceCamera(BoardCamera::POSITION, BoardCamera::EULER);
    if (UIManager* ui = UIManager::Instance()) ui->CloseUpgrade();
}

}  // namespace game
