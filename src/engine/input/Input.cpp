#include "engine/input/Input.h"

namespace engine {

void Input::QueuePointer(PointerEvent event, Vec2 at) {
    constexpr size_t MAX_QUEUED = 4096;  // a flood of events must not grow memory without end
    if (queue.size() < MAX_QUEUED) queue.push_back({event, at});
}

void Input::QueueBackKey() { backKeyQueued = true; }

void Input::BeginFrame() {
    pointerDown = pointerUp = false;
    backKeyDown = backKeyQueued;
    backKeyQueued = false;
    // Moves are folded in; one press or release per frame.
    while (!queue.empty()) {
        Event e = queue.front();
        queue.pop_front();
        position = e.position;
        if (e.type == PointerEvent::DOWN) {
            if (pointerHeld) continue;
            pointerDown = pointerHeld = true;
            break;
        }
        if (e.type == PointerEvent::UP) {
            if (!pointerHeld) continue;
            pointerUp = true;
            pointerHeld = false;
            break;
        }
    }
}

}  // namespace engine
