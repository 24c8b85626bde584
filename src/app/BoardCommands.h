#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {
class World;
}

namespace app {

class Console;

// The console's view of the troop board: `tile I`, `board` and `drag A B`.
// A drag goes through the world's input queue and the real drag handling, so it
// behaves as a finger on the screen would.
class BoardCommands {
public:
    // Frames the pointer takes between the two ends of a drag.
    static constexpr int DRAG_STEPS = 20;
    // The pointer rests over the end this long before the release, so the sell
    // area, which grows for 0.5 s from the start of the drag, is there to be hit.
    static constexpr double DRAG_SETTLE_SECONDS = 0.6;

    static void Register(Console& console);

    static void TileCommand(Console& console, std::string_view args);
    static void BoardCommand(Console& console, std::string_view args);
    static void DragCommand(Console& console, std::string_view args);

    // `type tier star`, `empty` or `locked` for tile `index`; nothing when there is no such tile.
    static std::optional<std::string> DescribeTile(engine::World& world, int index);

    // A screen point for one end of a drag, or why there is none.
    struct Point {
        std::optional<engine::Vec2> at;
        std::string why;
    };
    static Point TilePoint(engine::World& world, int index);
    static Point SellPoint(engine::World& world);
    // Empty ground just off the board's edge nearest to tile `fromTile`.
    static Point GroundPoint(engine::World& world, int fromTile);
};

}  // namespace app
