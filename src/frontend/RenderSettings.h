#pragma once
#include <string_view>

namespace frontend {

// How a window's frame is drawn: the samples per pixel of its antialiasing and
// the size it is drawn at before it is stretched over the window.
struct RenderSettings {
    static constexpr int AUTO = -1;  // chosen from what the device can afford
    static constexpr int MOST_SAMPLES = 4;

    // Samples per pixel for a request of AUTO, 0, 2 or 4: AUTO is off under a
    // renderer that draws on the CPU (a multisampled frame costs it about a
    // third more), else 4. Never more than the driver offers; below 2 is off.
    static int ChooseSamples(int requested, std::string_view rendererName, int maxSamples);
    // True for the drivers that rasterise on the CPU.
    static bool IsSoftware(std::string_view rendererName);

    struct Size {
        int width, height;
        bool operator==(const Size&) const = default;
    };
    // The frame's size: the world's screen (which the resolution setting lowers),
    // within the window; the window's own size when the screen has none.
    static Size FrameSize(Size screen, Size window);
};

}  // namespace frontend
