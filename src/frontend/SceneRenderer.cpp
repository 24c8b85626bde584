/*
 * Draws a SceneFrame with OpenGL in two passes: opaque meshes and merged scenery first, writing
 * depth, then the blended list from far to near, tested against that depth but not writing it.
 * Mesh instances for both passes are uploaded once into a float texture, and each vertex finds its
 * instance from its copy number and the uniform `first`, so one call draws many copies. In the
 * blended pass, Switch moves between the mesh program, the quad program and the UI painter,
 * finishing pending work before the next begins so the order holds. Init must have succeeded
 * before Draw is called.
 */
#include "frontend/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "frontend/MeshLibrary.h"
#include "frontend/Shaders.h"
#include "frontend/UiPainter.h"

namespace frontend {
namespace {

using engine::Color;
using engine::Vec3;

// The mesh shader's attributes: the copy a vertex belongs to, and the colour and
// emissive flag merged scenery brings per vertex.
constexpr GLuint ATTRIBUTE_COPY = 2, ATTRIBUTE_COLOR = 3, ATTRIBUTE_EMISSIVE = 4;
constexpr GLint INSTANCE_UNIT = 1;  // the painter keeps unit 0
// An instance lies within one row, so a full row of the texture is a whole number of instances.
constexpr int ROW_TEXELS = Shaders::INSTANCES_PER_ROW * MeshInstance::TEXELS;

// The copy number is a float because it is fed as a GL_FLOAT attribute; floats hold whole numbers
// exactly up to 2^24.
struct CopyVertex {
    MeshVertex vertex;
    float copy;
};

// What the GPU holds for a merged group: its vertices carry their own colour and
// stand in the world where they are drawn.
struct GpuStatic : StaticScenery::Upload {
    // These live in the group's `upload`, so the GPU objects belong to the group and not to the
    // renderer.
    VertexArray vao;
    Buffer vertices, indices;
};

std::unique_ptr<GpuStatic> Upload(const StaticMesh& mesh) {
    auto gpu = std::make_unique<GpuStatic>();
    gpu->vao = MakeVertexArray();
    gpu->vertices = MakeBuffer();
    gpu->indices = MakeBuffer();
    // Bound before the buffers, because the vertex array records the attribute pointers and the
    // index buffer binding; DrawStatic later binds nothing else.
    gl::BindVertexArray(gpu->vao.Id());
    gl::BindBuffer(GL_ARRAY_BUFFER, gpu->vertices.Id());
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(StaticVertex)),
                   mesh.vertices.data(), GL_STATIC_DRAW);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->indices.Id());
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                   mesh.indices.data(), GL_STATIC_DRAW);
    // Position, normal, colour and emissive: the vertices stand in the world as they are.
    auto vertex = [](GLuint location, GLint size, size_t offset) {
        gl::EnableVertexAttribArray(location);
        gl::VertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(StaticVertex),
                                reinterpret_cast<const void*>(offset));
    };
    // Locations 0 and 1 match those of the instanced meshes, so the same program draws both.
    // ATTRIBUTE_COPY stays disabled here.
    vertex(0, 3, offsetof(StaticVertex, position));
    vertex(1, 3, offsetof(StaticVertex, normal));
    vertex(ATTRIBUTE_COLOR, 4, offsetof(StaticVertex, color));
    vertex(ATTRIBUTE_EMISSIVE, 1, offsetof(StaticVertex, emissive));
    // Unbound so that a later index buffer binding is not recorded in this vertex array.
    gl::BindVertexArray(0);
    return gpu;
}

// `copies` copies of `data` one after another, each vertex with its copy's number.
void UploadCopies(const MeshData& data, size_t copies, GLuint vertexBuffer, GLuint indexBuffer) {
    // The caller must have bound the mesh's vertex array already, as the index buffer and
    // attributes are recorded in whichever one is current.
    std::vector<CopyVertex> vertices;
    std::vector<uint32_t> indices;
    vertices.reserve(data.vertices.size() * copies);
    indices.reserve(data.indices.size() * copies);
    for (size_t copy = 0; copy < copies; copy++) {
        // Read before this copy's vertices are added, it shifts the indices to them: with 24
        // vertices per mesh, copy 2 starts at 48 and its index 5 becomes 53.
        const auto base = static_cast<uint32_t>(vertices.size());
        for (const MeshVertex& v : data.vertices) vertices.push_back({v, static_cast<float>(copy)});
        for (uint32_t i : data.indices) indices.push_back(base + i);
    }
    gl::BindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(CopyVertex)), vertices.data(),
                   GL_STATIC_DRAW);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                   GL_STATIC_DRAW);
    auto attribute = [](GLuint location, GLint size, size_t offset) {
        gl::EnableVertexAttribArray(location);
        gl::VertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(CopyVertex),
                                reinterpret_cast<const void*>(offset));
    };
    attribute(0, 3, offsetof(CopyVertex, vertex) + offsetof(MeshVertex, position));
    attribute(1, 3, offsetof(CopyVertex, vertex) + offsetof(MeshVertex, normal));
    attribute(ATTRIBUTE_COPY, 1, offsetof(CopyVertex, copy));
}

void SetVec3(GLint location, Vec3 v) { gl::Uniform3f(location, v.x, v.y, v.z); }
void SetColor3(GLint location, Color c) { gl::Uniform3f(location, c.r, c.g, c.b); }

}  // namespace

size_t SceneRenderer::Copies(size_t meshVertices) {
    // Avoids dividing by zero. The result must never be 0, because DrawBatch advances by it and
    // would loop forever; the clamp likewise raises a mesh too big for the vertex budget to one
    // copy.
    if (meshVertices == 0) return 1;
    return std::clamp<size_t>(MAX_COPY_VERTICES / meshVertices, 1, MAX_COPIES);
}

// Needs a current OpenGL context. On false, `error` comes from the program that could not be made,
// and no meshes or quad buffers have been set up.
bool SceneRenderer::Init(std::string& error) {
    meshProgram = MakeProgram(Shaders::MESH_VERTEX, Shaders::MESH_FRAGMENT, error);
    if (!meshProgram) return false;
    quadProgram = MakeProgram(Shaders::QUAD_VERTEX, Shaders::QUAD_FRAGMENT, error);
    if (!quadProgram) return false;
    const GLuint p = meshProgram.Id();
    auto at = [p](const char* name) { return gl::GetUniformLocation(p, name); };
    // The names must stay in the order of the fields of `mu`, which this list fills by position.
    mu = {
        at("uViewProjection"), at("uFirst"),    at("uLightDirection"), at("uLightColor"), at("uFogOn"), at("uFogColor"),
        at("uCameraPosition"), at("uFogStart"), at("uFogEnd"),         at("uFogFalloff"), at("uRim")};
    // A uniform is set on the program in use, so this must come first. The sampler's unit then
    // stays with the program and is not set again.
    gl::UseProgram(p);
    gl::Uniform1i(at("uInstances"), INSTANCE_UNIT);
    quadViewProjection = gl::GetUniformLocation(quadProgram.Id(), "uViewProjection");

    instanceTexture = MakeTexture();
    // The slot here is the one a MeshBatch carries, so `meshes` has to follow the order of
    // MeshBatcher::Meshes().
    for (size_t slot = 0; slot < MeshBatcher::MESH_KINDS; slot++) {
        const MeshBatcher::Mesh& kind = MeshBatcher::Meshes()[slot];
        MeshData data = MeshLibrary::Build(kind.primitive, kind.detail);
        GpuMesh& mesh = meshes[slot];
        mesh.vao = MakeVertexArray();
        mesh.vertices = MakeBuffer();
        mesh.indices = MakeBuffer();
        // The index count of a single copy; DrawBatch multiplies it by the copies it wants.
        mesh.count = static_cast<GLsizei>(data.indices.size());
        mesh.copies = Copies(data.vertices.size());
        mesh.closed = data.closed;
        gl::BindVertexArray(mesh.vao.Id());
        UploadCopies(data, mesh.copies, mesh.vertices.Id(), mesh.indices.Id());
    }

    quadVao = MakeVertexArray();
    quadVbo = MakeBuffer();
    gl::BindVertexArray(quadVao.Id());
    gl::BindBuffer(GL_ARRAY_BUFFER, quadVbo.Id());
    // The position in this array is the attribute's location, and the first number is how many
    // floats it has.
    const std::pair<GLint, size_t> layout[] = {{3, offsetof(QuadVertex, position)},
                                               {4, offsetof(QuadVertex, color)},
                                               {2, offsetof(QuadVertex, corner)},
                                               {1, offsetof(QuadVertex, round)}};
    for (GLuint i = 0; i < 4; i++) {
        gl::EnableVertexAttribArray(i);
        gl::VertexAttribPointer(i, layout[i].first, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                                reinterpret_cast<const void*>(layout[i].second));
    }
    gl::BindVertexArray(0);
    return true;
}

// Runs for the opaque pass and again whenever the blended pass comes back to meshes, so it sets up
// everything the mesh program needs apart from `first`, which is set per draw.
void SceneRenderer::BeginMeshes(const CameraView& view, const engine::SceneLighting& lighting) {
    gl::UseProgram(meshProgram.Id());
    gl::ActiveTexture(GL_TEXTURE0 + INSTANCE_UNIT);
    gl::BindTexture(GL_TEXTURE_2D, instanceTexture.Id());
    // Unit 0 is made active again for the painter, which binds its textures there.
    gl::ActiveTexture(GL_TEXTURE0);
    gl::UniformMatrix4fv(mu.viewProjection, 1, GL_FALSE, view.ViewProjection().Data());
    // A direction shorter than 0.0001 (squared, 1e-8) points nowhere useful, so a fixed slanting
    // light from above takes its place.
    Vec3 light = lighting.lightDirection.SqrLength() > 1e-8f ? lighting.lightDirection : Vec3{0.3f, -1, 0.4f};
    SetVec3(mu.lightDirection, light);
    SetColor3(mu.lightColor, lighting.lightColor);
    gl::Uniform1f(mu.fogOn, lighting.fogEnabled ? 1.0f : 0.0f);
    SetColor3(mu.fogColor, lighting.fogColor);
    SetVec3(mu.cameraPosition, view.Position());
    gl::Uniform1f(mu.fogStart, FOG_START);
    gl::Uniform1f(mu.fogEnd, FOG_END);
    gl::Uniform1f(mu.fogFalloff, FOG_FALLOFF);
    gl::Uniform1f(mu.rim, lighting.rimLight ? 1.0f : 0.0f);
}

void SceneRenderer::UploadInstances(const std::vector<MeshInstance>& instances) {
    if (instances.empty()) return;
    const int perRow = Shaders::INSTANCES_PER_ROW;
    const auto count = static_cast<int>(instances.size());
    // Rounds up. If a row held 64 instances, 150 would need (150 + 63) / 64 = 3 rows: two full
    // ones and 22 instances in the last.
    const int rows = (count + perRow - 1) / perRow;
    gl::ActiveTexture(GL_TEXTURE0 + INSTANCE_UNIT);
    gl::BindTexture(GL_TEXTURE_2D, instanceTexture.Id());
    // The texture grows but never shrinks. Going from 8 rows to a need of 9 allocates max(9, 8 +
    // 4) = 12.
    if (rows > instanceRows) {
        // Grown by half again, so a swelling crowd does not reallocate every frame.
        instanceRows = std::max(rows, instanceRows + instanceRows / 2);
        // This replaces the storage and drops its contents, which is fine because the whole list
        // is written below.
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, ROW_TEXELS, instanceRows, 0, GL_RGBA, GL_FLOAT, nullptr);
        // Without mipmaps, the default minifying filter would leave the texture incomplete;
        // nearest also keeps neighbouring instances' values from mixing.
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    }
    // The full rows, then what the last one holds.
    const int full = count / perRow, rest = count % perRow;
    // Works straight from the vector because a MeshInstance takes exactly its TEXELS texels and
    // instances follow each other as they do in a row.
    if (full > 0) gl::TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, ROW_TEXELS, full, GL_RGBA, GL_FLOAT, instances.data());
    if (rest > 0)
        gl::TexSubImage2D(GL_TEXTURE_2D, 0, 0, full, rest * MeshInstance::TEXELS, 1, GL_RGBA, GL_FLOAT,
                          instances.data() + static_cast<size_t>(full) * perRow);
    gl::ActiveTexture(GL_TEXTURE0);
}

void SceneRenderer::DrawBatch(const MeshBatch& batch) {
    if (batch.count == 0) return;
    const GpuMesh& mesh = meshes[batch.slot];
    // Our triangles wind clockwise on screen when they face the camera; a mirroring scale flips that.
    gl::FrontFace(batch.mirrored ? GL_CCW : GL_CW);
    // The back faces of a closed mesh are hidden by its front ones and can be skipped; an open
    // mesh shows both sides.
    if (mesh.closed)
        gl::Enable(GL_CULL_FACE);
    else
        gl::Disable(GL_CULL_FACE);
    gl::BindVertexArray(mesh.vao.Id());
    // With 100 copies in the buffer, a batch of 250 goes out as 100, 100 and 50. The short last
    // draw simply uses the start of the index buffer, where copies lie one after another.
    for (size_t done = 0; done < batch.count; done += mesh.copies) {
        const size_t copies = std::min(mesh.copies, batch.count - done);
        gl::Uniform1i(mu.first, static_cast<GLint>(batch.first + done));
        gl::DrawElements(GL_TRIANGLES, mesh.count * static_cast<GLsizei>(copies), GL_UNSIGNED_INT, nullptr);
    }
}

// Expects the mesh program in use with its uniforms set, as BeginMeshes leaves it.
void SceneRenderer::DrawStatic(StaticScenery::Group& group, const Frustum& sight) {
    const StaticMesh& mesh = *group.mesh;
    if (mesh.indices.empty() || !sight.Sees(mesh.centre, mesh.radius)) return;
    // Uploaded the first time it comes into sight and kept, so a group that is never seen takes no
    // GPU memory.
    if (!group.upload) group.upload = Upload(mesh);
    gl::BindVertexArray(static_cast<const GpuStatic&>(*group.upload).vao.Id());
    // Instance numbers start at 0, so -1 marks vertices that have no instance to look up.
    gl::Uniform1i(mu.first, -1);
    gl::FrontFace(GL_CW);  // mirrored parts were turned back when merged
    // `first` counts indices, but OpenGL wants a byte offset. With 36 solid indices out of 48, the
    // second draw starts at byte 144 and covers 12.
    auto draw = [](size_t first, size_t count) {
        if (count == 0) return;
        gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                         reinterpret_cast<const void*>(first * sizeof(uint32_t)));
    };
    gl::Enable(GL_CULL_FACE);
    draw(0, mesh.solidIndices);
    gl::Disable(GL_CULL_FACE);
    draw(mesh.solidIndices, mesh.indices.size() - mesh.solidIndices);
}

// Culling is off because a strip's corners may wind either way on screen.
void SceneRenderer::BeginQuads(const CameraView& view) {
    gl::UseProgram(quadProgram.Id());
    gl::UniformMatrix4fv(quadViewProjection, 1, GL_FALSE, view.ViewProjection().Data());
    gl::Disable(GL_CULL_FACE);
}

void SceneRenderer::AddLine(const LineItem& line, const CameraView& view) {
    const float round = 0;
    for (size_t i = 0; i + 1 < line.points.size(); i++) {
        Vec3 a = line.points[i], b = line.points[i + 1];
        // Widen across the segment as the camera sees it, so the strip never shows its edge.
        Vec3 side = Vec3::Cross(b - a, view.Position() - (a + b) * 0.5f).Normalized() * (line.width * 0.5f);
        // A repeated point, or a segment aimed straight at the eye, has no sideways direction to
        // widen in, and a zero `side` would give a quad without area.
        if (side.SqrLength() == 0) continue;
        const Color c = line.color;
        auto v = [&](Vec3 p, float u, float w) {
            return QuadVertex{{p.x, p.y, p.z}, {c.r, c.g, c.b, c.a}, {u, w}, round};
        };
        QuadVertex q0 = v(a - side, -1, -1), q1 = v(a + side, 1, -1), q2 = v(b + side, 1, 1), q3 = v(b - side, -1, 1);
        // Two triangles sharing the diagonal q0 to q2, written out as six vertices since quads are
        // drawn without an index buffer.
        quadVertices.insert(quadVertices.end(), {q0, q1, q2, q0, q2, q3});
    }
}

void SceneRenderer::AddParticle(const ParticleItem& p, const CameraView& view) {
    // `size` is the full width, so each corner lies half of it along the camera's right and up: a
    // size of 2 reaches 1 unit each way.
    Vec3 right = view.Right() * (p.size * 0.5f), up = view.Up() * (p.size * 0.5f);
    const Color c = p.color;
    auto v = [&](Vec3 at, float u, float w) { return QuadVertex{{at.x, at.y, at.z}, {c.r, c.g, c.b, c.a}, {u, w}, 1}; };
    QuadVertex q0 = v(p.position - right - up, -1, -1), q1 = v(p.position + right - up, 1, -1);
    QuadVertex q2 = v(p.position + right + up, 1, 1), q3 = v(p.position - right + up, -1, 1);
    quadVertices.insert(quadVertices.end(), {q0, q1, q2, q0, q2, q3});
}

// Must run while the quad program and its matrix are still in use, which is why Switch calls it
// before starting the next program.
void SceneRenderer::FlushQuads() {
    if (quadVertices.empty()) return;
    gl::BindVertexArray(quadVao.Id());
    gl::BindBuffer(GL_ARRAY_BUFFER, quadVbo.Id());
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadVertices.size() * sizeof(QuadVertex)),
                   quadVertices.data(), GL_STREAM_DRAW);
    gl::DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(quadVertices.size()));
    // Emptied so no quad is drawn twice; the vector keeps its memory for the next run.
    quadVertices.clear();
}

void SceneRenderer::DrawBillboard(const BillboardItem& item, const CameraView& view, UiPainter& painter) {
    auto seen = view.Project(item.position);
    if (!seen) return;
    const float ppu = view.PixelsPerUnit(seen->viewDepth);
    // The painter places things in pixels, so it is told the object's depth for nearer opaque
    // scenery to hide the icon or text.
    painter.SetDepth(seen->windowDepth);
    if (!item.sprite.empty()) {
        auto icon = IconLibrary::ForSprite(item.sprite);
        // World size becomes pixels at this distance: 0.5 units at 80 pixels per unit is 40
        // pixels. Icons under one pixel either way are not drawn.
        const float w = item.size.x * ppu, h = item.size.y * ppu;
        if (icon && w >= 1 && h >= 1)
            painter.Icon(*icon, {seen->pixel.x - w * 0.5f, seen->pixel.y - h * 0.5f, w, h}, item.color);
        return;
    }
    const float pixels = item.size.y * ppu;
    if (pixels < MIN_LABEL_PIXELS) return;
    // A box of no width: the alignment places the text against the object's point.
    painter.Text(item.text, {seen->pixel.x, seen->pixel.y - pixels * 0.5f, 0, pixels}, pixels, item.color,
                 item.alignment, item.bold);
}

void SceneRenderer::Switch(PROGRAM to, const CameraView& view, const engine::SceneLighting& lighting, int width,
                           int height, UiPainter& painter) {
    // Staying with the same program lets neighbouring lines and particles gather into a single
    // draw. PROGRAM::NONE as the target finishes what is pending and starts nothing.
    if (to == current) return;
    if (current == PROGRAM::QUAD) FlushQuads();
    if (current == PROGRAM::PAINTER) painter.End();
    current = to;
    if (to == PROGRAM::MESH) BeginMeshes(view, lighting);
    if (to == PROGRAM::QUAD) BeginQuads(view);
    if (to == PROGRAM::PAINTER) painter.Begin(width, height, true);
    // Everything after the opaque pass blends over it without hiding what lies behind.
    gl::Enable(GL_DEPTH_TEST);
    // Unlike the opaque pass, equal depth passes, so a blended surface lying exactly on an opaque
    // one still shows.
    gl::DepthFunc(GL_LEQUAL);
    gl::Enable(GL_BLEND);
    // Alpha is blended with its own factors so an opaque picture stays opaque: 0.5 drawn over 1
    // gives 0.5 + 0.5 * 1 = 1, where the colour's factors would give 0.75.
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl::DepthMask(GL_FALSE);
}

void SceneRenderer::Draw(const SceneFrame& frame, const engine::SceneLighting& lighting, int width, int height,
                         UiPainter& painter) {
    if (!frame.camera) return;
    CameraView view(*frame.camera, width, height);
    current = PROGRAM::NONE;

    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LESS);
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
    // Building and uploading come before either pass, because the blended runs read their
    // instances from the same texture.
    batcher.Build(frame, &view);
    UploadInstances(batcher.Instances());
    // Called directly instead of through Switch, which would turn on blending and stop depth
    // writes.
    BeginMeshes(view, lighting);
    current = PROGRAM::MESH;
    for (const MeshBatch& batch : batcher.Opaque()) DrawBatch(batch);
    const Frustum sight(view.ViewProjection());
    for (StaticScenery::Group* group : frame.statics) DrawStatic(*group, sight);
    current = PROGRAM::NONE;  // the blended pass sets its own state

    size_t run = 0;  // the next run of blended meshes
    for (size_t i = 0; i < frame.blended.size(); i++) {
        const BlendedItem& item = frame.blended[i];
        switch (item.kind) {
            case BlendedItem::KIND::MESH: {
                Switch(PROGRAM::MESH, view, lighting, width, height, painter);
                // The batcher's runs come in the order of `frame.blended`, so counting them up
                // keeps both lists in step.
                const MeshBatch& batch = batcher.Blended()[run++];
                DrawBatch(batch);
                // A run of 3 starting at i = 4 moves i to 6, and the loop's own step then lands on
                // 7. It steps by `items`, the entries covered, not by `count`, the instances
                // drawn.
                i += batch.items - 1;  // the run's other meshes went with it
                break;
            }
            case BlendedItem::KIND::LINE:
                Switch(PROGRAM::QUAD, view, lighting, width, height, painter);
                AddLine(frame.lines[item.index], view);
                break;
            case BlendedItem::KIND::PARTICLE:
                Switch(PROGRAM::QUAD, view, lighting, width, height, painter);
                AddParticle(frame.particles[item.index], view);
                break;
            case BlendedItem::KIND::BILLBOARD:
                Switch(PROGRAM::PAINTER, view, lighting, width, height, painter);
                DrawBillboard(frame.billboards[item.index], view, painter);
                break;
        }
    }
    // Sends out the last quads or ends the painter; quads left waiting would otherwise turn up in
    // the next frame.
    Switch(PROGRAM::NONE, view, lighting, width, height, painter);
    gl::BindVertexArray(0);
    gl::Disable(GL_CULL_FACE);
    // Depth writes go back on because clearing the depth buffer obeys this mask too.
    gl::DepthMask(GL_TRUE);
}

}  // namespace frontend
