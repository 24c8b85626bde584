#pragma once
#include <memory>
#include <string>

struct SDL_Window;

namespace frontend {

struct WindowOptions {
    int width = 540;  // window size in screen points
    int height = 960;
    bool fullscreen = false;
    // Shrinks the size (keeping its shape) to 90 % of a smaller display's usable area; a
    // size that does not fit the usable area at all is shrunk the same way without it.
    bool fitDisplay = false;
    std::string title = "Outpost 16";
    int antialiasing = -1;  // samples per pixel (0, 2, 4); -1 (RenderSettings::AUTO): chosen from the device
};

// The SDL window with its OpenGL 3.3 core context and the GL functions loaded.
class Window {
public:
    // Nothing (and why in `error`) when there is no display or no OpenGL 3.3.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Pixels of the back buffer (more than the window size on a high-density display).
    void DrawableSize(int& width, int& height) const;
    // The window size in the points mouse events use.
    void PointSize(int& width, int& height) const;
    void Swap();
    bool Vsync() const { return vsync; }

private:
    Window() = default;
    SDL_Window* window = nullptr;
    void* context = nullptr;
    bool vsync = false;
    bool sdlStarted = false;
};

}  // namespace frontend
