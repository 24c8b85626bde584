/*
 * Builds a base building's model for one level out of primitive parts. Build clamps the level,
 * works out a Growth from it and hands that to the function for the building type. There the
 * growth fraction stretches the main body, level thresholds add extra parts, and the trim colour
 * marks the tier. Since most parts are placed from the body's width, depth and top, they move
 * along as it grows. Bodies on the ground start at y = 0.2, the top of the plot's foundation.
 */
#include "content/base/BuildingModels.h"

#include <algorithm>
#include <string>

#include "content/Primitives.h"

namespace content {
namespace {
using engine::Color;
using engine::GameObject;
using engine::Vec3;
using P = Primitives;
using game::BASE_TYPE;

constexpr Color STEEL{0.55f, 0.58f, 0.62f, 1};
constexpr Color BRONZE{0.72f, 0.45f, 0.22f, 1};
constexpr Color SILVER{0.82f, 0.85f, 0.9f, 1};
constexpr Color GOLD{1.0f, 0.78f, 0.2f, 1};
constexpr Color WINDOW{0.98f, 0.9f, 0.55f, 1};
constexpr Color DOOR{0.16f, 0.14f, 0.13f, 1};
constexpr Color FLAG_RED{0.85f, 0.22f, 0.2f, 1};
constexpr Color CRATE{0.62f, 0.45f, 0.26f, 1};
constexpr Color SANDBAG{0.78f, 0.7f, 0.5f, 1};
constexpr Color WOOD{0.45f, 0.32f, 0.2f, 1};

constexpr Color OLIVE{0.4f, 0.48f, 0.26f, 1};
constexpr Color SLATE{0.3f, 0.35f, 0.42f, 1};
constexpr Color BRICK{0.66f, 0.3f, 0.24f, 1};

// What grows with the level: 0 at level 1, 1 at the top.
struct Growth {
    int level;
    float k;
    Color trim;
};

// A house body standing on the ground: size x, height, depth; returns its top.
float Body(GameObject& m, const std::string& name, Vec3 at, Vec3 size, Color color) {
    // Boxes are centred on their position, so half the height is added: a base at 0.2 with height
    // 1.3 is centred at 0.85 and returns a top of 1.5 for the parts above.
    P::Box(m, name, {at.x, at.y + size.y / 2, at.z}, size, color);
    return at.y + size.y;
}

// A row of lit windows across a front at height y.
void Windows(GameObject& m, float y, float z, float width, int count) {
    for (int i = 0; i < count; i++) {
        // Splits the width into equal slots around x = 0 and puts a window in the middle of each:
        // width 3.4 with two windows gives -0.85 and 0.85.
        const float x = -width / 2 + width * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        P::Glow(m, "Window" + std::to_string(i + 1), engine::PRIMITIVE::CUBE, {x, y, z}, {0.32f, 0.3f, 0.06f}, WINDOW);
    }
}

void Flag(GameObject& m, Vec3 at, float height, const Growth& g) {
    P::Cylinder(m, "FlagPole", {at.x, at.y + height / 2, at.z}, {0.1f, height, 0.1f}, g.trim);
    // Half the pole's thickness is 0.05, and the cloth, 0.9 wide and shifted by 0.5, starts right
    // there.
    P::Box(m, "Flag", {at.x + 0.5f, at.y + height - 0.3f, at.z}, {0.9f, 0.5f, 0.05f}, g.level >= 10 ? GOLD : FLAG_RED);
    if (g.level >= 10)
        P::Glow(m, "Star", engine::PRIMITIVE::SPHERE, {at.x, at.y + height + 0.15f, at.z}, {0.3f, 0.3f, 0.3f}, GOLD);
}

void Crates(GameObject& m, Vec3 at, int count) {
    for (int i = 0; i < count; i++) {
        // Three crates to a row, then the next row goes on top. The fifth, i = 4, lands in the
        // second column of the second row, 0.62 along and 0.56 up from the first.
        const float x = at.x + 0.62f * static_cast<float>(i % 3);
        const float y = at.y + 0.28f + 0.56f * static_cast<float>(i / 3);
        P::Box(m, "Crate" + std::to_string(i + 1), {x, y, at.z}, {0.55f, 0.55f, 0.55f}, CRATE);
    }
}

// Heights are fixed from y = 0 and at.y is not used, so the tower can only be moved in x and z.
void WatchTower(GameObject& m, Vec3 at, const Growth& g) {
    for (float x : {-0.45f, 0.45f})
        for (float z : {-0.45f, 0.45f}) P::Box(m, "Leg", {at.x + x, 1.3f, at.z + z}, {0.12f, 2.6f, 0.12f}, WOOD);
    P::Box(m, "Platform", {at.x, 2.65f, at.z}, {1.3f, 0.15f, 1.3f}, WOOD);
    P::Box(m, "Rail", {at.x, 2.95f, at.z + 0.6f}, {1.3f, 0.45f, 0.08f}, WOOD);
    P::Box(m, "TowerRoof", {at.x, 3.55f, at.z}, {1.5f, 0.15f, 1.5f}, g.trim);
    for (float x : {-0.6f, 0.6f}) P::Box(m, "Post", {at.x + x, 3.2f, at.z + 0.6f}, {0.08f, 0.6f, 0.08f}, WOOD);
}

// From level 1 to 10 the hall grows from 3.4 to 4.2 wide, 2.2 to 2.5 deep and 1.3 to 2.4 high.
void Barrack(GameObject& m, const Growth& g) {
    const float width = 3.4f + 0.8f * g.k, depth = 2.2f + 0.3f * g.k, height = 1.3f + 1.1f * g.k;
    const float top = Body(m, "Hall", {0, 0.2f, 0}, {width, height, depth}, OLIVE);
    // A gable: two slabs leaning on the ridge.
    for (int side : {-1, 1})
        P::Box(m, side < 0 ? "RoofBack" : "RoofFront", {0, top + 0.32f, 0.3f * depth * static_cast<float>(side)},
               {width + 0.3f, 0.14f, depth * 0.62f}, P::Darken(OLIVE, 0.45f),
               {-28.0f * static_cast<float>(side), 0, 0});
    P::Box(m, "Ridge", {0, top + 0.62f, 0}, {width + 0.35f, 0.12f, 0.16f}, g.trim);
    // Front details are centred slightly beyond depth / 2, so their faces don't lie in the wall's
    // own plane, where the two would flicker.
    P::Box(m, "Door", {0, 0.75f, depth / 2 + 0.02f}, {0.7f, 1.1f, 0.05f}, DOOR);
    // Integer division adds a window every third level: two at levels 1 and 2, three from 3, four
    // from 6 and five from 9.
    Windows(m, 0.2f + height * 0.62f, depth / 2 + 0.02f, width, 2 + g.level / 3);
    P::Box(m, "Trim", {0, 0.25f, depth / 2 + 0.03f}, {width + 0.02f, 0.1f, 0.04f}, g.trim);
    if (g.level >= 3)
        Body(m, "Annex", {-width / 2 - 0.6f, 0.2f, -0.3f}, {1.2f, height * 0.7f, 1.6f}, P::Darken(OLIVE, 0.15f));
    if (g.level >= 5) Flag(m, {width / 2 + 0.4f, 0.2f, depth / 2}, 2.6f + 0.6f * g.k, g);
    // Shares the annex's x but stands further forward: the platform begins at z = 0.75, the annex
    // ends at 0.5.
    if (g.level >= 7) WatchTower(m, {-width / 2 - 0.6f, 0, 1.4f}, g);
    // Capsules 0.6 long are laid on their side at steps of 0.6, so they meet end to end from x =
    // -1.5 to 1.5.
    if (g.level >= 9)
        for (int i = 0; i < 5; i++)
            P::Capsule(m, "Sandbag" + std::to_string(i + 1),
                       {-1.2f + 0.6f * static_cast<float>(i), 0.35f, depth / 2 + 0.9f}, {0.3f, 0.6f, 0.3f}, SANDBAG,
                       {0, 0, 90});
}

// Only width and height grow here, 2.6 to 3.4 and 1.1 to 2; the depth stays fixed.
void Commando(GameObject& m, const Growth& g) {
    const float width = 2.6f + 0.8f * g.k, depth = 2.4f, height = 1.1f + 0.9f * g.k;
    const float top = Body(m, "Bunker", {0, 0.2f, 0}, {width, height, depth}, SLATE);
    const float dome = 1.5f + 0.6f * g.k;
    // Centred on the roof line, so the lower half is sunk in the bunker and 0.45 shows above it at
    // level 1.
    P::Sphere(m, "Dome", {0, top, 0}, {dome, dome * 0.6f, dome}, P::Darken(SLATE, 0.25f));
    P::Box(m, "Slit", {0, 0.2f + height * 0.6f, depth / 2 + 0.02f}, {width * 0.6f, 0.18f, 0.05f}, DOOR);
    P::Box(m, "Band", {0, 0.2f + height * 0.25f, depth / 2 + 0.03f}, {width + 0.02f, 0.14f, 0.04f}, g.trim);
    if (g.level >= 2) {
        // Level 2 has k = 1/9, a mast of about 1.62; the beacon uses the same value to stay on its
        // tip.
        const float mast = 1.4f + 2 * g.k;
        P::Cylinder(m, "Antenna", {width / 2 - 0.3f, top + mast / 2, -0.6f}, {0.07f, mast, 0.07f}, g.trim);
        P::Glow(m, "Beacon", engine::PRIMITIVE::SPHERE, {width / 2 - 0.3f, top + mast, -0.6f}, {0.2f, 0.2f, 0.2f},
                FLAG_RED);
    }
    if (g.level >= 4) {
        P::Cylinder(m, "DishPost", {-width / 2 + 0.4f, top + 0.3f, -0.5f}, {0.1f, 0.6f, 0.1f}, STEEL);
        P::Cylinder(m, "Dish", {-width / 2 + 0.4f, top + 0.7f, -0.5f}, {1.1f, 0.08f, 1.1f}, SILVER, {-35, 0, 0});
    }
    if (g.level >= 6) {
        // With a radius of 0.95 and its centre 1.2 beyond the wall, the pad keeps a gap of 0.25 at
        // any width.
        P::Cylinder(m, "Helipad", {width / 2 + 1.2f, 0.22f, 0.6f}, {1.9f, 0.06f, 1.9f}, P::Darken(SLATE, 0.4f));
        for (float x : {-0.3f, 0.3f}) P::Box(m, "H", {width / 2 + 1.2f + x, 0.27f, 0.6f}, {0.12f, 0.04f, 0.9f}, WINDOW);
        P::Box(m, "HBar", {width / 2 + 1.2f, 0.27f, 0.6f}, {0.6f, 0.04f, 0.12f}, WINDOW);
    }
    // Gives 2, 4 and 6 crates at levels 8, 9 and 10.
    if (g.level >= 8) Crates(m, {-width / 2 - 1.1f, 0.2f, 0.6f}, 2 + (g.level - 8) * 2);
    if (g.level >= 10)
        P::Glow(m, "Emblem", engine::PRIMITIVE::SPHERE, {0, 0.2f + height * 0.85f, depth / 2 + 0.05f},
                {0.4f, 0.4f, 0.1f}, GOLD);
}

void MissileRack(GameObject& m, Vec3 at, const Growth& g) {
    P::Box(m, "RackFrame", {at.x, at.y + 0.3f, at.z}, {1.4f, 0.12f, 1.3f}, STEEL);
    for (int i = 0; i < 3; i++) {
        const float x = at.x - 0.45f + 0.45f * static_cast<float>(i);
        // Cylinders stand along Y, so a quarter turn about X lays them along Z; the tip is centred
        // at 0.62, just past the missile's half length of 0.6.
        P::Cylinder(m, "Missile" + std::to_string(i + 1), {x, at.y + 0.5f, at.z}, {0.26f, 1.2f, 0.26f}, SILVER,
                    {90, 0, 0});
        P::Sphere(m, "Tip" + std::to_string(i + 1), {x, at.y + 0.5f, at.z + 0.62f}, {0.26f, 0.26f, 0.3f},
                  g.level >= 10 ? GOLD : FLAG_RED);
    }
}

void Armory(GameObject& m, const Growth& g) {
    const float width = 3.2f + 0.8f * g.k, depth = 2.6f, height = 1.5f + 1.1f * g.k;
    const float top = Body(m, "Warehouse", {0, 0.2f, 0}, {width, height, depth}, BRICK);
    P::Box(m, "Roof", {0, top + 0.12f, 0}, {width + 0.3f, 0.24f, depth + 0.3f}, P::Darken(STEEL, 0.3f));
    P::Box(m, "Gate", {0, 0.2f + 0.6f, depth / 2 + 0.02f}, {1.3f, 1.2f, 0.05f}, STEEL);
    for (int i = 0; i < 3; i++)
        P::Box(m, "Stripe" + std::to_string(i + 1), {0, 0.35f + 0.35f * static_cast<float>(i), depth / 2 + 0.05f},
               {1.3f, 0.06f, 0.03f}, GOLD);
    P::Box(m, "Trim", {0, top - 0.1f, depth / 2 + 0.03f}, {width + 0.02f, 0.14f, 0.04f}, g.trim);
    // Level 2 has three crates and level 8 has six; level 10 would come to seven, and the cap
    // keeps it at two full rows.
    if (g.level >= 2) Crates(m, {width / 2 + 0.4f, 0.2f, 0.9f}, std::min(2 + g.level / 2, 6));
    // Behind the crates, toward the middle of the island: the outer side runs off a wide screen.
    if (g.level >= 4) MissileRack(m, {width / 2 + 0.9f, 0.2f, -0.8f}, g);
    if (g.level >= 6) {
        // Stands on the roof slab, whose upper face is at top + 0.24.
        const float office =
            Body(m, "Office", {-width / 4, top + 0.24f, -0.3f}, {width * 0.45f, 0.9f, 1.4f}, P::Darken(BRICK, 0.2f));
        Windows(m, office - 0.45f, 0.42f, width * 0.4f, 2);
    }
    // The vents start at top + 0.2, slightly sunk in the roof slab so no gap shows, on the half of
    // the roof away from the office.
    if (g.level >= 8)
        for (float x : {width / 4, width / 4 + 0.5f})
            P::Cylinder(m, "Vent", {x, top + 0.55f, -0.5f}, {0.28f, 0.7f, 0.28f}, STEEL);
    if (g.level >= 10)
        P::Glow(m, "Sign", engine::PRIMITIVE::CUBE, {0, top - 0.45f, depth / 2 + 0.06f}, {0.9f, 0.35f, 0.05f}, GOLD);
}
}  // namespace

// Tested from the highest tier down, so the first match decides: 1 to 3 steel, 4 to 6 bronze, 7 to
// 9 silver, 10 gold.
Color BuildingModels::Trim(int level) {
    if (level >= 10) return GOLD;
    if (level >= 7) return SILVER;
    if (level >= 4) return BRONZE;
    return STEEL;
}

GameObject& BuildingModels::Build(GameObject& site, BASE_TYPE type, int level) {
    // Comes before the name and the growth are made, so level 12 becomes "Level10" and k stays
    // within 0 and 1.
    level = std::clamp(level, 1, LEVELS);
    GameObject& model = P::Node(site, "Level" + std::to_string(level));
    // Dividing by LEVELS - 1 makes k reach exactly 1 at the top; level 4 of 10 gives 3/9, about
    // 0.33.
    const Growth growth{level, static_cast<float>(level - 1) / static_cast<float>(LEVELS - 1), Trim(level)};
    switch (type) {
        case BASE_TYPE::BARRACK: Barrack(model, growth); break;
        case BASE_TYPE::COMMANDO: Commando(model, growth); break;
        case BASE_TYPE::ARMORY: Armory(model, growth); break;
    }
    // A site holds the models of all levels in the same spot, so each starts hidden and the wanted
    // one has to be activated.
    model.SetActive(false);
    return model;
}

}  // namespace content
