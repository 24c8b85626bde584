/*
 * Makes and reuses a framebuffer with one colour and one depth renderbuffer. Begin calls Make when
 * the size or sample count differs from the last success, then leaves the target bound for
 * drawing; CopyTo blits the finished colour into another framebuffer. The first failure is
 * remembered and turns away later calls to Begin.
 */
#include "frontend/FrameTarget.h"

#include "engine/core/Log.h"

namespace frontend {

bool FrameTarget::Make(int w, int h, int n) {
    GLuint ids[2] = {0, 0};
    gl::GenRenderbuffers(2, ids);
    // Assigning to the handles deletes the renderbuffers they held, so a resize does not leak the
    // old pair.
    color = Renderbuffer(ids[0]);
    depth = Renderbuffer(ids[1]);
    gl::BindRenderbuffer(GL_RENDERBUFFER, color.Id());
    gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, n, GL_RGBA8, w, h);
    gl::BindRenderbuffer(GL_RENDERBUFFER, depth.Id());
    gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, n, GL_DEPTH_COMPONENT24, w, h);
    GLuint fb = 0;
    gl::GenFramebuffers(1, &fb);
    framebuffer = Framebuffer(fb);
    gl::BindFramebuffer(GL_FRAMEBUFFER, fb);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color.Id());
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth.Id());
    const bool complete = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) return false;
    // Recorded on success only, so Begin compares against buffers that were really completed.
    width = w;
    height = h;
    samples = n;
    return true;
}

bool FrameTarget::Begin(int w, int h, int n) {
    if (failed || w <= 0 || h <= 0) return false;
    if (!framebuffer || w != width || h != height || n != samples) {
        if (!Make(w, h, n)) {
            engine::Log::Warning(n > 0 ? "render: no multisampled buffer on this driver; 3D edges stay hard"
                                       : "render: no off-screen buffer on this driver; drawing at the window's size");
            // Stays set, whatever size is asked for next; otherwise each later frame would retry
            // and log the warning again.
            failed = true;
            framebuffer.Reset();
            color.Reset();
            depth.Reset();
            return false;
        }
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer.Id());
    return true;
}

void FrameTarget::CopyTo(GLuint into, int w, int h, int x, int y) const {
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer.Id());
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, into);
    // A multisampled resolve copies pixel for pixel; only a plain picture is stretched.
    const bool stretched = w != width || h != height;
    // The whole picture is the source, and only its colour is copied.
    gl::BlitFramebuffer(0, 0, width, height, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT,
                        stretched ? GL_LINEAR : GL_NEAREST);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace frontend
