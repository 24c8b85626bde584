#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

// A collision shape on a scene object, in its local space (the world transform,
// scale included, applies). Triggers report contacts; disabled ones take no part.
class Collider : public Component {
public:
    Vec3 center{0, 0, 0};
    bool isTrigger = false;
    void ReflectCollider(Reflector& r);
    // Creation order, for the stable order of query results.
    unsigned long long Serial() const { return serial; }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Moves each time any collider of the process is switched on or off, so the
    // queries know to take their snapshot again.
    static unsigned long long ChangeCount();

private:
    void Switched(bool on);
    unsigned long long serial = 0;
};

class SphereCollider : public Collider {
public:
    static constexpr const char* TYPE_NAME = "SphereCollider";
    std::shared_ptr<Component> CloneComponent() const override { return std::make_shared<SphereCollider>(*this); }
    std::string TypeName() const override { return TYPE_NAME; }
    void Reflect(Reflector& r) override;
    float radius = 0.5f;
};

class BoxCollider : public Collider {
public:
    static constexpr const char* TYPE_NAME = "BoxCollider";
    std::shared_ptr<Component> CloneComponent() const override { return std::make_shared<BoxCollider>(*this); }
    std::string TypeName() const override { return TYPE_NAME; }
    void Reflect(Reflector& r) override;
    Vec3 size{1, 1, 1};
};

class CapsuleCollider : public Collider {
public:
    static constexpr const char* TYPE_NAME = "CapsuleCollider";
    std::shared_ptr<Component> CloneComponent() const override { return std::make_shared<CapsuleCollider>(*this); }
    std::string TypeName() const override { return TYPE_NAME; }
    void Reflect(Reflector& r) override;
    float radius = 0.5f;
    float height = 2;
    int direction = 1;  // 0 = X, 1 = Y, 2 = Z axis
};

}  // namespace engine
