#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/MeshRenderer.h"
#include "engine/ui/Graphic.h"
#include "frontend/CameraView.h"
#include "frontend/Mat4.h"
#include "frontend/StaticScenery.h"

namespace engine {
class World;
}

namespace frontend {

struct MeshItem {
    engine::PRIMITIVE mesh = engine::PRIMITIVE::CUBE;
    Mat4 model;
    engine::Color color;
    bool emissive = false;
    bool shadow = false;
};

struct LineItem {
    std::vector<engine::Vec3> points;
    float width = 0;
    engine::Color color;
};

struct ParticleItem {
    engine::Vec3 position;
    float size = 0;  // world units across
    engine::Color color;
};

// A label or a sprite in the 3D scene, drawn facing the camera at its object.
struct BillboardItem {
    engine::Vec3 position;
    engine::Vec2 size;  // world units: an icon's width and height, a label's line height in y
    engine::Color color;
    std::string sprite;  // an icon when set
    std::string text;    // else a label
    float fontSize = 0;  // canvas units, for the label's proportions
    engine::TEXT_ALIGN alignment = engine::TEXT_ALIGN::CENTER;
    bool bold = false;
};

// What blends over the opaque scene, drawn back to front.
struct BlendedItem {
    enum class KIND { MESH, LINE, PARTICLE, BILLBOARD };
    KIND kind;
    size_t index;  // into the list of its kind
    float depth;   // distance in front of the camera
};

// Everything one frame of the 3D scene draws, gathered from the world.
struct SceneFrame {
    std::optional<CameraPose> camera;  // nothing to draw in 3D without one
    std::vector<MeshItem> meshes;
    std::vector<LineItem> lines;
    std::vector<ParticleItem> particles;
    std::vector<BillboardItem> billboards;
    std::vector<size_t> opaque;                  // meshes drawn first, in scene order
    std::vector<BlendedItem> blended;            // farthest first
    std::vector<StaticScenery::Group*> statics;  // merged opaque scenery, valid until the next collection
};

// Walks the active scene (outside the canvas) in scene order and sorts what blends.
class SceneCollector {
public:
    // Share of a world unit a sprite icon spans on an object of unit scale.
    static constexpr float WORLD_ICON_SIZE = 0.5f;

    // The scene through the game's camera. With `statics`, the trees under a
    // StaticBatch come as their merged groups instead of mesh by mesh.
    static SceneFrame Collect(engine::World& world, int screenWidth, int screenHeight,
                              StaticScenery* statics = nullptr);
    // The scene through `pose`, on a view of `width` × `height` pixels; only
    // objects on the layers of `cullingMask` (a camera's) are drawn.
    static SceneFrame Collect(engine::World& world, const CameraPose& pose, int width, int height, int cullingMask = ~0,
                              StaticScenery* statics = nullptr);
    // The camera the game looks through: the first active, enabled one to wake (the UI's
    // canvas is found the same way).
    static const engine::Camera* FindCamera(engine::World& world);
    // The camera on the first active object tagged `tag`, switched on or not: such
    // a camera serves one picture in the UI and stays out of the game's way.
    static const engine::Camera* FindTaggedCamera(engine::World& world, std::string_view tag);
};

}  // namespace frontend
