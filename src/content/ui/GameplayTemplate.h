#pragma once
#include <memory>

#include "content/ui/TopPanelTemplate.h"
#include "engine/scene/GameObject.h"

namespace content {

// The two in-game HUDs. "Gameplay" (normal level): the wave caption, the bar of
// zombies still to kill, the first-level tutorial hint and a pause button.
// "GameplayHorde": the kill counter, the time survived, the home button and a
// pause button. Both leave the field free for taps: only buttons take the pointer.
class GameplayTemplate {
public:
    static constexpr float ROW_HEIGHT = 136;  // MenuKit::TAP: the pause and home buttons sit in it
    // Canvas units from the top of the safe area down to the bottom of either HUD.
    static constexpr float ROW_GAP = 4;  // between the top panel and the row
    static constexpr float HUD_BOTTOM = TopPanelTemplate::BAR_HEIGHT + ROW_GAP + ROW_HEIGHT;
    static std::shared_ptr<engine::GameObject> Build();
    static std::shared_ptr<engine::GameObject> BuildHorde();
};

}  // namespace content
