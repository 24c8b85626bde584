/*
 * Keeps each object's local pose and derives the world pose on demand. Local setters mark the pose
 * and those below it stale, and WorldPose rebuilds from the nearest fresh ancestor down; world
 * setters first convert to local values through the parent. SetParent also moves the object
 * between child lists and the world's roots, then updates its world and active state.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

GameObject* Transform::Parent() const { return parent.lock().get(); }

void Transform::SetLocalPosition(Vec3 p) {
    localPosition = p;
    Invalidate();
}

void Transform::SetLocalRotation(Quat q) {
    localRotation = q.Normalized();
    Invalidate();
}

void Transform::SetLocalScale(Vec3 s) {
    localScale = s;
    Invalidate();
}

void Transform::Invalidate() {
    if (worldStale) return;
    worldStale = true;
    for (auto& child : children) child->GetTransform().Invalidate();
}

const Transform::Pose& Transform::WorldPose() const {
    if (!worldStale) return worldPose;
    if (const GameObject* p = Parent()) {
        const Pose& up = p->GetTransform().WorldPose();
        // Scale, then rotation, then offset: under an unrotated parent at x 10 with scale 2, a
        // local x of 1 lands at 12.
        worldPose.position = up.position + up.rotation * Vec3::Scale(up.scale, localPosition);
        worldPose.rotation = up.rotation * localRotation;
        worldPose.scale = Vec3::Scale(up.scale, localScale);
    } else {
        worldPose = {localPosition, localRotation, localScale};
    }
    // Reading the parent first leaves no fresh pose under a stale one, which Invalidate's early
    // stop relies on.
    worldStale = false;
    return worldPose;
}

void Transform::SetPosition(Vec3 p) {
    GameObject* parentObject = Parent();
    SetLocalPosition(parentObject ? parentObject->GetTransform().InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quat q) {
    GameObject* parentObject = Parent();
    SetLocalRotation(parentObject ? parentObject->GetTransform().Rotation().Inverse() * q : q);
}

void Transform::LookAt(Vec3 target) {
    Vec3 dir = target - Position();
    // A target closer than about a millionth of a unit gives no usable direction, so the rotation
    // stays.
    if (dir.SqrLength() > 1e-12f) SetRotation(Quat::LookRotation(dir));
}

Vec3 Transform::TransformPoint(Vec3 local) const { return Position() + Rotation() * Vec3::Scale(LossyScale(), local); }

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec3 s = LossyScale();
    Vec3 v = Rotation().Inverse() * (world - Position());
    // An axis scaled to 0 cannot be inverted and yields 0.
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}

void Transform::SetParent(GameObject* newParent, bool worldPositionStays) {
    // Held for the whole move, as leaving the old list may drop the last other owner.
    auto self = std::static_pointer_cast<GameObject>(owner.shared_from_this());
    for (GameObject* p = newParent; p; p = p->GetTransform().Parent())
        if (p == &owner) return;  // would make a cycle
    Vec3 pos = Position();
    Quat rot = Rotation();
    Vec3 scale = LossyScale();
    bool wasActive = owner.ActiveInHierarchy();
    World* world = owner.GetWorld();
    // Must come before parent.reset(): the world reads the parent to choose which list to remove
    // from.
    if (world)
        world->DetachFromParent(owner);
    else if (auto old = parent.lock()) {
        auto& sib = old->GetTransform().children;
        sib.erase(std::remove(sib.begin(), sib.end(), self), sib.end());
    }
    parent.reset();
    if (newParent) {
        parent = std::static_pointer_cast<GameObject>(newParent->shared_from_this());
        newParent->GetTransform().children.push_back(self);
    } else if (world) {
        world->roots.push_back(self);
    }
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
        Vec3 ps = newParent ? newParent->GetTransform().LossyScale() : Vec3{1, 1, 1};
        // A world scale of 4 under a parent scale of 2 becomes local 2; where the parent's is 0,
        // the world value is kept.
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        SetLocalScale({div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)});
    }
    // Without worldPositionStays no setter has run, and the pose read above still belongs to the
    // old parent.
    Invalidate();
    if (newParent && newParent->GetWorld() && newParent->GetWorld() != world)
        newParent->GetWorld()->SetWorldRecursive(owner);
    owner.RefreshActiveInHierarchy();
    bool nowActive = owner.ActiveInHierarchy();
    // Callbacks run only if the move changed the active state, once the object is in its new
    // place.
    if (owner.GetWorld() && wasActive != nowActive) owner.GetWorld()->Activate(owner, nowActive);
}

int Transform::SiblingIndex() const {
    auto p = parent.lock();
    if (!p) {
        World* w = owner.GetWorld();
        if (!w) return 0;
        auto& r = w->Roots();
        for (size_t i = 0; i < r.size(); i++)
            if (r[i].get() == &owner) return static_cast<int>(i);
        return 0;
    }
    auto& sib = p->GetTransform().children;
    for (size_t i = 0; i < sib.size(); i++)
        if (sib[i].get() == &owner) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto p = parent.lock();
    if (!p) return;
    auto& sib = p->GetTransform().children;
    auto it = std::find_if(sib.begin(), sib.end(), [&](auto& c) { return c.get() == &owner; });
    if (it == sib.end()) return;
    auto self = *it;
    sib.erase(it);
    // Clamped after the removal, so this is the final place: in A B C, moving A to 1 gives B A C.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, self);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

GameObject* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    GameObject* found = nullptr;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        found = nullptr;
        // The first child of that name is final: for "a/b", a second "a" is not tried when the
        // first lacks "b".
        for (auto& c : at->children)
            if (c->name == part) {
                found = c.get();
                break;
            }
        if (!found) return nullptr;
        at = &found->GetTransform();
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return found;
}

}  // namespace engine
