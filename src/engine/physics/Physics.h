#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WorldSystem.h"

namespace engine {

class World;
class Collider;
class Camera;
class ColliderIndex;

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

// Layer names and masks: layer 0 is "Default", 8 is "Enemy", 9 "Preview" (what
// only a preview camera draws); ~0 is every layer.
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
    explicit Physics(World& world);
    ~Physics() override;
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;
    void PhysicsStep() override;
    void InputPhase() override;

    // Every enabled collider on the mask's layers overlapping the sphere, in creation order.
    std::vector<Collider*> OverlapSphere(Vec3 center, float radius, int layerMask = LayerMask::EVERYTHING,
                                         bool includeTriggers = true);
    // The first collider OverlapSphere would list, or nullptr: for callers that use no other.
    Collider* OverlapSphereFirst(Vec3 center, float radius, int layerMask = LayerMask::EVERYTHING,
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

    // Collider poses are taken once per frame and physics step; call this after
    // moving colliders when a query in the same frame must see the new poses.
    void SyncTransforms();
    // Called by colliders of this world as they are switched on and off.
    void ColliderSwitched(Collider& collider, bool on);

private:
    using SerialPair = std::pair<unsigned long long, unsigned long long>;
    void DetectTriggerContacts();
    std::shared_ptr<GameObject> PointerTarget();
    void UpdateHover(const std::shared_ptr<GameObject>& hit);

    World& world;
    std::unique_ptr<ColliderIndex> index;
    std::vector<SerialPair> contacts;   // trigger pairs overlapping at the last step, sorted
    std::weak_ptr<GameObject> hovered;  // object under the pointer
    std::weak_ptr<GameObject> pressed;  // object that got the last pointer down
    bool pointerSeen = false;
};

}  // namespace engine
