/*
 * Builds the nuke's template from scaled primitives under one enlarged root and registers that
 * builder with the world's resources, so the bomb can be loaded by path.
 */
#include "content/combat/NukeBomb.h"

#include <string>

#include "content/Primitives.h"
#include "engine/scene/World.h"

namespace content {
namespace {
using engine::Color;
using engine::PRIMITIVE;
using P = Primitives;

constexpr Color SHELL{0.32f, 0.36f, 0.26f, 1};
constexpr Color FIN{0.24f, 0.27f, 0.2f, 1};
constexpr Color HAZARD{0.95f, 0.78f, 0.12f, 1};
constexpr Color NOSE{0.2f, 0.2f, 0.22f, 1};
constexpr Color WARNING{1, 0.3f, 0.15f, 1};
}  // namespace

std::shared_ptr<engine::GameObject> NukeBomb::Build() {
    auto root = std::make_shared<engine::GameObject>("Nuke");
    // Big enough to read from the round camera some 70 units away.
    root->GetTransform().SetLocalScale({2.5f, 2.5f, 2.5f});
    // The bomb's axis is Y, with the nose at -1.45 and the tail at +1.55, so it points down
    // without any rotation on the root.
    P::Capsule(*root, "Shell", {0, 0, 0}, {1.4f, 1.6f, 1.4f}, SHELL);
    P::Cylinder(*root, "Band", {0, 0.3f, 0}, {1.44f, 0.25f, 1.44f}, HAZARD);
    P::Sphere(*root, "Nose", {0, -1.45f, 0}, {0.9f, 0.7f, 0.9f}, NOSE);
    P::Glow(*root, "Light", PRIMITIVE::SPHERE, {0, 0.3f, 0.73f}, {0.18f, 0.18f, 0.1f}, WARNING);
    P::Cylinder(*root, "Tail", {0, 1.55f, 0}, {0.6f, 0.4f, 0.6f}, FIN);
    // Two crossed plates make the four tail fins.
    for (int i = 0; i < 2; ++i) {
        // Gives 45 and 135 degrees, so the plates cross at right angles; each is centred on the
        // axis and sticks out on both sides.
        const float yaw = 45.0f + 90.0f * static_cast<float>(i);
        P::Box(*root, "Fin" + std::to_string(i + 1), {0, 1.7f, 0}, {0.08f, 0.8f, 1.6f}, FIN, {0, yaw, 0});
    }
    return root;
}

void NukeBomb::Register(engine::World& world) { world.Resources().RegisterPrefab(PATH, Build); }

}  // namespace content
