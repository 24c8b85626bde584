/*
 * Plays shrink and grow pops as two scale tweens in a row, the second started from the first one's
 * completion callback. The public calls pick the targets, either the object itself or its active
 * children, and hand each to ShrinkOne or GrowOne. Those run the overshoot and then pass on to
 * _Shrinked or _Growth for the final size. Callbacks hold a Ref and lock it when they fire, so an
 * object that is gone by then ends its chain quietly.
 */
#include "game/ui/AnimationObjectManager.h"

#include <vector>

#include "engine/scene/World.h"
#include "engine/tween/TweenFactory.h"
#include "engine/tween/TweenManager.h"

namespace game::Anim {
namespace {
constexpr float OVERSHOOT = 0.1f;
const engine::Vec3 ZERO{0, 0, 0};

// An object outside a world has no tween manager to ask, so nothing is stopped.
void StopTweens(engine::GameObject& t) {
    if (engine::World* w = t.GetWorld()) w->Tweens().Kill(&t);
}

// Snapshot: callbacks may reorder or reparent children while the tweens run.
std::vector<engine::Ref<engine::GameObject>> ActiveChildren(engine::GameObject& parent) {
    std::vector<engine::Ref<engine::GameObject>> out;
    for (auto& child : parent.GetTransform().Children())
        if (child->ActiveSelf()) out.emplace_back(child);
    return out;
}

void ShrinkOne(engine::GameObject& t, float duration, bool onParent,
               const AnimationObjectManager::Callback& onComplete) {
    // This is the scale at the moment of the call, so shrinking an object in the middle of a tween
    // swells it from its present size.
    engine::Vec3 normal = t.GetTransform().LocalScale();
    // A skipped target is not deactivated here and its onComplete does not run.
    if (normal == ZERO) return;
    StopTweens(t);
    // With scale 1 and duration 0.4 the object reaches 1.1 after 0.2 s, then shrinks to 0 over
    // another 0.4 s, 0.6 s in all.
    engine::tween::Scale(t, normal + normal * OVERSHOOT, duration * 0.5f)
        .OnComplete([target = engine::Ref<engine::GameObject>(&t), duration, onParent, onComplete] {
            if (auto o = target.Lock()) AnimationObjectManager::_Shrinked(*o, ZERO, duration, onParent, onComplete);
        });
}

void GrowOne(engine::GameObject& t, engine::Vec3 target, float duration,
             const AnimationObjectManager::Callback& onComplete) {
    // The tween starts from the current scale, so the object has to be at zero first.
    t.GetTransform().SetLocalScale(ZERO);
    StopTweens(t);
    // With target 1 and duration 0.3 the scale is 1.1 after 0.3 s and back at 1 after 0.6 s, so
    // growing takes twice the given duration.
    engine::tween::Scale(t, target + target * OVERSHOOT, duration)
        .OnComplete([ref = engine::Ref<engine::GameObject>(&t), target, duration, onComplete] {
            if (auto o = ref.Lock()) AnimationObjectManager::_Growth(*o, target, duration, onComplete);
        });
}
}  // namespace

void AnimationObjectManager::Shrinked(engine::GameObject& transform, float duration, bool onParent,
                                      Callback onComplete) {
    if (!onParent) {
        ShrinkOne(transform, duration, false, onComplete);
        return;
    }
    for (auto& child : ActiveChildren(transform))
        if (auto c = child.Lock()) ShrinkOne(*c, duration, true, onComplete);
}

void AnimationObjectManager::_Shrinked(engine::GameObject& transform, engine::Vec3 /*normalSize*/, float duration,
                                       bool onParent, Callback onComplete) {
    engine::tween::Scale(transform, ZERO, duration)
        .OnComplete([target = engine::Ref<engine::GameObject>(&transform), onParent, onComplete] {
            // Runs while the object is still active. The Ref is locked only afterwards, because
            // the callback may destroy the object.
            if (onComplete) onComplete();
            auto o = target.Lock();
            if (!o) return;
            o->SetActive(false);
            // The first child to finish already deactivates the container; the later ones repeat
            // it without effect.
            if (engine::GameObject* parent = onParent ? o->GetTransform().Parent() : nullptr) parent->SetActive(false);
        });
}

void AnimationObjectManager::Growth(engine::GameObject& transform, engine::Vec3 targetSize, float duration,
                                    bool onParent, Callback onComplete) {
    transform.SetActive(true);
    if (onParent) {
        for (auto& child : ActiveChildren(transform)) {
            auto c = child.Lock();
            if (!c) continue;
            // Read before GrowOne sets the scale to zero, as it is the size to return to;
            // targetSize plays no part for children.
            engine::Vec3 normal = c->GetTransform().LocalScale();
            c->SetActive(true);
            GrowOne(*c, normal, duration, onComplete);
        }
        return;
    }
    // From zero to zero there is nothing to animate: the object stays active and onComplete does
    // not run.
    if (transform.GetTransform().LocalScale() == ZERO && targetSize == ZERO) return;
    GrowOne(transform, targetSize, duration, onComplete);
}

void AnimationObjectManager::_Growth(engine::GameObject& transform, engine::Vec3 targetSize, float duration,
                                     Callback onComplete) {
    auto tween = engine::tween::Scale(transform, targetSize, duration);
    if (onComplete) tween.OnComplete(std::move(onComplete));
}

}  // namespace game::Anim
