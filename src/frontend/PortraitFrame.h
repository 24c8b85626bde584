#pragma once
#include <optional>

#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace frontend {

// A rectangle of whole pixels, origin bottom-left.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

// Pixels a device keeps for itself at each edge (a notch, a home bar).
struct SafeInsets {
    int top = 0, right = 0, bottom = 0, left = 0;
    bool operator==(const SafeInsets&) const = default;
};

// The game is laid out and framed for a phone held upright, from 9:16 to a
// tall phone's 9:21: a window of any shape in that range is used whole; a
// wider one draws in the largest 9:16 area it holds and a taller one in the
// largest 9:21, centred, the rest of the window filled. The UI stretches its
// column to the height and the cameras keep their width of view, so a tall
// phone shows more above and below, never less across.
class PortraitFrame {
public:
    static constexpr int SHAPE_WIDTH = 9;
    static constexpr int SHAPE_HEIGHT = 16;    // the widest shape
    static constexpr int TALLEST_HEIGHT = 21;  // the tallest, for SHAPE_WIDTH across

    // The game's area in a drawable of `width` × `height` pixels.
    static PixelRect GameArea(int width, int height);
    // Shrinks a window size (points), keeping its shape, until it fits a display's usable area.
    static void FitToDisplay(int& width, int& height, int usableWidth, int usableHeight);
    // Whether a window of that size fits the usable area as it is.
    static bool Fits(int width, int height, int usableWidth, int usableHeight);
    // A pixel of the drawable (origin bottom-left) as a point of the game's screen of
    // `screenWidth` × `screenHeight` pixels drawn into `area`; nothing outside the area.
    static std::optional<engine::Vec2> ToScreen(engine::Vec2 pixel, const PixelRect& area, int screenWidth,
                                                int screenHeight);
    // The same point held inside the area (a drag that leaves the area stays on its edge).
    static engine::Vec2 ToScreenClamped(engine::Vec2 pixel, const PixelRect& area, int screenWidth, int screenHeight);
    // The part of the game's screen outside the drawable's insets, in that screen's
    // pixels (origin bottom-left); the whole screen when the insets leave it alone.
    static engine::Rect SafeArea(const PixelRect& area, int drawableWidth, int drawableHeight, const SafeInsets& insets,
                                 int screenWidth, int screenHeight);
};

}  // namespace frontend
