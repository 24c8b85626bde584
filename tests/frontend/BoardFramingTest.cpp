#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/stages/StageLayout.h"
#include "frontend/CameraView.h"
#include "game/ScreenTestWorld.h"
#include "game/board/Tile.h"
#include "game/board/TileManager.h"

namespace game::screens {
namespace {

using content::StageLayout;
using frontend::CameraView;

// Phone guidelines ask for targets of 44 CSS px; a phone's canvas here is its CSS size.
constexpr float TOUCH_TARGET = 44;

struct Phone {
    int width, height;
};

class BoardFramingTest : public ScreenTestWorld, public ::testing::WithParamInterface<Phone> {
protected:
    void SetUp() override { Start({GetParam().width, GetParam().height}); }

    CameraView View() const {
        return CameraView(CameraView::PoseOf(*gm->cam.Lock()), world->GetScreen().width, world->GetScreen().height);
    }
    // Where each tile's centre is drawn, in board order (row by row).
    std::vector<engine::Vec2> TileCentres() const {
        const CameraView view = View();
        std::vector<engine::Vec2> centres;
        for (const auto& tile : TileManager::Instance()->tiles) {
            auto seen = view.Project(tile.Lock()->Owner().GetTransform().Position());
            EXPECT_TRUE(seen.has_value());
            centres.push_back(seen ? seen->pixel : engine::Vec2{});
        }
        return centres;
    }
    bool OnScreen(engine::Vec3 p, float margin) const {
        auto seen = View().Project(p);
        const engine::Screen s = world->GetScreen();
        return seen && seen->pixel.x >= margin && seen->pixel.x <= static_cast<float>(s.width) - margin &&
               seen->pixel.y >= margin && seen->pixel.y <= static_cast<float>(s.height) - margin;
    }
};

// A drop a thumb's width off a tile's centre still lands on it: neighbours are a target apart both ways.
TEST_P(BoardFramingTest, TilesAreAThumbApartBothWays) {
    const std::vector<engine::Vec2> centres = TileCentres();
    ASSERT_EQ(centres.size(), static_cast<size_t>(StageLayout::TILE_COUNT));
    float across = 1e9f, down = 1e9f;
    for (int i = 0; i < StageLayout::TILE_COUNT; i++) {
        const int column = i % StageLayout::TILE_COLUMNS;
        if (column + 1 < StageLayout::TILE_COLUMNS)
            across = std::min(across, std::fabs(centres[i + 1].x - centres[i].x));
        if (i + StageLayout::TILE_COLUMNS < StageLayout::TILE_COUNT)
            down = std::min(down, std::fabs(centres[i + StageLayout::TILE_COLUMNS].y - centres[i].y));
    }
    EXPECT_GE(across, TOUCH_TARGET) << "tiles side by side";
    EXPECT_GE(down, TOUCH_TARGET) << "tiles one behind the other";
}

// The closer board still shows the tower beside it and stays clear of the menu's buttons.
TEST_P(BoardFramingTest, TheTowerAndTheButtonsStayInView) {
    const engine::Vec3 tower = StageLayout::TOWER_POSITION;
    EXPECT_TRUE(OnScreen(tower + engine::Vec3{0, StageLayout::TOWER_TOP, 0}, 0)) << "the tower's top";
    EXPECT_TRUE(OnScreen(tower, 0)) << "the tower's foot";
    const engine::Screen s = world->GetScreen();
    // The menu's buttons take the bottom third, the wave bar the top fifth.
    for (const engine::Vec2& c : TileCentres()) {
        EXPECT_GT(c.y, static_cast<float>(s.height) * 0.33f + TOUCH_TARGET / 2);
        EXPECT_LT(c.y, static_cast<float>(s.height) * 0.8f - TOUCH_TARGET / 2);
        EXPECT_GT(c.x, TOUCH_TARGET / 2);
        EXPECT_LT(c.x, static_cast<float>(s.width) - TOUCH_TARGET / 2);
    }
}

// A window resized (or a phone turned) to a taller shape: the next frame's camera keeps the width of view.
TEST_P(BoardFramingTest, TheCameraAngleFollowsAResize) {
    const engine::Screen before = world->GetScreen();
    const float across = TileCentres()[1].x - TileCentres()[0].x;
    world->GetScreen().height = before.height * 21 / 16;
    Steps(1);
    EXPECT_NEAR(gm->cam->fieldOfView, GameManager::CalcVertivalFOV(gm->height, world->GetScreen().Aspect()), 1e-3f);
    EXPECT_NEAR(TileCentres()[1].x - TileCentres()[0].x, across, 0.5f) << "the tiles keep their width apart";
}

INSTANTIATE_TEST_SUITE_P(Phones, BoardFramingTest,
                         ::testing::Values(Phone{360, 640}, Phone{390, 844}, Phone{360, 840}, Phone{540, 960}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace game::screens
