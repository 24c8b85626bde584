/*
 * Builds the bullet and bomb templates and registers each under its path. Root gives them all a
 * line and a trail, BulletRoot or BombRoot adds the game component, and the Build functions hang
 * the visible primitives below as children. Models are laid out with +Z as the flight direction,
 * so anything that burns or sheds sparks behind sits at negative Z. BombPath turns a troop type
 * into the path that its weapon loads.
 */
#include "content/combat/ProjectileTemplates.h"

#include "content/Primitives.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/World.h"
#include "game/board/TroopType.h"
#include "game/combat/Bomb.h"
#include "game/combat/Bullet.h"
#include "game/combat/ProjectileTrail.h"

namespace content {
namespace {
using engine::Color;
using engine::GameObject;
using engine::PRIMITIVE;
using P = Primitives;

constexpr Color TRACER_GOLD{1, 0.85f, 0.35f, 1};
constexpr Color ION_CORE{0.75f, 0.95f, 1, 1};
constexpr Color ION_GLOW{0.25f, 0.75f, 1, 0.6f};
constexpr Color FLAME_CORE{1, 0.85f, 0.3f, 1};
constexpr Color FLAME_OUTER{1, 0.4f, 0.08f, 0.7f};
constexpr Color GRENADE_GREEN{0.25f, 0.33f, 0.17f, 1};
constexpr Color STEEL{0.55f, 0.57f, 0.6f, 1};
constexpr Color ROCKET_BODY{0.42f, 0.45f, 0.3f, 1};
constexpr Color WARHEAD_RED{0.75f, 0.2f, 0.15f, 1};
constexpr Color EXHAUST{1, 0.6f, 0.15f, 1};
constexpr Color SMOKE{0.65f, 0.65f, 0.62f, 0.7f};

// Capsules and cylinders stand along Y; this lays them along the flight axis, +Z.
const engine::Vec3 ALONG_Z{90, 0, 0};

// Width and colour go to the line renderer, while the point count and the alignment flag go to the
// trail component; the root itself has no visible body.
std::shared_ptr<GameObject> Root(const std::string& name, float trailWidth, Color trailColor, int trailPoints,
                                 bool alignToMotion) {
    auto root = std::make_shared<GameObject>(name);
    auto line = root->AddComponent<engine::LineRenderer>();
    line->width = trailWidth;
    line->color = trailColor;
    auto trail = root->AddComponent<game::ProjectileTrail>();
    trail->points = trailPoints;
    trail->alignToMotion = alignToMotion;
    return root;
}

// Bullets share a trail of 3 points with alignment off, so only width and colour vary between
// them.
std::shared_ptr<GameObject> BulletRoot(const std::string& name, float trailWidth, Color trailColor) {
    auto root = Root(name, trailWidth, trailColor, 3, false);
    root->AddComponent<game::Bullet>();
    return root;
}

// Bombs share the smoke colour but choose their own trail length and alignment: the grenade takes
// 10 points and stays unaligned, the rocket takes 14 and is aligned.
std::shared_ptr<GameObject> BombRoot(const std::string& name, float trailWidth, int trailPoints, bool alignToMotion) {
    auto root = Root(name, trailWidth, SMOKE, trailPoints, alignToMotion);
    root->AddComponent<game::Bomb>();
    return root;
}

engine::ParticleSystem Sparks(Color color, float size) {
    engine::ParticleSystem p;
    p.burstCount = 3;
    p.lifetime = 0.2f;
    p.startSpeed = 1.5f;
    p.startSize = size;
    p.endSizeFactor = 0.3f;
    p.startColor = color;
    // Backward along the flight axis, so the sparks stream away behind the projectile.
    p.direction = {0, 0, -1};
    p.spread = 0.6f;
    p.looping = true;
    p.duration = 0.05f;
    return p;
}
}  // namespace

std::string ProjectileTemplates::BombPath(int type) {
    // The type arrives as a plain int, so any value without a case, negative ones included, gives
    // an empty path. WeaponValues::Equip passes the result straight to the load and warns when no
    // template comes back.
    switch (type) {
        case static_cast<int>(game::TROOP_TYPE::BOMBER): return GRENADE_PATH;
        case static_cast<int>(game::TROOP_TYPE::BAZOOKA): return ROCKET_PATH;
        default: return "";
    }
}

// A short gold streak.
std::shared_ptr<GameObject> ProjectileTemplates::BuildBullet() {
    // A pixel wide at the round camera's distance: thinner, the tracer vanishes.
    auto root = BulletRoot("Bullet", 0.11f, TRACER_GOLD);
    // The 0.5 is the slug's long side: it is scaled along Y first, then ALONG_Z turns it into the
    // flight direction.
    P::Glow(*root, "Slug", PRIMITIVE::CAPSULE, {}, {0.12f, 0.5f, 0.12f}, TRACER_GOLD, ALONG_Z);
    return root;
}

// A bright blue bolt in a soft halo.
std::shared_ptr<GameObject> ProjectileTemplates::BuildIonBullet() {
    auto root = BulletRoot("BulletIon", 0.18f, ION_GLOW);
    P::Glow(*root, "Core", PRIMITIVE::CAPSULE, {}, {0.22f, 0.9f, 0.22f}, ION_CORE, ALONG_Z);
    // A sphere needs no turning, so its stretch is given directly on Z. The alpha of 0.6 lets the
    // core show through.
    P::Glow(*root, "Halo", PRIMITIVE::SPHERE, {}, {0.55f, 0.55f, 0.8f}, ION_GLOW);
    return root;
}

// A fireball shedding embers.
std::shared_ptr<GameObject> ProjectileTemplates::BuildFlameBullet() {
    auto root = BulletRoot("BulletFlame", 0.3f, FLAME_OUTER);
    P::Glow(*root, "Core", PRIMITIVE::SPHERE, {}, {0.35f, 0.35f, 0.35f}, FLAME_CORE);
    P::Glow(*root, "Fire", PRIMITIVE::SPHERE, {}, {0.7f, 0.7f, 0.9f}, FLAME_OUTER);
    GameObject& embers = P::Node(*root, "Embers");
    embers.AddComponent<engine::ParticleSystem>(Sparks(FLAME_OUTER, 0.2f));
    return root;
}

// A pineapple grenade tumbling on a thin smoke line.
std::shared_ptr<GameObject> ProjectileTemplates::BuildGrenade() {
    auto root = BombRoot("Grenade", 0.1f, 10, false);
    P::Sphere(*root, "Body", {}, {0.4f, 0.46f, 0.4f}, GRENADE_GREEN);
    // Slightly wider than the body, 0.42 against 0.4, so the band stands out from the surface.
    P::Box(*root, "Band", {}, {0.42f, 0.06f, 0.42f}, P::Darken(GRENADE_GREEN, 0.35f));
    P::Cylinder(*root, "Fuse", {0, 0.26f, 0}, {0.12f, 0.1f, 0.12f}, STEEL);
    P::Box(*root, "Lever", {0.08f, 0.2f, 0}, {0.04f, 0.22f, 0.08f}, STEEL, {0, 0, -15});
    return root;
}

// A finned rocket that flies nose first, its exhaust burning at the back.
std::shared_ptr<GameObject> ProjectileTemplates::BuildRocket() {
    auto root = BombRoot("Rocket", 0.16f, 14, true);
    P::Cylinder(*root, "Body", {}, {0.26f, 0.9f, 0.26f}, ROCKET_BODY, ALONG_Z);
    // The offset is in the root's axes and is not affected by the part's own rotation, so z = 0.5
    // puts the warhead at the front.
    P::Capsule(*root, "Warhead", {0, 0, 0.5f}, {0.26f, 0.36f, 0.26f}, WARHEAD_RED, ALONG_Z);
    for (int i = 0; i < 4; i++)
        P::Box(*root, "Fin" + std::to_string(i + 1), {0, 0, -0.4f}, {0.04f, 0.42f, 0.22f}, STEEL,
               {0, 0, 45.0f + 90.0f * static_cast<float>(i)});
    P::Glow(*root, "Exhaust", PRIMITIVE::SPHERE, {0, 0, -0.55f}, {0.2f, 0.2f, 0.3f}, EXHAUST);
    // Sits just behind the centre of the exhaust glow, -0.6 against -0.55, and emits away from the
    // body.
    GameObject& sparks = P::Node(*root, "Sparks", {0, 0, -0.6f});
    sparks.AddComponent<engine::ParticleSystem>(Sparks(EXHAUST, 0.15f));
    return root;
}

// Has to run before CommanderTemplates::Assign loads the bullets and WeaponValues::Equip loads the
// bombs; otherwise they log the missing path and are left with empty references.
void ProjectileTemplates::Register(engine::World& world) {
    auto& res = world.Resources();
    res.RegisterPrefab(BULLET_PATH, BuildBullet);
    res.RegisterPrefab(BULLET_ION_PATH, BuildIonBullet);
    res.RegisterPrefab(BULLET_FLAME_PATH, BuildFlameBullet);
    res.RegisterPrefab(GRENADE_PATH, BuildGrenade);
    res.RegisterPrefab(ROCKET_PATH, BuildRocket);
}

}  // namespace content
