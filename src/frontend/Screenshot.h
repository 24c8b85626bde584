#pragma once
#include <cstdint>
#include <vector>

#include "frontend/Png.h"

namespace frontend {

// Frames as pictures: the back buffer read before the swap, turned top-down.
class Screenshot {
public:
    // RGBA rows bottom-up (as OpenGL reads them) to an RGB image top-down.
    static RgbImage FromBottomUpRgba(const std::vector<uint8_t>& rgba, int width, int height);
    // Reads the current back buffer of `width` × `height` pixels.
    static RgbImage CaptureBackBuffer(int width, int height);
};

}  // namespace frontend
