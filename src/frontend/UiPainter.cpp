/*
 * Draws interface shapes, icons and text with OpenGL, gathering them as triangles in one shared
 * vertex list. After a successful Init, each pass is Begin, then drawing calls, then End. Shapes
 * and text reach the list through Quad or Polygon; Flush uploads and draws it when it is full,
 * when text needs another texture, and at End. Call order is painting order, since the list is
 * never sorted. Command is the entry for UiDrawList's output and leads to Text, Icon or RoundRect.
 */
#include "frontend/UiPainter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "frontend/Mat4.h"
#include "frontend/Shaders.h"
#include "frontend/TextCache.h"
#include "frontend/UiDrawList.h"

namespace frontend {
namespace {

using engine::Color;
using engine::Rect;
using engine::Vec2;

// A multiple of 6, so 4096 whole quads fill a batch exactly.
constexpr size_t MAX_BATCH_VERTICES = 6 * 4096;

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The code travels to the shader as a float in Vertex::fillMode; 0 stands for no fill.
float FillModeOf(const ImageFill& fill) {
    if (!fill.active) return 0;
    switch (fill.method) {
        case engine::FILL_METHOD::HORIZONTAL: return 1;
        case engine::FILL_METHOD::VERTICAL: return 2;
        case engine::FILL_METHOD::RADIAL_360: return 3;
    }
    return 0;
}

// The square an icon is drawn in: centred in the rect, its shorter side.
Rect IconSquare(const Rect& r) {
    // A 60 by 40 rect gives a square of 40, moved 10 to the right.
    float side = std::min(r.width, r.height);
    return {r.x + (r.width - side) * 0.5f, r.y + (r.height - side) * 0.5f, side, side};
}

}  // namespace

UiPainter::UiPainter(TextCache& text) : text(text) {}

bool UiPainter::Init(std::string& error) {
    program = MakeProgram(Shaders::UI_VERTEX, Shaders::UI_FRAGMENT, error);
    if (!program) return false;
    projectionLocation = gl::GetUniformLocation(program.Id(), "uProjection");
    // glUniform calls act on the program in use, so this has to come first. Unit 0 matches the
    // GL_TEXTURE0 that Flush binds to.
    gl::UseProgram(program.Id());
    gl::Uniform1i(gl::GetUniformLocation(program.Id(), "uTexture"), 0);  // kept by the program
    vao = MakeVertexArray();
    vbo = MakeBuffer();
    // The vertex array records the attribute layout along with the buffer bound at that moment, so
    // both binds must come before the pointers are set. Flush then only has to bind the array
    // again.
    gl::BindVertexArray(vao.Id());
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo.Id());
    struct Attribute {
        GLuint location;
        GLint size;
        size_t offset;
    };
    // Each row is location, number of floats and byte offset. A change to Vertex or to the
    // shader's inputs must be matched here.
    const Attribute attributes[] = {
        {0, 3, offsetof(Vertex, position)}, {1, 2, offsetof(Vertex, local)}, {2, 2, offsetof(Vertex, half)},
        {3, 1, offsetof(Vertex, radius)},   {4, 4, offsetof(Vertex, color)}, {5, 1, offsetof(Vertex, kind)},
        {6, 2, offsetof(Vertex, uv)},       {7, 2, offsetof(Vertex, fill)},  {8, 2, offsetof(Vertex, fillMode)}};
    for (const Attribute& a : attributes) {
        gl::EnableVertexAttribArray(a.location);
        gl::VertexAttribPointer(a.location, a.size, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                reinterpret_cast<const void*>(a.offset));
    }
    gl::BindVertexArray(0);
    const uint8_t pixel[4] = {255, 255, 255, 255};
    white = MakeRgbaTexture(1, 1, pixel, false);
    // Set only once every resource exists; until then Begin, Quad, Polygon and Flush return
    // without drawing.
    ready = true;
    return true;
}

void UiPainter::Begin(int width, int height, bool depthTested) {
    if (!ready) return;
    depth = 0;
    vertices.clear();
    // Only notes the wanted texture; the real bind waits for Flush. White gives shapes a valid
    // texture before the first text.
    boundTexture = white.Id();
    gl::UseProgram(program.Id());
    Mat4 projection = Mat4::Orthographic(static_cast<float>(width), static_cast<float>(height));
    gl::UniformMatrix4fv(projectionLocation, 1, GL_FALSE, projection.Data());
    // With culling off, polygon points may run in either direction.
    gl::Disable(GL_CULL_FACE);
    gl::Enable(GL_BLEND);
    // Alpha has its own source factor so that it adds up as coverage: 0.5 over an empty target
    // stores 0.5, where GL_SRC_ALPHA would store 0.25.
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The interface may be hidden by depth but leaves none behind, so its own layers cannot block
    // each other.
    gl::DepthMask(GL_FALSE);
    if (depthTested) {
        gl::Enable(GL_DEPTH_TEST);
        gl::DepthFunc(GL_LEQUAL);
    } else {
        gl::Disable(GL_DEPTH_TEST);
    }
}

void UiPainter::End() {
    Flush();
    // The depth mask also governs clearing, so leaving it off would keep a later depth clear from
    // working. It comes after Flush, whose triangles must not write depth. Blending, culling and
    // the depth test stay as Begin set them.
    gl::DepthMask(GL_TRUE);
}

// Only text samples its texture; shapes draw under whatever is bound, so a label
// among buttons does not split the batch twice.
void UiPainter::UseTexture(GLuint texture) {
    if (texture == boundTexture) return;
    // Vertices already gathered belong to the old texture and must be drawn before the switch.
    // Text textures therefore have to stay alive until the flush that uses them, at the latest in
    // End.
    Flush();
    boundTexture = texture;
}

void UiPainter::Flush() {
    if (!ready || vertices.empty()) return;
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, boundTexture);
    gl::BindVertexArray(vao.Id());
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo.Id());
    // Replaces the whole buffer store each time, so the driver need not wait for an earlier draw
    // still reading the old one.
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                   GL_STREAM_DRAW);
    gl::DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    gl::BindVertexArray(0);
    // Clearing keeps the vector's capacity, so later batches reuse the memory.
    vertices.clear();
}

// Shape values such as `half`, `radius` and `kind` are repeated on each vertex, which lets
// different shapes share one draw call. `local` is the distance from the shape's centre in pixels.
UiPainter::Vertex UiPainter::MakeVertex(KIND kind, Vec2 at, Vec2 centre, Vec2 half, float radius, Color color,
                                        const ImageFill& fill, Vec2 uv) const {
    Vertex v{};
    v.position[0] = at.x;
    v.position[1] = at.y;
    v.position[2] = depth;
    v.local[0] = at.x - centre.x;
    v.local[1] = at.y - centre.y;
    v.half[0] = half.x;
    v.half[1] = half.y;
    v.radius = radius;
    v.color[0] = color.r;
    v.color[1] = color.g;
    v.color[2] = color.b;
    v.color[3] = color.a;
    v.kind = static_cast<float>(kind);
    v.uv[0] = uv.x;
    v.uv[1] = uv.y;
    // Fill coordinates run from 0 to 1 over the fill area, not the shape, so an icon's parts are
    // cut as one picture: with the area at x 100 and 200 wide, x 150 gives 0.25. An empty area
    // leaves them 0 and avoids dividing by zero.
    if (fill.active && fill.area.width > 0 && fill.area.height > 0) {
        v.fill[0] = (at.x - fill.area.x) / fill.area.width;
        v.fill[1] = (at.y - fill.area.y) / fill.area.height;
    }
    v.fillMode[0] = FillModeOf(fill);
    v.fillMode[1] = engine::Clamp01(fill.amount);
    return v;
}

void UiPainter::Quad(KIND kind, const Rect& r, Color color, float radius, const ImageFill& fill, Vec2 uvMin,
                     Vec2 uvMax) {
    // The negated tests also turn away NaN sizes and alpha.
    if (!ready || !(r.width > 0) || !(r.height > 0) || !(color.a > 0)) return;
    // Flushing before the append keeps a quad's six vertices in one batch.
    if (vertices.size() + 6 > MAX_BATCH_VERTICES) Flush();
    // One pixel of margin so the smoothed edge is not cut off by the quad.
    const float pad = kind == KIND::TEXTURE || kind == KIND::FLAT ? 0.0f : 1.0f;
    // Centre and half size come from the rect without the margin, so the margin does not enlarge
    // the shape.
    Vec2 centre = r.Center();
    Vec2 half{r.width * 0.5f, r.height * 0.5f};
    Vec2 lo{r.x - pad, r.y - pad}, hi{r.x + r.width + pad, r.y + r.height + pad};
    auto corner = [&](Vec2 at, Vec2 uv) { return MakeVertex(kind, at, centre, half, radius, color, fill, uv); };
    // Screen y runs upwards while the texture's top row is at uvMin.y, so the lower corners take
    // uvMax.y.
    Vertex a = corner(lo, {uvMin.x, uvMax.y}), b = corner({hi.x, lo.y}, {uvMax.x, uvMax.y});
    Vertex c = corner(hi, {uvMax.x, uvMin.y}), d = corner({lo.x, hi.y}, {uvMin.x, uvMin.y});
    vertices.insert(vertices.end(), {a, b, c, a, c, d});
}

void UiPainter::RoundRect(const Rect& r, Color color, float radius, const ImageFill& fill) {
    // Icon passes radii straight from its shape data, so the limit of half the shorter side is
    // applied here too.
    radius = std::clamp(radius, 0.0f, std::min(r.width, r.height) * 0.5f);
    Quad(KIND::ROUND_RECT, r, color, radius, fill);
}

void UiPainter::Ellipse(const Rect& r, Color color, const ImageFill& fill) { Quad(KIND::ELLIPSE, r, color, 0, fill); }

// The radius slot carries the inner radius: outer 10 and inner 6 give a 20 by 20 quad with radius
// 6.
void UiPainter::Ring(Vec2 centre, float outer, float inner, Color color, const ImageFill& fill) {
    Quad(KIND::RING, {centre.x - outer, centre.y - outer, outer * 2, outer * 2}, color, inner, fill);
}

void UiPainter::Polygon(const std::vector<Vec2>& points, Color color, const ImageFill& fill) {
    if (!ready || points.size() < 3 || !(color.a > 0)) return;
    // A slight overestimate, as a fan of n points needs 3 * (n - 2) vertices.
    if (vertices.size() + 3 * points.size() > MAX_BATCH_VERTICES) Flush();
    // Passing the point as its own centre makes `local` zero; flat shapes carry no size or radius.
    auto vertex = [&](Vec2 at) { return MakeVertex(KIND::FLAT, at, at, {}, 0, color, fill, {}); };
    // A fan around the first point, so five points make three triangles. It suits convex outlines;
    // a hollow one could be painted over.
    for (size_t i = 1; i + 1 < points.size(); i++)
        vertices.insert(vertices.end(), {vertex(points[0]), vertex(points[i]), vertex(points[i + 1])});
}

void UiPainter::Icon(const frontend::Icon& icon, const Rect& r, Color tint, const ImageFill& fill) {
    Rect box = IconSquare(r);
    // Icon shapes use coordinates from 0 to 1 across the square. As the square has equal sides,
    // radii can be scaled by its width alone.
    auto at = [&](Vec2 unit) { return Vec2{box.x + unit.x * box.width, box.y + unit.y * box.height}; };
    for (const IconShape& s : icon.shapes) {
        Color color = Multiply(s.color, tint);
        Vec2 c = at(s.centre);
        Vec2 half{s.halfSize.x * box.width, s.halfSize.y * box.height};
        switch (s.kind) {
            case IconShape::KIND::ROUND_RECT:
                RoundRect({c.x - half.x, c.y - half.y, half.x * 2, half.y * 2}, color, s.radius * box.width, fill);
                break;
            case IconShape::KIND::ELLIPSE:
                Ellipse({c.x - half.x, c.y - half.y, half.x * 2, half.y * 2}, color, fill);
                break;
            case IconShape::KIND::RING: Ring(c, half.x, s.radius * box.width, color, fill); break;
            case IconShape::KIND::POLYGON: {
                std::vector<Vec2> points;
                points.reserve(s.points.size());
                for (Vec2 p : s.points) points.push_back(at(p));
                Polygon(points, color, fill);
                break;
            }
        }
    }
}

void UiPainter::Command(const UiCommand& cmd) {
    if (cmd.kind == UiCommand::KIND::LABEL) {
        Text(cmd.text, cmd.pixels, cmd.pixelSize, cmd.color, cmd.alignment, cmd.bold);
        return;
    }
    // The fill area is the command's full rect, not the icon's square: in a 60 by 40 rect the icon
    // starts at about 0.17 of a horizontal fill.
    ImageFill fill{cmd.fillMethod, cmd.fillAmount, cmd.filled, cmd.pixels};
    if (!cmd.sprite.empty())
        if (auto icon = IconLibrary::ForSprite(cmd.sprite)) return Icon(*icon, cmd.pixels, cmd.color, fill);
    // Reached without a sprite or when no icon matches it, leaving a plain box in the command's
    // colour.
    RoundRect(cmd.pixels, cmd.color, cmd.cornerRadius, fill);
}

void UiPainter::Text(const std::string& content, const Rect& box, float pixelSize, Color color,
                     engine::TEXT_ALIGN alignment, bool bold) {
    if (!(pixelSize >= 1)) return;
    TextStyle style{pixelSize, alignment, box.width};
    // The size Fit settles on must also be used for text.Get below, or the textures would not
    // match the measured positions.
    FittedText fitted = TextLayout::Fit(engine::Label::ParseRuns(content), style, box.height,
                                        [&](const std::string& s, int size) { return text.Measure(s, size, bold); });
    const TextBlock& block = fitted.block;
    const int size = fitted.pixelSize;
    const float em = static_cast<float>(size);
    // Centres the block vertically, with y upwards: a box at 100, 60 high, with two lines of 24
    // gives top 154 and line middles 142 and 118.
    float top = box.y + box.height * 0.5f + block.Height() * 0.5f;
    for (const TextLine& line : block.lines) {
        const float middle = top - block.lineHeight * 0.5f;
        for (const TextPiece& piece : line.pieces) {
            // Whole pixels line the text texture up with the screen and keep glyphs sharp.
            const float left = std::round(box.x + piece.x);
            if (piece.sprite >= 0) {
                const float side = em * TextLayout::ICON_SIZE;
                // Splits the spare advance evenly: at 20 pixels the piece is 22 wide and the icon
                // 20, leaving 1 on each side.
                Rect square{left + (piece.width - side) * 0.5f, middle - side * 0.5f, side, side};
                // A white tint keeps the icon's own colours; only the label's alpha carries over.
                Icon(IconLibrary::ForInline(piece.sprite), square, {1, 1, 1, color.a});
                continue;
            }
            const TextTexture* texture = text.Get(piece.text, size, bold);
            // A piece without a texture is skipped, but its width stays reserved, so the rest of
            // the line does not move.
            if (!texture) continue;
            // Must come before Quad, or this quad would be drawn with the previous texture.
            UseTexture(texture->texture);
            const float h = static_cast<float>(texture->height);
            Rect quad{left, std::round(middle - h * 0.5f), static_cast<float>(texture->width), h};
            Quad(KIND::TEXTURE, quad, color, 0, {}, {texture->u0, texture->v0}, {texture->u1, texture->v1});
        }
        // Blank lines have no pieces but still move down by a full line.
        top -= block.lineHeight;
    }
}

}  // namespace frontend
