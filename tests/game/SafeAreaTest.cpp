#include "game/ui/PinToSafeArea.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/PrefsTestFolder.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"

namespace game {
namespace {

// A device with a notch and a home bar: its safe area is whatever the test says.
class NotchedScreenPin : public PinToSafeArea {
public:
    explicit NotchedScreenPin(std::shared_ptr<engine::Rect> area = std::make_shared<engine::Rect>())
        : safeArea(std::move(area)) {}
    engine::Rect GetSafeArea() const override { return *safeArea; }
    std::shared_ptr<engine::Rect> safeArea;
};

class SafeAreaTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::TakeSince(); }

    engine::World& MakeWorld(engine::Screen screen) {
        world = std::make_unique<engine::World>(engine::WorldOptions{.dataFolder = folder.Path(), .screen = screen});
        scope = std::make_unique<engine::World::Scope>(*world);
        canvas = world->CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::RectTransform>()->Stretch();
        panel = world->CreateObject("Panel", canvas.get());
        panel->AddComponent<engine::RectTransform>()->Stretch();
        return *world;
    }
    static std::vector<engine::LogLine> SafeAreaLines() {
        std::vector<engine::LogLine> out;
        for (auto& line : engine::Log::TakeSince())
            if (line.text.find("safe area") != std::string::npos) out.push_back(line);
        return out;
    }
    void TearDown() override {
        scope.reset();
        world.reset();
    }

    PrefsTestFolder folder;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::World::Scope> scope;
    std::shared_ptr<engine::GameObject> canvas, panel;
};

TEST_F(SafeAreaTest, ThePanelCoversTheSafeAreaAsFractionsOfTheScreen) {
    MakeWorld({1000, 2000});
    auto safe = std::make_shared<engine::Rect>(engine::Rect{0, 100, 1000, 1800});
    auto* rect = panel->GetComponent<engine::RectTransform>();
    // Added to a live object it is created at once: the area applies before any frame.
    panel->AddComponent<NotchedScreenPin>(safe);

    EXPECT_EQ(rect->anchorMin, (engine::Vec2{0, 0.05f}));
    EXPECT_EQ(rect->anchorMax, (engine::Vec2{1, 0.95f}));
    auto lines = SafeAreaLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, engine::LogLevel::INFO);
    EXPECT_EQ(lines[0].text, "New safe area applied to Panel: x=0, y=100, w=1000, h=1800 on full extents w=1000, h=2000");

    for (int i = 0; i < 5; i++) world->Step(1.0 / 60);
    EXPECT_TRUE(SafeAreaLines().empty()) << "an unchanged safe area is not applied again";

    *safe = {100, 0, 1800, 1000};  // the device turned
    world->GetScreen() = {2000, 1000};
    world->Step(1.0 / 60);
    EXPECT_EQ(rect->anchorMin, (engine::Vec2{0.05f, 0}));
    EXPECT_EQ(rect->anchorMax, (engine::Vec2{0.95f, 1}));
    EXPECT_EQ(SafeAreaLines().size(), 1u);
}

TEST_F(SafeAreaTest, WithoutANotchThePanelFillsTheScreen) {
    MakeWorld({720, 1280});
    auto* rect = panel->GetComponent<engine::RectTransform>();
    rect->anchorMin = {0.2f, 0.2f};
    panel->AddComponent<PinToSafeArea>();
    EXPECT_EQ(rect->anchorMin, (engine::Vec2{0, 0}));
    EXPECT_EQ(rect->anchorMax, (engine::Vec2{1, 1}));
    ASSERT_EQ(SafeAreaLines().size(), 1u);
}

TEST_F(SafeAreaTest, TheSafeAreaTheFrontEndHandsTheEngineReachesThePanel) {
    // A 540 x 960 window with a 60 px notch and a 30 px home bar, as --safe-area 60,0,30,0 gives it.
    MakeWorld({.width = 540, .height = 960, .safeArea = {0, 30, 540, 870}});
    auto* rect = panel->GetComponent<engine::RectTransform>();
    panel->AddComponent<PinToSafeArea>();
    EXPECT_NEAR(rect->anchorMin.y, 30.0f / 960, 1e-5f);
    EXPECT_NEAR(rect->anchorMax.y, 900.0f / 960, 1e-5f);
    EXPECT_EQ(rect->anchorMin.x, 0);
    EXPECT_EQ(rect->anchorMax.x, 1);
    auto lines = SafeAreaLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "New safe area applied to Panel: x=0, y=30, w=540, h=870 on full extents w=540, h=960");
}

TEST_F(SafeAreaTest, AnEmptyScreenIsLoggedAndLeavesTheAnchors) {
    MakeWorld({0, 0});
    auto* rect = panel->GetComponent<engine::RectTransform>();
    auto pin = panel->AddComponent<NotchedScreenPin>();
    *pin->safeArea = {0, 10, 0, 0};
    pin->Refresh();
    EXPECT_EQ(rect->anchorMin, (engine::Vec2{0, 0}));
    EXPECT_EQ(rect->anchorMax, (engine::Vec2{1, 1}));
    auto lines = SafeAreaLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().level, engine::LogLevel::WARNING);
}

}  // namespace
}  // namespace game
