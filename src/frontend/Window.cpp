#include "frontend/Window.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "frontend/Gl.h"
#include "frontend/PortraitFrame.h"

namespace frontend {
namespace {

void AskForContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // The renderer smooths edges in a buffer of its own; the window needs no samples.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    // Without a display SDL would fall back to drawing off screen, a window nobody sees.
    const bool driverChosen = SDL_getenv("SDL_VIDEODRIVER") != nullptr;
    if (!driverChosen && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
        error = "no display is set (neither DISPLAY nor WAYLAND_DISPLAY)";
        return nullptr;
    }
    // X alone when there is no Wayland, so a dead X display fails in one line, not after other probes.
    if (!driverChosen && !SDL_getenv("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    std::unique_ptr<Window> w(new Window());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display could be opened (") + SDL_GetError() + ")";
        return nullptr;
    }
    w->sdlStarted = true;
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!driverChosen && (driver == "offscreen" || driver == "dummy")) {
        error = "no display could be opened (only SDL's " + driver + " driver started)";
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    int width = options.width, height = options.height;
    SDL_Rect display{};
    if (options.fullscreen && SDL_GetDisplayBounds(0, &display) == 0) {
        // Made at the display's size in the first place: without a window manager to
        // honour the full-screen request, SDL would report the display's size for a
        // window that kept the smaller one.
        x = display.x;
        y = display.y;
        width = display.w;
        height = display.h;
        flags |= SDL_WINDOW_BORDERLESS;
    } else if (SDL_GetDisplayUsableBounds(0, &display) == 0 &&
               (options.fitDisplay || !PortraitFrame::Fits(width, height, display.w, display.h))) {
        // A size asked for that the display cannot hold shrinks as the default one does,
        // and opens inside the usable area instead of above its top edge.
        PortraitFrame::FitToDisplay(width, height, display.w, display.h);
        x = display.x + std::max(0, (display.w - width) / 2);
        y = display.y + std::max(0, (display.h - height) / 2);
    }
    AskForContext();
    w->window = SDL_CreateWindow(options.title.c_str(), x, y, width, height, flags);
    if (w->window) w->context = SDL_GL_CreateContext(w->window);
    if (!w->window || !w->context) {
        error = std::string("no OpenGL 3.3 window could be opened (") + SDL_GetError() + ")";
        return nullptr;
    }
    if (!gl::Load(error)) return nullptr;
    w->vsync = SDL_GL_SetSwapInterval(1) == 0;
    return w;
}

Window::~Window() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    if (sdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window, &width, &height); }

void Window::PointSize(int& width, int& height) const { SDL_GetWindowSize(window, &width, &height); }

void Window::Swap() { SDL_GL_SwapWindow(window); }

}  // namespace frontend
