/*
 * Serves assets by path from two maps, one of builders and one of finished results. The first load
 * of a path runs its builder and stores the outcome, and later loads return that same shared
 * asset.
 */
#include "engine/resources/ResourceRegistry.h"

#include "engine/core/Log.h"

namespace engine {

void ResourceRegistry::RegisterPrefab(const std::string& path, PrefabBuilder builder) {
    builders[path] = std::move(builder);
    // Drops the result of an earlier builder, so the next load runs the new one.
    built.erase(path);
}

void ResourceRegistry::RegisterClip(const std::string& path, AudioClip clip) {
    built[path] = Asset{nullptr, std::make_shared<AudioClip>(std::move(clip))};
}

bool ResourceRegistry::Has(const std::string& path) const { return built.count(path) || builders.count(path); }

Asset ResourceRegistry::Load(const std::string& path) {
    if (auto it = built.find(path); it != built.end()) return it->second;
    auto b = builders.find(path);
    if (b == builders.end()) return {};
    Asset asset{b->second ? b->second() : nullptr, nullptr};
    if (!asset.prefab) Log::Error("Resource builder for " + path + " made nothing");
    // An empty result is stored too, so a failing builder runs and logs once, until the path is
    // registered again.
    built[path] = asset;
    return asset;
}

std::shared_ptr<LoadRequest> ResourceRegistry::LoadAsync(const std::string& path) {
    // The load happens now and only its completion is held back: a request made at step 7 reads as
    // done from step 8.
    return std::make_shared<LoadRequest>(Load(path), physicsSteps + 1);
}

}  // namespace engine
