#pragma once
#include "engine/scene/Component.h"

namespace game {

// Keeps its object's forward axis turned toward the game camera, for icons and
// flat effects that must face the player.
class LookAtCamera : public engine::Behaviour<LookAtCamera> {
public:
    static constexpr const char* TYPE_NAME = "LookAtCamera";
    void Update() override;
};

}  // namespace game
