#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "app/Console.h"
#include "engine/core/Math.h"

namespace engine {
class Button;
class World;
}  // namespace engine

namespace app {

// The console's finger and keys: `press PATH`, `tap X Y`, `hold X Y S` and
// `key escape`. Every one goes through the world's input queue and the real UI
// raycast, so a hidden, covered or disabled button reacts as it would to a player.
class PointerCommands {
public:
    static constexpr double MAX_HOLD_SECONDS = 3600;

    static void Register(Console& console);

    static void Press(Console& console, std::string_view args);
    static void Tap(Console& console, std::string_view args);
    static void Hold(Console& console, std::string_view args);
    static void Key(Console& console, std::string_view args);
    // `where PATH` / `where tile I`: the screen pixel a finger would touch, as "X Y"
    // (origin bottom-left), so a test outside the game can touch it for real.
    static void Where(Console& console, std::string_view args);

    // Where a finger would touch `button` (screen pixels, origin bottom-left), or
    // why it could not reach it: hidden, not interactable, covered by NAME, ...
    struct Reach {
        std::optional<engine::Vec2> point;
        std::string why;
    };
    static Reach Reachable(engine::World& world, const engine::Button& button);
};

}  // namespace app
