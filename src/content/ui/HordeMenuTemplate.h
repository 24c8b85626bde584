#pragma once
#include <memory>

#include "engine/scene/GameObject.h"

namespace content {

// "MainMenuHorde": the main menu's layout in the horde's dusk colours: the best
// kill count at the top, play and recruit at the bottom flanked by the side
// buttons, the middle clear for the board.
class HordeMenuTemplate {
public:
    static std::shared_ptr<engine::GameObject> Build();
};

}  // namespace content
