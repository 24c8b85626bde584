/*
 * Routes short messages and coin flights to the banners and the flight component it refers to. The
 * static calls go through Live, which finds the overlay, brings it to the front and wakes its
 * updates; without an overlay they show nothing. Update then holds it in front until the last
 * banner and flight are done, and pauses.
 */
#include "game/presentation/FeedbackOverlay.h"

#include "engine/reflect/Reflector.h"
#include "game/core/GameManager.h"
#include "game/core/SuffixFormat.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITopPanel.h"

namespace game {

void FeedbackOverlay::Reflect(engine::Reflector& r) {
    r.Field("note", note);
    r.Field("waveCleared", waveCleared);
    r.Field("welcome", welcome);
    r.Field("coins", coins);
}

// Updates must be resumed for each message, because Update pauses itself when idle and would no
// longer keep the overlay in front.
FeedbackOverlay* FeedbackOverlay::Live() {
    FeedbackOverlay* overlay = Find();
    if (!overlay) return nullptr;
    overlay->KeepOnTop();
    overlay->ResumeUpdates();
    return overlay;
}

void FeedbackOverlay::Note(const std::string& text) {
    FeedbackOverlay* overlay = Live();
    if (auto b = overlay ? overlay->note.Lock() : nullptr) b->Show(text, "", NOTE_SECONDS);
}

void FeedbackOverlay::WaveCleared() {
    FeedbackOverlay* overlay = Live();
    if (auto b = overlay ? overlay->waveCleared.Lock() : nullptr) b->Show(WAVE_CLEARED_TEXT, "", WAVE_CLEARED_SECONDS);
}

void FeedbackOverlay::FlyCoins(const engine::GameObject* source) {
    const engine::RectTransform* from = source ? engine::RectTransform::Of(*source) : nullptr;
    FeedbackOverlay* overlay = Live();
    auto flight = overlay ? overlay->coins.Lock() : nullptr;
    if (!flight) return;
    UIManager* ui = UIManager::Find(&overlay->GetWorld());
    auto panel = ui ? ui->uiTopPanel.Lock() : nullptr;
    auto money = panel ? panel->money.Lock() : nullptr;
    const engine::RectTransform* to = money ? engine::RectTransform::Of(money->Owner()) : nullptr;
    // Both ends are needed: with no source rect or no money label in the top panel, the coins
    // don't fly.
    if (!from || !to) return;
    flight->Fly(from->CanvasRect().Center(), to->CanvasRect().Center());
}

// Both must be positive: offline credit with nothing waiting to be collected gives no greeting,
// nor do waiting earnings without offline credit.
bool FeedbackOverlay::Welcomes(int offlineCredit, int waiting) { return offlineCredit > 0 && waiting > 0; }

std::string FeedbackOverlay::WelcomeCaption(int waiting) {
    return "<sprite=19> " + SuffixFormat::FormatWithSuffix(waiting) + " waiting at your base";
}

void FeedbackOverlay::WelcomeBack(const GameManager& gm) {
    const int waiting = gm.TotalEarning();
    if (!Welcomes(gm.OfflineCredit(), waiting)) return;
    FeedbackOverlay* overlay = Live();
    if (auto b = overlay ? overlay->welcome.Lock() : nullptr)
        b->Show(WELCOME_TEXT, WelcomeCaption(waiting), WELCOME_SECONDS);
}

// Later siblings draw over earlier ones. The order is changed only when another object is last, so
// the call from Update each frame usually moves nothing.
void FeedbackOverlay::KeepOnTop() {
    engine::Transform& t = Owner().GetTransform();
    engine::GameObject* parent = t.Parent();
    if (parent && !parent->GetTransform().Children().empty() &&
        parent->GetTransform().Children().back().get() != &Owner())
        t.SetAsLastSibling();
}

// Polls the banners and coins, since they end on their own clocks and don't report back here.
void FeedbackOverlay::Update() {
    bool busy = false;
    for (const auto* banner : {&note, &waveCleared, &welcome})
        if (auto b = banner->Lock(); b && b->Showing()) busy = true;
    if (auto c = coins.Lock(); c && c->Flying()) busy = true;
    if (!busy) {
        PauseUpdates();
        return;
    }
    // Screens brought to the front meanwhile would cover the message.
    KeepOnTop();
}

}  // namespace game
