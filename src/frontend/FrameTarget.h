#pragma once
#include "engine/core/Math.h"
#include "frontend/GlObjects.h"
#include "frontend/PortraitFrame.h"

namespace frontend {

// An off-screen colour and depth buffer the game is drawn into when its
// screen is not the whole window (the portrait area of a wider or taller
// window, a lowered resolution), then copied into its place in the window.
class FrameTarget {
public:
    // Binds the target for drawing at `width` × `height`, (re)making it when the
    // size changed. False when the driver cannot make one: draw to the window then.
    bool Begin(int width, int height);
    // Fills the window's back buffer with `fill`, copies the picture into `area`
    // (scaled when the sizes differ) and binds the window again.
    void Present(const PixelRect& area, int windowWidth, int windowHeight, engine::Color fill);

private:
    bool Make(int width, int height);

    Framebuffer framebuffer;
    Renderbuffer color, depth;
    int width = 0, height = 0;
    bool failed = false;
};

}  // namespace frontend
