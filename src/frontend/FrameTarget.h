#pragma once
#include "frontend/GlObjects.h"

namespace frontend {

// An off-screen colour and depth buffer a frame is drawn into, then copied
// into another framebuffer: multisampled for smooth 3D edges on every driver
// (whether or not the display offers multisampled windows), or single-sampled
// for a frame drawn smaller than the window and stretched over it.
class FrameTarget {
public:
    // Binds the target for drawing at `width` × `height` with `samples` per pixel
    // (0: one), (re)making it when those changed. False when the driver cannot
    // make one; the caller draws elsewhere then.
    bool Begin(int width, int height, int samples);
    // Copies the picture into `framebuffer` (0: the window) at `width` × `height`,
    // from (x, y), smoothing when it stretches, and binds the window again.
    void CopyTo(GLuint framebuffer, int width, int height, int x = 0, int y = 0) const;
    GLuint Id() const { return framebuffer.Id(); }

private:
    bool Make(int width, int height, int samples);

    Framebuffer framebuffer;
    Renderbuffer color, depth;
    int width = 0, height = 0, samples = -1;
    bool failed = false;
};

}  // namespace frontend
