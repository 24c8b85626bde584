/*
 * Keeps the tween list and drives it: Step advances a copy of the list, each tween on its chosen
 * clock, and then drops the finished ones. Killed tweens stay listed, but inactive, until the next
 * Step.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>

namespace engine {

TweenHandle TweenManager::Add(std::shared_ptr<Tween> tween) {
    if (!tween) return {};
    tweens.push_back(tween);
    return TweenHandle(tween);
}

void TweenManager::Step(float gameDelta, float realDelta) {
    // Callbacks may add or kill tweens while we walk.
    auto snapshot = tweens;
    for (auto& t : snapshot) t->Advance(t->RealTime() ? realDelta : gameDelta);
    Compact();
}

int TweenManager::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    auto snapshot = tweens;
    int killed = 0;
    for (auto& t : snapshot) {
        // A completion callback run earlier in this loop may already have ended this tween;
        // skipping it keeps the count right.
        if (!t->Active() || !t->Targets(target)) continue;
        t->Kill(complete);
        killed++;
    }
    return killed;
}

void TweenManager::KillAll() {
    for (auto& t : tweens) t->Kill(false);
}

int TweenManager::ActiveCount() const {
    return static_cast<int>(std::count_if(tweens.begin(), tweens.end(), [](auto& t) { return t->Active(); }));
}

void TweenManager::Compact() {
    tweens.erase(std::remove_if(tweens.begin(), tweens.end(), [](auto& t) { return !t->Active(); }), tweens.end());
}

}  // namespace engine
