#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "frontend/ScreenSync.h"
#include "frontend/Window.h"

namespace engine {
class World;
}

namespace frontend {

class Renderer;

// The run the window drives. The front end sits below the app layer, so it
// reaches the session through these calls.
struct RunnerSession {
    std::function<engine::World&()> world;            // the current run's world
    std::function<void(double realSeconds)> step;     // one frame of that much real time
    std::function<bool()> quitting;                   // the run has ended
    std::function<void()> quit;                       // quits as the application quits
};

// The desktop frame loop: window events become the engine's pointer and back
// key, the session steps at real time, the frame is drawn and swapped, at most
// sixty times a second (vsync where the display has it, a short sleep otherwise).
class DesktopRunner {
public:
    static constexpr double TARGET_FRAME_SECONDS = 1.0 / 60.0;

    // Nothing (and why in `error`) when no window can be opened.
    static std::unique_ptr<DesktopRunner> Open(const WindowOptions& options, std::string& error);
    ~DesktopRunner();
    DesktopRunner(const DesktopRunner&) = delete;
    DesktopRunner& operator=(const DesktopRunner&) = delete;

    // Called when the P key goes down; the game's pause dialog hangs here.
    std::function<void()> onPauseKey;

    // Plays until the run quits or the window is closed (then quits the run).
    void Run(const RunnerSession& session);

    // Handles the window's pending events. With `input`, the pointer, the back
    // key and P reach it; without, only closing and resizing count (a script
    // is the finger then). False once the window asks to close.
    bool PumpEvents(engine::World* input);
    // Gives the world the window's pixel size, which the UI and camera lay out
    // for, when the window's size or the world is new (see ScreenSync).
    void ApplyScreen(engine::World& world);
    // Draws the world, swaps and waits out the rest of the frame.
    void Present(engine::World& world);
    // Draws the world and writes that frame as a PNG; false (and why) when it cannot.
    bool Screenshot(engine::World& world, const std::filesystem::path& path, std::string& error);
    void DrawableSize(int& width, int& height) const { window->DrawableSize(width, height); }

    // A mouse position in window points (origin top-left) as the engine's pointer:
    // back-buffer pixels with the origin bottom-left, at the centre of the pixel.
    static engine::Vec2 ToEnginePointer(int x, int y, int pointWidth, int pointHeight, int pixelWidth, int pixelHeight);

private:
    DesktopRunner() = default;
    void Pace();

    std::unique_ptr<Window> window;  // declared first: the GL context outlives the renderer
    std::unique_ptr<Renderer> renderer;
    uint64_t frameStart = 0;
    ScreenSync screen;
};

}  // namespace frontend
