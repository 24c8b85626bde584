/*
 * Reads the back buffer as RGBA and passes it to a conversion that makes no GL calls, which flips
 * the rows and drops alpha.
 */
#include "frontend/Screenshot.h"

#include "frontend/Gl.h"

namespace frontend {

RgbImage Screenshot::FromBottomUpRgba(const std::vector<uint8_t>& rgba, int width, int height) {
    RgbImage image;
    // A size below 1, or a buffer shorter than width × height × 4 bytes, gives an empty image
    // rather than a read past the end.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    for (int y = 0; y < height; y++) {
        // With height 3, picture row 0 comes from source row 2 and row 2 from source row 0.
        const uint8_t* src = rgba.data() + static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) * 4;
        uint8_t* dst = image.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 3;
        for (int x = 0; x < width; x++) {
            dst[x * 3] = src[x * 4];
            dst[x * 3 + 1] = src[x * 4 + 1];
            dst[x * 3 + 2] = src[x * 4 + 2];
        }
    }
    return image;
}

RgbImage Screenshot::CaptureBackBuffer(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    gl::ReadBuffer(GL_BACK);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return FromBottomUpRgba(rgba, width, height);
}

}  // namespace frontend
