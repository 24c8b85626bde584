#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/MainScene.h"
#include "engine/PrefsTestFolder.h"
#include "engine/scene/World.h"
#include "engine/services/LocalRewardedVideo.h"
#include "engine/services/LocalServices.h"
#include "engine/services/RecordingAudio.h"
#include "engine/services/RecordingHaptics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/core/GameManager.h"
#include "game/presentation/AudioManager.h"
#include "game/ui/UIManager.h"

namespace game::screens {

// Keeps every event of the analytics services and attribution, and the flushes.
class EventRecorder : public engine::EventSink {
public:
    void Send(const engine::AnalyticsEvent& event) override {
        // One line per event, such as "service name key=value", with parameters in the order their
        // container gives them. Flushes go into the same list, so a test can check what was sent
        // before a flush.
        std::string line = event.service + " " + event.name;
        for (auto& [k, v] : event.parameters) line += " " + k + "=" + v;
        sent.push_back(line);
    }
    void Flush() override { sent.push_back("flush"); }
    // Hands over the lines and leaves the list empty, so the next call returns just what came
    // later.
    std::vector<std::string> Take() { return std::exchange(sent, {}); }
    std::vector<std::string> sent;
};

// The whole scene started as a player starts it, on a fresh data folder, with
// recording services and the local ad provider; frames of 1/60 s unless a fixture sets `frame`.
class ScreenTestWorld : public ::testing::Test {
protected:
    static constexpr double FRAME = 1.0 / 60.0;

    void SetUp() override { Start({1080, 1920}); }
    void TearDown() override {
        scope.reset();
        world.reset();
    }

    // A new run on the same data folder (the save carries over).
    void Start(engine::Screen screen) {
        scope.reset();
        world.reset();
        events = std::make_shared<EventRecorder>();
        haptics = std::make_shared<engine::RecordingHaptics>();
        audio = std::make_shared<engine::RecordingAudio>();
        world = std::make_unique<engine::World>(
            engine::WorldOptions{.dataFolder = folder.Path(), .seed = seed, .screen = screen});
        engine::InstallLocalServices(*world);
        world->Services().events = events;
        world->Services().haptics = haptics;
        world->Services().audio = audio;
        video = std::dynamic_pointer_cast<engine::LocalRewardedVideo>(world->Services().rewardedVideo);
        content::MainScene::Build(*world);
        scope = std::make_unique<engine::World::Scope>(*world);
        ui = world->FindObjectOfType<UIManager>();
        ASSERT_TRUE(StepUntil([this] { return ui->StartupFinished(); }, 60));
        Steps(2);  // the screens shown last get their start call
        gm = GameManager::Instance();
        TakeRecords();
    }
    void TakeRecords() {
        events->Take();
        haptics->TakeLines();
        audio->TakeLines();
    }

    void Steps(int n) {
        for (int i = 0; i < n; i++) world->Step(frame);
    }
    double RealTime() const { return world->GetTime().realtimeSinceStartup; }
    void StepFor(double seconds) {
        const double end = RealTime() + seconds - frame / 2;
        while (RealTime() < end) world->Step(frame);
    }
    // Frames until `done` holds; false when `seconds` of real time pass first.
    bool StepUntil(const std::function<bool()>& done, double seconds = 10) {
        const double end = RealTime() + seconds;
        while (!done()) {
            if (RealTime() > end) return false;
            world->Step(frame);
        }
        return true;
    }
    // Asks the UI manager for `state` and runs until it is current.
    void Enter(UISTATE state) {
        ui->UIState(state);
        ASSERT_TRUE(StepUntil([this, state] { return ui->currState == state; }));
        Steps(2);
    }

    static std::string SoundName(SFX sfx) { return AudioManager::SBSFX(static_cast<int>(sfx)); }
    // The reference may have lost its object; that counts as not shown.
    static bool Shown(const engine::Ref<engine::GameObject>& o) { return o.Lock() && o.Lock()->ActiveInHierarchy(); }
    static bool Shown(const engine::GameObject& o) { return o.ActiveInHierarchy(); }

    // Why a finger could not press `widget` at its centre; empty when it can.
    std::string Unreachable(const engine::GameObject& widget) const {
        auto* uiSystem = world->System<engine::UISystem>();
        engine::Canvas* canvas = uiSystem ? uiSystem->FindCanvas() : nullptr;
        const engine::RectTransform* rect = engine::RectTransform::Of(widget);
        if (!canvas || !rect) return widget.name + " has no canvas rect";
        const engine::Rect r = rect->CanvasRect();
        const engine::Vec2 low = canvas->CanvasToScreen(r.Min()), high = canvas->CanvasToScreen(r.Max());
        const engine::Screen screen = world->GetScreen();
        // Half a pixel of slack: the canvas scale of an odd screen size rounds the edges.
        if (low.x < -0.5f || low.y < -0.5f || high.x > static_cast<float>(screen.width) + 0.5f ||
            high.y > static_cast<float>(screen.height) + 0.5f)
            return widget.name + " is off screen";
        engine::GameObject* hit = uiSystem->Raycast(canvas->CanvasToScreen(r.Center()));
        for (engine::GameObject* o = hit; o; o = o->GetTransform().Parent())
            if (o == &widget) return "";
        return widget.name + " is covered by " + (hit ? hit->name : std::string("nothing"));
    }
    // Every pair of `widgets` is apart, and each is on screen and reachable.
    void ExpectPressable(const std::vector<const engine::GameObject*>& widgets) const {
        std::vector<engine::Rect> placed;
        for (const engine::GameObject* widget : widgets) {
            ASSERT_NE(widget, nullptr);
            EXPECT_EQ(Unreachable(*widget), "");
            const engine::Rect r = engine::RectTransform::Of(*widget)->CanvasRect();
            for (const engine::Rect& other : placed) {
                bool apart =
                    r.Max().x <= other.x || other.Max().x <= r.x || r.Max().y <= other.y || other.Max().y <= r.y;
                EXPECT_TRUE(apart) << widget->name << " overlaps another control";
            }
            placed.push_back(r);
        }
    }

    // A fixture may change these in its constructor: the length of its frames and the world's seed.
    double frame = FRAME;
    uint64_t seed = 1;

    PrefsTestFolder folder;
    std::shared_ptr<EventRecorder> events;
    std::shared_ptr<engine::RecordingHaptics> haptics;
    std::shared_ptr<engine::RecordingAudio> audio;
    std::shared_ptr<engine::LocalRewardedVideo> video;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::World::Scope> scope;
    UIManager* ui = nullptr;
    GameManager* gm = nullptr;
};

}  // namespace game::screens
