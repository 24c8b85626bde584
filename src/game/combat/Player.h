#pragma once
#include "engine/reflect/Reflector.h"
#include "engine/scene/Component.h"

namespace game {

// The commander on the tower; each commander template carries its type.
class Player : public engine::Behaviour<Player> {
public:
    static constexpr const char* TYPE_NAME = "Player";
    void Reflect(engine::Reflector& r) override { r.Field("type", type); }

    int type = 0;  // PLAYER_TYPE value of this commander
};

}  // namespace game
