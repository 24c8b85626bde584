#pragma once
#include <memory>

#include "engine/scene/GameObject.h"

namespace content {

// "Shop": the free daily reward card (amount, the claim button or the countdown
// to the next reward) and the coin packs, which are not on sale yet, over a
// backdrop that covers the menu below. The top bar is brought in front of it.
class ShopTemplate {
public:
    static constexpr int PACK_COUNT = 3;
    static std::shared_ptr<engine::GameObject> Build();
};

}  // namespace content
