#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/ui/Rect.h"
#include "frontend/RenderSettings.h"
#include "frontend/StaticScenery.h"

namespace engine {
class World;
}

namespace frontend {

class TextCache;
class UiPainter;
class SceneRenderer;
class FrameTarget;

// Draws one frame of a world into the current back buffer: the sky, the 3D
// scene through the game's camera, then the UI canvas on top (with the views
// of UI cameras inside the images that ask for them). The frame is drawn at the
// world's screen size, which the resolution setting may set below the window's,
// and stretched over the window; antialiased when the settings ask for it.
class Renderer {
public:
    // Soft blue-grey behind everything; with fog on, the fog colour, so the far field meets the sky.
    static constexpr engine::Color SKY{0.62f, 0.71f, 0.8f, 1};

    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Needs a current OpenGL 3.3 context; false (and why) when it cannot draw.
    // `antialiasing`: samples per pixel asked for (RenderSettings::AUTO, 0, 2, 4).
    bool Init(std::string& error, int antialiasing = RenderSettings::AUTO);
    // Draws into the window's back buffer of `width` × `height` pixels.
    void Draw(engine::World& world, int width, int height);
    // Draws into the part of the window's back buffer `width` × `height` pixels
    // from (x, y); the rest of it is left as it is.
    void DrawAt(engine::World& world, int x, int y, int width, int height);
    // Samples per pixel the frames are drawn with (0: no antialiasing).
    int Samples() const { return samples; }

private:
    // Binds what the frame is drawn into (nothing: the window); `size` falls back
    // to the window's when no smaller picture can be made.
    FrameTarget* BeginFrame(RenderSettings::Size& size, RenderSettings::Size window);
    // Brings the picture into the window.
    void EndFrame(const FrameTarget* target, RenderSettings::Size size, RenderSettings::Size window);
    void DrawCameraView(engine::World& world, std::string_view tag, const engine::Rect& pixels);
    void DrawUi(engine::World& world, RenderSettings::Size size, bool onWindow);

    // The painter draws with the text cache, so the cache goes last.
    std::unique_ptr<TextCache> text;
    std::unique_ptr<UiPainter> painter;
    std::unique_ptr<SceneRenderer> scene;
    std::unique_ptr<FrameTarget> multisampled, stretched;
    // Merged scenery: after the scene renderer, so its GPU buffers go while the context stands.
    StaticScenery statics;
    int samples = 0;
    int originX = 0, originY = 0;  // where in the window the frame goes
};

}  // namespace frontend
