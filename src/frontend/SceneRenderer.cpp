#include "frontend/SceneRenderer.h"

#include <cmath>
#include <cstddef>

#include "frontend/MeshLibrary.h"
#include "frontend/Shaders.h"
#include "frontend/UiPainter.h"

namespace frontend {
namespace {

using engine::Color;
using engine::Vec3;

// The mesh shader's per-instance attributes: the model matrix's four columns,
// the normal matrix's three, the colour, the emissive flag.
constexpr GLuint INSTANCE_MODEL = 2, INSTANCE_NORMAL = 6, INSTANCE_COLOR = 9, INSTANCE_EMISSIVE = 10;

void PointInstances(size_t first) {
    const size_t base = first * sizeof(MeshInstance);
    auto attribute = [base](GLuint location, GLint size, size_t offset) {
        gl::VertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                                reinterpret_cast<const void*>(base + offset));
    };
    for (GLuint c = 0; c < 4; c++) attribute(INSTANCE_MODEL + c, 4, offsetof(MeshInstance, model) + c * 4 * sizeof(float));
    for (GLuint c = 0; c < 3; c++)
        attribute(INSTANCE_NORMAL + c, 3, offsetof(MeshInstance, normal) + c * 3 * sizeof(float));
    attribute(INSTANCE_COLOR, 4, offsetof(MeshInstance, color));
    attribute(INSTANCE_EMISSIVE, 1, offsetof(MeshInstance, emissive));
}

// What the GPU holds for a merged group: its vertices carry their own colour, and
// the one instance they are drawn with leaves them where they are.
struct GpuStatic : StaticScenery::Upload {
    VertexArray vao;
    Buffer vertices, indices;
};

std::unique_ptr<GpuStatic> Upload(const StaticMesh& mesh, GLuint unitInstance) {
    auto gpu = std::make_unique<GpuStatic>();
    gpu->vao = MakeVertexArray();
    gpu->vertices = MakeBuffer();
    gpu->indices = MakeBuffer();
    gl::BindVertexArray(gpu->vao.Id());
    gl::BindBuffer(GL_ARRAY_BUFFER, gpu->vertices.Id());
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(StaticVertex)),
                   mesh.vertices.data(), GL_STATIC_DRAW);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->indices.Id());
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                   mesh.indices.data(), GL_STATIC_DRAW);
    gl::BindBuffer(GL_ARRAY_BUFFER, unitInstance);
    for (GLuint location = INSTANCE_MODEL; location < INSTANCE_COLOR; location++) {
        gl::EnableVertexAttribArray(location);
        gl::VertexAttribDivisor(location, 1);
    }
    PointInstances(0);
    // Position, normal, and (unlike a batch, where the instance brings them) colour and emissive.
    gl::BindBuffer(GL_ARRAY_BUFFER, gpu->vertices.Id());
    auto vertex = [](GLuint location, GLint size, size_t offset) {
        gl::EnableVertexAttribArray(location);
        gl::VertexAttribDivisor(location, 0);
        gl::VertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(StaticVertex),
                                reinterpret_cast<const void*>(offset));
    };
    vertex(0, 3, offsetof(StaticVertex, position));
    vertex(1, 3, offsetof(StaticVertex, normal));
    vertex(INSTANCE_COLOR, 4, offsetof(StaticVertex, color));
    vertex(INSTANCE_EMISSIVE, 1, offsetof(StaticVertex, emissive));
    gl::BindVertexArray(0);
    return gpu;
}

void SetVec3(GLint location, Vec3 v) { gl::Uniform3f(location, v.x, v.y, v.z); }
void SetColor3(GLint location, Color c) { gl::Uniform3f(location, c.r, c.g, c.b); }

}  // namespace

bool SceneRenderer::Init(std::string& error) {
    meshProgram = MakeProgram(Shaders::MESH_VERTEX, Shaders::MESH_FRAGMENT, error);
    if (!meshProgram) return false;
    quadProgram = MakeProgram(Shaders::QUAD_VERTEX, Shaders::QUAD_FRAGMENT, error);
    if (!quadProgram) return false;
    const GLuint p = meshProgram.Id();
    auto at = [p](const char* name) { return gl::GetUniformLocation(p, name); };
    mu = {at("uViewProjection"), at("uLightDirection"), at("uLightColor"), at("uFogOn"),      at("uFogColor"),
          at("uCameraPosition"), at("uFogStart"),       at("uFogEnd"),     at("uFogFalloff"), at("uRim")};
    quadViewProjection = gl::GetUniformLocation(quadProgram.Id(), "uViewProjection");

    instanceVbo = MakeBuffer();
    unitInstance = MakeBuffer();
    {
        MeshInstance unit{};
        for (int i = 0; i < 4; i++) unit.model[i * 5] = 1;
        for (int i = 0; i < 3; i++) unit.normal[i * 4] = 1;
        gl::BindBuffer(GL_ARRAY_BUFFER, unitInstance.Id());
        gl::BufferData(GL_ARRAY_BUFFER, sizeof unit, &unit, GL_STATIC_DRAW);
    }
    for (size_t slot = 0; slot < MeshBatcher::MESH_KINDS; slot++) {
        const MeshBatcher::Mesh& kind = MeshBatcher::Meshes()[slot];
        MeshData data = MeshLibrary::Build(kind.primitive, kind.detail);
        GpuMesh& mesh = meshes[slot];
        mesh.vao = MakeVertexArray();
        mesh.vertices = MakeBuffer();
        mesh.indices = MakeBuffer();
        mesh.count = static_cast<GLsizei>(data.indices.size());
        mesh.closed = data.closed;
        gl::BindVertexArray(mesh.vao.Id());
        gl::BindBuffer(GL_ARRAY_BUFFER, mesh.vertices.Id());
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                       data.vertices.data(), GL_STATIC_DRAW);
        gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices.Id());
        gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                       data.indices.data(), GL_STATIC_DRAW);
        gl::EnableVertexAttribArray(0);
        gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
        gl::EnableVertexAttribArray(1);
        gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
        gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo.Id());
        for (GLuint location = INSTANCE_MODEL; location <= INSTANCE_EMISSIVE; location++) {
            gl::EnableVertexAttribArray(location);
            gl::VertexAttribDivisor(location, 1);
        }
        PointInstances(0);
    }

    quadVao = MakeVertexArray();
    quadVbo = MakeBuffer();
    gl::BindVertexArray(quadVao.Id());
    gl::BindBuffer(GL_ARRAY_BUFFER, quadVbo.Id());
    const std::pair<GLint, size_t> layout[] = {{3, offsetof(QuadVertex, position)}, {4, offsetof(QuadVertex, color)},
                                               {2, offsetof(QuadVertex, corner)}, {1, offsetof(QuadVertex, round)}};
    for (GLuint i = 0; i < 4; i++) {
        gl::EnableVertexAttribArray(i);
        gl::VertexAttribPointer(i, layout[i].first, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                                reinterpret_cast<const void*>(layout[i].second));
    }
    gl::BindVertexArray(0);
    return true;
}

void SceneRenderer::BeginMeshes(const CameraView& view, const engine::SceneLighting& lighting) {
    gl::UseProgram(meshProgram.Id());
    gl::UniformMatrix4fv(mu.viewProjection, 1, GL_FALSE, view.ViewProjection().Data());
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

void SceneRenderer::DrawBatch(const MeshBatch& batch) {
    if (batch.count == 0) return;
    const GpuMesh& mesh = meshes[batch.slot];
    // Our triangles wind clockwise on screen when they face the camera; a mirroring scale flips that.
    gl::FrontFace(batch.mirrored ? GL_CCW : GL_CW);
    if (mesh.closed) gl::Enable(GL_CULL_FACE);
    else gl::Disable(GL_CULL_FACE);
    gl::BindVertexArray(mesh.vao.Id());
    gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo.Id());
    PointInstances(batch.first);
    gl::DrawElementsInstanced(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(batch.count));
}

void SceneRenderer::DrawStatic(StaticScenery::Group& group, const Frustum& sight) {
    const StaticMesh& mesh = *group.mesh;
    if (mesh.indices.empty() || !sight.Sees(mesh.centre, mesh.radius)) return;
    if (!group.upload) group.upload = Upload(mesh, unitInstance.Id());
    gl::BindVertexArray(static_cast<const GpuStatic&>(*group.upload).vao.Id());
    gl::FrontFace(GL_CW);  // mirrored parts were turned back when merged
    auto draw = [](size_t first, size_t count) {
        if (count == 0) return;
        gl::DrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                                  reinterpret_cast<const void*>(first * sizeof(uint32_t)), 1);
    };
    gl::Enable(GL_CULL_FACE);
    draw(0, mesh.solidIndices);
    gl::Disable(GL_CULL_FACE);
    draw(mesh.solidIndices, mesh.indices.size() - mesh.solidIndices);
}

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
        if (side.SqrLength() == 0) continue;
        const Color c = line.color;
        auto v = [&](Vec3 p, float u, float w) { return QuadVertex{{p.x, p.y, p.z}, {c.r, c.g, c.b, c.a}, {u, w}, round}; };
        QuadVertex q0 = v(a - side, -1, -1), q1 = v(a + side, 1, -1), q2 = v(b + side, 1, 1), q3 = v(b - side, -1, 1);
        quadVertices.insert(quadVertices.end(), {q0, q1, q2, q0, q2, q3});
    }
}

void SceneRenderer::AddParticle(const ParticleItem& p, const CameraView& view) {
    Vec3 right = view.Right() * (p.size * 0.5f), up = view.Up() * (p.size * 0.5f);
    const Color c = p.color;
    auto v = [&](Vec3 at, float u, float w) { return QuadVertex{{at.x, at.y, at.z}, {c.r, c.g, c.b, c.a}, {u, w}, 1}; };
    QuadVertex q0 = v(p.position - right - up, -1, -1), q1 = v(p.position + right - up, 1, -1);
    QuadVertex q2 = v(p.position + right + up, 1, 1), q3 = v(p.position - right + up, -1, 1);
    quadVertices.insert(quadVertices.end(), {q0, q1, q2, q0, q2, q3});
}

void SceneRenderer::FlushQuads() {
    if (quadVertices.empty()) return;
    gl::BindVertexArray(quadVao.Id());
    gl::BindBuffer(GL_ARRAY_BUFFER, quadVbo.Id());
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadVertices.size() * sizeof(QuadVertex)),
                   quadVertices.data(), GL_STREAM_DRAW);
    gl::DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(quadVertices.size()));
    quadVertices.clear();
}

void SceneRenderer::DrawBillboard(const BillboardItem& item, const CameraView& view, UiPainter& painter) {
    auto seen = view.Project(item.position);
    if (!seen) return;
    const float ppu = view.PixelsPerUnit(seen->viewDepth);
    painter.SetDepth(seen->windowDepth);
    if (!item.sprite.empty()) {
        auto icon = IconLibrary::ForSprite(item.sprite);
        const float w = item.size.x * ppu, h = item.size.y * ppu;
        if (icon && w >= 1 && h >= 1) painter.Icon(*icon, {seen->pixel.x - w * 0.5f, seen->pixel.y - h * 0.5f, w, h}, item.color);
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
    if (to == current) return;
    if (current == PROGRAM::QUAD) FlushQuads();
    if (current == PROGRAM::PAINTER) painter.End();
    current = to;
    if (to == PROGRAM::MESH) BeginMeshes(view, lighting);
    if (to == PROGRAM::QUAD) BeginQuads(view);
    if (to == PROGRAM::PAINTER) painter.Begin(width, height, true);
    // Everything after the opaque pass blends over it without hiding what lies behind.
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::Enable(GL_BLEND);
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
    batcher.Build(frame, &view);
    const std::vector<MeshInstance>& instances = batcher.Instances();
    gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo.Id());
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(MeshInstance)),
                   instances.empty() ? nullptr : instances.data(), GL_STREAM_DRAW);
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
                const MeshBatch& batch = batcher.Blended()[run++];
                DrawBatch(batch);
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
    Switch(PROGRAM::NONE, view, lighting, width, height, painter);
    gl::BindVertexArray(0);
    gl::Disable(GL_CULL_FACE);
    gl::DepthMask(GL_TRUE);
}

}  // namespace frontend
