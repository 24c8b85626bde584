#pragma once
#include <memory>

#include "engine/scene/GameObject.h"
#include "engine/scene/WorldSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"

namespace engine {
class LocalRewardedVideo;
class World;
}  // namespace engine

namespace frontend {

// The local ad provider's video as a player meets it in a window: a full-screen
// card over the game with a countdown. When the count runs out the video has
// earned its reward; its close button ends it early with none (the provider's
// CLOSED, as a skipped video). The game only sees the provider's reports, so no
// game code knows the card. While the card shows, game time stands still, as a
// video covering the app stops it on a phone. The console's `ads` words still
// decide in scripts: a video they end takes the card down at once.
class VideoCard final : public engine::WorldSystem {
public:
    static constexpr double SECONDS = 5;  // of real time, from the card's first frame
    static constexpr const char* NAME = "VideoCard";

    // Adds a card to a world whose rewarded videos come from the local provider.
    static void Install(engine::World& world);
    explicit VideoCard(engine::World& world);

    void AnimationPhase() override;
    bool Showing() const;
    // Ends the video on show with no reward, as the close button does.
    void Close();

    // The card's parts while it exists (it is built on the first video).
    engine::Ref<engine::GameObject> Card() const { return card; }
    engine::Ref<engine::Button> CloseButton() const { return closeButton; }
    engine::Ref<engine::Label> Count() const { return count; }
    double Remaining() const;

private:
    std::shared_ptr<engine::LocalRewardedVideo> Video() const;
    bool Build();
    void Show();
    void Hide();
    void Tick();

    engine::World& world;
    engine::Ref<engine::GameObject> card;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Label> count;
    engine::Ref<engine::Slider> progress;
    bool showing = false;
    double shownAt = 0;
    float heldTimeScale = 1;
};

}  // namespace frontend
