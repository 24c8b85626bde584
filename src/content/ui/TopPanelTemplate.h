#pragma once
#include <memory>

#include "engine/scene/GameObject.h"

namespace content {

// "TopPanel": the bar across the top of every menu with the money, the VIP
// badge, the nuke and the settings button.
class TopPanelTemplate {
public:
    static constexpr float BAR_HEIGHT = 170;
    static std::shared_ptr<engine::GameObject> Build();
};

}  // namespace content
