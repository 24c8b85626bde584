#pragma once
#include "engine/core/Math.h"

namespace game {

// The camera over the board, where the menus keep it. Framed for a thumb: on a
// 360 x 640 phone the tiles' centres lie about 47 px apart across and 45 px
// front to back (44 is the touch target phones ask for), with the tower still
// beside the pad and the menu's buttons below it. The horizontal field of view
// stays fixed, so a taller screen shows more above and below, never less across.
struct BoardCamera {
    static constexpr engine::Vec3 POSITION{-2.0f, 29.59f, 13.13f};
    static constexpr engine::Vec3 EULER{76, 180, 0};
};

}  // namespace game
