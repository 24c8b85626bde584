#pragma once
#include <memory>

#include "engine/scene/GameObject.h"

namespace content {

// "MainMenu": level caption and stage progress at the top, the play and
// recruit buttons at the bottom flanked by the side buttons, and the three
// tutorial overlays above it all. The middle stays clear for the board.
class MainMenuTemplate {
public:
    static constexpr int STAGE_SEGMENTS = 95;  // the longest stage
    static std::shared_ptr<engine::GameObject> Build();
};

}  // namespace content
