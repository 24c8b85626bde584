#pragma once
#include <deque>

#include "engine/core/Math.h"

namespace engine {

// The primary pointer and the back key of one world. Front ends (console,
// window) queue raw events; the frame's input phase applies at most one pointer
// transition per frame, so a press and a release never fall into one frame.
class Input {
public:
    enum class PointerEvent { DOWN, MOVE, UP };

    // Screen pixels, origin bottom-left.
    void QueuePointer(PointerEvent event, Vec2 position);
    void QueueBackKey();

    // Called by the frame's input phase.
    void BeginFrame();

    bool PointerDown() const { return pointerDown; }  // went down this frame
    bool PointerHeld() const { return pointerHeld; }  // is down
    bool PointerUp() const { return pointerUp; }      // went up this frame
    Vec2 PointerPosition() const { return position; }
    bool BackKeyDown() const { return backKeyDown; }
    bool Pending() const { return !queue.empty() || backKeyQueued; }

private:
    struct Event {
        PointerEvent type;
        Vec2 position;
    };
    std::deque<Event> queue;
    bool backKeyQueued = false;
    bool pointerDown = false, pointerHeld = false, pointerUp = false, backKeyDown = false;
    Vec2 position;
};

}  // namespace engine
