#pragma once
#include <algorithm>

#include "engine/ui/Rect.h"

namespace engine {

// The screen the UI, the camera and the pointer use, in pixels.
struct Screen {
    int width = 1080;
    int height = 1920;
    // The part no notch or system bar covers, in pixels, origin bottom-left, as the
    // front end reports it; empty (no width or height) means the whole screen.
    Rect safeArea{};
    // The size the scene is rendered at (ScreenOptimizer lowers it to save fill
    // rate); 0 means width x height. UI layout and input keep width x height.
    int renderWidth = 0;
    int renderHeight = 0;

    float Aspect() const { return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f; }
    int RenderWidth() const { return renderWidth > 0 ? renderWidth : width; }
    int RenderHeight() const { return renderHeight > 0 ? renderHeight : height; }
    // The safe area clipped to the screen; the whole screen when none was reported.
    Rect SafeArea() const {
        const float w = static_cast<float>(width), h = static_cast<float>(height);
        if (!(safeArea.width > 0 && safeArea.height > 0)) return {0, 0, w, h};
        const float x0 = std::clamp(safeArea.x, 0.0f, w), y0 = std::clamp(safeArea.y, 0.0f, h);
        const float x1 = std::clamp(safeArea.x + safeArea.width, x0, w);
        const float y1 = std::clamp(safeArea.y + safeArea.height, y0, h);
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

}  // namespace engine
