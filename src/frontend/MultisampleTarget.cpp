/*
 * Renders into multisampled renderbuffers, then blits the resolved colour into the framebuffer
 * named by destination. Begin calls Make on first use or when the size changes, and leaves the
 * target bound for drawing. Resolve belongs after a Begin that returned true, because it relies on
 * the framebuffer, size and destination set there.
 */
#include "frontend/MultisampleTarget.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace frontend {

bool MultisampleTarget::Make(int w, int h) {
    GLint maxSamples = 0;
    gl::GetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    const GLsizei samples = std::min<GLint>(WANTED_SAMPLES, maxSamples);
    // One sample per pixel smooths nothing, so a driver limit of 1 gives min(4, 1) = 1 and counts
    // as failure.
    if (samples < 2) return false;
    GLuint ids[2] = {0, 0};
    gl::GenRenderbuffers(2, ids);
    color = Renderbuffer(ids[0]);
    depth = Renderbuffer(ids[1]);
    gl::BindRenderbuffer(GL_RENDERBUFFER, color.Id());
    // Colour and depth must share one sample count, or the framebuffer is incomplete.
    gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    gl::BindRenderbuffer(GL_RENDERBUFFER, depth.Id());
    gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
    GLuint fb = 0;
    gl::GenFramebuffers(1, &fb);
    framebuffer = Framebuffer(fb);
    gl::BindFramebuffer(GL_FRAMEBUFFER, fb);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color.Id());
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth.Id());
    const bool complete = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) return false;
    width = w;
    height = h;
    return true;
}

bool MultisampleTarget::Begin(int w, int h) {
    // A failed Make is remembered, so later frames return here without asking the driver or
    // logging again. An empty size is refused without setting failed.
    if (failed || w <= 0 || h <= 0) return false;
    if (!framebuffer || w != width || h != height) {
        if (!Make(w, h)) {
            engine::Log::Warning("render: no multisampled buffer on this driver; 3D edges stay hard");
            failed = true;
            framebuffer.Reset();
            color.Reset();
            depth.Reset();
            return false;
        }
    }
    // The window or the front end's own off-screen frame: where the picture goes.
    GLint bound = 0;
    gl::GetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    destination = static_cast<GLuint>(bound);
    gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer.Id());
    return true;
}

void MultisampleTarget::Resolve() {
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer.Id());
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, destination);
    // Blitting from multisampled to single-sampled storage merges the samples. OpenGL wants equal
    // rectangles for that, so nothing is scaled; depth is not copied.
    gl::BlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl::BindFramebuffer(GL_FRAMEBUFFER, destination);
}

}  // namespace frontend
