#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/tasks/Task.h"
#include "game/core/Singleton.h"

namespace game {

// Shows short-lived effects by name (the rest of their path under "Prefabs/VFX/"):
// each request loads and clones a fresh copy of the template, places it and
// destroys it after its lifetime. The sequences run on the manager, so an effect
// outlives the object that asked for it unless it sits under that object.
class ParticleManager : public Singleton<ParticleManager> {
public:
    static constexpr const char* TYPE_NAME = "ParticleManager";
    using Parent = engine::Ref<engine::GameObject>;
    using CloneCallback = std::function<void(std::shared_ptr<engine::GameObject>)>;

    // Effect `obj` at world position `pos` under `parent` (none: free in the
    // scene), destroyed `time` seconds of game time after it is placed.
    void StartParticle(const std::string& obj, engine::Vec3 pos, float time, Parent parent);
    // As above, with a uniform local scale `size`.
    void StartParticle(const std::string& obj, engine::Vec3 pos, float time, Parent parent, float size);
    // Effect `obj` at the template's own local placement under `parent`.
    void StartParticle(const std::string& obj, float time, Parent parent);

    // The sequences the start forms run; a caller may run them on this manager itself.
    engine::Task _StartParticle(std::string obj, engine::Vec3 pos, float time, Parent parent);
    engine::Task _StartParticle(std::string obj, engine::Vec3 pos, float time, Parent parent, float size);
    engine::Task _StartParticle(std::string obj, float time, Parent parent);

    // Loads the template at `path` and hands `act` a clone under `parent` keeping
    // the template's local placement (free in the scene when the parent is gone),
    // or nothing when there is no template.
    static engine::Task LoadParticle(std::string path, CloneCallback act, Parent parent);

private:
    struct Placement {
        std::optional<engine::Vec3> position;
        std::optional<float> size;
    };
    static engine::Task Show(std::string obj, float time, Parent parent, Placement placement);
};

}  // namespace game
