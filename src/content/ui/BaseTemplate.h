#pragma once
#include <memory>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"

namespace content {

// "Base": the earnings card under the top bar (amount, fill bar against the cap,
// claim and doubled claim, the way out), a panel per building along the bottom
// under its plot on the island, and the base tutorial over it all. The middle
// stays clear so the island shows and its buildings can be tapped.
class BaseTemplate {
public:
    static constexpr float CARD_GAP = 20;  // between the top bar and the earnings card
    static constexpr engine::Vec2 CARD_SIZE{1000, 470};
    static constexpr engine::Vec2 PANEL_SIZE{330, 380};
    static constexpr float PANEL_BOTTOM = 40;
    static constexpr int TUTORIAL_PANELS = 4;
    static std::shared_ptr<engine::GameObject> Build();
};

}  // namespace content
