#include <gtest/gtest.h>

#include <optional>

#include "engine/PrefsTestFolder.h"
#include "engine/scene/World.h"
#include "frontend/ScreenSync.h"

using namespace engine;
using frontend::ScreenSync;

namespace {

void ExpectScreen(World& world, int width, int height) {
    EXPECT_EQ(world.GetScreen().width, width);
    EXPECT_EQ(world.GetScreen().height, height);
}

// The resolution setting lowers the world's screen; the window's size, given
// every frame, must not put it back until the window itself changes.
TEST(ScreenSync, TheGamesLowerResolutionHoldsUntilTheWindowChanges) {
    PrefsTestFolder folder;
    World world{WorldOptions{folder.Path()}};
    ScreenSync sync;
    EXPECT_TRUE(sync.Apply(world, 540, 960));
    ExpectScreen(world, 540, 960);

    world.GetScreen() = {216, 384};  // what ScreenOptimizer asks for at 40 %
    for (int frame = 0; frame < 3; frame++) EXPECT_FALSE(sync.Apply(world, 540, 960));
    ExpectScreen(world, 216, 384);

    EXPECT_TRUE(sync.Apply(world, 600, 1000));  // the window was resized
    ExpectScreen(world, 600, 1000);
    EXPECT_FALSE(sync.Apply(world, 0, 1000));  // a minimised window has no size to give
    ExpectScreen(world, 600, 1000);
}

// A restart makes a new world in the old one's place, sized from the start's options.
TEST(ScreenSync, ANewWorldGetsTheWindowsSizeEvenWhereTheOldOneLived) {
    PrefsTestFolder folder;
    ScreenSync sync;
    std::optional<World> world;
    world.emplace(WorldOptions{folder.Path()});
    sync.Apply(*world, 540, 960);
    world.reset();
    world.emplace(WorldOptions{folder.Path(), 1, {}, Screen{1080, 1920}});  // the same address
    EXPECT_TRUE(sync.Apply(*world, 540, 960));
    ExpectScreen(*world, 540, 960);
}

}  // namespace
