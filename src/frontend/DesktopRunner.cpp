#include "frontend/DesktopRunner.h"

#include <SDL.h>

#include <algorithm>

#include "engine/scene/World.h"
#include "frontend/Renderer.h"
#include "frontend/Screenshot.h"

namespace frontend {
namespace {

double Seconds(uint64_t ticks) { return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency()); }

}  // namespace

std::unique_ptr<DesktopRunner> DesktopRunner::Open(const WindowOptions& options, std::string& error) {
    std::unique_ptr<DesktopRunner> runner(new DesktopRunner());
    runner->window = Window::Open(options, error);
    if (!runner->window) return nullptr;
    runner->renderer = std::make_unique<Renderer>();
    if (!runner->renderer->Init(error, options.antialiasing)) return nullptr;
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

bool DesktopRunner::PumpEvents(engine::World* input) {
    bool open = true;
    int pw = 0, ph = 0, dw = 0, dh = 0;
    window->PointSize(pw, ph);
    window->DrawableSize(dw, dh);
    // The UI lays out on the world's screen, which a lowered resolution makes smaller than the window.
    if (input && input->GetScreen().width > 0 && input->GetScreen().height > 0) {
        dw = input->GetScreen().width;
        dh = input->GetScreen().height;
    }
    auto pointer = [&](int x, int y) { return ToEnginePointer(x, y, pw, ph, dw, dh); };
    using P = engine::Input::PointerEvent;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) open = false;
        if (!input) continue;
        engine::Input& in = input->GetInput();
        switch (e.type) {
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) in.QueuePointer(P::DOWN, pointer(e.button.x, e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) in.QueuePointer(P::UP, pointer(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION: in.QueuePointer(P::MOVE, pointer(e.motion.x, e.motion.y)); break;
            case SDL_KEYDOWN:
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) in.QueueBackKey();
                if (e.key.keysym.sym == SDLK_p && onPauseKey) onPauseKey();
                break;
            default: break;
        }
    }
    return open;
}

void DesktopRunner::ApplyScreen(engine::World& world) {
    int w = 0, h = 0;
    window->DrawableSize(w, h);
    screen.Apply(world, w, h);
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

void DesktopRunner::Present(engine::World& world) {
    int w = 0, h = 0;
    window->DrawableSize(w, h);
    renderer->Draw(world, w, h);
    window->Swap();
    Pace();
}

bool DesktopRunner::Screenshot(engine::World& world, const std::filesystem::path& path, std::string& error) {
    int w = 0, h = 0;
    window->DrawableSize(w, h);
    // The back buffer is undefined after a swap, so the current state is drawn again and read before the next.
    renderer->Draw(world, w, h);
    RgbImage image = Screenshot::CaptureBackBuffer(w, h);
    window->Swap();
    if (image.pixels.empty()) {
        error = "the window has no pixels to capture";
        return false;
    }
    return Png::Write(path, image, error);
}

void DesktopRunner::Run(const RunnerSession& session) {
    uint64_t last = SDL_GetPerformanceCounter();
    while (!session.quitting()) {
        if (!PumpEvents(&session.world())) {
            session.quit();
            break;
        }
        uint64_t now = SDL_GetPerformanceCounter();
        double dt = std::max(0.0, Seconds(now - last));
        last = now;
        ApplyScreen(session.world());
        session.step(dt);
        if (session.quitting()) break;
        Present(session.world());
    }
}

}  // namespace frontend
