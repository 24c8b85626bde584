#pragma once
#include <cstdint>
#include <optional>

#include "frontend/GlObjects.h"

namespace frontend {

// Rectangles placed on a square page in rows (shelves), left to right, one pixel
// apart so smoothed edges never bleed into a neighbour. Nothing is taken back one
// by one: the page is cleared as a whole.
class ShelfPacker {
public:
    struct Spot {
        int x, y;
    };
    explicit ShelfPacker(int size) : size(size) {}
    // Where a `width` × `height` rectangle goes; nothing when it does not fit any more.
    std::optional<Spot> Place(int width, int height);
    void Clear() { x = y = shelf = 0; }
    int Size() const { return size; }

private:
    static constexpr int GAP = 1;
    int size;
    int x = 0, y = 0, shelf = 0;  // the next spot on the open shelf, and its height
};

// One texture holding many text lines, so the UI's text draws in one batch
// instead of one draw per line. TextCache fills it and clears it when it is full.
class TextAtlas {
public:
    static constexpr int SIZE = 1024;
    struct Slot {
        GLuint texture;
        float u0, v0, u1, v1;  // v0 is the line's top row
    };
    // Copies `rgba` (tightly packed rows, the top row first) onto the page.
    std::optional<Slot> Add(int width, int height, const uint8_t* rgba);
    void Clear();
    bool Full() const { return full; }

private:
    ShelfPacker packer{SIZE};
    Texture page;
    bool full = false;  // a line did not fit since the last clear
};

}  // namespace frontend
