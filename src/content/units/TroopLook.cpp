#include "content/units/TroopLook.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "content/Primitives.h"
#include "engine/render/ParticleSystem.h"

namespace content {
namespace {
using engine::Color;
using engine::GameObject;
using engine::PRIMITIVE;
using engine::Vec3;
using P = Primitives;

// Uniform colours of one troop type.
struct Outfit {
    // The accent goes to small details such as the ghillie strips, warheads, antenna tip and every
    // second fuel tank; gear colours the headgear, the grenade pack and the turret head.
    Color shirt, trousers, gear, accent;
};

// Indexed by troop type, so the row order must match the cases in Headgear and Weapon. The table's
// size also sets the upper limit Build clamps the type to, and Tube reads row 3 directly.
const std::array<Outfit, 6> OUTFITS = {{
    {{0.33f, 0.42f, 0.22f, 1}, {0.27f, 0.31f, 0.2f, 1}, {0.25f, 0.33f, 0.17f, 1}, {0.55f, 0.6f, 0.3f, 1}},
    {{0.48f, 0.33f, 0.2f, 1}, {0.33f, 0.27f, 0.2f, 1}, {0.3f, 0.22f, 0.14f, 1}, {0.3f, 0.42f, 0.2f, 1}},
    {{0.3f, 0.37f, 0.3f, 1}, {0.24f, 0.28f, 0.24f, 1}, {0.22f, 0.3f, 0.2f, 1}, {0.42f, 0.48f, 0.3f, 1}},
    {{0.62f, 0.54f, 0.38f, 1}, {0.42f, 0.38f, 0.28f, 1}, {0.36f, 0.34f, 0.26f, 1}, {0.75f, 0.2f, 0.15f, 1}},
    {{0.2f, 0.3f, 0.5f, 1}, {0.18f, 0.22f, 0.32f, 1}, {0.95f, 0.55f, 0.12f, 1}, {0.4f, 0.85f, 1, 1}},
    {{0.45f, 0.16f, 0.12f, 1}, {0.22f, 0.18f, 0.17f, 1}, {0.25f, 0.24f, 0.24f, 1}, {0.95f, 0.75f, 0.15f, 1}},
}};

constexpr Color SKIN{0.87f, 0.68f, 0.52f, 1};
constexpr Color BOOTS{0.14f, 0.12f, 0.1f, 1};
constexpr Color GUNMETAL{0.2f, 0.21f, 0.23f, 1};
constexpr Color STEEL{0.55f, 0.57f, 0.6f, 1};
constexpr Color WOOD{0.45f, 0.3f, 0.18f, 1};
constexpr Color GLASS{0.3f, 0.65f, 0.85f, 1};
constexpr Color GRENADE{0.26f, 0.34f, 0.18f, 1};
constexpr Color FLAME{1, 0.55f, 0.12f, 1};

constexpr float ARM_TILT = 110;  // degrees about X: arms reach forward and a little down
// The hands follow from the arm boxes in Torso: centre y 2.0 and z 0.38, half length 0.4, tilted
// 110 degrees. The far end is then at y = 2.0 - 0.4 * 0.34 = 1.86 and z = 0.38 + 0.4 * 0.94 =
// 0.76, with the hand just beyond. Weapons are placed from these values too, so a change of arm
// pose must change them together.
constexpr float HAND_Y = 1.86f;
constexpr float HAND_Z = 0.8f;

// Armour and helmets carry the tier's colour: from the board camera the head and
// shoulders are what a troop shows most of.
Color Armour(int tier) { return P::Mix(STEEL, TroopLook::TierColor(tier), 0.8f); }
// Tier 1 keeps the outfit's own gear colour; the tier's tint starts at tier 2.
Color HeadgearColor(const Outfit& o, int tier) {
    return tier == 1 ? o.gear : P::Mix(o.gear, TroopLook::TierColor(tier), 0.85f);
}

// A disc in the tier's colour under the feet, the first thing that reads on a
// crowded board; a raised rim from tier 3 and a glow at tier 5.
void TierBase(GameObject& m, int tier) {
    const Color c = TroopLook::TierColor(tier);
    // Raised clear of the tile's pad, which stands a little above the troop's feet.
    P::Cylinder(m, "TierBase", {0, 0.17f, 0}, {2.1f, 0.06f, 2.1f}, P::Darken(c, 0.1f));
    // The rim is 0.2 wider than the disc and its top, 0.175, lies below the disc's 0.20, so it
    // shows as a ring 0.1 wide around the edge.
    if (tier >= 3) P::Cylinder(m, "TierRim", {0, 0.15f, 0}, {2.3f, 0.05f, 2.3f}, P::Darken(c, 0.45f));
    // Spans y 0.195 to 0.225: the upper part has to clear the disc's top at 0.20 or the glow would
    // be buried in it.
    if (tier >= 5) P::Glow(m, "TierGlow", PRIMITIVE::CYLINDER, {0, 0.21f, 0}, {1.6f, 0.03f, 1.6f}, c);
}

void Legs(GameObject& m, const Outfit& o) {
    // The sign of x picks the side, and negative is "L" throughout the model. The boot's centre is
    // half its height above zero, which puts the sole at y = 0; the leg starts at 0.205, just
    // inside the boot's top at 0.22, so no gap shows.
    for (float x : {-0.22f, 0.22f}) {
        const std::string side = x < 0 ? "L" : "R";
        P::Box(m, "Boot" + side, {x, 0.11f, 0.05f}, {0.36f, 0.22f, 0.5f}, BOOTS);
        P::Box(m, "Leg" + side, {x, 0.68f, 0}, {0.32f, 0.95f, 0.36f}, o.trousers);
    }
    P::Box(m, "Hips", {0, 1.2f, 0}, {0.8f, 0.3f, 0.45f}, o.trousers);
}

void Torso(GameObject& m, const Outfit& o, int tier) {
    P::Box(m, "Torso", {0, 1.8f, 0}, {0.92f, 0.95f, 0.55f}, o.shirt);
    // The tier band: the one colour that reads from the board camera.
    P::Box(m, "TierBand", {0, 1.38f, 0}, {0.98f, 0.15f, 0.6f}, TroopLook::TierColor(tier));
    // Slightly wider and deeper than the arm it wraps, so the arm's faces don't cover the colour.
    P::Box(m, "ArmBand", {-0.42f, 2.12f, 0.12f}, {0.28f, 0.12f, 0.3f}, TroopLook::TierColor(tier));
    P::Sphere(m, "Head", {0, 2.62f, 0.02f}, {0.56f, 0.56f, 0.56f}, SKIN);
    for (float x : {-0.42f, 0.42f}) {
        const std::string side = x < 0 ? "L" : "R";
        P::Box(m, "Arm" + side, {x, 2.0f, 0.38f}, {0.24f, 0.8f, 0.26f}, o.shirt, {ARM_TILT, 0, 0});
        P::Sphere(m, "Hand" + side, {x, HAND_Y, HAND_Z}, {0.22f, 0.22f, 0.22f}, SKIN);
    }
}

// Each tier adds plates: shoulders, chest, knees and back, then a glowing visor.
void ArmourPieces(GameObject& m, int tier) {
    const Color plate = Armour(tier);
    if (tier >= 2)
        for (float x : {-0.56f, 0.56f})
            P::Box(m, x < 0 ? "ShoulderL" : "ShoulderR", {x, 2.3f, 0}, {0.36f, 0.2f, 0.42f}, plate);
    if (tier >= 3) P::Box(m, "ChestPlate", {0, 1.85f, 0.3f}, {0.8f, 0.62f, 0.1f}, plate);
    if (tier >= 4) {
        for (float x : {-0.22f, 0.22f})
            P::Box(m, x < 0 ? "KneeL" : "KneeR", {x, 0.62f, 0.2f}, {0.34f, 0.24f, 0.12f}, plate);
        P::Box(m, "BackPlate", {0, 1.85f, -0.3f}, {0.8f, 0.8f, 0.1f}, plate);
    }
    if (tier >= 5)
        P::Glow(m, "Visor", PRIMITIVE::CUBE, {0, 2.68f, 0.29f}, {0.42f, 0.09f, 0.06f}, TroopLook::TierColor(5));
}

void Headgear(GameObject& m, int type, const Outfit& o, int tier) {
    const Color gear = HeadgearColor(o, tier);
    switch (type) {
        case 0:
            P::Sphere(m, "Helmet", {0, 2.78f, 0}, {0.66f, 0.4f, 0.68f}, gear);
            P::Box(m, "Brim", {0, 2.66f, 0.02f}, {0.7f, 0.05f, 0.74f}, gear);
            break;
        case 1:
            P::Cylinder(m, "Cap", {0, 2.84f, 0}, {0.6f, 0.2f, 0.6f}, gear);
            P::Box(m, "Goggles", {0, 2.72f, 0.27f}, {0.5f, 0.1f, 0.08f}, GLASS);
            break;
        case 2:
            P::Sphere(m, "Hood", {0, 2.7f, -0.08f}, {0.7f, 0.64f, 0.66f}, gear);
            for (float x : {-0.5f, 0.5f})
                P::Box(m, x < 0 ? "GhillieL" : "GhillieR", {x, 2.32f, -0.05f}, {0.3f, 0.14f, 0.5f}, o.accent,
                       {0, 0, x * 40});
            break;
        case 3: P::Box(m, "Helmet", {0, 2.82f, 0}, {0.66f, 0.32f, 0.66f}, gear); break;
        case 4:
            P::Sphere(m, "HardHat", {0, 2.8f, 0}, {0.66f, 0.36f, 0.66f}, gear);
            P::Box(m, "Headset", {0.3f, 2.62f, 0}, {0.1f, 0.22f, 0.22f}, GUNMETAL);
            break;
        default:
            P::Sphere(m, "Hood", {0, 2.72f, -0.04f}, {0.64f, 0.6f, 0.64f}, gear);
            P::Box(m, "GasMask", {0, 2.54f, 0.3f}, {0.34f, 0.26f, 0.16f}, GUNMETAL);
            P::Cylinder(m, "Filter", {0, 2.44f, 0.42f}, {0.16f, 0.14f, 0.16f}, STEEL, {90, 0, 0});
            break;
    }
}

GameObject& Muzzle(GameObject& parent, Vec3 position) { return P::Node(parent, "Muzzle", position); }

// A rifle that grows longer and gains a scope, a grip and a drum with tier.
GameObject* Rifle(GameObject& m, int tier) {
    GameObject& gun = P::Node(m, "Rifle", {0, 1.95f, HAND_Z});
    P::Box(gun, "Body", {0, 0, 0}, {0.14f, 0.2f, 0.9f}, GUNMETAL);
    P::Box(gun, "Stock", {0, -0.04f, -0.55f}, {0.12f, 0.22f, 0.35f}, tier <= 2 ? WOOD : GUNMETAL);
    P::Box(gun, "Magazine", {0, -0.22f, 0.12f}, {0.1f, 0.3f, 0.14f}, GUNMETAL, {15, 0, 0});
    const float barrel = 0.4f + 0.08f * static_cast<float>(tier);
    P::Cylinder(gun, "Barrel", {0, 0.02f, 0.45f + barrel / 2}, {0.07f, barrel, 0.07f}, GUNMETAL, {90, 0, 0});
    if (tier >= 3) P::Cylinder(gun, "Scope", {0, 0.17f, 0.05f}, {0.09f, 0.32f, 0.09f}, GUNMETAL, {90, 0, 0});
    if (tier >= 4) P::Box(gun, "Grip", {0, -0.16f, 0.4f}, {0.08f, 0.2f, 0.1f}, GUNMETAL);
    if (tier >= 5)
        P::Cylinder(gun, "Drum", {0, -0.2f, 0.1f}, {0.32f, 0.12f, 0.32f}, TroopLook::TierColor(5), {0, 0, 90});
    return &Muzzle(gun, {0, 0.02f, 0.45f + barrel});
}

// A pack of grenades on the back, a bandolier, and a grenade or a stubby launcher in hand.
GameObject* Grenades(GameObject& m, const Outfit& o, int tier) {
    // A rounded pack as wide as the shoulders: the bomber's hump reads from behind and the side.
    P::Sphere(m, "Pack", {0, 1.85f, -0.5f}, {1.05f, 1.05f, 0.7f}, o.gear);
    const int count = 2 + tier;
    for (int i = 0; i < count; i++) {
        const float x = -0.26f + 0.52f * static_cast<float>(i % 3) / 2;
        const float y = 2.05f - 0.28f * static_cast<float>(i / 3);
        P::Sphere(m, "PackGrenade" + std::to_string(i + 1), {x, y, -0.84f}, {0.22f, 0.24f, 0.22f}, GRENADE);
    }
    GameObject& strap = P::Node(m, "Bandolier", {0, 1.85f, 0.3f}, {0, 0, 35});
    P::Box(strap, "Strap", {0, 0, 0}, {0.14f, 1.1f, 0.05f}, o.trousers);
    for (int i = 0; i < 3; i++)
        P::Sphere(strap, "Grenade" + std::to_string(i + 1), {0, -0.3f + 0.3f * static_cast<float>(i), 0.06f},
                  {0.15f, 0.17f, 0.15f}, GRENADE);
    if (tier < 3) {
        P::Sphere(m, "HandGrenade", {0.42f, HAND_Y + 0.12f, HAND_Z + 0.08f}, {0.26f, 0.3f, 0.26f}, GRENADE);
        return &Muzzle(m, {0.42f, HAND_Y + 0.3f, HAND_Z + 0.1f});
    }
    const float bore = 0.2f + 0.03f * static_cast<float>(tier);
    GameObject& launcher = P::Node(m, "Launcher", {0, 1.95f, HAND_Z});
    P::Cylinder(launcher, "Tube", {0, 0, 0.2f}, {bore, 0.7f, bore}, GUNMETAL, {90, 0, 0});
    P::Box(launcher, "Drum", {0, -0.1f, -0.1f}, {0.3f, 0.3f, 0.3f}, Armour(tier));
    return &Muzzle(launcher, {0, 0, 0.55f});
}

// The sniper's long barrel, with a scope and, from tier 2, a bipod.
GameObject* LongRifle(GameObject& m, int tier) {
    GameObject& gun = P::Node(m, "LongRifle", {0, 1.95f, HAND_Z});
    P::Box(gun, "Body", {0, 0, -0.1f}, {0.12f, 0.18f, 1.0f}, tier <= 2 ? WOOD : GUNMETAL);
    const float barrel = 1.25f + 0.11f * static_cast<float>(tier);
    P::Cylinder(gun, "Barrel", {0, 0.02f, 0.4f + barrel / 2}, {0.06f, barrel, 0.06f}, GUNMETAL, {90, 0, 0});
    P::Cylinder(gun, "Scope", {0, 0.17f, 0.05f}, {0.12f, 0.5f, 0.12f}, GUNMETAL, {90, 0, 0});
    P::Glow(gun, "Lens", PRIMITIVE::CYLINDER, {0, 0.17f, 0.31f}, {0.1f, 0.02f, 0.1f}, GLASS, {90, 0, 0});
    if (tier >= 2)
        for (float x : {-0.08f, 0.08f})
            P::Cylinder(gun, x < 0 ? "BipodL" : "BipodR", {x, -0.2f, 0.9f}, {0.03f, 0.4f, 0.03f}, GUNMETAL,
                        {0, 0, x * 200});
    if (tier >= 4)
        P::Cylinder(gun, "Suppressor", {0, 0.02f, 0.4f + barrel - 0.1f}, {0.11f, 0.35f, 0.11f}, Armour(tier),
                    {90, 0, 0});
    return &Muzzle(gun, {0, 0.02f, 0.4f + barrel + 0.08f});
}

GameObject& Tube(GameObject& m, const std::string& name, float x, int tier) {
    // Wider than the troop's head, so the tube on the shoulder reads at a glance.
    const float bore = 0.44f + 0.03f * static_cast<float>(tier);
    GameObject& tube = P::Node(m, name, {x, 2.38f, 0.25f});
    P::Cylinder(tube, "Barrel", {0, 0, 0}, {bore, 1.7f, bore}, Armour(tier), {90, 0, 0});
    P::Cylinder(tube, "Rim", {0, 0, 0.8f}, {bore + 0.08f, 0.12f, bore + 0.08f}, GUNMETAL, {90, 0, 0});
    P::Cylinder(tube, "Flare", {0, 0, -0.85f}, {bore + 0.14f, 0.16f, bore + 0.14f}, GUNMETAL, {90, 0, 0});
    P::Capsule(tube, "Warhead", {0, 0, 0.88f}, {bore * 0.7f, 0.36f, bore * 0.7f}, OUTFITS[3].accent, {90, 0, 0});
    P::Box(tube, "Grip", {0, -bore / 2 - 0.1f, 0.25f}, {0.08f, 0.22f, 0.12f}, GUNMETAL);
    return tube;
}

// A rocket tube on the shoulder; twin tubes from tier 4.
GameObject* RocketTubes(GameObject& m, int tier) {
    GameObject& main = Tube(m, "RocketTube", 0.42f, tier);
    // The second tube gets no muzzle node, so muzzle2 stays null and shots have just the first
    // tube to leave from.
    if (tier >= 4) Tube(m, "RocketTube2", -0.42f, tier);
    return &Muzzle(main, {0, 0, 1.0f});
}

// An antenna pack and a tripod turret at the troop's side; twin barrels from tier 3.
TroopLookParts Turret(GameObject& m, const Outfit& o, int tier) {
    P::Box(m, "Pack", {0, 1.85f, -0.42f}, {0.6f, 0.7f, 0.3f}, o.trousers);
    const float mast = 1.0f + 0.16f * static_cast<float>(tier);
    P::Cylinder(m, "Antenna", {0.2f, 2.2f + mast / 2, -0.45f}, {0.05f, mast, 0.05f}, STEEL);
    P::Glow(m, "AntennaTip", PRIMITIVE::SPHERE, {0.2f, 2.2f + mast, -0.45f}, {0.14f, 0.14f, 0.14f}, o.accent);
    P::Box(m, "Wrench", {-0.42f, HAND_Y, HAND_Z + 0.15f}, {0.08f, 0.08f, 0.4f}, STEEL);
    GameObject& turret = P::Node(m, "Turret", {0.95f, 0, 0.45f});
    for (int i = 0; i < 3; i++)
        P::Cylinder(turret, "Leg" + std::to_string(i + 1), {0, 0.42f, 0}, {0.06f, 0.9f, 0.06f}, GUNMETAL,
                    {20, 120.0f * static_cast<float>(i), 0});
    P::Box(turret, "Head", {0, 0.95f, 0}, {0.5f, 0.35f, 0.55f}, o.gear);
    if (tier >= 4) P::Box(turret, "Shield", {0, 1.0f, 0.32f}, {0.62f, 0.45f, 0.06f}, Armour(tier));
    if (tier >= 5) P::Glow(turret, "Sensor", PRIMITIVE::SPHERE, {0, 1.18f, 0.2f}, {0.14f, 0.14f, 0.14f}, o.accent);
    TroopLookParts parts;
    const bool twin = tier >= 3;
    for (float x : twin ? std::vector<float>{-0.12f, 0.12f} : std::vector<float>{0}) {
        P::Cylinder(turret, x < 0 ? "Barrel2" : "Barrel", {x, 0.95f, 0.55f}, {0.08f, 0.6f, 0.08f}, GUNMETAL,
                    {90, 0, 0});
        GameObject& muzzle = P::Node(turret, x < 0 ? "Muzzle2" : "Muzzle", {x, 0.95f, 0.88f});
        (x < 0 ? parts.muzzle2 : parts.muzzle) = &muzzle;
    }
    return parts;
}

// Fuel tanks on the back (three from tier 3), a hose and a nozzle with a pilot light.
GameObject* FlameRig(GameObject& m, const Outfit& o, int tier) {
    const std::vector<float> tanks =
        tier >= 3 ? std::vector<float>{-0.24f, 0, 0.24f} : std::vector<float>{-0.16f, 0.16f};
    // Tall enough to rise over the shoulders: the two or three domes behind the
    // head are the flamethrower's mark from any side.
    for (size_t i = 0; i < tanks.size(); i++) {
        const Color paint = i % 2 == 0 ? o.shirt : o.accent;
        P::Cylinder(m, "Tank" + std::to_string(i + 1), {tanks[i], 2.1f, -0.5f}, {0.32f, 1.35f, 0.32f}, paint);
        P::Sphere(m, "TankDome" + std::to_string(i + 1), {tanks[i], 2.78f, -0.5f}, {0.32f, 0.26f, 0.32f}, paint);
    }
    P::Box(m, "Hose", {0.3f, 1.55f, 0.1f}, {0.07f, 0.07f, 1.1f}, BOOTS, {-15, 0, 0});
    GameObject& nozzle = P::Node(m, "Nozzle", {0, 1.9f, HAND_Z});
    const float length = 0.7f + 0.06f * static_cast<float>(tier);
    P::Cylinder(nozzle, "Pipe", {0, 0, length / 2 - 0.2f}, {0.12f, length, 0.12f}, Armour(tier), {90, 0, 0});
    P::Cylinder(nozzle, "Tip", {0, 0, length - 0.2f}, {0.2f, 0.12f, 0.2f}, GUNMETAL, {90, 0, 0});
    P::Glow(nozzle, "PilotLight", PRIMITIVE::SPHERE, {0, -0.08f, length - 0.18f}, {0.08f, 0.08f, 0.08f},
            {0.4f, 0.7f, 1, 1});
    GameObject& muzzle = Muzzle(nozzle, {0, 0, length - 0.1f});
    // The jet itself; switched on only while a round is played.
    GameObject& flame = P::Node(muzzle, "Flame");
    engine::ParticleSystem jet;
    jet.burstCount = 10;
    jet.lifetime = 0.35f;
    jet.startSpeed = 9;
    jet.startSize = 0.25f;
    jet.endSizeFactor = 3;
    jet.startColor = FLAME;
    jet.direction = {0, 0, 1};
    jet.spread = 0.25f;
    jet.looping = true;
    jet.duration = 0.06f;
    jet.playOnAwake = false;
    jet.gravity = -2;
    jet.seed = 0x5eedf1a3u + static_cast<uint32_t>(tier);
    flame.AddComponent<engine::ParticleSystem>(jet);
    flame.SetActive(false);
    return &muzzle;
}

void Pose(GameObject& m, const std::string& name, Vec3 position, Vec3 euler) {
    if (GameObject* part = m.GetTransform().Find(name)) {
        part->GetTransform().SetLocalPosition(position);
        part->GetTransform().SetLocalEulerAngles(euler);
    }
}

// What sets a kind apart at a glance beyond its weapon: the bomber holds a
// grenade high in its free hand, the sniper hunches under a ghillie cape. The
// weapons and their muzzles stay where they are: the shots leave from there.
void Stance(GameObject& m, int type, const Outfit& o) {
    if (type == 1) {
        Pose(m, "ArmL", {-0.56f, 2.63f, 0}, {0, 0, 20});
        Pose(m, "HandL", {-0.7f, 3.0f, 0}, {});
        P::Sphere(m, "RaisedGrenade", {-0.72f, 3.2f, 0}, {0.32f, 0.36f, 0.32f}, GRENADE);
    } else if (type == 2) {
        P::Box(m, "Cape", {0, 2.1f, -0.3f}, {1.35f, 1.1f, 0.18f}, o.accent, {-18, 0, 0});
        for (float x : {-0.55f, 0.0f, 0.55f})
            P::Box(m, "Tuft" + std::to_string(static_cast<int>(x * 10 + 10)), {x, 1.55f, -0.42f}, {0.3f, 0.35f, 0.1f},
                   P::Darken(o.accent, 0.25f), {-10, 0, x * 30});
    }
}

// The braces fill TroopLookParts by position: model, muzzle, muzzle2. Reordering that struct would
// silently swap these pointers, as all three have the same type. The model is left null here for
// Build to set.
TroopLookParts Weapon(GameObject& m, int type, const Outfit& o, int tier) {
    switch (type) {
        case 0: return {nullptr, Rifle(m, tier), nullptr};
        case 1: return {nullptr, Grenades(m, o, tier), nullptr};
        case 2: return {nullptr, LongRifle(m, tier), nullptr};
        case 3: return {nullptr, RocketTubes(m, tier), nullptr};
        case 4: return Turret(m, o, tier);
        default: return {nullptr, FlameRig(m, o, tier), nullptr};
    }
}

}  // namespace

TroopLookParts TroopLook::Build(GameObject& parent, int type, int tier) {
    type = std::clamp(type, 0, static_cast<int>(OUTFITS.size()) - 1);
    tier = std::clamp(tier, 1, 5);
    const Outfit& outfit = OUTFITS[static_cast<size_t>(type)];
    GameObject& model = P::Node(parent, "Model");
    const float s = TierScale(tier);
    model.GetTransform().SetLocalScale({s, s, s});
    Legs(model, outfit);
    Torso(model, outfit, tier);
    TierBase(model, tier);
    // Below the disc and above the tile's pad: it shows as a soft ring round the disc.
    P::Shadow(model, {0.15f, 0.13f, -0.1f}, 3.4f, 0.5f);
    ArmourPieces(model, tier);
    Headgear(model, type, outfit, tier);
    TroopLookParts parts = Weapon(model, type, outfit, tier);
    Stance(model, type, outfit);
    parts.model = &model;
    return parts;
}

float TroopLook::Height(int tier) { return 3.05f * TierScale(tier); }

// Each tier stands clearly taller than the one before; tier 5 still fits its tile.
float TroopLook::TierScale(int tier) { return 1 + 0.14f * static_cast<float>(std::clamp(tier, 1, 5) - 1); }

Color TroopLook::TierColor(int tier) {
    static constexpr std::array<Color, 5> COLORS = {{
        {0.8f, 0.48f, 0.2f, 1},   // bronze
        {0.8f, 0.84f, 0.92f, 1},  // silver
        {1, 0.8f, 0.1f, 1},       // gold
        {0.72f, 0.45f, 1, 1},     // platinum, violet so it never reads as silver
        {0.3f, 0.95f, 1, 1},      // diamond
    }};
    // Tier 0 therefore reads as bronze and tier 9 as diamond.
    return COLORS[static_cast<size_t>(std::clamp(tier, 1, 5) - 1)];
}

}  // namespace content
