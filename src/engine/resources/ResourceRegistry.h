#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/resources/AudioClip.h"
#include "engine/scene/GameObject.h"

namespace engine {

// What a resource path holds: an object template or a sound clip.
struct Asset {
    std::shared_ptr<GameObject> prefab;
    std::shared_ptr<AudioClip> clip;
    bool Empty() const { return !prefab && !clip; }
};

// An asynchronous load: done from the physics step after the one it was made in.
class LoadRequest {
public:
    LoadRequest(Asset asset, long long readyAtStep) : asset(std::move(asset)), readyAtStep(readyAtStep) {}
    bool IsDone(long long physicsSteps) const { return physicsSteps >= readyAtStep; }
    const Asset& GetAsset() const { return asset; }

private:
    Asset asset;
    long long readyAtStep;
};

// Resource paths of one world. Templates are built from code on first use and
// kept outside the live scene; an unknown path yields nothing.
class ResourceRegistry {
public:
    using PrefabBuilder = std::function<std::shared_ptr<GameObject>()>;

    void RegisterPrefab(const std::string& path, PrefabBuilder builder);
    void RegisterClip(const std::string& path, AudioClip clip);
    bool Has(const std::string& path) const;
    // Synchronous load; an empty asset for an unknown path.
    Asset Load(const std::string& path);
    std::shared_ptr<LoadRequest> LoadAsync(const std::string& path);
    // Counts physics steps so asynchronous requests complete on a later one.
    void OnPhysicsStep() { physicsSteps++; }
    long long PhysicsSteps() const { return physicsSteps; }

private:
    std::map<std::string, PrefabBuilder> builders;
    std::map<std::string, Asset> built;
    long long physicsSteps = 0;
};

}  // namespace engine
