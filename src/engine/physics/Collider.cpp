/*
 * Gives each collider its creation serial, passes enable and disable events on to the physics
 * system of its world, and exposes the shape settings to a Reflector. Awake has to run before the
 * first switch is reported, because ColliderIndex sorts and searches its entries by serial.
 */
#include "engine/physics/Collider.h"

#include <atomic>

#include "engine/physics/Physics.h"
#include "engine/reflect/Reflector.h"
#include "engine/scene/World.h"

namespace engine {
namespace {
// Per process rather than per world: serials only need to be unique and increasing.
std::atomic<unsigned long long> nextSerial{1};
// Part of the snapshot key in ColliderIndex, so a switch in any world makes the others retake
// their shapes too.
std::atomic<unsigned long long> changeCount{0};

// The accessors keep a reference to v, so v must outlive them. Prefix "center" yields centerX,
// centerY and centerZ.
void ReflectVec3(Reflector& r, const char* prefix, Vec3& v) {
    std::string p(prefix);
    r.Property<float>(
        p + "X", [&v] { return v.x; }, [&v](float x) { v.x = x; });
    r.Property<float>(
        p + "Y", [&v] { return v.y; }, [&v](float y) { v.y = y; });
    r.Property<float>(
        p + "Z", [&v] { return v.z; }, [&v](float z) { v.z = z; });
}
}  // namespace

// Numbering starts at 1, leaving 0 for a collider that has not awoken. A clone copies the serial
// and gets its own here.
void Collider::Awake() { serial = nextSerial.fetch_add(1, std::memory_order_relaxed); }
void Collider::OnEnable() { Switched(true); }
void Collider::OnDisable() { Switched(false); }
// The world's queries keep their own list of the enabled colliders, so they hear of each switch.
void Collider::Switched(bool on) {
    // Counted even when no world or physics system is found below.
    changeCount.fetch_add(1, std::memory_order_relaxed);
    auto owner = OwnerShared();
    World* world = owner ? owner->GetWorld() : nullptr;
    if (Physics* physics = world ? world->System<Physics>() : nullptr) physics->ColliderSwitched(*this, on);
}

unsigned long long Collider::ChangeCount() { return changeCount.load(std::memory_order_relaxed); }

void Collider::ReflectCollider(Reflector& r) {
    r.Property<bool>(
        "enabled", [this] { return Enabled(); }, [this](bool v) { SetEnabled(v); });
    r.Field("isTrigger", isTrigger);
    ReflectVec3(r, "center", center);
}

void SphereCollider::Reflect(Reflector& r) {
    // Shared properties go first, then the shape's own.
    ReflectCollider(r);
    r.Field("radius", radius);
}

void BoxCollider::Reflect(Reflector& r) {
    ReflectCollider(r);
    ReflectVec3(r, "size", size);
}

void CapsuleCollider::Reflect(Reflector& r) {
    ReflectCollider(r);
    r.Field("radius", radius);
    r.Field("height", height);
    r.Field("direction", direction);
}

}  // namespace engine
