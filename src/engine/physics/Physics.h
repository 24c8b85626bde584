#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/World.h"

namespace engine {

class Collider;
class Camera;

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
};

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point;
    Vec3 normal;
    float distance = 0;
};

// Layer names and masks: layer 0 is "Default", 8 is "Enemy"; ~0 is every layer.
class LayerMask {
public:
    static constexpr int EVERYTHING = ~0;
    static int NameToLayer(const std::string& name);  // -1 when unknown
    static int GetMask(const std::string& name);      // 0 when unknown
};

// Collision queries over the enabled colliders of a world, with a uniform grid
// as broadphase; also detects trigger contacts each physics step and sends
// pointer enter/exit/down/up to colliders under the pointer.
class Physics : public WorldSystem {
public:
    explicit Physics(World& world) : world(world) {}
    void PhysicsStep() override;
    void InputPhase() override;

    // Every enabled collider on the mask's layers overlapping the sphere, in creation order.
    std::vector<Collider*> OverlapSphere(Vec3 center, float radius, int layerMask = LayerMask::EVERYTHING,
                                         bool includeTriggers = true);
    // The nearest collider hit within `maxDistance`; a ray starting inside a collider does not hit it.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, int layerMask = LayerMask::EVERYTHING,
                                      bool includeTriggers = true);
    // The same queries by plain scan, for benchmarks and cross-checks.
    std::vector<Collider*> OverlapSphereScan(Vec3 center, float radius, int layerMask = LayerMask::EVERYTHING,
                                             bool includeTriggers = true);
    std::optional<RaycastHit> RaycastScan(const Ray& ray, float maxDistance, int layerMask = LayerMask::EVERYTHING,
                                          bool includeTriggers = true);

    // The ray through a screen point (pixels, origin bottom-left) of `camera`.
    static Ray ScreenPointToRay(const Camera& camera, Vec2 screenPoint, Vec2 screenSize);

private:
    World& world;
    // the grid, contact pairs and hovered collider live in the implementation
};

}  // namespace engine
