/*
 * Settles how many samples a frame gets and how large it is drawn, from plain values and without
 * touching the driver.
 */
#include "frontend/RenderSettings.h"

#include <algorithm>

namespace frontend {

bool RenderSettings::IsSoftware(std::string_view name) {
    for (std::string_view word : {"llvmpipe", "softpipe", "Software", "SwiftShader", "swrast"})
        if (name.find(word) != std::string_view::npos) return true;
    return false;
}

int RenderSettings::ChooseSamples(int requested, std::string_view rendererName, int maxSamples) {
    int wanted = requested == AUTO ? (IsSoftware(rendererName) ? 0 : MOST_SAMPLES) : requested;
    wanted = std::min({wanted, MOST_SAMPLES, maxSamples});
    if (wanted < 2) return 0;
    // Anything between the steps rounds down, so a limit of 3 gives 2.
    return wanted < MOST_SAMPLES ? 2 : MOST_SAMPLES;
}

RenderSettings::Size RenderSettings::FrameSize(Size screen, Size window) {
    if (screen.width <= 0 || screen.height <= 0) return window;
    // Each axis is capped separately; the inner max keeps clamp's upper bound from falling below
    // 1.
    return {std::clamp(screen.width, 1, std::max(window.width, 1)),
            std::clamp(screen.height, 1, std::max(window.height, 1))};
}

}  // namespace frontend
