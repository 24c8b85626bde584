#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine {
class World;
}

namespace frontend {

class TextCache;
class UiPainter;
class SceneRenderer;
class MultisampleTarget;

// Draws one frame of a world into the current back buffer: the sky, the 3D
// scene through the game's camera, then the UI canvas on top (with the views
// of UI cameras inside the images that ask for them).
class Renderer {
public:
    // Soft blue-grey behind everything; with fog on, the fog colour, so the far field meets the sky.
    static constexpr engine::Color SKY{0.62f, 0.71f, 0.8f, 1};

    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Needs a current OpenGL 3.3 context; false (and why) when it cannot draw.
    bool Init(std::string& error);
    void Draw(engine::World& world, int width, int height);

private:
    void DrawCameraView(engine::World& world, std::string_view tag, const engine::Rect& pixels, int width, int height);

    // The painter draws with the text cache, so the cache goes last.
    std::unique_ptr<TextCache> text;
    std::unique_ptr<UiPainter> painter;
    std::unique_ptr<SceneRenderer> scene;
    std::unique_ptr<MultisampleTarget> target;
};

}  // namespace frontend
