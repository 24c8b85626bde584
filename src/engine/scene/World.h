#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/resources/ResourceRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RootSearch.h"
#include "engine/scene/Screen.h"
#include "engine/scene/SingletonSlot.h"
#include "engine/scene/WorldOptions.h"
#include "engine/scene/WorldSystem.h"
#include "engine/services/ServiceHub.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/time/Time.h"

namespace engine {

class TweenManager;

// Everything one run of the game lives in: scene, clocks, tasks, tweens, store.
class World {
public:
    explicit World(WorldOptions options);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world being stepped or set up; managers' singleton accessors use it.
    static World* Current();
    class Scope {
    public:
        explicit Scope(World& w);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        World* previous;
    };

    Time& GetTime() { return time; }
    Random& GetRandom() { return random; }
    PreferenceStore& Prefs() { return prefs; }
    TaskScheduler& Tasks() { return tasks; }
    TweenManager& Tweens() { return *tweens; }
    DeviceClock& Clock() { return clock; }
    ResourceRegistry& Resources() { return resources; }
    Screen& GetScreen() { return screen; }
    Input& GetInput() { return input; }
    ServiceHub& Services() { return services; }
    // The game asks to close; the front end ends the run after the quit flush.
    void RequestQuit() { quitRequested = true; }
    bool QuitRequested() const { return quitRequested; }
    // The store was replaced whole (an imported save): the front end builds a new world
    // on it without the quit flush, which would write the old game back over it.
    void RequestRestart() { restartRequested = true; }
    bool RestartRequested() const { return restartRequested; }
    Instant Now() const { return clock.Now(time.realtimeSinceStartup); }

    std::shared_ptr<GameObject> CreateObject(std::string name, GameObject* parent = nullptr);
    // Copies a template tree; references inside it point at the copy's own objects.
    std::shared_ptr<GameObject> Instantiate(const GameObject& source, GameObject* parent = nullptr,
                                            bool worldPositionStays = false);
    // Destroyed at the end of the frame, with the children.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    const std::vector<std::shared_ptr<GameObject>>& Roots() const { return roots; }

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    GameObject* FindObjectByName(std::string_view name) const;
    // Components the engine looks up every frame register here when they wake,
    // so the lookup need not walk the scene. Live ones come back in waking order.
    // The lists hold them (no reference counting per lookup) until the next sweep
    // after their destruction.
    template <class T>
    void Track(T& component) {
        tracked[std::type_index(typeid(T))].push_back(component.shared_from_this());
    }
    template <class T>
    std::vector<T*> Tracked() const;

    // One frame of `realSeconds` of real time, in the phase order of the engine.
    void Step(double realSeconds);
    // The application quits: quit callbacks, then the store is flushed.
    void Quit();

    // Where a system runs within each phase of Step, first to last; see Step for why.
    enum class SystemSlot { SERVICES, PHYSICS, UI, ANIMATION, OVERLAY };
    // Systems of one slot run in the order they were added.
    void AddSystem(SystemSlot slot, std::shared_ptr<WorldSystem> system);
    template <class S>
    S* System() const {
        for (auto& s : systems)
            if (auto* t = dynamic_cast<S*>(s.get())) return t;
        return nullptr;
    }

    // Per-type state of the managers' singleton accessors.
    using SingletonSlot = engine::SingletonSlot;
    // Slots never move once made, so a caller may keep one for this world's Id().
    SingletonSlot& Singleton(std::type_index type) { return singletons[type]; }
    // Unique among the worlds of this run, unlike an address, which a later world may reuse.
    uint64_t Id() const { return id; }
    bool Quitting() const { return quitting; }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    void Activate(GameObject& object, bool active);
    void Register(Component& c);
    void RunDestroy(GameObject& object);
    void RunDestroy(Component& c);
    void DetachFromParent(GameObject& object);
    void SetWorldRecursive(GameObject& object);
    void PhysicsPhase();
    void StartPhase();
    void UpdatePhase();
    void DestroyPhase();
    void Compact();
    // Puts a component that may start on the list the start phase looks at.
    void NoteUnstarted(Component& c);
    // Puts a resumed component back on the update list, in waking order, before the next update phase.
    void NoteResumed(Component& c);
    void ListResumed();

    Time time;
    Random random;
    PreferenceStore prefs;
    DeviceClock clock;
    ResourceRegistry resources;
    Screen screen;
    Input input;
    ServiceHub services;
    bool quitRequested = false;
    bool restartRequested = false;
    TaskScheduler tasks;
    std::unique_ptr<TweenManager> tweens;
    std::vector<std::shared_ptr<GameObject>> roots;
    std::vector<std::weak_ptr<Component>> components;  // creation order
    // Subsequences of `components` in the same order: not yet started, and with the hook overridden.
    std::vector<std::weak_ptr<Component>> unstarted;
    // Kept with its waking order, so lists merge without looking at the components.
    // Held, not watched: the update pass then costs no reference counting, and a
    // destroyed component (flagged at once) is let go at the next sweep.
    struct Listed {
        uint64_t sequence;
        std::shared_ptr<Component> component;
    };
    std::vector<Listed> updaters;
    std::vector<std::weak_ptr<Component>> fixedUpdaters;
    std::vector<Listed> resumed;
    std::unordered_map<std::type_index, std::vector<std::shared_ptr<Object>>> tracked;
    bool unstartedInOrder = true;
    uint64_t nextSequence = 0;
    size_t destroyedSinceCompact = 0;
    size_t pausedSinceCompact = 0;
    std::vector<std::weak_ptr<Object>> pendingDestroy;
    std::vector<std::shared_ptr<WorldSystem>> systems;  // by slot
    std::vector<SystemSlot> systemSlots;                // beside `systems`
    std::unordered_map<std::type_index, SingletonSlot> singletons;
    bool quitting = false;
    uint64_t id;
};

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    return FindInRoots<T>(roots, includeInactive);
}

template <class T>
std::vector<T*> World::Tracked() const {
    std::vector<T*> out;
    auto it = tracked.find(std::type_index(typeid(T)));
    if (it == tracked.end()) return out;
    out.reserve(it->second.size());
    for (auto& o : it->second)
        if (!o->Destroyed()) out.push_back(static_cast<T*>(o.get()));
    return out;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    return FindAllInRoots<T>(roots, includeInactive);
}

}  // namespace engine
