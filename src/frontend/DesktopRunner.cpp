#include "frontend/DesktopRunner.h"

#include <SDL.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/scene/World.h"
#include "frontend/Gl.h"
#include "frontend/PlayerWorld.h"
#include "frontend/Renderer.h"
#include "frontend/Screenshot.h"
#include "frontend/VideoCard.h"

namespace frontend {
namespace {

double Seconds(uint64_t ticks) {
    return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

std::unique_ptr<DesktopRunner> DesktopRunner::Open(const WindowOptions& options, std::string& error,
                                                   SafeInsets insets) {
    std::unique_ptr<DesktopRunner> runner(new DesktopRunner());
    runner->window = Window::Open(options, error);
    if (!runner->window) return nullptr;
    runner->renderer = std::make_unique<Renderer>();
    if (!runner->renderer->Init(error, options.antialiasing)) return nullptr;
    runner->insets = insets;
    runner->frameStart = SDL_GetPerformanceCounter();
    return runner;
}

DesktopRunner::~DesktopRunner() { renderer.reset(); }

engine::Vec2 DesktopRunner::ToEnginePointer(int x, int y, int pointWidth, int pointHeight, int pixelWidth,
                                            int pixelHeight) {
    float sx = pointWidth > 0 ? static_cast<float>(pixelWidth) / static_cast<float>(pointWidth) : 1;
    float sy = pointHeight > 0 ? static_cast<float>(pixelHeight) / static_cast<float>(pointHeight) : 1;
    float px = (static_cast<float>(x) + 0.5f) * sx;
    float py = (static_cast<float>(y) + 0.5f) * sy;
    return {px, static_cast<float>(pixelHeight) - py};
}

PixelRect DesktopRunner::GameArea() const {
    int w = 0, h = 0;
    window->DrawableSize(w, h);
    return PortraitFrame::GameArea(w, h);
}

// A press outside the game's area (on the fill) is no tap; a drag that leaves
// the area stays on its edge, and a release ends only a press that counted.
void DesktopRunner::QueuePointer(engine::World& world, engine::Input::PointerEvent type, int x, int y) {
    using P = engine::Input::PointerEvent;
    int pw = 0, ph = 0, dw = 0, dh = 0;
    window->PointSize(pw, ph);
    window->DrawableSize(dw, dh);
    const engine::Vec2 pixel = ToEnginePointer(x, y, pw, ph, dw, dh);
    const PixelRect area = PortraitFrame::GameArea(dw, dh);
    const engine::Screen& screen = world.GetScreen();
    std::optional<engine::Vec2> inside = PortraitFrame::ToScreen(pixel, area, screen.width, screen.height);
    if (type == P::DOWN) {
        pressInside = inside.has_value();
        if (!pressInside) return;
    }
    if (type == P::UP && !std::exchange(pressInside, false)) return;
    world.GetInput().QueuePointer(
        type, inside ? *inside : PortraitFrame::ToScreenClamped(pixel, area, screen.width, screen.height));
}

bool DesktopRunner::PumpEvents(engine::World* input) {
    bool open = true;
    using P = engine::Input::PointerEvent;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) open = false;
        if (!input) continue;
        switch (e.type) {
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) QueuePointer(*input, P::DOWN, e.button.x, e.button.y);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) QueuePointer(*input, P::UP, e.button.x, e.button.y);
                break;
            case SDL_MOUSEMOTION: QueuePointer(*input, P::MOVE, e.motion.x, e.motion.y); break;
            case SDL_KEYDOWN:
                if (!e.key.repeat) Key(*input, e.key.keysym.sym);
                break;
            default: break;
        }
    }
    return open;
}

// The video card covers the game: the back key closes it and the pause key waits.
void DesktopRunner::Key(engine::World& world, int key) {
    VideoCard* card = world.System<VideoCard>();
    const bool covered = card && card->Showing();
    if ((key == SDLK_ESCAPE || key == SDLK_AC_BACK) && !PlayerWorld::TakeBackKey(world))
        return world.GetInput().QueueBackKey();
    if (key == SDLK_p && onPauseKey && !covered) onPauseKey();
}

void DesktopRunner::ApplyScreen(engine::World& world) {
    int w = 0, h = 0;
    window->DrawableSize(w, h);
    const PixelRect area = PortraitFrame::GameArea(w, h);
    if (area.width <= 0 || area.height <= 0) return;  // minimised: keep the last layout
    if (world.Id() == screenWorld && area == screenArea) return;
    screenWorld = world.Id();
    screenArea = area;
    engine::Screen& screen = world.GetScreen();
    screen.width = area.width;
    screen.height = area.height;
    // SDL 2 tells a desktop window of no notch or system bar: the whole area is
    // safe unless the command line gives insets.
    screen.safeArea = PortraitFrame::SafeArea(area, w, h, insets, area.width, area.height);
}

void DesktopRunner::Pace() {
    // Vsync already waits in the swap; without it a sleep keeps us near sixty frames.
    double spent = Seconds(SDL_GetPerformanceCounter() - frameStart);
    if (spent < TARGET_FRAME_SECONDS) {
        Uint32 ms = static_cast<Uint32>((TARGET_FRAME_SECONDS - spent) * 1000.0);
        if (ms > 0) SDL_Delay(ms);
    }
    frameStart = SDL_GetPerformanceCounter();
}

void DesktopRunner::Draw(engine::World& world) {
    int w = 0, h = 0;
    window->DrawableSize(w, h);
    const PixelRect area = PortraitFrame::GameArea(w, h);
    if (!(area == PixelRect{0, 0, w, h})) {
        // The fill first: the frame is then copied over its own part of the window.
        gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
        gl::Viewport(0, 0, w, h);
        gl::ClearColor(FILL.r, FILL.g, FILL.b, 1);
        gl::Clear(GL_COLOR_BUFFER_BIT);
    }
    renderer->DrawAt(world, area.x, area.y, area.width, area.height);
}

void DesktopRunner::Present(engine::World& world) {
    Draw(world);
    window->Swap();
    Pace();
}

bool DesktopRunner::Screenshot(engine::World& world, const std::filesystem::path& path, std::string& error) {
    int w = 0, h = 0;
    window->DrawableSize(w, h);
    // The back buffer is undefined after a swap, so the current state is drawn again and read before the next.
    Draw(world);
    RgbImage image = Screenshot::CaptureBackBuffer(w, h);
    window->Swap();
    if (image.pixels.empty()) {
        error = "the window has no pixels to capture";
        return false;
    }
    return Png::Write(path, image, error);
}

bool DesktopRunner::PlayFrame(const RunnerSession& session) {
    if (!PumpEvents(&session.world())) {
        session.quit();
        return false;
    }
    const uint64_t now = SDL_GetPerformanceCounter();
    // A script's own frames may have run since the last of these: that time is theirs.
    const double dt = lastPlayed ? std::clamp(Seconds(now - lastPlayed), 0.0, MAX_PLAY_SECONDS) : TARGET_FRAME_SECONDS;
    lastPlayed = now;
    ApplyScreen(session.world());
    session.step(dt);
    if (session.quitting()) return false;
    Present(session.world());
    return true;
}

void DesktopRunner::Run(const RunnerSession& session) {
    while (!session.quitting() && PlayFrame(session)) {}
}

}  // namespace frontend
