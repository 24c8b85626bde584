#pragma once
#include <string_view>

namespace app {

class Console;

// `crowd N`: the round on the field holds N zombies too tough to die, spread over
// the road, and those near the base walk back to the far end. Run again every
// second or so, it keeps a measured page's crowd whole, as the render benchmark
// does for the window's.
class CrowdCommand {
public:
    static constexpr int MAX_ZOMBIES = 2000;

    static void Register(Console& console);
    static void Run(Console& console, std::string_view args);
};

}  // namespace app
