/*
 * Assembles a whole stage as one object tree and registers a factory for each stage number with
 * the world's resources. Build makes a root with a LevelController, then hands both to the part
 * builders, which hang nodes under the root and wire them to the controller. The theme picked by
 * the stage number drives looks, boss speeds and spawners. Zombie templates go into the
 * controller's lists in index order, so a list position is also a template index.
 */
#include "content/stages/StageTemplates.h"

#include <string>
#include <tuple>

#include "content/Primitives.h"
#include "content/stages/StageLayout.h"
#include "content/stages/StageParts.h"
#include "content/stages/StageProps.h"
#include "content/stages/ZombieTemplates.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/combat/LevelController.h"
#include "game/core/Const.h"

namespace content {
namespace {
using engine::GameObject;

constexpr int DEFAULT_MAX_SPAWN = 25;
constexpr uint32_t SCENERY_SEED = 0x0057a6e0u;

void SetDefaults(game::LevelController& controller) {
    controller.usingMaxSpawn = true;
    controller.maxSpawn = DEFAULT_MAX_SPAWN;
    controller.spawnBoss = false;
    controller.totalBoss = 1;
}

// Templates reads bossSpeed up to BOSS_COUNT, so changing one count alone stops the build instead
// of reading past the array.
static_assert(std::tuple_size_v<decltype(StageTheme::bossSpeed)> == ZombieTemplates::BOSS_COUNT,
              "a speed for every boss template");

// Kept inside the stage so each stage clone brings its own zombie templates.
void Templates(GameObject& stage, game::LevelController& controller, const StageTheme& theme) {
    GameObject& templates = Primitives::Node(stage, "Templates");
    for (int i = 0; i < ZombieTemplates::ZOMBIE_COUNT; i++)
        controller.Zombies.emplace_back(&ZombieTemplates::Zombie(templates, i));
    for (int i = 0; i < ZombieTemplates::BOSS_COUNT; i++)
        controller.boss.emplace_back(&ZombieTemplates::Boss(templates, i, theme.bossSpeed[static_cast<size_t>(i)]));
    templates.SetActive(false);
}

}  // namespace

std::shared_ptr<GameObject> StageTemplates::Build(int stage) {
    // Tested before StageTheme::Of, which would answer a bad number with the stage 1 theme.
    if (stage < 1 || stage > StageLayout::STAGE_COUNT) {
        engine::Log::Error("StageTemplates: no stage " + std::to_string(stage));
        return nullptr;
    }
    const StageTheme& theme = StageTheme::Of(stage);
    auto root = std::make_shared<GameObject>("Stage" + std::to_string(stage));
    auto controller = root->AddComponent<game::LevelController>();
    SetDefaults(*controller);
    // Adding the stage number gives each stage its own field, and the same one on every build.
    StageProps::Build(*root, theme, SCENERY_SEED + static_cast<uint32_t>(stage));
    StageParts::Board(*root, *controller, theme);
    StageParts::SellArea(*root, *controller);
    StageParts::Tower(*root, *controller, theme);
    StageParts::FinishZone(*root);
    StageParts::Explosion(*root, *controller);
    Templates(*root, *controller, theme);
    StageParts::Spawners(*root, *controller, theme);
    return root;
}

void StageTemplates::Register(engine::World& world) {
    // Each factory holds its own copy of the number, which stays valid after the loop ends.
    for (int stage = 1; stage <= StageLayout::STAGE_COUNT; stage++)
        world.Resources().RegisterPrefab(game::Const::STAGE_PATH + std::to_string(stage),
                                         [stage] { return Build(stage); });
}

}  // namespace content
