#pragma once
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class World;

// A node of the scene: name, tag, layer, active flag, transform and components.
class GameObject final : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    std::string TypeName() const override { return "GameObject"; }
    std::string ConsoleText() const override { return ActiveInHierarchy() ? "shown" : "hidden"; }
    void Reflect(Reflector& r) override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool hideInHierarchy = false;

    Transform& GetTransform() { return transform; }
    const Transform& GetTransform() const { return transform; }
    bool ActiveSelf() const { return activeSelf; }
    // Kept up to date on every SetActive and re-parenting, so the per-frame checks cost nothing.
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool value);
    // Null for templates, which live outside every world.
    World* GetWorld() const { return world; }
    bool InWorld() const { return world != nullptr; }

    template <class T, class... Args>
    std::shared_ptr<T> AddComponent(Args&&... args) {
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        Attach(c);
        return c;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::shared_ptr<T> GetComponentShared() const {
        for (auto& c : components)
            if (auto t = std::dynamic_pointer_cast<T>(c)) return t;
        return nullptr;
    }
    // Depth-first over this object and its descendants.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    const std::vector<std::shared_ptr<Component>>& Components() const { return components; }

    // Calls the operation `name` on every component of this object that has it.
    // Returns whether any did; logs an error when none did and one is required.
    bool SendMessage(std::string_view message, const std::any& arg = {}, bool requireReceiver = true);

private:
    friend class World;
    friend class Transform;
    void Attach(std::shared_ptr<Component> c);
    // Recomputes the cached flag here and below after this object's flag or parent changed.
    void RefreshActiveInHierarchy();
    template <class F>
    void VisitTree(bool includeInactive, F&& f) const;

    Transform transform;
    bool activeSelf = true;
    bool activeInHierarchy = true;
    World* world = nullptr;
    std::vector<std::shared_ptr<Component>> components;
};

template <class F>
void GameObject::VisitTree(bool includeInactive, F&& f) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    f(*this);
    for (auto& child : transform.Children()) child->VisitTree(includeInactive, f);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    VisitTree(includeInactive, [&](const GameObject& o) {
        if (!found) found = o.GetComponent<T>();
    });
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    VisitTree(includeInactive, [&](const GameObject& o) {
        for (auto& c : o.components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    });
    return out;
}

}  // namespace engine
