#pragma once
#include <memory>

#include "engine/scene/GameObject.h"

namespace content {

// "Result": the horde game's reward screen with the kills and the best run.
class ResultTemplate {
public:
    static std::shared_ptr<engine::GameObject> Build();
};

}  // namespace content
