#pragma once
#include <memory>

#include "engine/scene/GameObject.h"

namespace content {

// The two in-game HUDs. "Gameplay" (normal level): the wave caption, the bar of
// zombies still to kill, the first-level tutorial hint and a pause button.
// "GameplayHorde": the kill counter, the time survived, the home button and a
// pause button. Both leave the field free for taps: only buttons take the pointer.
class GameplayTemplate {
public:
    static std::shared_ptr<engine::GameObject> Build();
    static std::shared_ptr<engine::GameObject> BuildHorde();
};

}  // namespace content
