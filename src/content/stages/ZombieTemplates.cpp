/*
 * Builds zombies and bosses out of primitive shapes. Zombie and Boss follow the same path: a named
 * root on the enemy layer, a scaled body with its colours, a capsule collider of matching size,
 * then ZombieParts::Arm for the fighting parts. The index alone drives name, size and shade, so
 * the same index gives the same look again. A boss also gets armour and a walking speed chosen by
 * the caller.
 */
#include "content/stages/ZombieTemplates.h"

#include <algorithm>
#include <array>
#include <string>

#include "content/Primitives.h"
#include "content/combat/ZombieParts.h"
#include "engine/physics/Collider.h"
#include "game/combat/Enemy.h"

namespace content {
namespace {
using engine::Color;
using engine::GameObject;
using engine::PRIMITIVE;
using engine::Vec3;
using P = Primitives;

// Measured at size 1; AddCollider multiplies it, so it must follow a change to the body's
// proportions.
constexpr float BODY_HEIGHT = 2.6f;  // a plain zombie, feet to crown
constexpr Color ZOMBIE_SKIN{0.52f, 0.68f, 0.4f, 1};
constexpr Color BOSS_SKIN{0.45f, 0.32f, 0.42f, 1};
constexpr Color EYES{1, 0.2f, 0.1f, 1};
constexpr Color BONE{0.85f, 0.82f, 0.7f, 1};
const std::array<Color, 5> RAGS = {{
    {0.42f, 0.46f, 0.55f, 1},
    {0.5f, 0.36f, 0.24f, 1},
    {0.55f, 0.22f, 0.2f, 1},
    {0.4f, 0.45f, 0.25f, 1},
    {0.42f, 0.35f, 0.48f, 1},
}};

struct BodyColours {
    Color skin, rags, trousers;
};

// A shambling body: legs, a hunched torso, arms reaching forward, a head with glowing eyes.
GameObject& Body(GameObject& root, float size, const BodyColours& c) {
    GameObject& body = P::Node(root, "Body");
    body.GetTransform().SetLocalScale({size, size, size});
    // Legs hang from the hips and arms from the shoulders, so the walk swings them.
    for (float x : {-0.22f, 0.22f}) {
        const std::string side = x < 0 ? "L" : "R";
        // The small z offset staggers the legs: the left hip sits 0.044 back and the right one
        // 0.044 forward.
        GameObject& hip = P::Node(body, "Hip" + side, {x, 1.1f, x * 0.2f});
        // The hip is 1.1 up and the leg's centre 0.55 below it, so a leg 1.1 long runs from the
        // pivot down to the ground.
        P::Capsule(hip, "Leg" + side, {0, -0.55f, 0}, {0.32f, 1.1f, 0.32f}, c.trousers);
        GameObject& shoulder = P::Node(body, "Shoulder" + side, {x * 2.1f, 1.67f, -0.02f});
        // A turn of 80 degrees about X lays the upright box almost level, pointing forward; x * 20
        // adds a roll of 4.4 degrees, mirrored between the sides.
        P::Box(shoulder, "Arm" + side, {0, 0.08f, 0.44f}, {0.22f, 0.9f, 0.24f}, c.skin, {80, 0, x * 20});
    }
    P::Box(body, "Torso", {0, 1.5f, 0.05f}, {0.85f, 0.95f, 0.5f}, c.rags, {12, 0, 0});
    P::Box(body, "Belt", {0, 1.05f, 0}, {0.82f, 0.14f, 0.48f}, P::Darken(c.trousers, 0.3f));
    P::Sphere(body, "Head", {0, 2.2f, 0.2f}, {0.55f, 0.58f, 0.55f}, c.skin);
    for (float x : {-0.11f, 0.11f})
        P::Glow(body, x < 0 ? "EyeL" : "EyeR", PRIMITIVE::SPHERE, {x, 2.25f, 0.45f}, {0.1f, 0.08f, 0.06f}, EYES);
    return body;
}

// The collider sits on the unscaled root, not under the scaled body, so it has to apply the size
// itself. The centre at half the height keeps its foot at the root's origin: boss 0, at size 2.4,
// gets height 6.24 and centre 3.12.
void AddCollider(GameObject& root, float size) {
    auto capsule = root.AddComponent<engine::CapsuleCollider>();
    capsule->radius = 0.45f * size;
    capsule->height = BODY_HEIGHT * size;
    capsule->center = {0, BODY_HEIGHT * size / 2, 0};
}

GameObject& EnemyRoot(GameObject& parent, const std::string& name) {
    GameObject& root = P::Node(parent, name);
    root.layer = ZombieTemplates::ENEMY_LAYER;
    return root;
}

// Bone spikes and plates over the shoulders, more with each boss.
void BossArmour(GameObject& body, int index) {
    const Color plate = P::Darken(BOSS_SKIN, 0.45f);
    for (float x : {-0.5f, 0.5f})
        P::Box(body, x < 0 ? "PauldronL" : "PauldronR", {x, 2.0f, 0}, {0.45f, 0.25f, 0.55f}, plate, {0, 0, x * 30});
    // Makes index + 2 spikes spread evenly from -0.3 to 0.3: two for boss 0, four for boss 2 at
    // -0.3, -0.1, 0.1 and 0.3. The divisor is at least 1 because Boss raises a negative index to
    // 0.
    for (int i = 0; i <= index + 1; i++) {
        const float x = -0.3f + 0.6f * static_cast<float>(i) / static_cast<float>(index + 1);
        P::Box(body, "Spike" + std::to_string(i + 1), {x, 2.15f, -0.15f}, {0.08f, 0.4f, 0.08f}, BONE, {-20, 0, 0});
    }
    if (index >= 1) P::Box(body, "Horns", {0, 2.55f, 0.2f}, {0.75f, 0.1f, 0.1f}, BONE, {0, 0, 0});
}

// Pads to two digits, so 7 gives "Zombie07" and 12 gives "Zombie12".
std::string Numbered(const char* prefix, int index) {
    return std::string(prefix) + (index < 10 ? "0" : "") + std::to_string(index);
}

}  // namespace

// Grows from 1 at index 0 to 1.56 at index 16; the clamp stops growth beyond index 99.
float ZombieTemplates::ZombieSize(int index) { return 1 + 0.035f * static_cast<float>(std::clamp(index, 0, 99)); }

// The three bosses come out at 2.4, 2.8 and 3.2.
float ZombieTemplates::BossSize(int index) { return 2.4f + 0.4f * static_cast<float>(std::clamp(index, 0, 99)); }

GameObject& ZombieTemplates::Zombie(GameObject& parent, int index) {
    // Must come first: a negative index cast to size_t below would pick an arbitrary rag colour.
    index = std::max(index, 0);
    GameObject& root = EnemyRoot(parent, Numbered("Zombie", index));
    const float darker = 0.032f * static_cast<float>(index);
    // Five rag colours repeat, so zombies 0, 5, 10 and 15 share one and differ by shade and size.
    const Color rags = RAGS[static_cast<size_t>(index) % RAGS.size()];
    const float size = ZombieSize(index);
    // At index 16 the darkening reaches 0.512 for skin and rags and 0.862 for trousers, so more
    // zombies or a steeper step would soon push the trousers past 1.
    Body(root, size, {P::Darken(ZOMBIE_SKIN, darker), P::Darken(rags, darker), P::Darken(rags, darker + 0.35f)});
    AddCollider(root, size);
    ZombieParts::Arm(root, index, false);
    return root;
}

GameObject& ZombieTemplates::Boss(GameObject& parent, int index, float speed) {
    index = std::max(index, 0);
    GameObject& root = EnemyRoot(parent, Numbered("Boss", index));
    const float darker = 0.12f * static_cast<float>(index);
    const float size = BossSize(index);
    const Color skin = P::Darken(BOSS_SKIN, darker);
    GameObject& body = Body(root, size, {skin, P::Darken(RAGS[2], darker + 0.2f), P::Darken(RAGS[4], darker + 0.4f)});
    BossArmour(body, index);
    AddCollider(root, size);
    ZombieParts::Arm(root, index, true);
    // Set after Arm, which brings the Enemy component; earlier there would be none to write to.
    root.GetComponent<game::Enemy>()->speed = speed;
    return root;
}

}  // namespace content
