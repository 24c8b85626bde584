/*
 * Runs delayed actions as coroutines on one host component per world, found through the world's
 * singleton slot. Both wait calls create the host if needed, then start Run on it; without a
 * current world the action is dropped.
 */
#include "game/core/Chronos.h"

#include <typeindex>

#include "engine/scene/World.h"
#include "game/core/MDL.h"

namespace game {
namespace {
engine::World::SingletonSlot* Slot() {
    engine::World* w = engine::World::Current();
    return w ? &w->Singleton(std::type_index(typeid(Chronos))) : nullptr;
}
}  // namespace

Chronos* Chronos::instance() {
    auto* slot = Slot();
    if (!slot) return nullptr;
    return static_cast<Chronos*>(slot->instance.lock().get());
}

void Chronos::Awake() {
    auto& slot = GetWorld().Singleton(std::type_index(typeid(Chronos)));
    auto live = slot.instance.lock();
    // The host already in the slot wins, and a later one destroys its own object.
    if (live && live.get() != this) {
        GetWorld().Destroy(Owner());  // one host per run
        return;
    }
    slot.instance = std::static_pointer_cast<engine::Component>(shared_from_this());
}

void Chronos::CheckInit() {
    engine::World* w = engine::World::Current();
    if (!w || instance()) return;
    MDL::Log("Chronos usage detected!!");
    MDL::Log("Chronos Init...");
    auto host = w->CreateObject("[UTILITY]Chronos");
    host->hideInHierarchy = true;
    auto c = host->AddComponent<Chronos>();
    // Filled here as well as in Awake, so instance() finds the host as soon as CheckInit returns.
    Slot()->instance = c;
}

void Chronos::WaitOnSecond(std::function<void()> act, float delay) {
    CheckInit();
    if (Chronos* c = instance()) c->StartTask(Run(std::move(act), delay, false));
}

void Chronos::WaitOnRealtimeSecond(std::function<void()> act, float delay) {
    CheckInit();
    if (Chronos* c = instance()) c->StartTask(Run(std::move(act), delay, true));
}

// The action is taken by value, so it lives in the coroutine's frame until the wait is over.
engine::Task Chronos::Run(std::function<void()> act, float delay, bool realTime) {
    if (realTime)
        co_await engine::WaitRealSeconds{delay};
    else
        co_await engine::WaitSeconds{delay};
    IsInitDone();
    if (act) act();
}

void Chronos::IsInitDone() {
    Chronos* c = instance();
    if (!c || c->chronosInit) return;
    MDL::Log("Chronos Init Done!");
    c->chronosInit = true;
}

}  // namespace game
