/*
 * Places the upright game picture inside a drawable and maps between the two. GameArea gives the
 * rectangle that the pointer and safe-area conversions take; these subtract its corner, then scale
 * each axis from area pixels to screen pixels. Window fitting is separate and works on sizes
 * alone. Nothing is stored between calls.
 */
#include "frontend/PortraitFrame.h"

#include <algorithm>
#include <cmath>

namespace frontend {
namespace {

// A window's frame and title bar take some of the usable height.
constexpr double DISPLAY_SHARE = 0.9;

// An empty area scales by 1 rather than dividing by zero.
float Scale(int screen, int area) { return area > 0 ? static_cast<float>(screen) / static_cast<float>(area) : 1; }

}  // namespace

PixelRect PortraitFrame::GameArea(int width, int height) {
    if (width <= 0 || height <= 0) return {0, 0, std::max(width, 0), std::max(height, 0)};
    // Wider than the widest shape: full height, bars left and right.
    if (static_cast<long long>(width) * SHAPE_HEIGHT > static_cast<long long>(height) * SHAPE_WIDTH) {
        // At 1920 × 1080 the width is 607.5, rounded to 608, and the left bar is 656 pixels.
        int w = std::max(1, static_cast<int>(std::lround(static_cast<double>(height) * SHAPE_WIDTH / SHAPE_HEIGHT)));
        return {(width - w) / 2, 0, w, height};
    }
    // Up to the tallest shape the whole drawable; beyond it bars above and below.
    if (static_cast<long long>(height) * SHAPE_WIDTH <= static_cast<long long>(width) * TALLEST_HEIGHT)
        return {0, 0, width, height};
    // At 900 × 2400 the height is 2100, with 150 pixels below.
    int h = std::max(1, static_cast<int>(std::lround(static_cast<double>(width) * TALLEST_HEIGHT / SHAPE_WIDTH)));
    return {0, (height - h) / 2, width, h};
}

void PortraitFrame::FitToDisplay(int& width, int& height, int usableWidth, int usableHeight) {
    if (width <= 0 || height <= 0 || usableWidth <= 0 || usableHeight <= 0) return;
    // The tighter axis decides for both: a 450 × 1800 window on a 2000 × 1000 display gets min(4,
    // 0.5) and becomes 225 × 900.
    const double room = std::min(usableWidth * DISPLAY_SHARE / width, usableHeight * DISPLAY_SHARE / height);
    if (room >= 1) return;
    width = std::max(1, static_cast<int>(std::floor(width * room)));
    height = std::max(1, static_cast<int>(std::floor(height * room)));
}

bool PortraitFrame::Fits(int width, int height, int usableWidth, int usableHeight) {
    return width <= usableWidth && height <= usableHeight;
}

std::optional<engine::Vec2> PortraitFrame::ToScreen(engine::Vec2 pixel, const PixelRect& area, int screenWidth,
                                                    int screenHeight) {
    // The right and top edges count as outside, the left and bottom ones as inside.
    const float right = static_cast<float>(area.x + area.width), top = static_cast<float>(area.y + area.height);
    if (pixel.x < static_cast<float>(area.x) || pixel.x >= right || pixel.y < static_cast<float>(area.y) ||
        pixel.y >= top)
        return std::nullopt;
    return ToScreenClamped(pixel, area, screenWidth, screenHeight);
}

engine::Vec2 PortraitFrame::ToScreenClamped(engine::Vec2 pixel, const PixelRect& area, int screenWidth,
                                            int screenHeight) {
    // The far edge is included here, so a drag past it gives exactly the screen's width.
    const float x = std::clamp(pixel.x - static_cast<float>(area.x), 0.0f, static_cast<float>(area.width));
    const float y = std::clamp(pixel.y - static_cast<float>(area.y), 0.0f, static_cast<float>(area.height));
    return {x * Scale(screenWidth, area.width), y * Scale(screenHeight, area.height)};
}

engine::Rect PortraitFrame::SafeArea(const PixelRect& area, int drawableWidth, int drawableHeight,
                                     const SafeInsets& insets, int screenWidth, int screenHeight) {
    // The drawable's safe part, cut to the game's area.
    const int left = std::max(area.x, std::max(insets.left, 0));
    // Insets are measured from the drawable's edges, so a bar absorbs them first: with the area
    // starting at 150, an inset of 100 takes nothing from the game. Negative insets count as zero.
    const int bottom = std::max(area.y, std::max(insets.bottom, 0));
    const int right = std::min(area.x + area.width, drawableWidth - std::max(insets.right, 0));
    const int top = std::min(area.y + area.height, drawableHeight - std::max(insets.top, 0));
    const float sx = Scale(screenWidth, area.width), sy = Scale(screenHeight, area.height);
    // Insets that swallow the whole area leave nothing safe: an empty rectangle at its corner.
    const float w = static_cast<float>(std::max(0, right - left)), h = static_cast<float>(std::max(0, top - bottom));
    return {static_cast<float>(left - area.x) * sx, static_cast<float>(bottom - area.y) * sy, w * sx, h * sy};
}

}  // namespace frontend
