#pragma once
#include <memory>
#include <string>

#include "content/ui/UiKit.h"
#include "engine/scene/GameObject.h"

namespace game {
class RewardScreen;
}

namespace content {

// The colours and words that tell the three reward screens apart.
struct RewardLook {
    std::string title;     // the banner
    std::string headline;  // the card's first line
    std::string hint;      // under it; empty for none
    engine::Color banner;
    engine::Color card;
    engine::Color dim;
};

// The layout the won, lost and horde result screens share: a banner, a card
// with the multiplier dial, multiply (paid at once) and continue, the six coins and
// the point over the money counter they fly to.
class RewardTemplate {
public:
    static constexpr float DIAL_RADIUS = 300;  // the coloured band, from the hub
    static constexpr float BAND_STEP = 2.5f;   // degrees between the band's dots

    // Lays the screen out under `root` and wires `screen`; returns the card, whose
    // top 260 units stay free for the screen's own lines.
    static engine::GameObject& Build(engine::GameObject& root, game::RewardScreen& screen, const RewardLook& look);
    // The colour of a dial band by its factor.
    static engine::Color FactorColor(int factor);
};

}  // namespace content
