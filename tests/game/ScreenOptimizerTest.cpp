/*
 * Checks how ScreenOptimizer picks the render size, from a measured frame rate or from a fixed
 * setting, while the screen's own size stays as it is. Begin comes first in each test, as it
 * creates the component and runs its first frame; after that the tests step the world with frame
 * lengths of their choice. CheckFPS asks for an automatic change, which a later frame decides once
 * the sampling clock has passed three seconds. Results are read from the render size, the lighting
 * switches, the readout labels and the optimizer's own fields.
 */
#include "game/presentation/ScreenOptimizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "engine/PrefsTestFolder.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"

namespace game {
namespace {

constexpr int NATIVE_W = 1080;
constexpr int NATIVE_H = 2340;
constexpr double FAST = 1.0 / 60;

// A free function, so the world can be built in a member initializer of the fixture.
engine::WorldOptions Options(const std::filesystem::path& folder) {
    engine::WorldOptions o;
    o.dataFolder = folder;
    o.screen = {NATIVE_W, NATIVE_H};
    return o;
}

class ScreenOptimizerTest : public ::testing::Test {
protected:
    // Started (one frame run) with every readout attached, or with none.
    void Begin(bool withLabels) {
        auto object = world.CreateObject("ScreenOptimizer");
        optimizer = object->AddComponent<ScreenOptimizer>();
        if (withLabels) {
            auto label = [&](const char* name) { return world.CreateObject(name)->AddComponent<engine::Label>(); };
            fpsText = label("FPS");
            avgText = label("AVG");
            resoText = label("Reso");
            afterText = label("ResoAfter");
            optimizer->fpsText = fpsText;
            optimizer->avgFpsText = avgText;
            optimizer->reso = resoText;
            optimizer->resoAfter = afterText;
        }
        // The labels are attached before this frame because the native resolution is written to
        // its readout during it.
        world.Step(FAST);
    }
    void Frames(int n, double dt) {
        for (int i = 0; i < n; i++) world.Step(dt);
    }
    // The render size; the UI and the pointer keep the native size whatever it is.
    std::pair<int, int> ScreenSize() {
        // Checked at each reading, so a change that touched the native size would fail in
        // whichever test caused it.
        EXPECT_EQ(world.GetScreen().width, NATIVE_W);
        EXPECT_EQ(world.GetScreen().height, NATIVE_H);
        return {world.GetScreen().RenderWidth(), world.GetScreen().RenderHeight()};
    }

    // The order of these members matters: the world is built from the folder's path and the scope
    // from the world, and they are destroyed in reverse.
    PrefsTestFolder folder;
    engine::World world{Options(folder.Path())};
    engine::World::Scope scope{world};
    std::shared_ptr<ScreenOptimizer> optimizer;
    std::shared_ptr<engine::Label> fpsText, avgText, resoText, afterText;
};

TEST_F(ScreenOptimizerTest, ScaleFollowsTheRateBetweenFortyAndHundredPercent) {
    struct Case {
        float fps;
        int width, height;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // The rate is rounded up to a step and divided by 30: 24 / 30 = 0.8 gives 864x1872, and 23.1
    // lands on the same step. 10 / 30 would be 0.33 but stops at 0.4, or 432x936. Infinity gives
    // the full size and a rate that is not a number gives the smallest.
    const Case cases[] = {
        {60, 1080, 2340},  {30, 1080, 2340},          {29.2f, 1080, 2340},  // rounded up to 30
        {24, 864, 1872},   {23.1f, 864, 1872},        {12, 432, 936},      {10, 432, 936}, {0, 432, 936},
        {inf, 1080, 2340}, {std::nanf(""), 432, 936},
    };
    Begin(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fps);
        optimizer->ChangeScreenResolution(c.fps);
        EXPECT_EQ(ScreenSize(), std::make_pair(c.width, c.height));
    }
}

// Shadows and the rim light are the first things a slow device gives up: at any
// shortfall the automatic change makes, and below 100 % of the fixed settings.
TEST_F(ScreenOptimizerTest, ShadowsAndOutlinesGoFirstAndComeBackAtFullSize) {
    struct Case {
        const char* what;
        std::function<void(ScreenOptimizer&)> apply;
        bool extras;
    };
    // The cases build on each other. After the 75 % setting a good frame rate does not bring the
    // extras back; choosing 100 % does.
    const Case cases[] = {
        {"60 fps", [](ScreenOptimizer& s) { s.ChangeScreenResolution(60); }, true},
        {"29.2 fps, rounded to 30", [](ScreenOptimizer& s) { s.ChangeScreenResolution(29.2f); }, true},
        {"28 fps", [](ScreenOptimizer& s) { s.ChangeScreenResolution(28); }, false},
        {"100 %", [](ScreenOptimizer& s) { s.ChangeResolutionNormal(); }, true},
        {"75 %", [](ScreenOptimizer& s) { s.ChangeResolutionTo75(); }, false},
        {"60 fps after 75 %", [](ScreenOptimizer& s) { s.ChangeScreenResolution(60); }, false},
        {"100 % again", [](ScreenOptimizer& s) { s.ChangeResolutionNormal(); }, true},
        {"50 %", [](ScreenOptimizer& s) { s.ChangeResolution50(); }, false},
    };
    Begin(false);
    // A reference, so each check reads the current switches.
    const engine::SceneLighting& lighting = world.Services().lighting;
    ASSERT_TRUE(lighting.shadows && lighting.rimLight) << "on until the device proves slow";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.apply(*optimizer);
        EXPECT_EQ(lighting.shadows, c.extras);
        EXPECT_EQ(lighting.rimLight, c.extras);
    }
}

TEST_F(ScreenOptimizerTest, FixedSettingsApplyAnyTimeWithOrWithoutReadouts) {
    struct Case {
        const char* what;
        std::function<void(ScreenOptimizer&)> apply;
        int width, height;
        const char* readout;
    };
    // Percentages are taken from the native size, not from the current one: 50 after 75 gives 540,
    // where half of 810 would be 405.
    const Case cases[] = {
        {"75", [](ScreenOptimizer& s) { s.ChangeResolutionTo75(); }, 810, 1755, "ResoAfter\n810x1755\n75%"},
        {"50", [](ScreenOptimizer& s) { s.ChangeResolution50(); }, 540, 1170, "ResoAfter\n540x1170\n50%"},
        {"100", [](ScreenOptimizer& s) { s.ChangeResolutionNormal(); }, 1080, 2340, "ResoAfter\n1080x2340\n100%"},
        {"75 again", [](ScreenOptimizer& s) { s.ChangeResolutionTo75(); }, 810, 1755, "ResoAfter\n810x1755\n75%"},
    };
    for (bool withLabels : {true, false}) {
        SCOPED_TRACE(withLabels ? "with readouts" : "without readouts");
        // The second pass uses the same world, which the first left at 75 %, so the screen is
        // reset before another optimizer is added.
        world.GetScreen() = {NATIVE_W, NATIVE_H};
        Begin(withLabels);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            c.apply(*optimizer);
            EXPECT_EQ(ScreenSize(), std::make_pair(c.width, c.height));
            if (withLabels) {
                EXPECT_EQ(afterText->text, c.readout);
            }
        }
    }
}

TEST_F(ScreenOptimizerTest, ReadoutsShowNativeSizeAndRate) {
    Begin(true);
    EXPECT_EQ(resoText->text, "Resolution\n1080x2340");
    // The smoothed frame time is set to the length of the coming frame, so smoothing leaves it
    // there and 1 / 0.125 = 8.
    optimizer->deltaTime = 0.125f;  // settled: exact in binary, so the rate is exactly 8
    Frames(1, 0.125);
    EXPECT_EQ(fpsText->text, "FPS: 8");
}

TEST_F(ScreenOptimizerTest, SlowFramesAtTheEndDecideThoughTheAverageIsHigh) {
    Begin(true);
    optimizer->CheckFPS();
    Frames(60, FAST);  // two seconds on the sampling clock, which runs double
    EXPECT_EQ(ScreenSize(), std::make_pair(NATIVE_W, NATIVE_H));
    // Adds 3 x 0.6 = 1.8 s to the doubled clock, which takes it from about 2 s past the three
    // second mark.
    Frames(3, 0.3);  // the smoothed rate sinks below 12 by the deciding frame

    EXPECT_TRUE(optimizer->scrn);
    EXPECT_FALSE(optimizer->checkFPS);
    EXPECT_EQ(ScreenSize(), std::make_pair(432, 936));
    // Tests that the text begins with the heading; its 8 characters, line break included, are then
    // skipped to read the number. An average above 40 next to the smallest size shows that the
    // latest rate decides, not the average.
    ASSERT_EQ(avgText->text.rfind("AVGFPS:\n", 0), 0u);
    EXPECT_GT(std::stof(avgText->text.substr(8)), 40.0f);
    EXPECT_EQ(afterText->text, "ResoAfter\n432x936");
}

TEST_F(ScreenOptimizerTest, NothingChangesUntilAskedAndOnlyOnce) {
    Begin(false);
    Frames(300, 0.1);  // slow, but nobody asked
    EXPECT_EQ(ScreenSize(), std::make_pair(NATIVE_W, NATIVE_H));

    optimizer->CheckFPS();
    Frames(1, 0.1);  // past three seconds already: the first sampled frame decides
    EXPECT_EQ(ScreenSize(), std::make_pair(432, 936));

    // Put back by hand, so a second automatic change would show as a smaller size.
    world.GetScreen() = {NATIVE_W, NATIVE_H};
    optimizer->CheckFPS();
    Frames(100, 0.1);
    EXPECT_EQ(ScreenSize(), std::make_pair(NATIVE_W, NATIVE_H));
}

TEST_F(ScreenOptimizerTest, SecondRequestBeforeTheChangeDoesNotRestartSampling) {
    Begin(false);
    optimizer->CheckFPS();
    Frames(10, 0.1);
    // Comes after 10 frames, or about 2 s on the doubled clock. The count goes on from there and
    // stops at 15, so the request neither cleared the clock nor the samples.
    optimizer->CheckFPS();
    Frames(10, 0.1);
    EXPECT_TRUE(optimizer->scrn);
    EXPECT_EQ(optimizer->fCount, 15);  // sampling ended once t reached 3 s at two steps per frame
}

}  // namespace
}  // namespace game
