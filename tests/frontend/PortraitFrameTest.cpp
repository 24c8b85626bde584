/*
 * Checks the arithmetic that fits a portrait game into a window and maps pointer positions and
 * safe insets into the game's own pixels. GameArea yields the rectangle the game occupies, and
 * that rectangle is the input for the pointer and safe-area calculations. The tests are tables of
 * literal sizes, with no window or graphics context. The landscape area of 405 by 720 at x 437
 * recurs, so the offset and the fill at both sides can be followed from one test to the next.
 */
#include "frontend/PortraitFrame.h"

#include <gtest/gtest.h>

namespace frontend {
namespace {

// A wide window is limited by height: 1280 x 720 gives 720 * 9 / 16 = 405 wide, and half of the
// remaining 875 rounds down to 437. Heights between 16:9 and 21:9 of the width fill the window.
// Beyond that the height stops at 540 * 21 / 9 = 1260, leaving 120 above and below in a 1500 high
// window.
TEST(PortraitFrame, TheGameKeepsItsShapeCentredInAnyWindow) {
    struct Case {
        const char* name;
        int width, height;
        PixelRect area;
    };
    for (const Case& c :
         {Case{"portrait", 540, 960, {0, 0, 540, 960}}, Case{"landscape", 1280, 720, {437, 0, 405, 720}},
          Case{"square", 800, 800, {175, 0, 450, 800}}, Case{"a 9:19.5 phone", 390, 844, {0, 0, 390, 844}},
          Case{"a 9:21 phone", 540, 1260, {0, 0, 540, 1260}}, Case{"between the shapes", 540, 1200, {0, 0, 540, 1200}},
          Case{"taller than any phone", 540, 1500, {0, 120, 540, 1260}},
          Case{"full-screen display", 1920, 1080, {656, 0, 608, 1080}}, Case{"one pixel", 1, 1, {0, 0, 1, 1}},
          Case{"minimised", 0, 0, {0, 0, 0, 0}}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PortraitFrame::GameArea(c.width, c.height), c.area);
    }
}

// The expected sizes fit within nine tenths of the usable space and keep 9:16. A height of 768
// allows 691, and the matching width is 388; a width of 400 allows 360 and so 640 high. A size of
// zero means the display is unknown and leaves the default alone.
TEST(PortraitFrame, TheDefaultWindowShrinksToFitASmallDisplay) {
    struct Case {
        const char* name;
        int usableWidth, usableHeight;
        int width, height;
    };
    for (const Case& c : {Case{"roomy", 1920, 1200, 540, 960}, Case{"768 high", 1024, 768, 388, 691},
                          Case{"narrow", 400, 2000, 360, 640}, Case{"unknown", 0, 0, 540, 960}}) {
        SCOPED_TRACE(c.name);
        int w = 540, h = 960;
        PortraitFrame::FitToDisplay(w, h, c.usableWidth, c.usableHeight);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
        EXPECT_LE(h, c.usableHeight > 0 ? c.usableHeight : h);
    }
}

TEST(PortraitFrame, PointerPixelsLandOnTheGamesScreenAndTheFillTakesNoPress) {
    const PixelRect area{437, 0, 405, 720};  // 1280 x 720
    // Subtracting the area's origin turns 437.5 into 0.5, the middle of the game's first pixel.
    auto inside = PortraitFrame::ToScreen({437.5f, 0.5f}, area, 405, 720);
    ASSERT_TRUE(inside.has_value());
    EXPECT_FLOAT_EQ(inside->x, 0.5f);
    EXPECT_FLOAT_EQ(inside->y, 0.5f);
    EXPECT_FALSE(PortraitFrame::ToScreen({100, 300}, area, 405, 720).has_value()) << "the fill left of the game";
    EXPECT_FALSE(PortraitFrame::ToScreen({842.5f, 300}, area, 405, 720).has_value()) << "the fill right of it";
    // The clamped form always gives a position: 1200 - 437 = 763 lies past the right edge and
    // becomes 405, while y stays as it was.
    engine::Vec2 edge = PortraitFrame::ToScreenClamped({1200, 300}, area, 405, 720);
    EXPECT_FLOAT_EQ(edge.x, 405);
    EXPECT_FLOAT_EQ(edge.y, 300);
    // A lowered resolution drawn scaled up into the area: pointer in the lowered pixels.
    auto scaled = PortraitFrame::ToScreen({437 + 202.5f, 360}, area, 202, 360);
    ASSERT_TRUE(scaled.has_value());
    // The offset is rescaled by the ratio of the sizes: 202.5 / 405 * 202 = 101.
    EXPECT_NEAR(scaled->x, 101, 0.01f);
    EXPECT_NEAR(scaled->y, 180, 0.01f);
}

TEST(PortraitFrame, TheSafeAreaIsTheAreaLessTheInsetsItMeets) {
    struct Case {
        const char* name;
        PixelRect area;
        int width, height;
        SafeInsets insets;
        engine::Rect safe;
    };
    for (const Case& c : {
             Case{"no notch", {0, 0, 540, 960}, 540, 960, {}, {0, 0, 540, 960}},
             Case{"notch and home bar", {0, 0, 540, 960}, 540, 960, {60, 0, 30, 0}, {0, 30, 540, 870}},
             Case{"side insets on a portrait window", {0, 0, 540, 960}, 540, 960, {0, 20, 0, 10}, {10, 0, 510, 960}},
             // Landscape: the insets at the sides fall on the fill, the top one on the game.
             Case{"landscape", {437, 0, 405, 720}, 1280, 720, {40, 100, 0, 100}, {0, 0, 405, 680}},
             Case{"swallowed", {0, 0, 540, 960}, 540, 960, {600, 0, 600, 0}, {0, 600, 540, 0}},
         }) {
        SCOPED_TRACE(c.name);
        // The result has its origin at the bottom left, so a bottom inset raises y while a top
        // inset only reduces the height: 960 - 60 - 30 = 870 starting at 30. Insets that overlap
        // leave a height of zero, not a negative one.
        engine::Rect r = PortraitFrame::SafeArea(c.area, c.width, c.height, c.insets, c.area.width, c.area.height);
        EXPECT_FLOAT_EQ(r.x, c.safe.x);
        EXPECT_FLOAT_EQ(r.y, c.safe.y);
        EXPECT_FLOAT_EQ(r.width, c.safe.width);
        EXPECT_FLOAT_EQ(r.height, c.safe.height);
    }
}

}  // namespace
}  // namespace frontend
