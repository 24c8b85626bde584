// The start-up's loading bar shows how far the sequence has come: it only grows, and
// it is full just as the loading screen closes, not seconds before the menu.
#include <gtest/gtest.h>

#include <optional>

#include "content/MainScene.h"
#include "engine/PrefsTestFolder.h"
#include "engine/scene/World.h"
#include "engine/services/LocalServices.h"
#include "game/ui/UILoading.h"
#include "game/ui/UIManager.h"

namespace game {
namespace {

TEST(LoadingBarTest, TheBarFollowsTheStartUpAndIsFullOnlyAsTheLoadingScreenCloses) {
    constexpr double FRAME = 1.0 / 60.0;
    PrefsTestFolder folder;
    engine::World world(engine::WorldOptions{.dataFolder = folder.Path(), .screen = {1080, 1920}});
    engine::InstallLocalServices(world);
    content::MainScene::Build(world);
    engine::World::Scope scope(world);
    auto* ui = world.FindObjectOfType<UIManager>();
    ASSERT_NE(ui, nullptr);
    float last = 0;
    std::optional<double> fullAt, menuAt;
    for (int i = 0; i < 60 * 60 && !menuAt; i++) {
        world.Step(FRAME);
        const double now = world.GetTime().time;
        auto loading = ui->uiLoading.Lock();
        auto bar = loading ? loading->loadingBar.Lock() : nullptr;
        if (bar) {
            EXPECT_GE(bar->Value() + 1e-4f, last) << "at " << now << " s";
            last = bar->Value();
            if (!fullAt && last >= 0.999f) fullAt = now;
        }
        if (ui->mainMenu.Lock() && ui->mainMenu.Lock()->ActiveInHierarchy()) menuAt = now;
    }
    ASSERT_TRUE(fullAt && menuAt);
    // The menu comes 0.4 s (and a frame or two) after the close starts; the bar fills through the wait before it.
    EXPECT_LE(*menuAt - *fullAt, 0.6) << "full at " << *fullAt << " s, menu at " << *menuAt;
    EXPECT_GE(*menuAt - *fullAt, 0.3);
}

}  // namespace
}  // namespace game
