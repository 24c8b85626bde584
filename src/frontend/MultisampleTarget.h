#pragma once
#include "frontend/GlObjects.h"

namespace frontend {

// An off-screen multisampled colour and depth buffer the frame is drawn into,
// then resolved into the window's back buffer: smooth 3D edges on every
// driver, whether or not the display offers multisampled windows.
class MultisampleTarget {
public:
    static constexpr int WANTED_SAMPLES = 4;

    // Binds the target for drawing at `width` × `height`, (re)making it when the
    // size changed. False when the driver cannot make one: draw to the window then.
    bool Begin(int width, int height);
    // Copies the resolved picture into the framebuffer that was bound at Begin
    // (the window's back buffer, or a frame of the front end's) and binds that again.
    void Resolve();

private:
    bool Make(int width, int height);

    Framebuffer framebuffer;
    Renderbuffer color, depth;
    int width = 0, height = 0;
    GLuint destination = 0;
    bool failed = false;
};

}  // namespace frontend
