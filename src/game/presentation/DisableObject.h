#pragma once
#include "engine/scene/Component.h"

namespace game {

// Makes the button on the same object hide that object (and all under it) when clicked.
class DisableObject : public engine::Behaviour<DisableObject> {
public:
    static constexpr const char* TYPE_NAME = "DisableObject";
    void Awake() override;
};

}  // namespace game
