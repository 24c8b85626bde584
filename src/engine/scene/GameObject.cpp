/*
 * Holds an object's components and its cached active-in-hierarchy flag. A change of activeSelf
 * recomputes that flag down the tree and copies it into each component, and the world is told only
 * afterwards, so it sees the new state throughout.
 */
#include "engine/scene/GameObject.h"

#include "engine/core/Log.h"
#include "engine/reflect/Reflector.h"
#include "engine/scene/World.h"

namespace engine {

GameObject::GameObject(std::string name) : name(std::move(name)), transform(*this) {}

// A component held elsewhere outlives its object, and reads inactive from then on.
GameObject::~GameObject() {
    for (auto& c : components) c->ownerActive = false;
}

void GameObject::Reflect(Reflector& r) {
    r.Field("name", name);
    r.Field("tag", tag);
    r.Field("layer", layer);
    r.Property<bool>(
        "active", [this] { return ActiveInHierarchy(); }, [this](bool v) { SetActive(v); });
    r.Property<bool>("activeSelf", [this] { return activeSelf; });
}

void GameObject::RefreshActiveInHierarchy() {
    const GameObject* parent = transform.Parent();
    bool now = activeSelf && (!parent || parent->activeInHierarchy);
    // Below an unchanged flag nothing changes either.
    if (now == activeInHierarchy) return;
    activeInHierarchy = now;
    for (auto& c : components) c->ownerActive = now;
    // Each child reads its parent's cached flag, so this object's own must be stored before going
    // down.
    for (auto& child : transform.Children()) child->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool value) {
    if (activeSelf == value) return;
    bool was = ActiveInHierarchy();
    activeSelf = value;
    RefreshActiveInHierarchy();
    bool now = ActiveInHierarchy();
    // Switching an object under an inactive parent changes activeSelf alone, so the world is not
    // called.
    if (world && was != now) world->Activate(*this, now);
}

void GameObject::Attach(std::shared_ptr<Component> c) {
    c->owner = std::static_pointer_cast<GameObject>(shared_from_this());
    c->ownerObject = this;
    c->ownerActive = activeInHierarchy;
    components.push_back(c);
    // The owner links and active flag are already set, so the world registers a component that can
    // reach its object.
    if (world && ActiveInHierarchy()) world->Register(*c);
}

bool GameObject::SendMessage(std::string_view message, const std::any& arg, bool requireReceiver) {
    bool handled = false;
    if (ActiveInHierarchy()) {
        // Handlers may add or destroy components while this runs. The copy keeps the loop valid,
        // and one added meanwhile does not get this message.
        auto snapshot = components;
        for (auto& c : snapshot)
            if (!c->destroyed && c->OnMessage(message, arg)) handled = true;
    }
    if (!handled && requireReceiver) Log::Error("SendMessage " + std::string(message) + " has no receiver on " + name);
    return handled;
}

}  // namespace engine
