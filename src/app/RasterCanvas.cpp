/*
 * Draws into a borrowed RGB picture, with lines and digits built from filled boxes and each box
 * from single pixels. All writes end in Put, which does the clipping, so shapes may lie partly or
 * wholly outside.
 */
#include "app/RasterCanvas.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace app {

void RasterCanvas::Put(int x, int y, uint8_t r, uint8_t g, uint8_t b) {
    if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) return;
    // With a width of 10, pixel (2, 3) starts at byte (3 * 10 + 2) * 3 = 96. `pixels` must already
    // hold width * height * 3 bytes.
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x)) * 3;
    picture.pixels[i] = r;
    picture.pixels[i + 1] = g;
    picture.pixels[i + 2] = b;
}

void RasterCanvas::Fill(int x0, int y0, int x1, int y1, uint8_t r, uint8_t g, uint8_t b) {
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
        for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) Put(x, y, r, g, b);
}

void RasterCanvas::Line(int x0, int y0, int x1, int y1, uint8_t r, uint8_t g, uint8_t b) {
    // One step per pixel of the longer axis; the minimum of 1 avoids dividing by zero when both
    // ends coincide.
    const int steps = std::max({std::abs(x1 - x0), std::abs(y1 - y0), 1});
    for (int i = 0; i <= steps; ++i) {
        int x = x0 + (x1 - x0) * i / steps;
        int y = y0 + (y1 - y0) * i / steps;
        Fill(x, y, x + 1, y + 1, r, g, b);
    }
}

void RasterCanvas::Number(int x, int y, int value, int scale) {
    static constexpr uint16_t DIGITS[10] = {0x7B6F, 0x2C97, 0x73E7, 0x73CF, 0x5BC9,
                                            0x79CF, 0x79EF, 0x7249, 0x7BEF, 0x7BCF};
    const std::string text = std::to_string(value);
    for (size_t c = 0; c < text.size(); ++c) {
        // Bit 14 is the top left dot, going row by row, so row 1, column 2 is bit 9.
        const uint16_t glyph = DIGITS[text[c] - '0'];
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col)
                if (glyph & (1u << (14 - (row * 3 + col)))) {
                    int px = x + static_cast<int>(c) * 4 * scale + col * scale;
                    Fill(px, y + row * scale, px + scale - 1, y + row * scale + scale - 1, 40, 40, 40);
                }
    }
}

}  // namespace app
