/*
 * Builds a stage's scenery: the ground, the lane and a strip of props along each side of it. Build
 * lays the flat parts, then fills one strip after the other from a single seeded generator, which
 * decides each prop's place, kind, turn and size. Prop makes the node for a kind and passes it to
 * a function that adds the shapes in local space, with the ground at y = 0. Shadows hang under a
 * node of their own, apart from the merged props.
 */
#include "content/stages/StageProps.h"

#include <string>

#include "content/Primitives.h"
#include "content/stages/StageLayout.h"
#include "engine/render/StaticBatch.h"

namespace content {
namespace {
using engine::Color;
using engine::GameObject;
using engine::Vec3;
using P = Primitives;

// Fixed colours, alike in every stage; rocks, ruined walls and barrels also draw on the theme.
constexpr Color BARK{0.4f, 0.27f, 0.16f, 1};
constexpr Color LEAVES{0.22f, 0.5f, 0.2f, 1};
constexpr Color PINE_GREEN{0.12f, 0.32f, 0.2f, 1};
constexpr Color SNOW{0.95f, 0.97f, 1, 1};
constexpr Color CHARRED{0.12f, 0.1f, 0.09f, 1};
constexpr Color CRATE_WOOD{0.62f, 0.45f, 0.25f, 1};
constexpr Color CACTUS_GREEN{0.3f, 0.55f, 0.3f, 1};
constexpr Color RUST{0.5f, 0.28f, 0.16f, 1};
constexpr Color TYRE{0.1f, 0.1f, 0.1f, 1};

constexpr float FIELD_BACK_Z = 30;   // behind the board camera's view
constexpr float FIELD_END_Z = -125;  // past the spawners
constexpr float GROUND_WIDTH = 90;
// Prop centres fall between 15 + 2 = 17 and 17 + 14 = 31 from the middle, well inside the ground's
// edge at 45.
constexpr float SIDE_DEPTH = 14;  // how far props spread out from the lane

// A small deterministic generator, so scenery never draws on the game's own sequence.
class Scatter {
public:
    // Setting the lowest bit means that an even seed and the odd one after it, such as 6 and 7,
    // give the same sequence.
    explicit Scatter(uint32_t seed) : state(seed | 1u) {}
    float Unit() {
        // The product wraps at 32 bits, which is well defined for unsigned numbers. The upper 24
        // bits are used because the low bits of such a generator repeat quickly and a float holds
        // 24 bits exactly, so the result is at least 0 and below 1.
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }

private:
    uint32_t state;
};

// Blends in the ground colour so that rocks suit the stage they lie in.
Color RockColor(const StageTheme& theme) { return P::Mix(theme.stone, theme.ground, 0.25f); }

void Tree(GameObject& p) {
    P::Cylinder(p, "Trunk", {0, 1, 0}, {0.5f, 2, 0.5f}, BARK);
    P::Sphere(p, "Crown", {0, 3, 0}, {2.4f, 2.2f, 2.4f}, LEAVES);
    P::Sphere(p, "CrownTop", {0.2f, 4.1f, 0.1f}, {1.6f, 1.5f, 1.6f}, P::Mix(LEAVES, SNOW, 0.1f));
}

void Pine(GameObject& p) {
    P::Cylinder(p, "Trunk", {0, 0.6f, 0}, {0.4f, 1.2f, 0.4f}, BARK);
    // Tiers 2.6, 1.9 and 1.2 wide at heights 1.6, 2.7 and 3.8. The height step equals a tier's
    // height, 1.1, so they stack without gaps, each with a narrower layer of snow on top.
    for (int i = 0; i < 3; i++) {
        const float w = 2.6f - 0.7f * static_cast<float>(i);
        const float y = 1.6f + 1.1f * static_cast<float>(i);
        P::Box(p, "Needles" + std::to_string(i + 1), {0, y, 0}, {w, 1.1f, w}, PINE_GREEN, {0, 45, 0});
        P::Box(p, "Snow" + std::to_string(i + 1), {0, y + 0.6f, 0}, {w * 0.8f, 0.15f, w * 0.8f}, SNOW, {0, 45, 0});
    }
}

void DeadTree(GameObject& p) {
    P::Cylinder(p, "Trunk", {0, 1.75f, 0}, {0.4f, 3.5f, 0.4f}, CHARRED);
    P::Box(p, "BranchL", {-0.5f, 2.7f, 0}, {0.15f, 1.3f, 0.15f}, CHARRED, {0, 0, 45});
    P::Box(p, "BranchR", {0.45f, 2.2f, 0.1f}, {0.12f, 1, 0.12f}, CHARRED, {0, 0, -50});
}

// Both boxes are tilted on all three axes so that they don't look like crates.
void Rock(GameObject& p, const StageTheme& theme) {
    const Color rock = RockColor(theme);
    P::Box(p, "Boulder", {0, 0.5f, 0}, {1.6f, 1.1f, 1.3f}, rock, {8, 20, 12});
    P::Box(p, "Stone", {0.9f, 0.3f, 0.4f}, {0.8f, 0.6f, 0.7f}, P::Darken(rock, 0.12f), {-10, 50, 5});
}

// The strap is 0.03 proud of the crate on each side, which keeps it visible. The small crate's
// underside is at 1.55 - 0.35 = 1.2, exactly the top of the large one.
void Crate(GameObject& p) {
    P::Box(p, "Crate", {0, 0.6f, 0}, {1.2f, 1.2f, 1.2f}, CRATE_WOOD);
    P::Box(p, "Strap", {0, 0.6f, 0}, {1.26f, 0.16f, 1.26f}, P::Darken(CRATE_WOOD, 0.35f));
    P::Box(p, "SmallCrate", {0.3f, 1.55f, -0.1f}, {0.7f, 0.7f, 0.7f}, P::Darken(CRATE_WOOD, 0.1f), {0, 25, 0});
}

// Posts at x = -3, -1, 1 and 3; the rails are 6.2 long and so end level with the outer faces of
// the end posts. The low rail hangs 3 degrees askew.
void Fence(GameObject& p) {
    for (int i = 0; i < 4; i++)
        P::Box(p, "Post" + std::to_string(i + 1), {-3 + 2 * static_cast<float>(i), 0.6f, 0}, {0.2f, 1.2f, 0.2f}, BARK);
    P::Box(p, "RailTop", {0, 0.95f, 0}, {6.2f, 0.12f, 0.08f}, P::Mix(BARK, CRATE_WOOD, 0.5f));
    P::Box(p, "RailLow", {0, 0.5f, 0}, {6.2f, 0.12f, 0.08f}, P::Mix(BARK, CRATE_WOOD, 0.5f), {0, 0, 3});
}

// Each wall's centre is at half its height, so all three stand on the ground; keep that when
// changing a height. Gaps of 0.2 separate them.
void RuinedWall(GameObject& p, const StageTheme& theme) {
    P::Box(p, "WallA", {-1.6f, 1.2f, 0}, {2, 2.4f, 0.6f}, theme.stone);
    P::Box(p, "WallB", {0.4f, 0.7f, 0}, {1.6f, 1.4f, 0.6f}, P::Darken(theme.stone, 0.08f));
    P::Box(p, "WallC", {1.9f, 1.6f, 0}, {1, 3.2f, 0.6f}, theme.stone);
    P::Box(p, "Rubble", {0.6f, 0.2f, 0.8f}, {0.7f, 0.4f, 0.5f}, P::Darken(theme.stone, 0.2f), {0, 30, 10});
}

void Cactus(GameObject& p) {
    P::Capsule(p, "Stem", {0, 1.5f, 0}, {0.6f, 3, 0.6f}, CACTUS_GREEN);
    P::Capsule(p, "ArmL", {-0.55f, 1.8f, 0}, {0.35f, 1.2f, 0.35f}, CACTUS_GREEN, {0, 0, 30});
    P::Capsule(p, "ArmR", {0.5f, 2.2f, 0}, {0.3f, 1, 0.3f}, CACTUS_GREEN, {0, 0, -25});
}

// The fallen drum lies on its side with its centre at 0.4, half its width of 0.8, so it touches
// the ground.
void Barrel(GameObject& p, const StageTheme& theme) {
    const Color paint = P::Mix(theme.accent, RUST, 0.5f);
    P::Cylinder(p, "Drum", {0, 0.55f, 0}, {0.8f, 1.1f, 0.8f}, paint);
    P::Cylinder(p, "Ring", {0, 0.55f, 0}, {0.84f, 0.08f, 0.84f}, P::Darken(paint, 0.4f));
    P::Cylinder(p, "Fallen", {1, 0.4f, 0.3f}, {0.8f, 1.1f, 0.8f}, RUST, {0, 30, 90});
}

// Wheels are cylinders turned 90 degrees so that their axles run along x; their centre height of
// 0.35 is half their width of 0.7.
void Wreck(GameObject& p) {
    P::Box(p, "Body", {0, 0.75f, 0}, {2, 0.8f, 4}, RUST, {0, 0, 4});
    P::Box(p, "Cabin", {0, 1.4f, -0.3f}, {1.8f, 0.7f, 1.8f}, P::Darken(RUST, 0.25f), {0, 0, 4});
    for (float x : {-1.0f, 1.0f})
        for (float z : {-1.3f, 1.3f}) P::Cylinder(p, "Wheel", {x, 0.35f, z}, {0.7f, 0.3f, 0.7f}, TYRE, {0, 0, 90});
}

// Across the ground each kind covers at scale 1, for its shadow.
float ShadowDiameter(PROP kind) {
    // Indexed by the value of PROP, so the entries must keep the order of the enum, as NAMES in
    // Prop must.
    static constexpr float DIAMETERS[] = {3, 2.6f, 1.8f, 2.4f, 2, 3.4f, 3.8f, 1.4f, 2.4f, 4.6f};
    return DIAMETERS[static_cast<int>(kind)];
}

// `shadows` lies outside the merged props: a blended shadow would keep them from merging.
void SideProps(GameObject& props, GameObject& shadows, const StageTheme& theme, Scatter& scatter, float side) {
    if (theme.props.empty()) return;
    // Divides the field's 155 units of depth into one slot per prop: 31 props would get 5 units
    // each. With a count of 0 the divisor becomes 1 and the loop below places nothing.
    const float step = (FIELD_BACK_Z - FIELD_END_Z) / static_cast<float>(theme.propCount > 0 ? theme.propCount : 1);
    for (int i = 0; i < theme.propCount; i++) {
        // Staying within 0.1 to 0.9 of its slot keeps a prop at least a fifth of a slot from the
        // next one along z.
        const float z = FIELD_BACK_Z - step * (static_cast<float>(i) + scatter.Range(0.1f, 0.9f));
        const float x = side * (StageLayout::LANE_HALF_WIDTH + 2 + scatter.Range(0, SIDE_DEPTH));
        // With 4 entries, a draw of 0.6 gives 2.4 and so entry 2. A kind listed twice in the theme
        // comes up twice as often. The modulo keeps the index in range even if the product reached
        // the size.
        const size_t kind = static_cast<size_t>(scatter.Unit() * static_cast<float>(theme.props.size()));
        const PROP prop = theme.props[kind % theme.props.size()];
        GameObject& placed =
            StageProps::Prop(props, prop, theme, {x, 0, z}, scatter.Range(0, 360), scatter.Range(0.8f, 1.3f));
        // Reads the drawn scale back from the node: a crate of scale 1.2 gets a shadow 2 × 1.2 =
        // 2.4 across. At 0.03 the shadow clears the ground's surface at 0.
        P::Shadow(shadows, {x, 0.03f, z}, ShadowDiameter(prop) * placed.GetTransform().LocalScale().x);
    }
}

}  // namespace

void StageProps::Build(GameObject& stage, const StageTheme& theme, uint32_t seed) {
    const float depth = FIELD_BACK_Z - FIELD_END_Z;
    const float middle = (FIELD_BACK_Z + FIELD_END_Z) / 2;
    // Centred 0.1 down with a thickness of 0.2, so its surface is at y = 0. The lane's surface
    // ends up at 0.01, just high enough to cover it.
    P::Box(stage, "Ground", {0, -0.1f, middle}, {GROUND_WIDTH, 0.2f, depth}, theme.ground);
    // The lane runs from the spawners to the finish zone.
    const float laneFar = StageLayout::SPAWN_Z - 10;
    // From -115 to -2, the lane is 113 long and centred at z = -58.5.
    const float laneNear = StageLayout::FINISH_CENTER.z;
    P::Box(stage, "Lane", {0, 0, (laneFar + laneNear) / 2},
           {2 * StageLayout::LANE_HALF_WIDTH, 0.02f, laneNear - laneFar}, theme.lane);
    GameObject& props = P::Node(stage, "Props");
    props.AddComponent<engine::StaticBatch>();  // nothing here ever moves: drawn merged
    // Both sides draw from this one generator in turn, so a change to the draws for the first side
    // also shifts the layout of the second.
    Scatter scatter(seed);
    GameObject& shadows = P::Node(stage, "PropShadows");
    SideProps(props, shadows, theme, scatter, -1);
    SideProps(props, shadows, theme, scatter, 1);
}

// Scales the node as a whole, so the kind's shapes can be written at scale 1. Returns the node so
// that the caller can read the scale. A new kind needs a name here, a case in the switch and a
// diameter in ShadowDiameter.
GameObject& StageProps::Prop(GameObject& parent, PROP kind, const StageTheme& theme, Vec3 position, float yaw,
                             float scale) {
    static const char* const NAMES[] = {"Tree",  "Pine",       "DeadTree", "Rock",   "Crate",
                                        "Fence", "RuinedWall", "Cactus",   "Barrel", "Wreck"};
    GameObject& p = P::Node(parent, NAMES[static_cast<int>(kind)], position, {0, yaw, 0});
    p.GetTransform().SetLocalScale({scale, scale, scale});
    switch (kind) {
        case PROP::TREE: Tree(p); break;
        case PROP::PINE: Pine(p); break;
        case PROP::DEAD_TREE: DeadTree(p); break;
        case PROP::ROCK: Rock(p, theme); break;
        case PROP::CRATE: Crate(p); break;
        case PROP::FENCE: Fence(p); break;
        case PROP::RUINED_WALL: RuinedWall(p, theme); break;
        case PROP::CACTUS: Cactus(p); break;
        case PROP::BARREL: Barrel(p, theme); break;
        case PROP::WRECK: Wreck(p); break;
    }
    return p;
}

}  // namespace content
