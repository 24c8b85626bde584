#include "engine/scene/World.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/reflect/Reflector.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {
// One per thread, so worlds stepped on different threads do not see each other here.
thread_local World* currentWorld = nullptr;

uint64_t NextWorldId() {
    static std::atomic<uint64_t> next{1};
    // Atomic, so worlds created on several threads at once still get different numbers.
    return next++;
}

// Points references that lead into the copied tree at the copy's own objects.
class RefRemapper final : public Reflector {
public:
    explicit RefRemapper(const std::unordered_map<const Object*, std::shared_ptr<Object>>& map) : map(map) {}
    // Plain values were already carried over by the clone, so only the reference callbacks do
    // anything.
    void Member(std::string_view, Getter, Setter) override {}
    void ValueList(std::string_view, size_t, std::function<Value(size_t)>,
                   std::function<bool(size_t, const Value&)>) override {}
    void Method(std::string_view, std::function<void()>) override {}
    void Reference(std::string_view, RefBase& ref) override { Remap(ref); }
    void ReferenceList(std::string_view, size_t count, ElementRef element) override {
        for (size_t i = 0; i < count; i++)
            if (RefBase* r = element(i)) Remap(*r);
    }

private:
    void Remap(RefBase& ref) {
        auto target = ref.LockObject();
        if (!target) return;
        auto it = map.find(target.get());
        // A target outside the copied tree is not in the map, so the copy goes on pointing at the
        // same outside object as the source.
        if (it != map.end()) ref.SetObject(it->second);
    }
    const std::unordered_map<const Object*, std::shared_ptr<Object>>& map;
};

// A component's copy and the references its copying made.
struct CopiedComponent {
    std::shared_ptr<Component> copy;
    std::vector<RefBase*> refs;
};

// A reference Reflect() does not list is copied as it stands: one into the
// template tree then still points there after the remap. Said once per component.
void WarnOfTemplateRefs(const CopiedComponent& copied,
                        const std::unordered_map<const Object*, std::shared_ptr<Object>>& map) {
    for (RefBase* ref : copied.refs) {
        auto target = ref->LockObject();
        if (!target || !map.contains(target.get())) continue;
        Log::Error("Instantiate: " + Describe(*copied.copy) + " holds a reference to " + Describe(*target) +
                   " of the template that its Reflect() does not list; the copy still points into the template");
        return;
    }
}

std::shared_ptr<GameObject> CopyTree(const GameObject& src,
                                     std::unordered_map<const Object*, std::shared_ptr<Object>>& map,
                                     std::vector<CopiedComponent>& copies) {
    auto copy = std::make_shared<GameObject>(src.name);
    copy->tag = src.tag;
    copy->layer = src.layer;
    copy->hideInHierarchy = src.hideInHierarchy;
    map[&src] = copy;
    Transform& t = copy->GetTransform();
    const Transform& st = src.GetTransform();
    t.SetLocalPosition(st.LocalPosition());
    t.SetLocalRotation(st.LocalRotation());
    t.SetLocalScale(st.LocalScale());
    for (auto& c : src.Components()) {
        RefBase::CopyWatch watch;
        auto cc = c->CloneComponent();
        map[c.get()] = cc;
        copies.push_back({cc, watch.Copies()});
    }
    for (auto& child : st.Children()) {
        auto cc = CopyTree(*child, map, copies);
        cc->GetTransform().SetParent(copy.get(), false);
    }
    if (!src.ActiveSelf()) copy->SetActive(false);
    return copy;
}
}  // namespace

World::World(WorldOptions options)
    : random(options.seed),
      prefs(options.dataFolder),
      clock(options.clockStart),
      screen(options.screen),
      tweens(std::make_unique<TweenManager>()),
      id(NextWorldId()) {}

World::~World() {
    // Destructors and ending tasks may ask for the current world, so it is set for the whole
    // teardown.
    Scope scope(*this);
    tasks.StopAll();  // coroutine frames may hold objects: end them first
    roots.clear();
}

World* World::Current() { return currentWorld; }
// Scopes nest: each remembers the world before it and puts it back, so work in one world may call
// into another.
World::Scope::Scope(World& w) : previous(currentWorld) { currentWorld = &w; }
World::Scope::~Scope() { currentWorld = previous; }

std::shared_ptr<GameObject> World::CreateObject(std::string name, GameObject* parent) {
    auto o = std::make_shared<GameObject>(std::move(name));
    o->world = this;
    if (parent)
        o->GetTransform().SetParent(parent, false);
    else
        roots.push_back(o);
    return o;
}

std::shared_ptr<GameObject> World::Instantiate(const GameObject& source, GameObject* parent, bool worldPositionStays) {
    Scope scope(*this);
    std::unordered_map<const Object*, std::shared_ptr<Object>> map;
    std::vector<CopiedComponent> copies;
    auto copy = CopyTree(source, map, copies);
    // Owners are set before remapping so components can be reached from their objects.
    for (auto& [src, obj] : map)
        if (auto go = std::dynamic_pointer_cast<GameObject>(obj)) {
            auto* srcGo = static_cast<const GameObject*>(src);
            for (auto& c : srcGo->Components()) {
                auto cc = std::static_pointer_cast<Component>(map[c.get()]);
                cc->owner = go;
                cc->ownerObject = go.get();
                cc->ownerActive = go->ActiveInHierarchy();
                go->components.push_back(cc);
            }
        }
    RefRemapper remap(map);
    for (auto& c : copies) {
        c.copy->Reflect(remap);
        WarnOfTemplateRefs(c, map);
    }
    SetWorldRecursive(*copy);
    roots.push_back(copy);
    if (parent) copy->GetTransform().SetParent(parent, worldPositionStays);
    if (copy->ActiveInHierarchy()) Activate(*copy, true);
    return copy;
}

void World::SetWorldRecursive(GameObject& object) {
    object.world = this;
    for (auto& c : object.GetTransform().Children()) SetWorldRecursive(*c);
}

void World::Register(Component& c) {
    if (c.awoken || c.destroyed) return;
    // Set before Awake runs, so a hook that switches its own object off and on does not register
    // the component twice.
    c.awoken = true;
    auto self = std::static_pointer_cast<Component>(c.shared_from_this());
    c.sequence = nextSequence++;
    components.push_back(self);
    NoteUnstarted(c);
    // Sequence numbers rise, so adding at the end keeps this list sorted, which the merge in
    // ListResumed depends on.
    updaters.push_back({c.sequence, self});
    c.listedForUpdate = true;
    fixedUpdaters.push_back(self);
    c.Awake();
    // Awake may have disabled the component or switched its object off or on, so the state is read
    // again. enableCalled shows whether a nested call already ran OnEnable.
    auto o = c.owner.lock();
    if (c.enabled && !c.enableCalled && !c.destroyed && o && o->ActiveInHierarchy()) {
        c.enableCalled = true;
        c.OnEnable();
    }
}

void World::Activate(GameObject& object, bool active) {
    auto keep = object.shared_from_this();
    auto snapshot = object.components;
    for (auto& c : snapshot) {
        if (c->destroyed || object.ActiveInHierarchy() != active) continue;
        if (active) {
            if (!c->awoken)
                Register(*c);
            else if (c->enabled && !c->enableCalled) {
                c->enableCalled = true;
                NoteUnstarted(*c);
                c->OnEnable();
            }
        } else if (c->enableCalled) {
            c->enableCalled = false;
            tasks.StopHost(c.get());
            c->OnDisable();
        }
    }
    auto children = object.GetTransform().Children();
    for (auto& child : children)
        if (child->ActiveSelf()) Activate(*child, active);
}

void World::AddSystem(SystemSlot slot, std::shared_ptr<WorldSystem> system) {
    auto at = std::upper_bound(systemSlots.begin(), systemSlots.end(), slot) - systemSlots.begin();
    systemSlots.insert(systemSlots.begin() + at, slot);
    systems.insert(systems.begin() + at, std::move(system));
}

// Only queued: the target keeps running and reads as alive until DestroyPhase. The weak handle
// does not keep it from going earlier.
void World::Destroy(GameObject& object) { pendingDestroy.push_back(object.weak_from_this()); }
void World::Destroy(Component& component) { pendingDestroy.push_back(component.weak_from_this()); }

void World::NoteUnstarted(Component& c) {
    if (c.started || c.destroyed) return;
    unstarted.push_back(std::static_pointer_cast<Component>(c.shared_from_this()));
    // Switching off and on again may add a second entry out of order, so StartPhase is told to
    // sort and remove duplicates.
    unstartedInOrder = false;
}

void World::NoteResumed(Component& c) {
    // Marked at once although it waits in the resumed list, so a second resume in the same frame
    // adds nothing.
    c.listedForUpdate = true;
    resumed.push_back({c.sequence, std::static_pointer_cast<Component>(c.shared_from_this())});
}

void World::ListResumed() {
    if (resumed.empty()) return;
    // Both lists in waking order, so updates keep the order of the components.
    auto earlier = [](const Listed& a, const Listed& b) { return a.sequence < b.sequence; };
    std::sort(resumed.begin(), resumed.end(), earlier);
    std::vector<Listed> merged;
    merged.reserve(updaters.size() + resumed.size());
    std::merge(std::make_move_iterator(updaters.begin()), std::make_move_iterator(updaters.end()),
               std::make_move_iterator(resumed.begin()), std::make_move_iterator(resumed.end()),
               std::back_inserter(merged), earlier);
    // Merging keeps the waking order without sorting the long list again: 1, 4, 9 with resumed 7
    // and 2 becomes 1, 2, 4, 7, 9.
    updaters = std::move(merged);
    resumed.clear();
}

void World::RunDestroy(Component& c) {
    if (c.destroyed) return;
    // Set first, so a repeated request returns at once and OnDisable can no longer start a task on
    // this component.
    c.destroyed = true;
    destroyedSinceCompact++;
    tasks.StopHost(&c);
    if (c.enableCalled) {
        c.enableCalled = false;
        c.OnDisable();
    }
    // A component that never woke has nothing to undo and gets no OnDestroy.
    if (c.awoken) c.OnDestroy();
}

void World::RunDestroy(GameObject& object) {
    auto keep = object.shared_from_this();
    // Callbacks may attach components or move children, so both lists are walked as copies.
    auto snapshot = object.components;
    for (auto& c : snapshot) RunDestroy(*c);
    auto children = object.GetTransform().Children();
    for (auto& child : children) RunDestroy(*child);
    object.destroyed = true;  // after the callbacks, which may still read the tree
}

void World::DetachFromParent(GameObject& object) {
    auto self = object.shared_from_this();
    if (auto p = object.GetTransform().parent.lock()) {
        auto& sib = p->GetTransform().children;
        sib.erase(std::remove_if(sib.begin(), sib.end(), [&](auto& c) { return c.get() == &object; }), sib.end());
    } else {
        roots.erase(std::remove_if(roots.begin(), roots.end(), [&](auto& c) { return c.get() == &object; }),
                    roots.end());
    }
}

GameObject* World::FindObjectByName(std::string_view name) const {
    GameObject* found = nullptr;
    for (auto& root : roots) {
        // Searches active objects only, roots in order and each tree depth-first. Once something
        // is found, the rest of that tree is still visited but cannot replace it.
        root->VisitTree(false, [&](const GameObject& o) {
            if (!found && o.name == name) found = const_cast<GameObject*>(&o);
        });
        if (found) break;
    }
    return found;
}

void World::Step(double realSeconds) {
    Scope scope(*this);
    // (1) clocks: game time is capped per frame so a stall never jumps a round ahead
    double capped = std::min(std::max(realSeconds, 0.0), Time::MAX_FRAME_SECONDS);
    time.frameCount++;
    time.unscaledDeltaTime = static_cast<float>(realSeconds);
    time.realtimeSinceStartup += realSeconds;
    time.deltaTime = static_cast<float>(capped * time.timeScale);
    time.time += time.deltaTime;
    // (2) physics steps run on game time, so none run while the time scale is 0
    time.fixedAccumulator += time.deltaTime;
    while (time.fixedAccumulator >= Time::FIXED_DELTA_TIME - 1e-9) {
        time.fixedAccumulator -= Time::FIXED_DELTA_TIME;
        PhysicsPhase();
    }
    // (3) input before behaviour so a tap is seen by this frame's updates. By slot:
    // SERVICES first, so a video's outcome is seen this frame as a tap is; PHYSICS
    // before UI: colliders hear the pointer on the scene as it was drawn, before a
    // UI click opens a screen over it.
    input.BeginFrame();
    for (auto& s : std::vector(systems)) s->InputPhase();
    StartPhase();                                                            // (4)
    UpdatePhase();                                                           // (5)
    tasks.StepFrame(time.time, time.realtimeSinceStartup, time.frameCount);  // (6)
    tweens->Step(time.deltaTime, time.unscaledDeltaTime);                    // (7)
    // (8) ANIMATION, then OVERLAY: a card the front end lays over the frame reads
    // the scene as this frame's animation left it.
    for (auto& s : std::vector(systems)) s->AnimationPhase();
    DestroyPhase();  // (9)
}

void World::PhysicsPhase() {
    // Counted first, so a load requested during this step completes on a later one.
    resources.OnPhysicsStep();
    // Components woken during the phase wait for the next one, as they have not started.
    for (size_t i = 0, n = fixedUpdaters.size(); i < n; i++)
        if (auto c = fixedUpdaters[i].lock(); c && c->hasFixedUpdate && c->started && c->IsActiveAndEnabled()) {
            c->FixedUpdate();
            // The bare hook clears its flag when called, so a component without its own
            // FixedUpdate costs one call and then counts towards the next sweep.
            if (!c->hasFixedUpdate) pausedSinceCompact++;
        }
    for (auto& s : std::vector(systems)) s->PhysicsStep();
    tasks.StepPhysics(time.time, time.realtimeSinceStartup, time.frameCount);
}

void World::StartPhase() {
    // Only components that woke or came back since hold a place here; they start in
    // the order they woke, as if every component were looked at.
    if (!unstartedInOrder) {
        // Must precede the sort, whose comparison locks both handles and reads through them
        // without a check.
        std::erase_if(unstarted, [](auto& w) { return w.expired(); });
        auto bySequence = [](auto& a, auto& b) { return a.lock()->sequence < b.lock()->sequence; };
        auto same = [](auto& a, auto& b) { return a.lock() == b.lock(); };
        std::stable_sort(unstarted.begin(), unstarted.end(), bySequence);
        // Entries of one component share a sequence number and so stand side by side after
        // sorting, which is what unique needs.
        unstarted.erase(std::unique(unstarted.begin(), unstarted.end(), same), unstarted.end());
        unstartedInOrder = true;
    }
    // Indexed, not iterated: a Start may wake more components, which start next frame.
    for (size_t i = 0, n = unstarted.size(); i < n; i++)
        if (auto c = unstarted[i].lock(); c && !c->started && c->IsActiveAndEnabled()) {
            // Set before the call, so a Start that disables and enables its own component does not
            // queue it a second time.
            c->started = true;
            c->Start();
        }
    // The inactive and disabled leave; activation and enabling bring them back.
    std::erase_if(unstarted, [](auto& w) {
        auto c = w.lock();
        return !c || c->started || !c->IsActiveAndEnabled();
    });
}

void World::UpdatePhase() {
    // Done before the walk, so a component resumed during an update joins the list in the next
    // frame.
    ListResumed();
    for (size_t i = 0, n = updaters.size(); i < n; i++)
        // The list holds each component, and nothing leaves it before the sweep.
        if (Component* c = updaters[i].component.get(); c->hasUpdate && c->started && c->IsActiveAndEnabled()) {
            // An update may wake others and so move the list's storage. The component itself stays
            // where it is, and the loop does not touch the old storage again.
            c->Update();
            if (!c->hasUpdate) pausedSinceCompact++;  // a bare hook, or a component that paused
        }
}

void World::DestroyPhase() {
    // Destroy callbacks may destroy more; a bounded number of rounds keeps a loop from hanging.
    for (int round = 0; round < 16 && !pendingDestroy.empty(); round++) {
        // Taken out whole, so requests made by the callbacks form the next round. What is left
        // after sixteen rounds waits for the next frame.
        auto batch = std::move(pendingDestroy);
        pendingDestroy.clear();
        for (auto& w : batch) {
            auto o = w.lock();
            if (!o) continue;
            if (auto go = std::dynamic_pointer_cast<GameObject>(o)) {
                // Callbacks run while the object still hangs in the tree, so they can reach its
                // parent; it is taken out afterwards.
                RunDestroy(*go);
                DetachFromParent(*go);
            } else if (auto c = std::dynamic_pointer_cast<Component>(o)) {
                RunDestroy(*c);
                if (auto owner = c->owner.lock()) {
                    auto& list = owner->components;
                    // Dropped from its owner's list as well, so GetComponent no longer finds it.
                    list.erase(std::remove(list.begin(), list.end(), c), list.end());
                }
            }
        }
    }
    // The lists skip what is gone; they are swept once a sixteenth of them is dead,
    // so a frame that loses a few bullets does not walk every component.
    if ((destroyedSinceCompact + pausedSinceCompact) * 16 > components.size()) Compact();
}

// With 160 components listed, ten deaths and pauses are not enough, as 10 * 16 equals 160; the
// eleventh brings on the sweep. It runs outside the phase loops, which count on nothing leaving
// the lists.
void World::Compact() {
    destroyedSinceCompact = 0;
    pausedSinceCompact = 0;
    std::erase_if(components, [](auto& w) { return w.expired(); });
    std::erase_if(updaters, [](auto& listed) {
        Component& c = *listed.component;
        bool leaves = !c.hasUpdate || c.Destroyed();
        // Without this, ResumeUpdates would take the component for listed and it would never be
        // updated again.
        if (leaves) c.listedForUpdate = false;
        return leaves;
    });
    std::erase_if(fixedUpdaters, [](auto& w) {
        auto c = w.lock();
        return !c || !c->hasFixedUpdate || c->Destroyed();
    });
    for (auto& [type, list] : tracked) std::erase_if(list, [](auto& o) { return o->Destroyed(); });
}

void World::Quit() {
    Scope scope(*this);
    quitting = true;
    // A quit hook may wake further components, which would grow the list under the loop.
    auto snapshot = components;
    for (auto& w : snapshot)
        if (auto c = w.lock(); c && c->IsActiveAndEnabled()) c->OnApplicationQuit();
    // Comes after the hooks, so preferences they set are written too.
    prefs.Flush();
}

}  // namespace engine
