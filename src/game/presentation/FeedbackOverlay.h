#pragma once
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Singleton.h"
#include "game/presentation/Banner.h"
#include "game/presentation/CoinFlight.h"

namespace game {

class GameManager;

// The layer of short messages and coin flights over every screen: the note a
// locked button gives, the "WAVE CLEARED" moment, the welcome back and the coins
// of a claim. It takes no input and changes nothing but what is drawn; while
// something shows it keeps itself the canvas's last child, so it stays on top.
class FeedbackOverlay : public Singleton<FeedbackOverlay> {
public:
    static constexpr const char* TYPE_NAME = "FeedbackOverlay";
    static constexpr float NOTE_SECONDS = 1.8f;
    static constexpr float WAVE_CLEARED_SECONDS = 3.2f;  // inside the wait before the win screen
    static constexpr float WELCOME_SECONDS = 4.5f;
    static constexpr const char* WAVE_CLEARED_TEXT = "WAVE CLEARED";
    static constexpr const char* WELCOME_TEXT = "WELCOME BACK!";

    engine::Ref<Banner> note;
    engine::Ref<Banner> waveCleared;
    engine::Ref<Banner> welcome;
    engine::Ref<CoinFlight> coins;

    // Each does nothing when the scene has no overlay (tests without screens).
    static void Note(const std::string& text);
    static void WaveCleared();
    // Coins from the centre of the UI element `from` to the top panel's money counter.
    static void FlyCoins(const engine::GameObject* from);
    // The welcome back, when the last start credited time away and the base holds money.
    static void WelcomeBack(const GameManager& gm);
    // Whether a start shows the welcome back: time away was credited and money waits.
    static bool Welcomes(int offlineCredit, int waiting);
    static std::string WelcomeCaption(int waiting);

    void Update() override;
    void Reflect(engine::Reflector& r) override;

private:
    void KeepOnTop();
    static FeedbackOverlay* Live();
};

}  // namespace game
