#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace engine {
class World;
}

namespace frontend {

class Renderer;

// The browser's frame loop around a canvas: a WebGL2 context, the canvas's
// backing store kept at its page size times the device pixel ratio, touches
// (the first finger is the pointer), the mouse, Escape and the browser's back
// as the back key, and the page's safe-area insets. Events arrive between
// frames and are handed to whichever world is current at the next frame.
class WebRunner {
public:
    static constexpr const char* CANVAS = "#canvas";

    // Nothing (and why in `error`) when the page has no WebGL2.
    static std::unique_ptr<WebRunner> Open(std::string& error);
    ~WebRunner();
    WebRunner(const WebRunner&) = delete;
    WebRunner& operator=(const WebRunner&) = delete;

    // Calls `tick` once for every frame the browser shows (requestAnimationFrame)
    // until Stop(); returns at once, the browser drives the calls.
    void Run(std::function<void()> tick);
    void Stop();
    // One browser frame (called by the main loop).
    void Tick();

    // Sizes the canvas's backing store to its page size times the pixel ratio.
    void Resize();
    // Resize(), then gives the world that pixel size and the safe insets.
    void ApplyScreen(engine::World& world);
    // Hands the pointer and back-key events since the last call to the world.
    void DeliverInput(engine::World& world);
    // Draws the world into the canvas; the page shows it when the tick returns.
    void Present(engine::World& world);
    void DrawableSize(int& width, int& height) const;

    // The browser's back (from the page's history handling) counts as the back key.
    static void QueueBackKey();
    // Forgets the events that came while no game ran (the page after a quit).
    void DropInput();
    // A page position in CSS pixels (origin top-left) as the engine's pointer:
    // canvas pixels, origin bottom-left.
    static engine::Vec2 ToEnginePointer(double x, double y, double cssWidth, double cssHeight, int pixelWidth,
                                        int pixelHeight);

private:
    struct Event {
        engine::Input::PointerEvent type;
        double x, y;  // CSS pixels on the canvas
    };
    WebRunner() = default;
    void InstallCallbacks();
    void Queue(engine::Input::PointerEvent type, double x, double y) { events.push_back({type, x, y}); }

    int context = 0;
    std::unique_ptr<Renderer> renderer;
    std::function<void()> tick;
    std::vector<Event> events;
    long activeTouch = -1;        // the finger that is the pointer, -1 when none
    double lastTouchTime = -1e9;  // mouse events just after a touch are the browser's imitation of it
    bool mouseDown = false;
    int width = 0, height = 0;
    double cssWidth = 0, cssHeight = 0;
};

}  // namespace frontend
