/*
 * Puts a countdown card over the game while the local rewarded-video provider has a video on show,
 * and reports back how that video ended. AnimationPhase compares the provider's state with the
 * card's own flag and calls Show, Hide or Tick to bring them into line. Show builds the card on
 * first use and stops game time, so the countdown runs on real time instead. Reaching zero in Tick
 * or pressing the close button both end in Hide followed by Finish, with a different outcome.
 */
#include "frontend/VideoCard.h"

#include <cmath>
#include <string>

#include "content/ui/UiKit.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/services/LocalRewardedVideo.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace frontend {
namespace {

using content::Palette;
using content::UiKit;
using engine::GameObject;
using engine::Vec2;
using OUTCOME = engine::RewardedVideoProvider::OUTCOME;

constexpr Vec2 TOP{0.5f, 1};
constexpr Vec2 TOP_RIGHT{1, 1};
constexpr Vec2 CENTRE{0.5f, 0.5f};
constexpr Vec2 BOTTOM{0.5f, 0};
constexpr engine::Color SCREEN{0.02f, 0.03f, 0.05f, 1};

// The template the card is cloned from: an opaque sheet that takes every tap
// meant for the game beneath, the "video" in a frame, the count and a close button.
std::shared_ptr<GameObject> Template() {
    auto root = UiKit::ScreenRoot(VideoCard::NAME);
    UiKit::AddImage(*root, SCREEN);
    UiKit::MakeText(*root, "Title", "SPONSORED VIDEO", TOP, {0, -250}, {900, 110}, 76, Palette::GOLD, true);
    auto frame = UiKit::Box(*root, "Frame", CENTRE, {0, 80}, {900, 760});
    // Only the root sheet is meant to catch taps; the frame's own image lets them through to it.
    UiKit::AddImage(*frame, Palette::PANEL, 48).raycastTarget = false;
    UiKit::MakeText(*frame, "Pitch", "Your reward is on its way", TOP, {0, -120}, {820, 90}, 56, Palette::TEXT, true);
    UiKit::MakeText(*frame, "Count", "5", CENTRE, {0, -20}, {600, 300}, 260, Palette::TEXT, true);
    UiKit::MakeBar(*frame, "Progress", BOTTOM, {0, 110}, {760, 56}, Palette::GREEN);
    UiKit::MakeText(*root, "Note", "Close now and the video gives no reward", BOTTOM, {0, 330}, {900, 70}, 44,
                    Palette::TEXT_MUTED);
    UiKit::MakeButton(*root, "Close", "X  CLOSE", TOP_RIGHT, {-170, -110}, {280, 120}, Palette::PANEL_LIGHT, 48);
    root->SetActive(false);
    return root;
}

// Finds a component by its path below `root`. A missing node or component gives an empty Ref,
// which the callers' Lock checks then skip.
template <class T>
engine::Ref<T> PartOf(GameObject& root, const char* path) {
    GameObject* node = root.GetTransform().Find(path);
    T* part = node ? node->GetComponent<T>() : nullptr;
    return part ? engine::Ref<T>(std::static_pointer_cast<T>(part->shared_from_this())) : engine::Ref<T>();
}

}  // namespace

void VideoCard::Install(engine::World& world) {
    if (!std::dynamic_pointer_cast<engine::LocalRewardedVideo>(world.Services().rewardedVideo)) return;
    // A second Install on the same world keeps the card it already has.
    if (!world.System<VideoCard>())
        world.AddSystem(engine::World::SystemSlot::OVERLAY, std::make_shared<VideoCard>(world));
}

VideoCard::VideoCard(engine::World& world) : world(world) {}

// Looked up afresh on each call instead of stored, and null when the world's provider is not the
// local one.
std::shared_ptr<engine::LocalRewardedVideo> VideoCard::Video() const {
    return std::dynamic_pointer_cast<engine::LocalRewardedVideo>(world.Services().rewardedVideo);
}

bool VideoCard::Showing() const { return showing; }

double VideoCard::Remaining() const {
    return showing ? std::max(0.0, SECONDS - (world.GetTime().realtimeSinceStartup - shownAt)) : 0;
}

// Makes the card once and reuses it while it lives. On false nothing is stored, so Show leaves
// `showing` unset and AnimationPhase tries again on its next run.
bool VideoCard::Build() {
    if (card.Alive()) return true;
    engine::Canvas* canvas = world.FindObjectOfType<engine::Canvas>();
    if (!canvas) return false;  // start-up has not made the UI yet
    auto clone = world.Instantiate(*Template(), &canvas->Owner());
    card = clone;
    closeButton = PartOf<engine::Button>(*clone, "Close");
    count = PartOf<engine::Label>(*clone, "Frame/Count");
    progress = PartOf<engine::Slider>(*clone, "Frame/Progress");
    if (auto button = closeButton.Lock()) button->AddListener([this] { Close(); });
    return true;
}

void VideoCard::AnimationPhase() {
    auto video = Video();
    const bool onShow = video && video->OnShow();
    if (onShow && !showing)
        Show();
    else if (!onShow && showing)
        Hide();  // the console ended it
    // Also runs straight after Show, so the count and bar are right as soon as the card appears.
    if (showing) Tick();
}

void VideoCard::Show() {
    if (!Build()) return;
    showing = true;
    shownAt = world.GetTime().realtimeSinceStartup;
    // A game already paused is held as 0, so Hide leaves it paused.
    heldTimeScale = world.GetTime().timeScale;
    world.GetTime().timeScale = 0;
    if (auto c = card.Lock()) c->SetActive(true);
    engine::Log::Info("video card: showing, reward in " + std::to_string(static_cast<int>(SECONDS)) + " s");
}

void VideoCard::Hide() {
    showing = false;
    if (auto c = card.Lock()) c->SetActive(false);
    // Only the stop the card made is undone; a pause the game set meanwhile stays.
    if (world.GetTime().timeScale == 0) world.GetTime().timeScale = heldTimeScale;
}

void VideoCard::Tick() {
    const double left = Remaining();
    if (auto c = card.Lock()) c->GetTransform().SetAsLastSibling();  // over whatever a screen moved to the front
    // Rounded up, so 0 appears only when time is out: with 3.8 s left the label reads 4 and the
    // bar stands at 1 - 3.8 / 5 = 0.24.
    if (auto label = count.Lock()) label->text = std::to_string(static_cast<int>(std::ceil(left)));
    if (auto bar = progress.Lock()) bar->SetValue(static_cast<float>(1 - left / SECONDS));
    if (left > 0) return;
    auto video = Video();
    // The card comes down and time is restored before the provider reports, so whatever the report
    // sets off finds `showing` false, and a Close from there returns at once.
    Hide();
    if (video) video->Finish(OUTCOME::REWARDED);
    engine::Log::Info("video card: watched to its reward");
}

void VideoCard::Close() {
    if (!showing) return;
    auto video = Video();
    Hide();
    if (video) video->Finish(OUTCOME::CLOSED);
    engine::Log::Info("video card: closed early, no reward");
}

}  // namespace frontend
