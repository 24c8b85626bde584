#pragma once
#include <memory>

#include "engine/scene/GameObject.h"

namespace content {

// "NewTroop": the centred popup that presents a newly obtained troop kind:
// name, description, damage / range / fire-rate stars (five each) and a recruit
// button back to the main menu.
class NewTroopTemplate {
public:
    static std::shared_ptr<engine::GameObject> Build();
};

}  // namespace content
