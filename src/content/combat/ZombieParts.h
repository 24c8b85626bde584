#pragma once
#include "engine/scene/GameObject.h"

namespace content {

// What makes a zombie model a zombie of the game: its Enemy with the template's
// health and speed, a health bar over its head, the coin shown at its death,
// the die colour, and an animator with a shambling "Walk" and a "Die" whose
// end removes it. Health and speed rise with the index; bosses are far tougher
// and, unless their stage paces them otherwise, slower.
class ZombieParts {
public:
    static constexpr float DIE_SECONDS = 1.2f;

    // Arms the model `zombie` (root on the "Enemy" layer, a capsule collider,
    // the body under a child named "Body") as ordinary zombie or boss `index`.
    static void Arm(engine::GameObject& zombie, int index, bool boss);
    static float Health(int index, bool boss);
    static float Speed(int index, bool boss);
};

}  // namespace content
