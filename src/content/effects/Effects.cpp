#include "content/effects/Effects.h"

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/World.h"
#include "game/combat/ZombieBlood.h"
#include "game/core/Const.h"
#include "game/presentation/LookAtCamera.h"

namespace content {
namespace {
using engine::Color;
using engine::GameObject;
using engine::ParticleSystem;
using engine::Vec3;

constexpr Color BLOOD{0.62f, 0.04f, 0.05f, 1};
constexpr Color FLAME_ORANGE{1, 0.5f, 0.1f, 1};
constexpr Color FLAME_YELLOW{1, 0.85f, 0.2f, 1};
constexpr Color FLASH_WHITE{1, 0.95f, 0.7f, 1};
constexpr Color SMOKE_DARK{0.25f, 0.22f, 0.2f, 0.8f};
constexpr Color DEBRIS_BROWN{0.3f, 0.2f, 0.12f, 1};
constexpr Color SPARKLE_GOLD{1, 0.85f, 0.25f, 1};
constexpr Color SPARKLE_CYAN{0.55f, 0.95f, 1, 1};
constexpr Color RELOAD_BLUE{0.35f, 0.8f, 1, 1};
constexpr Color RING_DUST{0.9f, 0.82f, 0.65f, 0.85f};

// One burst: the fields most effects set; the rest are tweaked per use.
ParticleSystem Burst(int count, float lifetime, float speed, float size, Color color) {
    ParticleSystem ps;
    ps.burstCount = count;
    ps.lifetime = lifetime;
    ps.startSpeed = speed;
    ps.startSize = size;
    ps.startColor = color;
    ps.direction = {0, 0, 0};  // all round unless told otherwise
    ps.spread = 1;
    return ps;
}

// FNV-1a: the same seed for a layer name on every platform.
uint32_t SeedOf(const std::string& name) {
    uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return h | 1u;
}

// Adds an emitter as its own child so every layer of an effect can be tinted or
// tuned apart; the child's seed keeps layers from scattering alike.
GameObject& AddLayer(GameObject& parent, const std::string& name, ParticleSystem settings, Vec3 localPosition = {}) {
    auto child = std::make_shared<GameObject>(name);
    child->GetTransform().SetParent(&parent, false);
    child->GetTransform().SetLocalPosition(localPosition);
    settings.seed = SeedOf(parent.name + "/" + name);
    child->AddComponent<ParticleSystem>(settings);
    return *child;
}

std::shared_ptr<GameObject> BuildBlood() {
    auto root = std::make_shared<GameObject>("Zombie_Blood");
    root->AddComponent<game::ZombieBlood>();  // tints the splash with the zombie's colour
    ParticleSystem splash = Burst(14, 0.55f, 3.5f, 0.22f, BLOOD);
    splash.direction = {0, 1, 0};
    splash.spread = 0.9f;
    splash.gravity = 9;
    splash.endSizeFactor = 0.5f;
    root->AddComponent<ParticleSystem>(splash);
    ParticleSystem mist = Burst(6, 0.4f, 1, 0.5f, {BLOOD.r, BLOOD.g, BLOOD.b, 0.6f});
    mist.endSizeFactor = 1.6f;
    AddLayer(*root, "Mist", mist);
    return root;
}

std::shared_ptr<GameObject> BuildMerge() {
    auto root = std::make_shared<GameObject>("Merge");
    // At the troop's middle: at its feet the tile's pad would hide the burst.
    root->GetTransform().SetLocalPosition({0, 1.6f, 0});
    // Sized for a troop at half scale on the board: the burst must read at the
    // board camera's distance, a tile being some fifty pixels across on a phone.
    ParticleSystem flash = Burst(1, 0.35f, 0, 4.5f, {1, 0.95f, 0.6f, 0.9f});
    flash.endSizeFactor = 1.6f;
    AddLayer(*root, "Flash", flash);
    ParticleSystem sparkles = Burst(8, 0.7f, 3, 0.4f, SPARKLE_GOLD);
    sparkles.looping = true;  // a shimmer for as long as the effect stands
    sparkles.duration = 0.25f;
    sparkles.direction = {0, 1, 0};
    sparkles.spread = 0.8f;
    sparkles.gravity = -1;
    AddLayer(*root, "Sparkles", sparkles);
    ParticleSystem pop = Burst(28, 0.6f, 6, 1.2f, SPARKLE_CYAN);
    pop.direction = {0, 0.6f, 0};
    pop.endSizeFactor = 0.4f;
    AddLayer(*root, "Pop", pop);
    return root;
}

// Symmetric, because the muzzle's facing differs between troops and the commander.
std::shared_ptr<GameObject> BuildGunfire() {
    auto root = std::make_shared<GameObject>("Gunfire");
    // Some six pixels across on a board troop, so a shot reads at the board's distance.
    ParticleSystem flash = Burst(5, 0.07f, 1.5f, 0.75f, FLASH_WHITE);
    flash.endSizeFactor = 0.6f;
    AddLayer(*root, "Flash", flash);
    ParticleSystem sparks = Burst(6, 0.15f, 6, 0.06f, FLAME_ORANGE);
    sparks.gravity = 4;
    AddLayer(*root, "Sparks", sparks);
    ParticleSystem smoke = Burst(4, 0.5f, 0.8f, 0.2f, {0.55f, 0.55f, 0.55f, 0.5f});
    smoke.endSizeFactor = 2.5f;
    smoke.gravity = -0.6f;
    AddLayer(*root, "Smoke", smoke);
    return root;
}

// Floats above the commander's head; the icon always faces the player.
std::shared_ptr<GameObject> BuildReload() {
    auto root = std::make_shared<GameObject>("Reload");
    root->GetTransform().SetLocalPosition({0, 3.2f, 0});
    auto icon = std::make_shared<GameObject>("Icon");
    icon->GetTransform().SetParent(root.get(), false);
    icon->GetTransform().SetLocalScale({0.8f, 0.8f, 0.8f});
    icon->AddComponent<engine::MeshRenderer>(engine::PRIMITIVE::QUAD, RELOAD_BLUE, true);
    icon->AddComponent<game::LookAtCamera>();
    ParticleSystem ring = Burst(5, 0.5f, 1.2f, 0.12f, {0.8f, 0.95f, 1, 1});
    ring.looping = true;
    ring.duration = 0.3f;
    ring.direction = {0, 1, 0};
    ring.spread = 0.6f;
    AddLayer(*root, "Ring", ring);
    return root;
}

// A ring of dust racing out along the ground from a blast.
ParticleSystem Shockwave(int count, float lifetime, float speed, float size) {
    ParticleSystem ring = Burst(count, lifetime, speed, size, RING_DUST);
    ring.flat = true;
    ring.speedVariation = 0.1f;
    ring.endSizeFactor = 2;
    return ring;
}

// Sized for a blast radius of 4 at scale 1; bombs scale it by radius × 0.25.
std::shared_ptr<GameObject> BuildExplosion() {
    auto root = std::make_shared<GameObject>("Grenade_Rocket_Explosion");
    ParticleSystem flash = Burst(1, 0.15f, 0, 3.5f, FLASH_WHITE);
    flash.endSizeFactor = 1.3f;
    AddLayer(*root, "Flash", flash);
    ParticleSystem fire = Burst(24, 0.45f, 7, 1.1f, FLAME_ORANGE);
    fire.direction = {0, 0.4f, 0};
    fire.speedVariation = 0.5f;
    fire.endSizeFactor = 0.3f;
    AddLayer(*root, "Fire", fire);
    ParticleSystem core = Burst(12, 0.3f, 4, 0.9f, FLAME_YELLOW);
    core.endSizeFactor = 0.4f;
    AddLayer(*root, "Core", core);
    ParticleSystem smoke = Burst(10, 0.9f, 2.5f, 1.2f, SMOKE_DARK);
    smoke.endSizeFactor = 1.8f;
    smoke.gravity = -1.5f;
    AddLayer(*root, "Smoke", smoke);
    ParticleSystem debris = Burst(10, 0.8f, 9, 0.2f, DEBRIS_BROWN);
    debris.direction = {0, 1, 0};
    debris.spread = 0.8f;
    debris.gravity = 18;
    debris.fadeOut = false;
    AddLayer(*root, "Debris", debris);
    AddLayer(*root, "Ring", Shockwave(24, 0.35f, 13, 0.6f), {0, 0.3f, 0});
    return root;
}

// Shown at scale 15 for 5 seconds: a flash, a fireball, a rising column and a cap.
std::shared_ptr<GameObject> BuildNuke() {
    auto root = std::make_shared<GameObject>("Nuke");
    ParticleSystem flash = Burst(1, 0.4f, 0, 3, FLASH_WHITE);
    flash.endSizeFactor = 1.5f;
    AddLayer(*root, "Flash", flash);
    ParticleSystem fireball = Burst(30, 1.6f, 1.6f, 1, FLAME_ORANGE);
    fireball.speedVariation = 0.5f;
    fireball.endSizeFactor = 0.4f;
    AddLayer(*root, "Fireball", fireball);
    ParticleSystem column = Burst(3, 2.2f, 1.5f, 0.6f, {0.9f, 0.45f, 0.15f, 1});
    column.looping = true;
    column.duration = 0.12f;
    column.direction = {0, 1, 0};
    column.spread = 0.25f;
    column.endSizeFactor = 1.4f;
    AddLayer(*root, "Column", column);
    ParticleSystem cap = Burst(4, 1.6f, 0.9f, 1, {0.55f, 0.35f, 0.25f, 0.85f});
    cap.looping = true;
    cap.duration = 0.15f;
    cap.direction = {0, 0.2f, 0};
    cap.endSizeFactor = 1.8f;
    AddLayer(*root, "Cap", cap, {0, 3.2f, 0});
    ParticleSystem debris = Burst(20, 1.8f, 3, 0.15f, DEBRIS_BROWN);
    debris.direction = {0, 1, 0};
    debris.spread = 0.9f;
    debris.gravity = 2.5f;
    debris.fadeOut = false;
    AddLayer(*root, "Debris", debris);
    AddLayer(*root, "Ring", Shockwave(36, 0.9f, 5, 0.4f), {0, 0.05f, 0});
    return root;
}
}  // namespace

void Effects::Register(engine::World& world) {
    using Builder = std::shared_ptr<GameObject> (*)();
    constexpr std::array<Builder, NAMES.size()> BUILDERS = {BuildBlood,  BuildMerge,     BuildGunfire,
                                                            BuildReload, BuildExplosion, BuildNuke};
    for (size_t i = 0; i < NAMES.size(); i++)
        world.Resources().RegisterPrefab(std::string(game::Const::PARTICLE_PATH) + NAMES[i], BUILDERS[i]);
}

}  // namespace content
