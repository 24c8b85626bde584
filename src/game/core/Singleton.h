#pragma once
#include <mutex>
#include <string>
#include <typeindex>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace game {

// Base of the managers: `Instance()` finds the one component of type T in the
// world being stepped, creating "(singleton) T" when there is none, and
// returns nothing once a T has been destroyed. Subclasses that override
// OnDestroy must call Singleton<T>::OnDestroy().
template <class T>
class Singleton : public engine::Behaviour<T> {
public:
    static T* Instance();
    // The live T of the world being stepped, or nullptr; never creates one.
    // Kept once found, so per-frame callers never walk the scene.
    static T* Find(engine::World* world = engine::World::Current());
    void OnDestroy() override;
    // Kept across scene changes; the game has one scene, so this is only recorded.
    bool DontDestroyOnLoad() const { return dontDestroyOnLoad; }

private:
    // The world's slot of T, kept for the last world asked: the per-frame callers
    // would otherwise hash the type's name on every call.
    static engine::World::SingletonSlot& SlotOf(engine::World& world) {
        thread_local uint64_t keptWorld = 0;
        thread_local engine::World::SingletonSlot* kept = nullptr;
        if (keptWorld != world.Id() || !kept) {
            kept = &world.Singleton(std::type_index(typeid(T)));
            keptWorld = world.Id();
        }
        return *kept;
    }
    static std::recursive_mutex& Lock() {
        static std::recursive_mutex lock;
        return lock;
    }
    bool dontDestroyOnLoad = false;
};

template <class T>
T* Singleton<T>::Instance() {
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    auto& slot = SlotOf(*world);
    if (slot.applicationIsQuitting) return nullptr;
    std::lock_guard guard(Lock());
    if (auto live = slot.instance.lock()) return static_cast<T*>(live.get());
    auto found = world->FindObjectsOfType<T>();
    if (!found.empty()) {
        T* first = found.front();
        slot.instance = std::static_pointer_cast<engine::Component>(first->shared_from_this());
        if (found.size() >= 2) first->dontDestroyOnLoad = true;
        return first;
    }
    auto object = world->CreateObject(std::string("(singleton) ") + T::TYPE_NAME);
    auto created = object->template AddComponent<T>();
    created->dontDestroyOnLoad = true;
    slot.instance = created;
    return created.get();
}

template <class T>
T* Singleton<T>::Find(engine::World* world) {
    if (!world) return nullptr;
    auto& slot = SlotOf(*world);
    if (auto live = slot.instance.lock(); live && !live->Destroyed()) return static_cast<T*>(live.get());
    T* found = world->FindObjectOfType<T>(true);
    if (found) slot.instance = std::static_pointer_cast<engine::Component>(found->shared_from_this());
    return found;
}

template <class T>
void Singleton<T>::OnDestroy() {
    if (auto owner = this->OwnerShared(); owner && owner->GetWorld())
        owner->GetWorld()->Singleton(std::type_index(typeid(T))).applicationIsQuitting = true;
}

}  // namespace game
