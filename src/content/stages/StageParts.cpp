/*
 * Builds the parts of a stage that the game acts on, as nodes under the stage root made of simple
 * shapes, with tags, colliders and game components added. Positions come from StageLayout, while
 * the stone and accent colours and the spawner settings come from the theme. Builders that take
 * the LevelController store what they made in it, so those nodes have to stay in the stage while
 * the controller uses them. No builder reads another's result, so they can run in any order. The
 * sale label and the explosion start inactive, the sell area at scale 0.
 */
#include "content/stages/StageParts.h"

#include <string>

#include "content/Primitives.h"
#include "content/stages/StageLayout.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/StaticBatch.h"
#include "engine/ui/Graphic.h"
#include "game/board/BoardCamera.h"
#include "game/board/Tile.h"
#include "game/combat/Spawnner.h"
#include "game/ui/UIRecycle.h"

namespace content {
namespace {
using engine::Color;
using engine::GameObject;
using engine::PRIMITIVE;
using engine::Vec3;
using P = Primitives;

// These colours are the same in every stage; parts that change with the stage take the theme's
// stone or accent instead.
constexpr Color TILE_PAD{0.55f, 0.6f, 0.65f, 1};
constexpr Color TEXT_WHITE{1, 1, 1, 1};
constexpr Color COIN_GOLD{1, 0.85f, 0.25f, 1};
constexpr Color SELL_RED{0.85f, 0.25f, 0.15f, 1};
constexpr Color SELL_ORANGE{1, 0.55f, 0.12f, 1};
constexpr Color BIN_DARK{0.45f, 0.1f, 0.08f, 1};
constexpr Color HAZARD_YELLOW{0.95f, 0.8f, 0.15f, 1};
constexpr Color HAZARD_DARK{0.15f, 0.14f, 0.13f, 1};
constexpr Color SANDBAG{0.66f, 0.58f, 0.4f, 1};
constexpr Color FIRE_CORE{1, 0.9f, 0.4f, 1};
constexpr Color FIRE_OUTER{1, 0.45f, 0.1f, 1};
constexpr Color SMOKE{0.2f, 0.18f, 0.17f, 1};
constexpr Color RIFT{0.35f, 0.08f, 0.4f, 1};

// A 3D label turned to face the board camera.
engine::Label& WorldLabel(GameObject& parent, const std::string& name, Vec3 position, const std::string& text,
                          float fontSize, Color color) {
    // Font sizes are in canvas units, so the node is scaled down: under an unscaled parent, size
    // 48 comes to about 0.58 world units and size 64 to about 0.77. The node holds the label, so
    // the returned reference is good while the node keeps that component.
    GameObject& node = P::Node(parent, name, position, game::BoardCamera::EULER);
    node.GetTransform().SetLocalScale({StageParts::LABEL_SCALE, StageParts::LABEL_SCALE, StageParts::LABEL_SCALE});
    auto label = node.AddComponent<engine::Label>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->bold = true;
    return *label;
}

// Index 0 becomes "Tile1" and index 15 "Tile16". The collider is 2 wide on a spacing of 2.2, so
// neighbours are 0.2 apart and never overlap.
void Tile(GameObject& pad, int index) {
    GameObject& tile = P::Node(pad, "Tile" + std::to_string(index + 1), StageLayout::TileOffset(index));
    tile.tag = "Tile";
    tile.AddComponent<engine::BoxCollider>()->size = StageLayout::TILE_COLLIDER;
    auto cell = tile.AddComponent<game::Tile>();
    // The pad mesh comes first: the tile takes the first renderer among its children.
    GameObject& mesh = P::Box(tile, "Pad", {0, 0.02f, 0}, {2, 0.08f, 2}, TILE_PAD);
    cell->meshRenderer = mesh.GetComponentShared<engine::MeshRenderer>();
    engine::Label& label = WorldLabel(tile, "ReachWave", {0, 0.7f, 0}, "Reach Wave ", 48, TEXT_WHITE);
    // Hidden from the start but already wired, so the cell can reach its label without a search.
    label.Owner().SetActive(false);
    cell->textWave = &label;
}

// The parts are placed relative to the sell area, so they shrink and grow with its scale.
void Bin(GameObject& area) {
    P::Cylinder(area, "Bin", {0, 0.65f, -0.2f}, {1.1f, 1.2f, 1.1f}, BIN_DARK);
    P::Box(area, "Lid", {0, 1.3f, -0.2f}, {1.3f, 0.12f, 1.3f}, SELL_RED);
    P::Box(area, "Handle", {0, 1.45f, -0.2f}, {0.5f, 0.1f, 0.12f}, SELL_ORANGE);
    // Ribs at x = -0.3, 0 and 0.3, on the +Z side, which faces the board camera.
    for (int i = 0; i < 3; i++)
        P::Box(area, "Rib" + std::to_string(i + 1), {-0.3f + 0.3f * static_cast<float>(i), 0.65f, 0.36f},
               {0.08f, 0.9f, 0.05f}, SELL_ORANGE);
}

// The platform's upper face lies at 6.5 + 0.175 = 6.675, just under TOWER_TOP at 6.7. Change the
// two together, or whatever stands on the top node will float or sink.
void TowerBody(GameObject& tower, const StageTheme& theme) {
    const Color stone = theme.stone;
    P::Cylinder(tower, "Footing", {0, 0.4f, 0}, {3.4f, 0.8f, 3.4f}, P::Darken(stone, 0.15f));
    P::Box(tower, "Shaft", {0, 3.5f, 0}, {2.2f, 5.6f, 2.2f}, stone);
    for (float x : {-1.05f, 1.05f})
        for (float z : {-1.05f, 1.05f})
            P::Box(tower, "Corner", {x, 3.5f, z}, {0.35f, 5.8f, 0.35f}, P::Darken(stone, 0.25f));
    P::Box(tower, "Platform", {0, 6.5f, 0}, {3.4f, 0.35f, 3.4f}, P::Darken(stone, 0.1f));
    // The first four merlons line the edge toward the field (-Z), the other four the edge at -X,
    // both at offsets of about -1.4, -0.47, 0.46 and 1.39. The edges at +Z and +X stay open, so no
    // merlons stand along the side nearest the board camera.
    for (int i = 0; i < 8; i++) {
        const float along = -1.4f + 0.93f * static_cast<float>(i % 4);
        const Vec3 at = i < 4 ? Vec3{along, 6.95f, -1.5f} : Vec3{-1.5f, 6.95f, along};
        P::Box(tower, "Merlon" + std::to_string(i + 1), at, {0.45f, 0.55f, 0.45f}, stone);
    }
    P::Cylinder(tower, "FlagPole", {1.5f, 8, 1.5f}, {0.08f, 3, 0.08f}, P::Darken(stone, 0.5f));
    P::Box(tower, "Flag", {1.5f, 9, 2.05f}, {0.05f, 0.7f, 1}, theme.accent);
    // The shaft's face is at z = 1.1, so a door centred at 1.11 stands out by 0.035 and doesn't
    // flicker against it.
    P::Box(tower, "Door", {0, 1.2f, 1.11f}, {0.9f, 1.6f, 0.05f}, P::Darken(stone, 0.6f));
}

void FinishLine(GameObject& zone) {
    // The zone's origin is 1 above the ground, where its trigger is centred; going down by that
    // height puts the painted parts back on the ground.
    const float ground = -StageLayout::FINISH_CENTER.y;
    // The stripes lie edge to edge from -16.75 to 16.25 around the zone's centre, which is x =
    // -15.75 to 17.25 in the stage, and so cover the lane's 15 to either side.
    for (int i = 0; i < 22; i++) {
        const float x = -16 + 1.5f * static_cast<float>(i);
        P::Box(zone, "Stripe" + std::to_string(i + 1), {x, ground + 0.02f, 0}, {1.5f, 0.03f, 0.5f},
               i % 2 == 0 ? HAZARD_YELLOW : HAZARD_DARK);
    }
    for (float x : {-18.0f, 20.0f})
        for (int i = 0; i < 3; i++)
            P::Capsule(zone, "Sandbag", {x + 1.1f * static_cast<float>(i), ground + 0.25f, 0.4f}, {1, 0.5f, 0.5f},
                       SANDBAG, {0, 0, 90});
}

engine::ParticleSystem Blast() {
    engine::ParticleSystem ps;
    ps.burstCount = 48;
    ps.lifetime = 1.2f;
    ps.startSpeed = 9;
    ps.startSize = 0.6f;
    ps.endSizeFactor = 2.5f;
    ps.startColor = FIRE_OUTER;
    ps.gravity = 4;
    ps.direction = {0, 1, 0};
    ps.spread = 1;
    ps.playOnAwake = true;  // bursts the moment the round is lost
    ps.seed = 0xb1a57u;
    return ps;
}

// The pillars' inner faces are at x = -1.1 and 1.1, so the rift, 2.2 wide, just fills the opening;
// moving or widening the pillars means resizing it.
void Gate(GameObject& spawner, const StageTheme& theme) {
    for (float x : {-1.4f, 1.4f})
        P::Box(spawner, x < 0 ? "PillarL" : "PillarR", {x, 1.6f, 0}, {0.6f, 3.2f, 0.6f}, P::Darken(theme.stone, 0.2f));
    P::Box(spawner, "Lintel", {0, 3.4f, 0}, {3.6f, 0.5f, 0.7f}, P::Darken(theme.stone, 0.3f), {0, 0, 4});
    P::Glow(spawner, "Rift", PRIMITIVE::CUBE, {0, 1.5f, -0.1f}, {2.2f, 2.9f, 0.05f}, RIFT);
}

}  // namespace

// The base is 2.2 × 4 + 0.6 = 9.4 on each side. Both sides are worked out from TILE_COLUMNS, so it
// fits the grid as long as rows and columns are equal. Its top is at 0.02 and the tile pads' at
// 0.06, which keeps the pads visible above it.
void StageParts::Board(GameObject& stage, game::LevelController& controller, const StageTheme& theme) {
    GameObject& pad = P::Node(stage, "Pad", StageLayout::PAD_CENTER);
    const float span = StageLayout::TILE_SPACING * StageLayout::TILE_COLUMNS + 0.6f;
    P::Box(pad, "Base", {0, 0, 0}, {span, 0.04f, span}, P::Darken(theme.stone, 0.3f));
    for (int i = 0; i < StageLayout::TILE_COUNT; i++) Tile(pad, i);
    controller.pad = &pad;
}

void StageParts::SellArea(GameObject& stage, game::LevelController& controller) {
    GameObject& area = P::Node(stage, "Recycle", StageLayout::SELL_POSITION);
    area.tag = "Sell";
    auto box = area.AddComponent<engine::BoxCollider>();
    box->size = StageLayout::SELL_COLLIDER;
    // Raised by half its height, 0.3, so that the collider rests on the ground.
    box->center = {0, StageLayout::SELL_COLLIDER.y / 2, 0};
    P::Box(area, "Mat", {0, 0.03f, 0}, {StageLayout::SELL_COLLIDER.x, 0.06f, StageLayout::SELL_COLLIDER.z}, SELL_RED);
    // Reaches 0.1 past the mat on each side and ends 0.02 lower, so it shows as a rim without
    // sharing the mat's upper plane.
    P::Box(area, "Border", {0, 0.02f, 0},
           {StageLayout::SELL_COLLIDER.x + 0.2f, 0.04f, StageLayout::SELL_COLLIDER.z + 0.2f}, SELL_ORANGE);
    Bin(area);
    area.GetTransform().SetLocalScale({0, 0, 0});  // shown only while a troop is dragged
    controller.recycle = &area;

    // A sibling, not a child: the sale label outlives the sell area's shrink.
    const Vec3 above = StageLayout::SELL_POSITION + Vec3{0, StageLayout::SELL_LABEL_HEIGHT, 0};
    engine::Label& label = WorldLabel(stage, "RecycleLabel", above, "+0", 64, COIN_GOLD);
    GameObject& node = label.Owner();
    // Sits on the label's own node, so one SetActive switches both.
    auto recycle = node.AddComponent<game::UIRecycle>();
    recycle->coinText = &label;
    node.SetActive(false);
    controller.uIRecycle = recycle;
}

// The controller gets the empty top node, not the tower's root, so that what is placed under it
// takes on the height and the half turn.
void StageParts::Tower(GameObject& stage, game::LevelController& controller, const StageTheme& theme) {
    GameObject& tower = P::Node(stage, "CommanderTower", StageLayout::TOWER_POSITION);
    TowerBody(tower, theme);
    P::Shadow(tower, {0, 0.05f, 0}, 6.5f, 0.5f);
    // The commander faces the field, like the troops.
    GameObject& top = P::Node(tower, "Top", {0, StageLayout::TOWER_TOP, 0}, {0, 180, 0});
    controller.playerTower = &top;
}

// The trigger is 64 wide, about twice the lane's 30, so a zombie that drifts sideways still
// crosses it. Being a trigger, it detects bodies without blocking them.
void StageParts::FinishZone(GameObject& stage) {
    GameObject& zone = P::Node(stage, "FinishZone", StageLayout::FINISH_CENTER);
    zone.tag = "Finished";
    auto trigger = zone.AddComponent<engine::BoxCollider>();
    trigger->size = StageLayout::FINISH_SIZE;
    trigger->isTrigger = true;
    FinishLine(zone);
    zone.AddComponent<engine::StaticBatch>();  // the painted line and sandbags never move
}

// Stands at z = -0.5, in the gap between the pad's edge at 0.3 and the near side of the finish
// zone at -1. The emitter plays on awake, so the object has to stay inactive until the blast is
// wanted.
void StageParts::Explosion(GameObject& stage, game::LevelController& controller) {
    GameObject& blast = P::Node(stage, "Explosion", StageLayout::PAD_CENTER + Vec3{0, 0, -5.5f});
    blast.AddComponent<engine::ParticleSystem>(Blast());
    P::Glow(blast, "Fireball", PRIMITIVE::SPHERE, {0, 2, 0}, {6, 4.5f, 6}, FIRE_OUTER);
    P::Glow(blast, "Core", PRIMITIVE::SPHERE, {0, 2, 0}, {3.5f, 3, 3.5f}, FIRE_CORE);
    P::Sphere(blast, "Smoke", {0.5f, 5, -0.5f}, {5, 3, 5}, SMOKE);
    P::Sphere(blast, "SmokeTop", {-0.5f, 7, 0.3f}, {3.5f, 2.4f, 3.5f}, P::Mix(SMOKE, FIRE_OUTER, 0.15f));
    blast.SetActive(false);
    controller.vfxExplode = &blast;
}

// With 3 spawners, 0 and 2 make sound and 1 may bring bosses; with a single one, it does both.
// They are appended to the controller's list in index order, so a second call for the same
// controller would add to the first set, not replace it.
void StageParts::Spawners(GameObject& stage, game::LevelController& controller, const StageTheme& theme) {
    const int count = theme.spawnerCount;
    for (int i = 0; i < count; i++) {
        GameObject& node = P::Node(stage, "Spawner" + std::to_string(i + 1), StageLayout::SpawnerPosition(i, count));
        auto spawner = node.AddComponent<game::Spawnner>();
        spawner->levelController = &controller;
        // Two groaning spawners are enough to be heard; the middle one may bring mini-bosses.
        spawner->isSound = i == 0 || i == count - 1;
        spawner->canSpawnBoss = i == count / 2;
        spawner->spawnRate = theme.spawnRate;
        spawner->lastSpawn = theme.spawnRate;
        Gate(node, theme);
        controller.spawnner.emplace_back(spawner);
    }
}

}  // namespace content
