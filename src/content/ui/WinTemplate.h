#pragma once
#include <memory>

#include "engine/scene/GameObject.h"

namespace content {

// "Win" and "Lose": the level's reward screen in gold for a win and in red
// tones for a loss, both driven by one UIWin.
class WinTemplate {
public:
    static std::shared_ptr<engine::GameObject> BuildWin();
    static std::shared_ptr<engine::GameObject> BuildLose();
};

}  // namespace content
