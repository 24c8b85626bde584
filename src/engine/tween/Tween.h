#pragma once
#include <functional>
#include <memory>

#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class LOOP_TYPE {
    RESTART,  // every loop plays from the start again
    YOYO,     // every other loop plays backwards
};

// One tween: when it plays, how its progress is shaped and what it drives.
// Built by the factories in TweenFactory.h, advanced by TweenManager and
// steered by callers through TweenHandle.
class Tween {
public:
    // Reads the start value once the delay is over; `relative` turns the given
    // end into an offset from that start.
    using Begin = std::function<void(bool relative)>;
    // Sets the driven value for a progress of 0 (start) to 1 (end); overshooting
    // eases pass values slightly outside.
    using Apply = std::function<void(float progress)>;

    Tween(RefBase target, float duration, Begin begin, Apply apply);

    // One frame of `delta` seconds on this tween's own clock (game or real).
    void Advance(float delta);
    // Ends now. With `complete` it first lands on its final value and runs the
    // completion callback, unless the target is already gone.
    void Kill(bool complete);
    bool Active() const { return !finished; }
    bool RealTime() const { return realTime; }
    bool Targets(const Object* object) const { return object && key == object && target.Alive(); }

    void SetEase(EASE value) { ease = value; }
    // Ignored once the tween has started running.
    void SetDelay(float seconds);
    // count -1 (any negative) loops forever; 0 counts as a single play.
    void SetLoops(int count, LOOP_TYPE type);
    void SetRealTime(bool value) { realTime = value; }
    // Ignored once the start value has been read.
    void SetRelative() { relative = true; }
    void SetOnComplete(std::function<void()> callback) { onComplete = std::move(callback); }
    // Punch and jump shape their own curve over time, so they get plain
    // progress whatever the ease.
    void UseRawProgress() { rawProgress = true; }

private:
    static constexpr double END_EPSILON = 1e-6;  // absorbs float drift in summed frame deltas
    void Start();
    void ApplyAt(float progress);
    // Applies the value of the very end of the last loop.
    void Land();
    void Complete();
    bool PastLastLoop() const;

    RefBase target;
    const Object* key;
    Begin begin;
    Apply apply;
    std::function<void()> onComplete;
    double duration;
    double delayLeft = 0;
    double elapsed = 0;
    int loops = 1;
    LOOP_TYPE loopType = LOOP_TYPE::RESTART;
    EASE ease = EASE::OUT_QUAD;
    bool realTime = false;
    bool relative = false;
    bool rawProgress = false;
    bool started = false;
    bool finished = false;
};

// The caller's weak grip on a tween: every call is a no-op once the tween has
// ended, and on the empty handle returned when no tween could be made.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<Tween> tween) : tween(std::move(tween)) {}

    TweenHandle& SetEase(EASE ease);
    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetLoops(int count, LOOP_TYPE type = LOOP_TYPE::RESTART);
    // true: runs on real time, unaffected by the time scale.
    TweenHandle& SetUpdate(bool realTime);
    // The end value becomes an offset from the start value.
    TweenHandle& SetRelative();
    TweenHandle& OnComplete(std::function<void()> callback);
    void Kill(bool complete = false);
    bool IsActive() const;

private:
    std::shared_ptr<Tween> Live() const;
    std::weak_ptr<Tween> tween;
};

}  // namespace engine
