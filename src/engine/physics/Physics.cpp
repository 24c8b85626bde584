/*
 * Answers collision queries through a ColliderIndex and turns its results into trigger and pointer
 * callbacks. PhysicsStep updates the index, compares the overlapping trigger pairs with those of
 * the last step and reports the new ones. InputPhase casts a ray from the camera through the
 * pointer, then updates hover, press and release in that order. Callbacks can change the world, so
 * objects are remembered between steps and frames by weak reference and locked again before use.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/Collider.h"
#include "engine/physics/ColliderIndex.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

struct NamedLayer {
    const char* name;
    int layer;
};
constexpr NamedLayer LAYERS[] = {{"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4},
                                 {"UI", 5},      {"Enemy", 8},         {"Preview", 9}};
constexpr int IGNORE_RAYCAST_LAYER = 2;

// Every active, enabled component of `object`, walked as a snapshot since a callback may add or remove some.
template <class Call>
void SendToComponents(GameObject& object, Call call) {
    // Holds the object alive until the loop ends, even if a callback drops the last other
    // reference to it.
    auto keep = object.shared_from_this();
    auto snapshot = object.Components();
    for (auto& c : snapshot)
        if (c->IsActiveAndEnabled()) call(*c);
}

void DeliverTriggerEnter(Collider& receiver, Collider& other) {
    if (auto owner = receiver.OwnerShared()) SendToComponents(*owner, [&](Component& c) { c.OnTriggerEnter(other); });
}

}  // namespace

int LayerMask::NameToLayer(const std::string& name) {
    for (const NamedLayer& l : LAYERS)
        if (name == l.name) return l.layer;
    return -1;
}

int LayerMask::GetMask(const std::string& name) {
    int layer = NameToLayer(name);
    // "Enemy" is layer 8 and gives 256; an unknown name gives an empty mask instead of a shift by
    // -1.
    return layer < 0 ? 0 : 1 << layer;
}

Physics::Physics(World& world) : world(world), index(std::make_unique<ColliderIndex>(world)) {}
Physics::~Physics() = default;

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, int layerMask, bool includeTriggers) {
    // The last argument chooses the grid; the Scan variants pass false and otherwise ask the same
    // question.
    return index->OverlapSphere(center, radius, layerMask, includeTriggers, true);
}

Collider* Physics::OverlapSphereFirst(Vec3 center, float radius, int layerMask, bool includeTriggers) {
    return index->OverlapSphereFirst(center, radius, layerMask, includeTriggers);
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, bool includeTriggers) {
    return index->Raycast(ray, maxDistance, layerMask, includeTriggers, true);
}

std::vector<Collider*> Physics::OverlapSphereScan(Vec3 center, float radius, int layerMask, bool includeTriggers) {
    return index->OverlapSphere(center, radius, layerMask, includeTriggers, false);
}

std::optional<RaycastHit> Physics::RaycastScan(const Ray& ray, float maxDistance, int layerMask, bool includeTriggers) {
    return index->Raycast(ray, maxDistance, layerMask, includeTriggers, false);
}

void Physics::SyncTransforms() { index->MarkStale(); }
void Physics::ColliderSwitched(Collider& collider, bool on) { index->OnSwitched(collider, on); }

void Physics::PhysicsStep() {
    index->OnPhysicsStep();
    DetectTriggerContacts();
}

void Physics::DetectTriggerContacts() {
    struct Enter {
        std::weak_ptr<Object> first, second;
    };
    std::vector<SerialPair> current;
    std::vector<Enter> entering;
    for (auto [i, j] : index->TriggerPairs()) {
        const ColliderIndex::Entry& a = index->At(i);
        const ColliderIndex::Entry& b = index->At(j);
        SerialPair key{a.serial, b.serial};  // pairs come sorted, and entries are in serial order
        current.push_back(key);
        // If the last step had (1,2) and (3,5) and this one has (1,2) and (4,5), only (4,5)
        // enters. The search needs contacts sorted, which holds because current is filled in key
        // order.
        if (!std::binary_search(contacts.begin(), contacts.end(), key)) entering.push_back({a.ref, b.ref});
    }
    // Replaced before any callback runs. Pairs that parted drop out here, so touching again counts
    // as a new enter.
    contacts = std::move(current);
    // Callbacks may create, move or destroy colliders: only weak references are kept past this point.
    for (const Enter& e : entering) {
        auto first = std::static_pointer_cast<Collider>(e.first.lock());
        auto second = std::static_pointer_cast<Collider>(e.second.lock());
        // Tested per pair, just before delivery, because the callbacks of an earlier pair may have
        // destroyed or disabled either collider.
        if (!first || !second || !first->IsActiveAndEnabled() || !second->IsActiveAndEnabled()) continue;
        // Both sides are told, each receiving the other collider; the two locked pointers keep
        // them alive through both calls.
        DeliverTriggerEnter(*first, *second);
        DeliverTriggerEnter(*second, *first);
    }
}

void Physics::InputPhase() {
    Input& input = world.GetInput();
    // Before the first pointer event there is no pointer to hover with.
    if (input.PointerDown() || input.PointerHeld() || input.PointerUp() || !(input.PointerPosition() == Vec2{}))
        pointerSeen = true;
    auto hit = pointerSeen ? PointerTarget() : nullptr;
    // Hover goes first, so an object newly under the pointer hears enter before down.
    UpdateHover(hit);
    if (input.PointerDown()) {
        // Stored even when null, so a press on empty space forgets the previous object and its
        // release reaches nobody.
        pressed = hit;
        if (hit) SendToComponents(*hit, [](Component& c) { c.OnPointerDown(); });
    }
    if (input.PointerUp()) {
        // As a mouse-up: the object that got the press hears the release, wherever it happens.
        if (auto p = pressed.lock()) SendToComponents(*p, [](Component& c) { c.OnPointerUp(); });
        pressed.reset();
    }
}

std::shared_ptr<GameObject> Physics::PointerTarget() {
    // The first camera found is used if it is active; otherwise the first active one in the list,
    // and with none the pointer has no target.
    Camera* camera = world.FindObjectOfType<Camera>();
    if (camera && !camera->IsActiveAndEnabled()) {
        camera = nullptr;
        for (Camera* c : world.FindObjectsOfType<Camera>())
            if (c->IsActiveAndEnabled()) {
                camera = c;
                break;
            }
    }
    if (!camera) return nullptr;
    const Screen& screen = world.GetScreen();
    Ray ray = ScreenPointToRay(*camera, world.GetInput().PointerPosition(),
                               {static_cast<float>(screen.width), static_cast<float>(screen.height)});
    // A far plane of zero or less means no limit. The reach is measured along the ray, not as
    // depth in front of the camera.
    float reach = camera->farClipPlane > 0 ? camera->farClipPlane : std::numeric_limits<float>::infinity();
    // Pointer rays pass through triggers and the "Ignore Raycast" layer, as its name promises.
    auto hit = Raycast(ray, reach, LayerMask::EVERYTHING & ~(1 << IGNORE_RAYCAST_LAYER), false);
    return hit ? hit->collider->OwnerShared() : nullptr;
}

void Physics::UpdateHover(const std::shared_ptr<GameObject>& hit) {
    auto old = hovered.lock();
    // A destroyed object locks to null, so it gets no exit call, and null against null counts as
    // no change.
    if (old == hit) return;
    // Stored before the callbacks, so hovered already names the new object while they run.
    hovered = hit;
    if (old) SendToComponents(*old, [](Component& c) { c.OnPointerExit(); });
    if (hit) SendToComponents(*hit, [](Component& c) { c.OnPointerEnter(); });
}

Ray Physics::ScreenPointToRay(const Camera& camera, Vec2 screenPoint, Vec2 screenSize) {
    // A screen without area would divide by zero; it gets aspect 1 and a ray straight ahead
    // instead.
    bool sized = screenSize.x > 0 && screenSize.y > 0;
    float aspect = sized ? screenSize.x / screenSize.y : 1.0f;
    // At 180 degrees the tangent of the half angle would blow up, so the angle stops at 179.
    // Clamping would not reliably catch a NaN, hence the separate fallback to 60.
    float fov = std::isfinite(camera.fieldOfView) ? Clamp(camera.fieldOfView, 0.01f, 179.0f) : 60.0f;
    float tanHalf = std::tan(fov * DEG2RAD * 0.5f);
    // Normalised device coordinates: -1..1 across the screen, 0 at its centre.
    float nx = sized ? screenPoint.x / screenSize.x * 2 - 1 : 0;
    float ny = sized ? screenPoint.y / screenSize.y * 2 - 1 : 0;
    // A point on the plane one unit ahead. On an 800 by 600 screen with a 90 degree field of view,
    // pixel (800, 300) gives nx 1, ny 0 and so (1.333, 0, 1). The field of view is vertical;
    // aspect widens x only.
    Vec3 local{nx * tanHalf * aspect, ny * tanHalf, 1};
    auto owner = camera.OwnerShared();
    // A camera without an owner has no transform, so it looks along +z from the origin.
    if (!owner) return {{0, 0, 0}, local.Normalized()};
    const Transform& t = owner->GetTransform();
    // Only the rotation is applied, so the owner's scale cannot bend the ray. Normalizing keeps
    // Ray's unit length rule, since local is longer than 1 away from the screen's centre.
    return {t.Position(), (t.Rotation() * local).Normalized()};
}

}  // namespace engine
