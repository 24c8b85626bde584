#pragma once
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"

namespace game {

// The base screen's earnings panel: the accumulated idle earnings against
// their cap, the plain claim, the doubled claim (paid at once, no video), the
// way out, and the base tutorial that hides the way out until it is done.
class UIBase : public engine::Behaviour<UIBase> {
public:
    static constexpr const char* TYPE_NAME = "UIBase";
    // The camera pose that sees the island; closing returns it to the board's (BoardCamera).
    static constexpr engine::Vec3 ISLAND_CAMERA_POSITION{500, 32, 25};
    static constexpr engine::Vec3 ISLAND_CAMERA_EULER{45, 180, 0};
    // The tutorial clears its flag when it reaches this panel.
    static constexpr int TUTORIAL_DONE_PANEL = 2;

    // Share of the cap that has accumulated, 0..1; an empty bar without a cap.
    static float FillOf(int total, int max);

    void Reflect(engine::Reflector& r) override;
    void Awake() override;
    // Keeps the figures current while the screen is open.
    void Update() override;

    // Moves the camera to the island and shows either the tutorial or the exits.
    void EnableUI();
    // Refreshes the earnings figures, the claim buttons and the menus' base badges.
    void UpdateUI();
    // Advances the tutorial by one panel; past the last one it only keeps the exits shown.
    void NextTutorial();
    // Pays the accumulated earnings and empties them.
    void Claim();
    // Pays twice the accumulated earnings at once; no video is shown.
    void ClaimAds();
    // Back to the board camera and the menu underneath.
    void Close();

    engine::Ref<engine::Button> claim;
    engine::Ref<engine::Button> claimAds;
    engine::Ref<engine::Button> close;
    std::vector<engine::Ref<engine::Button>> nextTutor;
    // In order; their common parent is the tutorial group.
    std::vector<engine::Ref<engine::GameObject>> tutorials;
    engine::Ref<engine::Image> fill;
    engine::Ref<engine::Label> earning;
    engine::Ref<engine::Label> earningText;
    int tutorialCount = 0;

private:
    // What the figures were made from; a change means they are stale.
    struct Shown {
        int total = 0;
        int max = 0;
        bool earning = false;
        friend bool operator==(const Shown&, const Shown&) = default;
    };
    static Shown Current();
    void Pay(int amount);
    // The claim's coins, from its button to the money counter; only a picture.
    static void FlyCoins(const engine::Ref<engine::Button>& from, int amount);
    void ShowExits(bool on) const;
    void PlaceCamera(engine::Vec3 position, engine::Vec3 euler) const;
    engine::GameObject* ClaimGroup() const;
    engine::GameObject* TutorialGroup() const;
    std::optional<Shown> shown;
};

}  // namespace game
