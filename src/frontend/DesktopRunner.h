#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "frontend/PortraitFrame.h"
#include "frontend/Window.h"

namespace engine {
class World;
}

namespace frontend {

class Renderer;

// The run the window drives. The front end sits below the app layer, so it
// reaches the session through these calls.
struct RunnerSession {
    std::function<engine::World&()> world;         // the current run's world
    std::function<void(double realSeconds)> step;  // one frame of that much real time
    std::function<bool()> quitting;                // the run has ended
    std::function<void()> quit;                    // quits as the application quits
};

// The desktop frame loop: window events become the engine's pointer and back
// key, the session steps at real time, the frame is drawn and swapped, at most
// sixty times a second (vsync where the display has it, a short sleep otherwise).
class DesktopRunner {
public:
    static constexpr double TARGET_FRAME_SECONDS = 1.0 / 60.0;
    static constexpr double MAX_PLAY_SECONDS = 0.25;  // a stall counts as no longer than this

    // Behind the game's portrait area, where the window is wider or taller than it.
    static constexpr engine::Color FILL{0.07f, 0.09f, 0.12f, 1};

    // Nothing (and why in `error`) when no window can be opened. `insets` are
    // the pixels at the window's edges the game treats as covered (a test's notch).
    static std::unique_ptr<DesktopRunner> Open(const WindowOptions& options, std::string& error,
                                               SafeInsets insets = {});
    ~DesktopRunner();
    DesktopRunner(const DesktopRunner&) = delete;
    DesktopRunner& operator=(const DesktopRunner&) = delete;

    // Called when the P key goes down; the game's pause dialog hangs here.
    std::function<void()> onPauseKey;

    // Plays until the run quits or the window is closed (then quits the run).
    void Run(const RunnerSession& session);
    // One frame as a player has it: the window's input reaches the game and the
    // frame lasts the real time it took. False once the run quit or the window
    // was closed (then the run is quit).
    bool PlayFrame(const RunnerSession& session);

    // Handles the window's pending events. With `input`, the pointer, the back
    // key and P reach it; without, only closing and resizing count (a script
    // is the finger then). False once the window asks to close.
    bool PumpEvents(engine::World* input);
    // Gives the world the size of the window's portrait area and its safe part,
    // which the UI, the camera and the pointer use: for a new world and whenever
    // the window's size changed. The render size the game may set stays.
    void ApplyScreen(engine::World& world);
    // Where the game draws in the window now (back-buffer pixels, origin bottom-left).
    PixelRect GameArea() const;
    // Draws the world, swaps and waits out the rest of the frame.
    void Present(engine::World& world);
    // Draws the world and writes that frame as a PNG; false (and why) when it cannot.
    bool Screenshot(engine::World& world, const std::filesystem::path& path, std::string& error);
    void DrawableSize(int& width, int& height) const { window->DrawableSize(width, height); }

    // A mouse position in window points (origin top-left) as a back-buffer pixel
    // with the origin bottom-left, at the centre of the pixel.
    static engine::Vec2 ToEnginePointer(int x, int y, int pointWidth, int pointHeight, int pixelWidth, int pixelHeight);

private:
    DesktopRunner() = default;
    void Pace();
    // Draws the world into the back buffer, in its area; leaves the frame unswapped.
    void Draw(engine::World& world);
    void QueuePointer(engine::World& world, engine::Input::PointerEvent type, int x, int y);
    void Key(engine::World& world, int key);

    std::unique_ptr<Window> window;  // declared first: the GL context outlives the renderer
    std::unique_ptr<Renderer> renderer;
    SafeInsets insets;
    uint64_t frameStart = 0;
    uint64_t lastPlayed = 0;  // when PlayFrame last ran
    // What ApplyScreen last gave which world.
    uint64_t screenWorld = 0;
    PixelRect screenArea;
    bool pressInside = false;  // the press went down in the game's area, so its release counts
};

}  // namespace frontend
