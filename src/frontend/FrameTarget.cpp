#include "frontend/FrameTarget.h"

#include "engine/core/Log.h"

namespace frontend {

bool FrameTarget::Make(int w, int h) {
    GLuint ids[2] = {0, 0};
    gl::GenRenderbuffers(2, ids);
    color = Renderbuffer(ids[0]);
    depth = Renderbuffer(ids[1]);
    gl::BindRenderbuffer(GL_RENDERBUFFER, color.Id());
    gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, 0, GL_RGBA8, w, h);  // 0 samples: a plain buffer
    gl::BindRenderbuffer(GL_RENDERBUFFER, depth.Id());
    gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, 0, GL_DEPTH_COMPONENT24, w, h);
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

bool FrameTarget::Begin(int w, int h) {
    if (failed || w <= 0 || h <= 0) return false;
    if (!framebuffer || w != width || h != height) {
        if (!Make(w, h)) {
            engine::Log::Warning("render: no off-screen buffer on this driver; the game fills the whole window");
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

void FrameTarget::Present(const PixelRect& area, int windowWidth, int windowHeight, engine::Color fill) {
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::Viewport(0, 0, windowWidth, windowHeight);
    gl::ClearColor(fill.r, fill.g, fill.b, 1);
    gl::Clear(GL_COLOR_BUFFER_BIT);
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer.Id());
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    const bool sameSize = area.width == width && area.height == height;
    gl::BlitFramebuffer(0, 0, width, height, area.x, area.y, area.x + area.width, area.y + area.height,
                        GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace frontend
