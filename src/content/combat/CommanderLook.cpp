/*
 * Builds the commander models from primitive shapes. Build creates the "Model" node and picks one
 * of four builders, each of which sets up its own palette, calls the shared body helpers and then
 * adds headgear and weapons. Each weapon is a node of its own with its barrel along +Z and a
 * muzzle node at the front, so its parts are placed relative to the grip. The returned pointers
 * refer to objects inside the parent's tree and do not own them.
 */
#include "content/combat/CommanderLook.h"

#include <cmath>
#include <string>

#include "content/Primitives.h"

namespace content {
namespace {
using engine::Color;
using engine::GameObject;
using engine::PRIMITIVE;
using engine::Vec3;
using P = Primitives;

struct Palette {
    // The builders use the slots freely: gear colours the captain's beret, the trooper's barrels,
    // the agent's hair and the heavy's helmet.
    Color coat, trousers, gear, accent;
};

constexpr Color SKIN{0.86f, 0.66f, 0.5f, 1};
constexpr Color BOOTS{0.12f, 0.1f, 0.09f, 1};
constexpr Color GUNMETAL{0.18f, 0.19f, 0.21f, 1};
constexpr Color STEEL{0.58f, 0.6f, 0.64f, 1};
constexpr Color GOLD{0.95f, 0.75f, 0.2f, 1};
constexpr Color ION_CYAN{0.3f, 0.9f, 1, 1};
constexpr Color VISOR_ORANGE{1, 0.55f, 0.1f, 1};
constexpr Color BLACK{0.06f, 0.06f, 0.07f, 1};
constexpr Color WHITE{0.93f, 0.93f, 0.9f, 1};

// Hands and hand-held weapons are both placed from this point, so they move together when it
// changes. The arm boxes have their own fixed centre and must be moved to match.
constexpr float HAND_Y = 1.9f;
constexpr float HAND_Z = 0.8f;
// Tilting the 0.82 long arm by this angle around its centre at y 2.05, z 0.36 puts its far end
// near y 1.94, z 0.76, just inside the hand.
constexpr float ARM_TILT = 105;  // arms reach forward to the gun
// Cylinders are long along y; this turn lays them along z, while the middle size value remains the
// length.
const Vec3 ALONG_Z{90, 0, 0};

// The width factor scales x only, so feet, belt and shoulders stay at the same heights for every
// commander and the shared arm and head positions fit them all.
void Legs(GameObject& m, const Palette& p, float width) {
    for (float x : {-0.24f * width, 0.24f * width}) {
        const std::string side = x < 0 ? "L" : "R";
        P::Box(m, "Boot" + side, {x, 0.12f, 0.06f}, {0.38f * width, 0.24f, 0.52f}, BOOTS);
        // Runs from y = 0.2 to 1.2, overlapping the boot top at 0.24 and the belt's lower edge at
        // 1.15 so no gap shows.
        P::Box(m, "Leg" + side, {x, 0.7f, 0}, {0.34f * width, 1, 0.38f}, p.trousers);
    }
    P::Box(m, "Belt", {0, 1.24f, 0}, {0.86f * width, 0.18f, 0.48f}, P::Darken(p.trousers, 0.4f));
}

void Torso(GameObject& m, const Palette& p, float width) {
    P::Box(m, "Torso", {0, 1.85f, 0}, {0.96f * width, 1.0f, 0.58f}, p.coat);
    P::Sphere(m, "Head", {0, 2.72f, 0.02f}, {0.58f, 0.58f, 0.58f}, SKIN);
}

// Both arms forward to a two-handed gun.
void GunArms(GameObject& m, const Palette& p, float width) {
    for (float x : {-0.46f * width, 0.46f * width}) {
        const std::string side = x < 0 ? "L" : "R";
        P::Box(m, "Arm" + side, {x, 2.05f, 0.36f}, {0.26f, 0.82f, 0.28f}, p.coat, {ARM_TILT, 0, 0});
        // The hands are pulled in toward the middle to meet on one gun: at width 1 they sit at x =
        // 0.276 either side, against 0.46 for the arms.
        P::Sphere(m, "Hand" + side, {x * 0.6f, HAND_Y, HAND_Z}, {0.22f, 0.22f, 0.22f}, SKIN);
    }
}

// A muzzle is an empty node that only marks a point. As a child of the weapon it follows each move
// of the model.
GameObject& MuzzleAt(GameObject& parent, const std::string& name, Vec3 at) { return P::Node(parent, name, at); }

// The captain: olive field coat, gold epaulettes, a red beret and a scoped rifle.
CommanderLookParts Captain(GameObject& m) {
    const Palette p{{0.35f, 0.42f, 0.24f, 1}, {0.28f, 0.3f, 0.2f, 1}, {0.72f, 0.15f, 0.12f, 1}, GOLD};
    Legs(m, p, 1);
    Torso(m, p, 1);
    GunArms(m, p, 1);
    for (float x : {-0.56f, 0.56f})
        P::Box(m, x < 0 ? "EpauletteL" : "EpauletteR", {x, 2.36f, 0}, {0.34f, 0.08f, 0.4f}, p.accent);
    P::Box(m, "Medal", {-0.22f, 2.05f, 0.3f}, {0.14f, 0.16f, 0.04f}, p.accent);
    P::Cylinder(m, "Beret", {0.05f, 2.98f, -0.02f}, {0.66f, 0.16f, 0.64f}, p.gear, {0, 0, -8});
    P::Sphere(m, "BeretTop", {0.1f, 3.05f, 0}, {0.2f, 0.1f, 0.2f}, p.gear);
    GameObject& rifle = P::Node(m, "Rifle", {0, HAND_Y + 0.05f, HAND_Z});
    P::Box(rifle, "Body", {}, {0.16f, 0.22f, 1.0f}, GUNMETAL);
    P::Box(rifle, "Stock", {0, -0.05f, -0.6f}, {0.13f, 0.24f, 0.4f}, {0.45f, 0.3f, 0.18f, 1});
    P::Cylinder(rifle, "Barrel", {0, 0.03f, 0.95f}, {0.08f, 0.9f, 0.08f}, GUNMETAL, ALONG_Z);
    P::Cylinder(rifle, "Scope", {0, 0.2f, 0.1f}, {0.11f, 0.45f, 0.11f}, GUNMETAL, ALONG_Z);
    P::Glow(rifle, "Lens", PRIMITIVE::CYLINDER, {0, 0.2f, 0.33f}, {0.09f, 0.02f, 0.09f}, {0.4f, 0.8f, 1, 1}, ALONG_Z);
    // The barrel is centred at 0.95 and 0.9 long, so it ends at 1.40 and the muzzle sits just
    // beyond.
    GameObject& tip = MuzzleAt(rifle, "Muzzle", {0, 0.03f, 1.42f});
    // A single-barrel weapon still gets two nodes, at the same point, so code that alternates
    // muzzles needs no special case.
    return {&m, &tip, &MuzzleAt(rifle, "Muzzle2", {0, 0.03f, 1.42f})};
}

// Arm and weapon in one node, so the trooper does not call GunArms. The barrel runs from z = 0 to
// 0.9, the emitter caps it at 0.92 and the muzzle lies in front at 1.0.
GameObject& ArmCannon(GameObject& m, const std::string& side, float x, const Palette& p) {
    GameObject& arm = P::Node(m, "Cannon" + side, {x, 1.95f, 0.2f});
    P::Box(arm, "UpperArm", {0, 0.2f, -0.1f}, {0.3f, 0.5f, 0.3f}, p.coat);
    P::Cylinder(arm, "Barrel", {0, 0, 0.45f}, {0.3f, 0.9f, 0.3f}, p.gear, ALONG_Z);
    for (int i = 0; i < 3; i++)
        P::Glow(arm, "Coil" + std::to_string(i + 1), PRIMITIVE::CYLINDER, {0, 0, 0.2f + 0.22f * static_cast<float>(i)},
                {0.36f, 0.05f, 0.36f}, p.accent, ALONG_Z);
    P::Glow(arm, "Emitter", PRIMITIVE::SPHERE, {0, 0, 0.92f}, {0.2f, 0.2f, 0.1f}, p.accent);
    return MuzzleAt(arm, "Muzzle" + side, {0, 0, 1.0f});
}

// The ION trooper: white power armour, a cyan visor and a cannon on each forearm.
CommanderLookParts IonTrooper(GameObject& m) {
    const Palette p{{0.88f, 0.9f, 0.93f, 1}, {0.55f, 0.58f, 0.64f, 1}, {0.3f, 0.33f, 0.4f, 1}, ION_CYAN};
    Legs(m, p, 1.15f);
    Torso(m, p, 1.15f);
    // Torso has already added a bare head 0.58 across at y 2.72; the helmet must stay large enough
    // to enclose it.
    P::Sphere(m, "Helmet", {0, 2.76f, 0}, {0.7f, 0.68f, 0.72f}, p.coat);
    P::Glow(m, "Visor", PRIMITIVE::CUBE, {0, 2.76f, 0.3f}, {0.5f, 0.14f, 0.12f}, p.accent);
    for (float x : {-0.7f, 0.7f})
        P::Sphere(m, x < 0 ? "PauldronL" : "PauldronR", {x, 2.35f, 0}, {0.5f, 0.36f, 0.55f}, p.coat);
    P::Glow(m, "ChestCore", PRIMITIVE::SPHERE, {0, 1.95f, 0.3f}, {0.26f, 0.26f, 0.1f}, p.accent);
    P::Box(m, "PowerPack", {0, 1.95f, -0.45f}, {0.8f, 0.9f, 0.32f}, p.gear);
    // The left barrel is `muzzle`, the right one `muzzle2`; shots alternate from the right.
    GameObject& left = ArmCannon(m, "L", -0.62f, p);
    GameObject& right = ArmCannon(m, "R", 0.62f, p);
    return {&m, &left, &right};
}

// The agent: black suit, red tie, dark glasses; a pistol left, a hand cannon right.
CommanderLookParts Agent(GameObject& m) {
    const Palette p{BLACK, {0.1f, 0.1f, 0.12f, 1}, {0.08f, 0.07f, 0.06f, 1}, {0.8f, 0.1f, 0.12f, 1}};
    Legs(m, p, 0.95f);
    Torso(m, p, 0.95f);
    P::Box(m, "Shirt", {0, 2.05f, 0.27f}, {0.3f, 0.55f, 0.06f}, WHITE);
    P::Box(m, "Tie", {0, 1.98f, 0.31f}, {0.1f, 0.48f, 0.04f}, p.accent);
    P::Sphere(m, "Hair", {0, 2.9f, -0.06f}, {0.6f, 0.32f, 0.6f}, p.gear);
    P::Box(m, "Glasses", {0, 2.76f, 0.27f}, {0.5f, 0.1f, 0.06f}, BLACK);
    P::Box(m, "Earpiece", {0.3f, 2.7f, 0}, {0.05f, 0.12f, 0.05f}, WHITE);
    // Not GunArms: each hand holds its own weapon, so the hands keep the x of their arms, and that
    // x matches the weapon nodes below.
    for (float x : {-0.45f, 0.45f}) {
        const std::string side = x < 0 ? "L" : "R";
        P::Box(m, "Arm" + side, {x, 2.05f, 0.36f}, {0.24f, 0.82f, 0.26f}, p.coat, {ARM_TILT, 0, 0});
        P::Sphere(m, "Hand" + side, {x, HAND_Y, HAND_Z}, {0.2f, 0.2f, 0.2f}, SKIN);
    }
    GameObject& pistol = P::Node(m, "Pistol", {-0.45f, HAND_Y + 0.1f, HAND_Z + 0.1f});
    P::Box(pistol, "Slide", {0, 0, 0.1f}, {0.12f, 0.14f, 0.42f}, STEEL);
    GameObject& cannon = P::Node(m, "HandCannon", {0.45f, HAND_Y + 0.12f, HAND_Z + 0.1f});
    P::Box(cannon, "Frame", {0, 0, 0.05f}, {0.16f, 0.2f, 0.4f}, GUNMETAL);
    P::Cylinder(cannon, "Drum", {0, 0, 0.05f}, {0.22f, 0.16f, 0.22f}, STEEL, ALONG_Z);
    P::Cylinder(cannon, "Barrel", {0, 0.03f, 0.5f}, {0.12f, 0.65f, 0.12f}, GUNMETAL, ALONG_Z);
    P::Glow(cannon, "Sight", PRIMITIVE::CUBE, {0, 0.14f, 0.7f}, {0.03f, 0.05f, 0.05f}, p.accent);
    // The slide ends at z = 0.31 and the hand cannon's barrel at 0.825; each muzzle is placed a
    // little past its own end.
    GameObject& pistolTip = MuzzleAt(pistol, "Muzzle", {0, 0, 0.34f});
    return {&m, &pistolTip, &MuzzleAt(cannon, "Muzzle2", {0, 0.03f, 0.85f})};
}

// The heavy: crimson and gold armour, a domed helmet and a six-barrel rotary gun fed from a drum.
CommanderLookParts Heavy(GameObject& m) {
    const Palette p{{0.6f, 0.12f, 0.1f, 1}, {0.3f, 0.1f, 0.09f, 1}, GOLD, VISOR_ORANGE};
    Legs(m, p, 1.25f);
    Torso(m, p, 1.25f);
    GunArms(m, p, 1.2f);
    P::Sphere(m, "Helmet", {0, 2.78f, 0}, {0.74f, 0.7f, 0.74f}, p.gear);
    P::Glow(m, "Visor", PRIMITIVE::CUBE, {0, 2.74f, 0.32f}, {0.52f, 0.12f, 0.1f}, p.accent);
    for (float x : {-0.78f, 0.78f})
        P::Box(m, x < 0 ? "ShoulderL" : "ShoulderR", {x, 2.36f, 0}, {0.5f, 0.3f, 0.6f}, p.gear);
    P::Box(m, "ChestPlate", {0, 1.9f, 0.31f}, {0.95f, 0.7f, 0.1f}, p.gear);
    // Turned about z, so the drum lies with its axis across the back.
    P::Cylinder(m, "AmmoDrum", {0, 1.9f, -0.55f}, {0.9f, 0.5f, 0.9f}, GUNMETAL, {0, 0, 90});
    GameObject& gun = P::Node(m, "RotaryGun", {0, HAND_Y - 0.1f, HAND_Z + 0.1f});
    P::Box(gun, "Housing", {0, 0, -0.1f}, {0.4f, 0.4f, 0.6f}, GUNMETAL);
    for (int i = 0; i < 6; i++) {
        const float a = 1.0472f * static_cast<float>(i);  // 60 degrees apart
        // The barrels stand on a circle of radius 0.11, so neighbours are 0.11 apart and, being
        // 0.07 thick, leave a gap. Index 1 lands at about x 0.055, y 0.095.
        P::Cylinder(gun, "Barrel" + std::to_string(i + 1), {0.11f * std::cos(a), 0.11f * std::sin(a), 0.6f},
                    {0.07f, 1.1f, 0.07f}, STEEL, ALONG_Z);
    }
    P::Cylinder(gun, "Collar", {0, 0, 1.05f}, {0.34f, 0.08f, 0.34f}, p.gear, ALONG_Z);
    // On the axis of the barrel ring, not at one barrel, and 0.05 past the ends at z = 1.15.
    GameObject& tip = MuzzleAt(gun, "Muzzle", {0, 0, 1.2f});
    return {&m, &tip, &MuzzleAt(gun, "Muzzle2", {0, 0, 1.2f})};
}
}  // namespace

CommanderLookParts CommanderLook::Build(GameObject& parent, game::PLAYER_TYPE type) {
    GameObject& model = P::Node(parent, "Model");
    // DEFAULT leaves the switch and, like a value with no case, ends at the captain, so a model
    // with both muzzles is returned for any type.
    switch (type) {
        case game::PLAYER_TYPE::ION: return IonTrooper(model);
        case game::PLAYER_TYPE::AGENT: return Agent(model);
        case game::PLAYER_TYPE::FLAMETHROWER: return Heavy(model);
        case game::PLAYER_TYPE::DEFAULT: break;
    }
    return Captain(model);
}

}  // namespace content
