#pragma once
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"
#include "frontend/GlObjects.h"
#include "frontend/IconLibrary.h"
#include "frontend/TextLayout.h"

namespace frontend {

class TextCache;
struct UiCommand;

// How much of an image shows: the part of its rect inside the fill.
struct ImageFill {
    engine::FILL_METHOD method = engine::FILL_METHOD::HORIZONTAL;
    float amount = 1;
    bool active = false;
    engine::Rect area;  // the image's whole rect, pixels
};

// Draws flat 2D shapes in screen pixels (origin bottom-left) in batches: the
// canvas, and the labels and icons that stand in the 3D scene. Shapes are
// drawn in call order, each over the ones before.
class UiPainter {
public:
    explicit UiPainter(TextCache& text);
    // Compiles the program; false (and why) when the GPU refuses it.
    bool Init(std::string& error);

    // Starts a pass over a screen; `depthTested` for shapes standing in the 3D scene.
    void Begin(int width, int height, bool depthTested);
    // Window depth (0 near .. 1 far) of the following shapes in a depth-tested pass.
    void SetDepth(float windowDepth) { depth = windowDepth * 2 - 1; }
    void End();

    void Command(const UiCommand& command);
    void RoundRect(const engine::Rect& r, engine::Color color, float radius, const ImageFill& fill = {});
    void Ellipse(const engine::Rect& r, engine::Color color, const ImageFill& fill = {});
    void Ring(engine::Vec2 centre, float outer, float inner, engine::Color color, const ImageFill& fill = {});
    // A polygon fanned from its first point.
    void Polygon(const std::vector<engine::Vec2>& points, engine::Color color, const ImageFill& fill = {});
    void Icon(const frontend::Icon& icon, const engine::Rect& r, engine::Color tint, const ImageFill& fill = {});
    // Label text in a box: wrapped, aligned, centred vertically, icons inline.
    void Text(const std::string& text, const engine::Rect& box, float pixelSize, engine::Color color,
              engine::TEXT_ALIGN alignment, bool bold);

private:
    struct Vertex {
        float position[3];
        float local[2];
        float half[2];
        float radius;
        float color[4];
        float kind;
        float uv[2];
        float fill[2];
        float fillMode[2];
    };
    enum class KIND { ROUND_RECT = 0, ELLIPSE = 1, RING = 2, TEXTURE = 3, FLAT = 4 };

    void Quad(KIND kind, const engine::Rect& r, engine::Color color, float radius, const ImageFill& fill,
              engine::Vec2 uvMin = {}, engine::Vec2 uvMax = {});
    Vertex MakeVertex(KIND kind, engine::Vec2 at, engine::Vec2 centre, engine::Vec2 half, float radius,
                      engine::Color color, const ImageFill& fill, engine::Vec2 uv) const;
    void UseTexture(GLuint texture);
    void Flush();

    TextCache& text;
    Program program;
    VertexArray vao;
    Buffer vbo;
    Texture white;
    GLint projectionLocation = -1;
    std::vector<Vertex> vertices;
    GLuint boundTexture = 0;
    float depth = 0;
    bool ready = false;
};

}  // namespace frontend
