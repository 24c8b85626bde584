#pragma once
#include <cstdint>

namespace engine {
class World;
}

namespace frontend {

// Gives a world the window's pixel size without undoing the game's own lower
// resolution: the size is written when the window's size or the world is new,
// and in between the world's screen is the game's to change (the frame drawn
// at that size is stretched over the window).
class ScreenSync {
public:
    // Sets `world`'s screen to `width` × `height` when the world or the size
    // differs from the last call; true when it wrote. Sizes below 1 are ignored.
    bool Apply(engine::World& world, int width, int height);

private:
    uint64_t world = 0;  // the Id() of the world last sized (an address may come again after a restart)
    int width = 0, height = 0;
};

}  // namespace frontend
