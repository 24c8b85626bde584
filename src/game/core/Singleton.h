#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>

#include "engine/scene/GameObject.h"
#include "engine/scene/RootSearch.h"
#include "engine/scene/SingletonSlot.h"

namespace game {

// Logs that `typeName`::Instance() was called with no world in scope.
void ReportNoWorld(const char* typeName);

// Base of the managers: `Instance()` finds the one component of type T in the
// world being stepped, creating "(singleton) T" when there is none, and
// returns nothing once a T has been destroyed. Subclasses that override
// OnDestroy must call Singleton<T>::OnDestroy().
// Trap: "the world being stepped" is the one a World::Scope names. Code run
// outside every Scope (a test, a front end's callback) finds no world, gets
// nullptr and does nothing; Instance() then logs an error naming T.
template <class T>
class Singleton : public engine::Behaviour<T> {
public:
    static T* Instance();
    // The live T of the world being stepped, or nullptr; never creates one.
    // Kept once found, so per-frame callers never walk the scene.
    static T* Find(engine::World* world = engine::singletons::CurrentWorld());
    void OnDestroy() override;
    // Kept across scene changes; the game has one scene, so this is only recorded.
    bool DontDestroyOnLoad() const { return dontDestroyOnLoad; }

private:
    // For the last world asked: the world's slot of T (the per-frame callers would
    // otherwise hash the type's name on every call) and the manager Instance last
    // gave, with a handle that tells, without touching any count, whether it is
    // still the slot's live one.
    struct Kept {
        uint64_t world = 0;
        engine::SingletonSlot* slot = nullptr;
        T* manager = nullptr;
        std::weak_ptr<engine::Component> handle;
    };
    static Kept& KeptFor(engine::World& world) {
        thread_local Kept kept;
        uint64_t id = engine::singletons::WorldId(world);
        if (kept.world != id || !kept.slot) {
            kept = Kept{id, &engine::singletons::SlotOf(world, std::type_index(typeid(T))), nullptr, {}};
        }
        return kept;
    }
    static engine::SingletonSlot& SlotOf(engine::World& world) { return *KeptFor(world).slot; }
    static T* Keep(Kept& kept, T* manager) {
        kept.manager = manager;
        kept.handle = kept.slot->instance;
        return manager;
    }
    // The same control block: the same object, compared without locking either handle.
    static bool Same(const std::weak_ptr<engine::Component>& a, const std::weak_ptr<engine::Component>& b) {
        return !a.owner_before(b) && !b.owner_before(a);
    }
    static std::recursive_mutex& Lock() {
        static std::recursive_mutex lock;
        return lock;
    }
    bool dontDestroyOnLoad = false;
};

template <class T>
T* Singleton<T>::Instance() {
    engine::World* world = engine::singletons::CurrentWorld();
    if (!world) {
        ReportNoWorld(T::TYPE_NAME);
        return nullptr;
    }
    Kept& kept = KeptFor(*world);
    auto& slot = *kept.slot;
    if (slot.applicationIsQuitting) return nullptr;
    // About 760 calls a frame land here: the manager given last time is still the
    // slot's and alive. Only finding or creating one takes the lock.
    if (kept.manager && !slot.instance.expired() && Same(kept.handle, slot.instance)) return kept.manager;
    std::lock_guard guard(Lock());
    if (auto live = slot.instance.lock()) return Keep(kept, static_cast<T*>(live.get()));
    auto found = engine::FindAllInRoots<T>(engine::singletons::Roots(*world), false);
    if (!found.empty()) {
        T* first = found.front();
        slot.instance = std::static_pointer_cast<engine::Component>(first->shared_from_this());
        if (found.size() >= 2) first->dontDestroyOnLoad = true;
        return Keep(kept, first);
    }
    auto object = engine::singletons::CreateObject(*world, std::string("(singleton) ") + T::TYPE_NAME);
    auto created = object->template AddComponent<T>();
    created->dontDestroyOnLoad = true;
    slot.instance = created;
    return Keep(kept, created.get());
}

template <class T>
T* Singleton<T>::Find(engine::World* world) {
    if (!world) return nullptr;
    auto& slot = SlotOf(*world);
    if (auto live = slot.instance.lock(); live && !live->Destroyed()) return static_cast<T*>(live.get());
    T* found = engine::FindInRoots<T>(engine::singletons::Roots(*world), true);
    if (found) slot.instance = std::static_pointer_cast<engine::Component>(found->shared_from_this());
    return found;
}

template <class T>
void Singleton<T>::OnDestroy() {
    if (auto owner = this->OwnerShared(); owner && owner->GetWorld())
        engine::singletons::SlotOf(*owner->GetWorld(), std::type_index(typeid(T))).applicationIsQuitting = true;
}

}  // namespace game
