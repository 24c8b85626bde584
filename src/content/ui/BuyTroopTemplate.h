#pragma once
#include <memory>

#include "engine/scene/GameObject.h"

namespace content {

// "BuyTroop": the recruit screen. A grid of troop cards, one column per troop
// type and one row per tier (a locked slot shows greyed until its card opens),
// the chosen card's picture, texts and rating bars, the price, the buy button
// and the close button.
class BuyTroopTemplate {
public:
    static std::shared_ptr<engine::GameObject> Build();
};

}  // namespace content
