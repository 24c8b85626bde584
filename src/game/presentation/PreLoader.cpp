/*
 * Coroutines that turn a resource path into a template, a clone of it or an audio clip. Load,
 * LoadRaw and LoadAudio each keep an Asset in their own frame, await Fetch to fill it, and then
 * report through the callback. A path that yields nothing is logged and still answered, with null.
 */
#include "game/presentation/PreLoader.h"

#include "engine/scene/World.h"
#include "game/core/MDL.h"

namespace game {

engine::Task PreLoader::Fetch(std::string path, engine::Asset& out) {
    engine::World* world = engine::World::Current();
    if (!world) co_return;
    // A path the registry does not hold is answered at once, with nothing: the result
    // then comes after one physics step instead of waiting for a load that never was.
    bool finished = !world->Resources().Has(path);
    // The request is null exactly when finished starts out true; poll tests finished first, so it
    // never follows the null pointer.
    auto request = finished ? nullptr : world->Resources().LoadAsync(path);
    auto poll = [&] {
        engine::World* w = engine::World::Current();
        if (!finished && w && request->IsDone(w->Resources().PhysicsSteps())) {
            out = request->GetAsset();
            finished = true;
        }
    };
    poll();
    co_await engine::NextPhysicsStep{};
    while (!finished) {
        poll();
        co_await engine::NextPhysicsStep{};
    }
}

void PreLoader::WarnMissing(const std::string& path) {
    MDL::LogWarning("This Path: " + path + " may not be found, therefore return null");
}

engine::Task PreLoader::Load(std::string path, ObjectCallback act, engine::Ref<engine::GameObject> parent,
                             std::optional<bool> active) {
    engine::Asset asset;
    co_await Fetch(path, asset);
    std::shared_ptr<engine::GameObject> clone;
    engine::World* world = engine::World::Current();
    if (asset.prefab && world) clone = world->Instantiate(*asset.prefab, parent.Get(), false);
    if (!clone) {
        WarnMissing(path);
        if (act) act(nullptr);
        co_return;
    }
    // The callback runs before the active state is applied, so an explicit `active` overrides
    // whatever state the callback left on the clone.
    if (act) act(clone);
    if (active) clone->SetActive(*active);
}

engine::Task PreLoader::LoadRaw(std::string path, ObjectCallback act) {
    engine::Asset asset;
    co_await Fetch(path, asset);
    if (!asset.prefab) WarnMissing(path);
    if (act) act(asset.prefab);
}

engine::Task PreLoader::LoadAudio(std::string path, ClipCallback act) {
    engine::Asset asset;
    co_await Fetch(path, asset);
    if (!asset.clip) WarnMissing(path);
    if (act) act(asset.clip);
}

}  // namespace game
