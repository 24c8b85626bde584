/*
 * Turns frame time into eased progress for one target and ends the tween once. Advance uses up the
 * delay, calls begin to read the start value, then gives apply a progress worked out from elapsed
 * time, duration and loops. Running out and Kill both go through the finished flag, and the
 * callback runs after the final value is set. TweenHandle holds the tween weakly and passes calls
 * on only while it is active.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// NaN, infinite and negative input become 0, so an infinite duration makes a tween that lands at
// once.
double NonNegative(float seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0.0; }
}  // namespace

Tween::Tween(RefBase target, float duration, Begin begin, Apply apply)
    : target(std::move(target)),
      key(this->target.LockObject().get()),
      begin(std::move(begin)),
      apply(std::move(apply)),
      duration(NonNegative(duration)) {}

void Tween::SetDelay(float seconds) {
    if (!started) delayLeft = NonNegative(seconds);
}

void Tween::SetLoops(int count, LOOP_TYPE type) {
    loops = count < 0 ? -1 : std::max(count, 1);
    loopType = type;
}

void Tween::Advance(float delta) {
    if (finished) return;
    // Held to the end of the call, as the closures may reach the target by plain pointer.
    auto keep = target.LockObject();
    if (!keep) {  // the target was destroyed: end quietly
        finished = true;
        return;
    }
    double dt = NonNegative(delta);
    if (!started) {
        // With 0.1 s of delay left and a delta of 0.25, delayLeft becomes -0.15 and 0.15 s is
        // played.
        delayLeft -= dt;
        if (delayLeft > 0) return;
        dt = -delayLeft;  // what is left of this frame after the delay plays
        Start();
    }
    elapsed += dt;
    if (PastLastLoop()) {
        Complete();
        return;
    }
    double cycles = elapsed / duration;
    double index = std::floor(cycles);
    auto local = static_cast<float>(cycles - index);
    // A yoyo of 2 s at elapsed 2.5 has index 1 and local 0.25, so it shows progress 0.75.
    bool backwards = loopType == LOOP_TYPE::YOYO && std::fmod(index, 2.0) == 1.0;
    ApplyAt(backwards ? 1 - local : local);
}

void Tween::Kill(bool complete) {
    if (finished) return;
    auto keep = target.LockObject();
    if (!complete || !keep) {
        finished = true;
        return;
    }
    // A tween killed during its delay has no start value yet, and apply needs one.
    if (!started) Start();
    Complete();
}

void Tween::Start() {
    started = true;
    begin(relative);
}

void Tween::ApplyAt(float progress) { apply(rawProgress ? progress : Evaluate(ease, progress)); }

bool Tween::PastLastLoop() const {
    if (duration <= 0) return true;  // nothing to play: land on the end at once
    // Three loops of 0.5 s end from about 1.499999 s on; a count of -1 never ends here.
    return loops >= 0 && elapsed + END_EPSILON >= duration * loops;
}

void Tween::Land() {
    // An even number of yoyo plays comes back to the start.
    bool endsAtStart = loops >= 0 && loopType == LOOP_TYPE::YOYO && loops % 2 == 0 && duration > 0;
    ApplyAt(endsAtStart ? 0.0f : 1.0f);
}

void Tween::Complete() {
    // Marked first so a callback or setter that kills this tween again is a no-op.
    finished = true;
    Land();
    auto callback = std::move(onComplete);
    onComplete = nullptr;
    if (callback) callback();
}

std::shared_ptr<Tween> TweenHandle::Live() const {
    auto t = tween.lock();
    return t && t->Active() ? t : nullptr;
}

TweenHandle& TweenHandle::SetEase(EASE ease) {
    if (auto t = Live()) t->SetEase(ease);
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (auto t = Live()) t->SetDelay(seconds);
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int count, LOOP_TYPE type) {
    if (auto t = Live()) t->SetLoops(count, type);
    return *this;
}

TweenHandle& TweenHandle::SetUpdate(bool realTime) {
    if (auto t = Live()) t->SetRealTime(realTime);
    return *this;
}

TweenHandle& TweenHandle::SetRelative() {
    if (auto t = Live()) t->SetRelative();
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (auto t = Live()) t->SetOnComplete(std::move(callback));
    return *this;
}

void TweenHandle::Kill(bool complete) {
    if (auto t = Live()) t->Kill(complete);
}

bool TweenHandle::IsActive() const { return Live() != nullptr; }

}  // namespace engine
