#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/resources/ResourceRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/tasks/Task.h"

namespace game {

// Resumable loading sequences over the world's resources: each delivers its
// result to the callback exactly once, at least one physics step after it starts.
class PreLoader {
public:
    using ObjectCallback = std::function<void(std::shared_ptr<engine::GameObject>)>;
    using ClipCallback = std::function<void(std::shared_ptr<engine::AudioClip>)>;

    // A clone of the template at `path`, under `parent` (keeping its local
    // placement) or at the scene root, then set active or inactive when asked.
    static engine::Task Load(std::string path, ObjectCallback act, engine::Ref<engine::GameObject> parent = {},
                             std::optional<bool> active = std::nullopt);
    static engine::Task Load(std::string path, ObjectCallback act, bool active) {
        return Load(std::move(path), std::move(act), {}, active);
    }
    // The template itself, not a clone.
    static engine::Task LoadRaw(std::string path, ObjectCallback act);
    static engine::Task LoadAudio(std::string path, ClipCallback act);

    template <class T>
    static T* Get(engine::GameObject* obj) {
        return obj ? obj->GetComponent<T>() : nullptr;
    }

private:
    static engine::Task Fetch(std::string path, engine::Asset& out);
    static void WarnMissing(const std::string& path);
};

}  // namespace game
