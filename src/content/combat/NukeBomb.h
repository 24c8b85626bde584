#pragma once
#include <memory>

#include "engine/scene/GameObject.h"

namespace content {

// The bomb that falls on the field when the player buys a nuke: a fat finned
// shell, nose down, with a hazard band. The round rules clone it high above
// the field, drop it, and show the "Nuke" effect where it lands.
class NukeBomb {
public:
    static constexpr const char* PATH = "Prefabs/Combat/Nuke";
    static std::shared_ptr<engine::GameObject> Build();
    // Registers the template under PATH.
    static void Register(engine::World& world);
};

}  // namespace content
