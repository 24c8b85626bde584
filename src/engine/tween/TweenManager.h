#pragma once
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

// The running tweens of one world, advanced once per frame in its tween phase.
// The list is walked as a snapshot: a tween made during a step (say, by a
// completion callback) first moves on the next step.
class TweenManager {
public:
    TweenManager() = default;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    TweenHandle Add(std::shared_ptr<Tween> tween);
    void Step(float gameDelta, float realDelta);
    // Ends every tween driving `target`; returns how many. With `complete` each
    // lands on its end value and runs its callback.
    int Kill(const Object* target, bool complete = false);
    // Ends every tween without callbacks.
    void KillAll();
    int ActiveCount() const;

private:
    void Compact();
    std::vector<std::shared_ptr<Tween>> tweens;
};

}  // namespace engine
