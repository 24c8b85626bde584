/*
 * Keeps a component's enabled state, place on the update list and hosted tasks in step with its
 * object and world. Most calls lock the owner first and do nothing further when it is gone or
 * outside a world; Owner and GetWorld assert instead.
 */
#include "engine/scene/Component.h"

#include <cassert>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

GameObject& Component::Owner() const {
    assert(ownerObject && !owner.expired() && "component used after its object was destroyed");
    return *ownerObject;
}

World& Component::GetWorld() const {
    World* w = Owner().GetWorld();
    assert(w && "component of a template has no world");
    return *w;
}

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    auto o = owner.lock();
    // Before waking, or under an inactive object, only the flag changes and no hook runs here.
    if (!o || !o->InWorld() || !o->ActiveInHierarchy() || !awoken) return;
    if (value && !enableCalled) {
        // Set before the hook, so an OnEnable that disables its own component still gets its
        // OnDisable.
        enableCalled = true;
        o->GetWorld()->NoteUnstarted(*this);
        OnEnable();
    } else if (!value && enableCalled) {
        enableCalled = false;
        o->GetWorld()->Tasks().StopHost(this);
        OnDisable();
    }
}

void Component::PauseUpdates() { hasUpdate = false; }

void Component::ResumeUpdates() {
    hasUpdate = true;
    auto o = owner.lock();
    // A component paused and resumed while still on the list must not be added a second time.
    if (awoken && !listedForUpdate && o && o->InWorld()) o->GetWorld()->NoteResumed(*this);
}

std::string Component::ConsoleText() const {
    auto o = owner.lock();
    return o && o->ActiveInHierarchy() ? "shown" : "hidden";
}

bool Component::IsActiveAndEnabled() const { return enabled && !destroyed && ownerActive; }

TaskHandle Component::StartTask(Task task) {
    auto o = owner.lock();
    if (!o || !o->InWorld() || !IsActiveAndEnabled()) return {};  // an inactive host runs nothing
    World::Scope scope(*o->GetWorld());
    auto self = std::static_pointer_cast<Component>(shared_from_this());
    hostsTasks = true;
    return o->GetWorld()->Tasks().Start(std::move(task), self);
}

void Component::StopTask(const TaskHandle& handle) {
    if (auto o = owner.lock(); o && o->InWorld()) o->GetWorld()->Tasks().Stop(handle);
}

void Component::StopAllTasks() {
    if (auto o = owner.lock(); o && o->InWorld()) o->GetWorld()->Tasks().StopHost(this);
}

}  // namespace engine
