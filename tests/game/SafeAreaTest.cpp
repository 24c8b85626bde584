/*
 * Checks how PinToSafeArea turns a safe area in screen pixels into the anchors of its panel, and
 * when it does so again. Each test builds a small world with a stretched canvas and panel, adds
 * the pin, changes the area or the screen, and compares the anchors. The area comes from the
 * world's screen, or from a subclass that returns a rectangle the test still holds. The log tells
 * how often an area was applied, so it is drained before each test and again at each reading.
 */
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
    // The rectangle is shared, so a test that keeps its own pointer can move the area after the
    // component has been created.
    explicit NotchedScreenPin(std::shared_ptr<engine::Rect> area = std::make_shared<engine::Rect>())
        : safeArea(std::move(area)) {}
    engine::Rect GetSafeArea() const override { return *safeArea; }
    std::shared_ptr<engine::Rect> safeArea;
};

class SafeAreaTest : public ::testing::Test {
protected:
    // Drops lines logged by earlier tests, which would otherwise upset the line counts.
    void SetUp() override { engine::Log::TakeSince(); }

    // Leaves the pin to the caller: it applies the area as soon as it is added, so the screen, the
    // canvas and the panel's RectTransform must exist first.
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
    // Takes every pending line and keeps the matching ones, so a second call sees only what was
    // logged in between.
    static std::vector<engine::LogLine> SafeAreaLines() {
        std::vector<engine::LogLine> out;
        for (auto& line : engine::Log::TakeSince())
            if (line.text.find("safe area") != std::string::npos) out.push_back(line);
        return out;
    }
    // The scope refers to the world, so it has to go first.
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

    // 100 / 2000 = 0.05 at the bottom and (100 + 1800) / 2000 = 0.95 at the top; the width is
    // covered in full.
    EXPECT_EQ(rect->anchorMin, (engine::Vec2{0, 0.05f}));
    EXPECT_EQ(rect->anchorMax, (engine::Vec2{1, 0.95f}));
    auto lines = SafeAreaLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, engine::LogLevel::INFO);
    EXPECT_EQ(lines[0].text,
              "New safe area applied to Panel: x=0, y=100, w=1000, h=1800 on full extents w=1000, h=2000");

    for (int i = 0; i < 5; i++) world->Step(1.0 / 60);
    EXPECT_TRUE(SafeAreaLines().empty()) << "an unchanged safe area is not applied again";

    *safe = {100, 0, 1800, 1000};  // the device turned
    // Area and size both change before the step, so one application covers both and one line is
    // logged. The fractions move to x: 100 / 2000 and 1900 / 2000.
    world->GetScreen() = {2000, 1000};
    world->Step(1.0 / 60);
    EXPECT_EQ(rect->anchorMin, (engine::Vec2{0.05f, 0}));
    EXPECT_EQ(rect->anchorMax, (engine::Vec2{0.95f, 1}));
    EXPECT_EQ(SafeAreaLines().size(), 1u);
}

TEST_F(SafeAreaTest, WithoutANotchThePanelFillsTheScreen) {
    MakeWorld({720, 1280});
    auto* rect = panel->GetComponent<engine::RectTransform>();
    // Moved off zero first, so the check below proves that the pin wrote the anchor.
    rect->anchorMin = {0.2f, 0.2f};
    panel->AddComponent<PinToSafeArea>();
    EXPECT_EQ(rect->anchorMin, (engine::Vec2{0, 0}));
    EXPECT_EQ(rect->anchorMax, (engine::Vec2{1, 1}));
    ASSERT_EQ(SafeAreaLines().size(), 1u);
}

// The plain component reads the safe area the front end put on the world's
// screen; a change (a rotation) is applied on the next frame, and an area that
// reaches past the screen is clipped to it.
TEST_F(SafeAreaTest, ThePanelFollowsTheSafeAreaOfTheWorldsScreen) {
    struct Case {
        const char* what;
        engine::Screen screen;
        engine::Vec2 min, max;
    };
    // In the third case the top would be 100 + 2500 = 2600 of 2000 and the right edge 1500 of
    // 1000; both clip to 1. An area without size counts as the whole screen.
    const Case cases[] = {
        {"notch and home bar", {1000, 2000, {0, 100, 1000, 1800}}, {0, 0.05f}, {1, 0.95f}},
        {"turned", {2000, 1000, {100, 0, 1800, 1000}}, {0.05f, 0}, {0.95f, 1}},
        {"past the edge", {1000, 2000, {0, 100, 1500, 2500}}, {0, 0.05f}, {1, 1}},
        {"none reported", {1000, 2000}, {0, 0}, {1, 1}},
    };
    MakeWorld(cases[0].screen);
    auto* rect = panel->GetComponent<engine::RectTransform>();
    panel->AddComponent<PinToSafeArea>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world->GetScreen() = c.screen;
        world->Step(1.0 / 60);
        EXPECT_EQ(rect->anchorMin, c.min);
        EXPECT_EQ(rect->anchorMax, c.max);
        const engine::Rect onCanvas = canvas->GetComponent<engine::Canvas>()->SafeArea();
        const engine::Vec2 size = canvas->GetComponent<engine::Canvas>()->Size();
        EXPECT_NEAR(onCanvas.x / size.x, c.min.x, 1e-5f) << "the canvas reports the same area";
        EXPECT_NEAR((onCanvas.y + onCanvas.height) / size.y, c.max.y, 1e-5f);
    }
    SafeAreaLines();
}

TEST_F(SafeAreaTest, AnEmptyScreenIsLoggedAndLeavesTheAnchors) {
    MakeWorld({0, 0});
    auto* rect = panel->GetComponent<engine::RectTransform>();
    auto pin = panel->AddComponent<NotchedScreenPin>();
    *pin->safeArea = {0, 10, 0, 0};
    // With a screen of 0x0 there is nothing to divide by, so the anchors must keep their stretched
    // values. Only the last line is checked, as adding the pin may have logged too.
    pin->Refresh();
    EXPECT_EQ(rect->anchorMin, (engine::Vec2{0, 0}));
    EXPECT_EQ(rect->anchorMax, (engine::Vec2{1, 1}));
    auto lines = SafeAreaLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().level, engine::LogLevel::WARNING);
}

}  // namespace
}  // namespace game
