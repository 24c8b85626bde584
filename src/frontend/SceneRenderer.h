#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/services/Services.h"
#include "frontend/CameraView.h"
#include "frontend/Frustum.h"
#include "frontend/GlObjects.h"
#include "frontend/MeshBatcher.h"
#include "frontend/SceneCollector.h"
#include "frontend/StaticScenery.h"

namespace frontend {

class UiPainter;

// Draws a collected 3D frame: opaque meshes, then everything that blends from
// back to front (transparent meshes, line strips, particles and the labels and
// icons standing in the scene), all against the opaque depth. Meshes go out in
// batches (see MeshBatcher): the instances of a frame are one float texture and
// each mesh is held as many copies, so one plain draw places up to a mesh's
// Copies() instances and the draw calls of a frame barely grow with the objects.
class SceneRenderer {
public:
    // Fog: clear up to FOG_START from the camera, full by FOG_END, thinning with height.
    static constexpr float FOG_START = 40;
    static constexpr float FOG_END = 150;
    static constexpr float FOG_FALLOFF = 0.04f;   // per world unit of height
    static constexpr float MIN_LABEL_PIXELS = 4;  // smaller text is not drawn at all

    // Instances one draw of a mesh can place: as many copies as fit MAX_COPY_VERTICES.
    static constexpr size_t MAX_COPIES = 512;
    static constexpr size_t MAX_COPY_VERTICES = 65536;
    static size_t Copies(size_t meshVertices);

    bool Init(std::string& error);
    void Draw(const SceneFrame& frame, const engine::SceneLighting& lighting, int width, int height,
              UiPainter& painter);

private:
    struct GpuMesh {
        VertexArray vao;
        Buffer vertices;
        Buffer indices;
        GLsizei count = 0;  // indices of one copy
        size_t copies = 1;
        bool closed = true;
    };
    struct QuadVertex {
        float position[3];
        float color[4];
        float corner[2];
        float round;
    };

    void DrawBatch(const MeshBatch& batch);
    void UploadInstances(const std::vector<MeshInstance>& instances);
    // Merged scenery: one draw for its solids, one for its open quads and planes.
    void DrawStatic(StaticScenery::Group& group, const Frustum& sight);
    void BeginMeshes(const CameraView& view, const engine::SceneLighting& lighting);
    void BeginQuads(const CameraView& view);
    void AddLine(const LineItem& line, const CameraView& view);
    void AddParticle(const ParticleItem& particle, const CameraView& view);
    void FlushQuads();
    void DrawBillboard(const BillboardItem& item, const CameraView& view, UiPainter& painter);

    enum class PROGRAM { NONE, MESH, QUAD, PAINTER };
    void Switch(PROGRAM to, const CameraView& view, const engine::SceneLighting& lighting, int width, int height,
                UiPainter& painter);

    std::array<GpuMesh, MeshBatcher::MESH_KINDS> meshes;
    Program meshProgram, quadProgram;
    Texture instanceTexture;
    int instanceRows = 0;  // the texture's height
    MeshBatcher batcher;
    VertexArray quadVao;
    Buffer quadVbo;
    std::vector<QuadVertex> quadVertices;
    PROGRAM current = PROGRAM::NONE;
    struct MeshUniforms {
        GLint viewProjection, first, lightDirection, lightColor, fogOn, fogColor, cameraPosition, fogStart, fogEnd,
            fogFalloff, rim;
    } mu{};
    GLint quadViewProjection = -1;
};

}  // namespace frontend
