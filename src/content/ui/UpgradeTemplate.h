#pragma once
#include <memory>

#include "engine/scene/GameObject.h"

namespace content {

// "Upgrade": the commander screen. Below the top panel a card shows the
// browsed commander large (a live view of the tower), its name, arrows to
// browse and the equip state; under it three rows (damage, reload, magazine)
// each with level, effect, price and buy button; the close button at the bottom.
class UpgradeTemplate {
public:
    // Tag of the camera that films the commander for the portrait.
    static constexpr const char* PORTRAIT_TAG = "UpgradePortrait";
    static std::shared_ptr<engine::GameObject> Build();
};

}  // namespace content
