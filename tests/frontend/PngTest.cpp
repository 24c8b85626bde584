/*
 * Checks the path of a picture from the screen to a PNG file and back, and how mouse positions
 * enter the engine. Png is tested with a round trip through a real file and with damaged bytes,
 * which must give an empty result and a reason. Screenshot and DesktopRunner both have to turn the
 * vertical axis over, and their tests use values small enough to follow by hand.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/PrefsTestFolder.h"
#include "frontend/DesktopRunner.h"
#include "frontend/Png.h"
#include "frontend/Screenshot.h"

using frontend::Png;
using frontend::RgbImage;

namespace {

// Flat areas, gradients and noise, so every row filter gets picked somewhere.
RgbImage Picture(int width, int height) {
    // The pixel list starts empty and grows by three bytes per pixel, row by row from y = 0, so
    // its length ends as width x height x 3.
    RgbImage image{width, height, {}};
    uint32_t noise = 12345;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            // Unsigned arithmetic wraps around, and the start value is fixed, so the noise is the
            // same in every run.
            noise = noise * 1103515245u + 12345u;
            // For a height of 23, rows 0 to 6 are flat, 7 to 14 are a ramp and the rest is noise.
            // The third channel varies in all three bands.
            bool flat = y < height / 3, ramp = y < 2 * height / 3;
            image.pixels.push_back(flat ? 40 : static_cast<uint8_t>(ramp ? x * 3 : noise >> 24));
            image.pixels.push_back(flat ? 90 : static_cast<uint8_t>(ramp ? y * 5 : noise >> 16));
            image.pixels.push_back(static_cast<uint8_t>(x ^ y));
        }
    return image;
}

TEST(Png, WhatIsWrittenReadsBackExactly) {
    PrefsTestFolder folder;
    // Odd sizes that differ from each other would show up swapped dimensions or rows padded to an
    // even length.
    RgbImage image = Picture(37, 23);
    std::string error;
    ASSERT_TRUE(Png::Write(folder.Path() / "shot.png", image, error)) << error;
    auto back = Png::Read(folder.Path() / "shot.png", error);
    ASSERT_TRUE(back.has_value()) << error;
    EXPECT_EQ(back->width, 37);
    EXPECT_EQ(back->height, 23);
    EXPECT_EQ(back->pixels, image.pixels);
}

TEST(Png, DamagedFilesAreRefusedWithAReason) {
    std::vector<uint8_t> good = Png::Encode(Picture(8, 8));
    struct Damage {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> flipped = good;
    // The signature and the header chunk take bytes 0 to 32, and the length and type of the next
    // chunk take 33 to 40, so byte 45 is in that chunk's data.
    flipped[45] ^= 0x55;  // inside the image data: its checksum no longer matches
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    std::vector<uint8_t> notPng = good;
    notPng[1] = 'X';
    for (const Damage& d : {Damage{"flipped byte", flipped}, Damage{"cut short", cut}, Damage{"no signature", notPng},
                            Damage{"empty", {}}}) {
        SCOPED_TRACE(d.name);
        std::string error;
        EXPECT_FALSE(Png::Decode(d.bytes, error).has_value());
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    EXPECT_FALSE(Png::Write("/nonexistent-folder/shot.png", Picture(2, 2), error));
    // The message must name the path, so that a user can tell which file failed.
    EXPECT_NE(error.find("/nonexistent-folder/shot.png"), std::string::npos);
}

// OpenGL hands rows over bottom first; the file must show the top first.
TEST(Screenshot, RowsAreTurnedTopDownAndAlphaDropped) {
    // 2 x 2: bottom row red, green; top row blue, white.
    std::vector<uint8_t> rgba = {255, 0, 0, 10, 0, 255, 0, 20, 0, 0, 255, 30, 255, 255, 255, 40};
    // The fourth byte of each pixel, 10 to 40, is alpha and must not appear in the result. The
    // rows swap places, but pixels keep their order from left to right: blue, white, then red,
    // green.
    RgbImage image = frontend::Screenshot::FromBottomUpRgba(rgba, 2, 2);
    EXPECT_EQ(image.pixels, (std::vector<uint8_t>{0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 255, 0}));
    // A 3 x 3 picture needs 36 bytes and only 16 are given, so the result has no pixels and
    // nothing is read past the end.
    EXPECT_TRUE(frontend::Screenshot::FromBottomUpRgba(rgba, 3, 3).pixels.empty()) << "too few pixels";
}

// The window has a size in points, in which the mouse is reported, and one in pixels, in which the
// engine works. They differ on dense displays.
struct PointerCase {
    const char* name;
    int x, y, pointW, pointH, pixelW, pixelH;
    float ex, ey;
};

// SDL counts y down from the top; the engine's pointer counts up from the bottom.
TEST(DesktopRunner, MousePositionsBecomeBottomLeftPixels) {
    for (const PointerCase& c : {PointerCase{"top-left", 0, 0, 540, 960, 540, 960, 0.5f, 959.5f},
                                 PointerCase{"bottom-right", 539, 959, 540, 960, 540, 960, 539.5f, 0.5f},
                                 PointerCase{"double density", 100, 200, 540, 960, 1080, 1920, 201, 1519}}) {
        SCOPED_TRACE(c.name);
        // The pointer stands for the middle of its point, hence the halves. At double density x is
        // 100.5 x 2 = 201, and y is 1920 - 200.5 x 2 = 1519.
        engine::Vec2 p = frontend::DesktopRunner::ToEnginePointer(c.x, c.y, c.pointW, c.pointH, c.pixelW, c.pixelH);
        EXPECT_FLOAT_EQ(p.x, c.ex);
        EXPECT_FLOAT_EQ(p.y, c.ey);
    }
}

}  // namespace
