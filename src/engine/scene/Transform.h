#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

// Placement of a scene object relative to its parent; owns the children.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner(owner) {}

    Vec3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(Vec3 p);
    Quat LocalRotation() const { return localRotation; }
    void SetLocalRotation(Quat q);
    Vec3 LocalEulerAngles() const { return localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(Quat::Euler(e)); }
    Vec3 LocalScale() const { return localScale; }
    void SetLocalScale(Vec3 s);

    // The world pose is kept from its last reading until this transform or one
    // above it changes, so reading it every frame costs nothing for what stands still.
    struct Pose {
        Vec3 position;
        Quat rotation;
        Vec3 scale{1, 1, 1};
    };
    const Pose& WorldPose() const;
    Vec3 Position() const { return WorldPose().position; }
    void SetPosition(Vec3 p);
    Quat Rotation() const { return WorldPose().rotation; }
    void SetRotation(Quat q);
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
    Vec3 LossyScale() const { return WorldPose().scale; }
    Vec3 Forward() const { return Rotation() * Vec3{0, 0, 1}; }
    Vec3 Right() const { return Rotation() * Vec3{1, 0, 0}; }
    Vec3 Up() const { return Rotation() * Vec3{0, 1, 0}; }
    void LookAt(Vec3 target);
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    GameObject* Parent() const;
    // Without a parent the local pose is the world pose.
    bool IsRoot() const { return parent.expired(); }
    std::shared_ptr<GameObject> ParentShared() const { return parent.lock(); }
    // Moves under `newParent` (nullptr: the scene root), keeping the world pose when asked.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    size_t ChildCount() const { return children.size(); }
    GameObject& Child(size_t i) const { return *children.at(i); }
    const std::vector<std::shared_ptr<GameObject>>& Children() const { return children; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    // Finds a descendant by a "/"-separated path of names.
    GameObject* Find(std::string_view path) const;

private:
    friend class GameObject;
    friend class World;
    // Marks this pose and every one below it as stale. A stale pose has only
    // stale poses below it, so the walk stops at the first one already stale.
    void Invalidate();

    GameObject& owner;
    Vec3 localPosition;
    Quat localRotation;
    Vec3 localScale{1, 1, 1};
    mutable Pose worldPose;
    mutable bool worldStale = true;
    std::weak_ptr<GameObject> parent;
    std::vector<std::shared_ptr<GameObject>> children;
};

}  // namespace engine
