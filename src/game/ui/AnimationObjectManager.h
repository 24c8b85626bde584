#pragma once
#include <functional>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"

namespace game::Anim {

// Pop animations for UI objects on game time with the default ease. Each call
// stops the tweens already running on its targets, so a new call replaces an
// unfinished one. `onComplete` may be empty.
class AnimationObjectManager {
public:
    using Callback = std::function<void()>;

    // Swells by 10 % over duration × 0.5, then shrinks to nothing over `duration`
    // and is deactivated. With `onParent` each active direct child does so
    // instead, `onComplete` runs once per child and the container is deactivated
    // too. A target already at scale zero is skipped.
    static void Shrinked(engine::GameObject& transform, float duration, bool onParent, Callback onComplete = {});
    // The shrinking half of Shrinked; `normalSize` is not used.
    static void _Shrinked(engine::GameObject& transform, engine::Vec3 normalSize, float duration, bool onParent,
                          Callback onComplete = {});
    // Activates `transform` and grows it from nothing to `targetSize` + 10 % over
    // `duration`, then settles at `targetSize` over `duration`. With `onParent`
    // each active direct child grows back to the scale it had at the call instead.
    static void Growth(engine::GameObject& transform, engine::Vec3 targetSize, float duration, bool onParent,
                       Callback onComplete = {});
    // The settling half of Growth.
    static void _Growth(engine::GameObject& transform, engine::Vec3 targetSize, float duration,
                        Callback onComplete = {});
};

}  // namespace game::Anim
