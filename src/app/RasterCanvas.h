#pragma once
#include <cstdint>

#include "app/Picture.h"

namespace app {

// Draws on a picture: boxes, lines and small digits, clipped at its edges. Enough
// for the balance report's plot.
class RasterCanvas {
public:
    explicit RasterCanvas(Picture& picture) : picture(picture) {}

    void Put(int x, int y, uint8_t r, uint8_t g, uint8_t b);
    void Fill(int x0, int y0, int x1, int y1, uint8_t r, uint8_t g, uint8_t b);
    // Two pixels wide, so the curves read at a glance.
    void Line(int x0, int y0, int x1, int y1, uint8_t r, uint8_t g, uint8_t b);
    // Digits of a 3 x 5 font, `scale` pixels a dot; enough for the axis figures.
    void Number(int x, int y, int value, int scale);

private:
    Picture& picture;
};

}  // namespace app
