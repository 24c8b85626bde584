#include "frontend/Renderer.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "frontend/FrameTarget.h"
#include "frontend/Gl.h"
#include "frontend/RenderSettings.h"
#include "frontend/SceneCollector.h"
#include "frontend/SceneRenderer.h"
#include "frontend/TextCache.h"
#include "frontend/UiDrawList.h"
#include "frontend/UiPainter.h"

namespace frontend {

// Defined here because the unique_ptr members need complete types, which the header only declares
// ahead.
Renderer::Renderer() = default;

Renderer::~Renderer() {
    multisampled.reset();
    stretched.reset();
    scene.reset();
    painter.reset();
    text.reset();
}

bool Renderer::Init(std::string& error, int antialiasing) {
    text = std::make_unique<TextCache>();
    painter = std::make_unique<UiPainter>(*text);
    scene = std::make_unique<SceneRenderer>();
    multisampled = std::make_unique<FrameTarget>();
    stretched = std::make_unique<FrameTarget>();
    GLint maxSamples = 0;
    gl::GetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    samples = RenderSettings::ChooseSamples(antialiasing, gl::RendererName(), maxSamples);
    return painter->Init(error) && scene->Init(error);
}

void Renderer::Draw(engine::World& world, int windowWidth, int windowHeight) {
    DrawAt(world, 0, 0, windowWidth, windowHeight);
}

// "The window" below is the part of it the frame fills, from (originX, originY).
void Renderer::DrawAt(engine::World& world, int x, int y, int windowWidth, int windowHeight) {
    originX = x;
    originY = y;
    if (!scene || windowWidth <= 0 || windowHeight <= 0) return;
    engine::World::Scope scope(world);
    const engine::SceneLighting& lighting = world.Services().lighting;
    engine::Color sky = lighting.fogEnabled ? lighting.fogColor : SKY;
    const engine::Screen& screen = world.GetScreen();
    RenderSettings::Size size =
        RenderSettings::FrameSize({screen.RenderWidth(), screen.RenderHeight()}, {windowWidth, windowHeight});
    const RenderSettings::Size window{windowWidth, windowHeight};
    FrameTarget* target = BeginFrame(size, window);
    const int width = size.width, height = size.height;
    gl::Viewport(0, 0, width, height);
    gl::DepthMask(GL_TRUE);
    gl::ClearColor(sky.r, sky.g, sky.b, 1);
    gl::ClearDepth(1);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    scene->Draw(SceneCollector::Collect(world, width, height, &statics), lighting, width, height, *painter);

    // A lowered frame (the quality setting) scales the scene alone: the scene is
    // copied up to the window first and the UI drawn over it at the window's size.
    const bool lowered = size != window;
    if (lowered) {
        EndFrame(target, size, window);
        gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
        gl::Viewport(originX, originY, windowWidth, windowHeight);
    }
    DrawUi(world, lowered ? window : size, lowered);
    if (!lowered) EndFrame(target, size, window);
    gl::Viewport(originX, originY, windowWidth, windowHeight);
    text->EndFrame();
}

// The UI lays out in the screen's pixels and is drawn into `size` pixels: the
// frame's own, or the window's (placed at the origin) when `onWindow`.
void Renderer::DrawUi(engine::World& world, RenderSettings::Size size, bool onWindow) {
    const engine::Screen& screen = world.GetScreen();
    const int width = size.width, height = size.height;
    const int uiWidth = screen.width > 0 ? screen.width : width, uiHeight = screen.height > 0 ? screen.height : height;
    const float sx = static_cast<float>(width) / static_cast<float>(uiWidth);
    const float sy = static_cast<float>(height) / static_cast<float>(uiHeight);
    const int dx = onWindow ? originX : 0, dy = onWindow ? originY : 0;
    painter->Begin(uiWidth, uiHeight, false);
    for (const UiCommand& command : UiDrawList::Build(world)) {
        std::string_view tag = command.kind == UiCommand::KIND::IMAGE ? UiDrawList::CameraViewTag(command.sprite) : "";
        if (tag.empty()) {
            painter->Command(command);
            continue;
        }
        painter->RoundRect(command.pixels, command.color, command.cornerRadius);
        painter->End();
        const engine::Rect& p = command.pixels;
        DrawCameraView(
            world, tag,
            {p.x * sx + static_cast<float>(dx), p.y * sy + static_cast<float>(dy), p.width * sx, p.height * sy});
        gl::Viewport(dx, dy, width, height);
        painter->Begin(uiWidth, uiHeight, false);
    }
    painter->End();
}

FrameTarget* Renderer::BeginFrame(RenderSettings::Size& size, RenderSettings::Size window) {
    // Stretching copies from a plain picture: a multisampled one resolves only at its own size.
    // A frame placed away from the window's corner is copied into place from a picture too.
    const bool copied = size != window || originX != 0 || originY != 0;
    // Tried before the multisampled picture because EndFrame may resolve into this one, so it has
    // to exist at the frame's size. If it cannot be made, the frame falls back to the window's
    // size and needs no stretching.
    if (copied && !stretched->Begin(size.width, size.height, 0)) size = window;
    if (samples > 0 && multisampled->Begin(size.width, size.height, samples)) return multisampled.get();
    // Bound again, since a multisampled attempt may have come in between and the size may have
    // changed.
    if (copied && stretched->Begin(size.width, size.height, 0)) return stretched.get();
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    return nullptr;
}

void Renderer::EndFrame(const FrameTarget* target, RenderSettings::Size size, RenderSettings::Size window) {
    // Two steps: the samples are resolved at the frame's own size, say 540 × 960, and the plain
    // result is then stretched to 1080 × 1920.
    if (target == multisampled.get() && size != window) {
        multisampled->CopyTo(stretched->Id(), size.width, size.height);
        stretched->CopyTo(0, window.width, window.height, originX, originY);
    } else if (target) {
        target->CopyTo(0, window.width, window.height, originX, originY);
    }
}

void Renderer::DrawCameraView(engine::World& world, std::string_view tag, const engine::Rect& pixels) {
    const engine::Camera* camera = SceneCollector::FindTaggedCamera(world, tag);
    int x = static_cast<int>(std::lround(pixels.x)), y = static_cast<int>(std::lround(pixels.y));
    int w = static_cast<int>(std::lround(pixels.width)), h = static_cast<int>(std::lround(pixels.height));
    if (!camera || w <= 0 || h <= 0) return;
    // The picture is a small screen of its own: its viewport, its aspect, a fresh depth buffer.
    gl::Enable(GL_SCISSOR_TEST);
    gl::Scissor(x, y, w, h);
    gl::Viewport(x, y, w, h);
    gl::DepthMask(GL_TRUE);
    gl::Clear(GL_DEPTH_BUFFER_BIT);
    scene->Draw(SceneCollector::Collect(world, CameraView::PoseOf(*camera), w, h, camera->cullingMask, &statics),
                world.Services().lighting, w, h, *painter);
    gl::Disable(GL_SCISSOR_TEST);
}

}  // namespace frontend
