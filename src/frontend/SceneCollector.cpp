/*
 * Flattens a world's object tree into a SceneFrame: one list of items per kind, plus the order to
 * draw them in. The first Collect takes pose and mask from the game's camera and hands over to the
 * second, which sends a Walker down from each root with the parent's placement in hand. Entries in
 * `blended` name their item by kind and index, so sorting them by depth leaves the item lists, and
 * those indices, untouched. Opaque meshes stay in walking order.
 */
#include "frontend/SceneCollector.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <typeinfo>

#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/StaticBatch.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace frontend {
namespace {

using engine::GameObject;
using engine::Vec3;

// The finite check turns away an infinite alpha, which would pass the comparison; NaN fails either
// test.
bool Visible(const engine::Color& c) { return std::isfinite(c.a) && c.a > 0.002f; }

class Walker {
public:
    Walker(SceneFrame& frame, const CameraView* view, int cullingMask, StaticScenery* statics, bool shadows)
        : frame(frame), view(view), mask(cullingMask), statics(statics), shadows(shadows) {}

    // An inactive object or a canvas ends the walk for its whole subtree. A layer the mask leaves
    // out does not: the object's own components are skipped, but its placement still carries on to
    // its children.
    void Visit(const GameObject& object, const Placement& parent) {
        if (!object.ActiveSelf()) return;
        if (object.GetComponent<engine::Canvas>()) return;  // the UI is drawn on its own
        Placement here = parent.Child(object.GetTransform());
        // Asked before the layer test, because a merged group replaces the children too, not just
        // this object's components.
        if (statics && TakeStatic(object, here)) return;
        // The layer is the object's own: its children are looked at on theirs.
        if (engine::Camera::MaskDraws(mask, object.layer))
            for (const auto& component : object.Components())
                if (component->Enabled()) Take(object, *component, here);
        for (const auto& child : object.GetTransform().Children()) Visit(*child, here);
    }

private:
    // A merged group stands for its whole tree, which is then not walked.
    bool TakeStatic(const GameObject& object, const Placement& at) {
        for (const auto& component : object.Components()) {
            const engine::Component& c = *component;
            // The exact type is compared, so a class derived from StaticBatch does not count, and
            // the cast below needs no further check.
            if (typeid(c) != typeid(engine::StaticBatch) || !c.Enabled()) continue;
            StaticScenery::Group* group = statics->Find(static_cast<const engine::StaticBatch&>(c), at);
            // With no group to stand in for it, the tree is walked object by object as usual.
            if (!group) return false;
            // Everything merged stands on the object's own layer.
            if (engine::Camera::MaskDraws(mask, object.layer)) frame.statics.push_back(group);
            // True even when the mask hid the group; otherwise the walk would go on and collect
            // the merged meshes one by one.
            return true;
        }
        return false;
    }

    // The first matching type wins, and a component of any other type adds nothing. Lines and
    // particles are not given the placement, as their positions are used as world positions.
    void Take(const GameObject& object, const engine::Component& c, const Placement& at) {
        if (auto* mesh = dynamic_cast<const engine::MeshRenderer*>(&c)) return TakeMesh(*mesh, at);
        if (auto* line = dynamic_cast<const engine::LineRenderer*>(&c)) return TakeLine(*line);
        if (auto* particles = dynamic_cast<const engine::ParticleSystem*>(&c)) return TakeParticles(*particles);
        // A sprite or text outside the canvas (no rect of its own) stands in the 3D scene.
        if (engine::RectTransform::Of(object)) return;
        if (auto* image = dynamic_cast<const engine::Image*>(&c)) return TakeIcon(*image, at);
        if (auto* label = dynamic_cast<const engine::Label*>(&c)) return TakeLabel(*label, at);
    }

    void TakeMesh(const engine::MeshRenderer& mesh, const Placement& at) {
        if (!Visible(mesh.color) || (mesh.shadow && !shadows)) return;
        // Taken before the push, so it is the index the new mesh is about to get.
        size_t index = frame.meshes.size();
        frame.meshes.push_back(
            {mesh.mesh, Mat4::Placement(at.position, at.rotation, at.scale), mesh.color, mesh.emissive, mesh.shadow});
        // Shadows lie on the ground under everything else that blends: drawn first, in one run.
        if (mesh.shadow)
            frame.blended.push_back({BlendedItem::KIND::MESH, index, std::numeric_limits<float>::max()});
        else if (mesh.color.a >= 0.999f)
            frame.opaque.push_back(index);
        else
            Blend(BlendedItem::KIND::MESH, index, at.position);
    }

    void TakeLine(const engine::LineRenderer& line) {
        if (line.PositionCount() < 2 || !Visible(line.color) || !(line.width > 0)) return;
        Vec3 centre;
        // A line is sorted as a whole by the average of its points: with points 2, 4 and 9 units
        // ahead of the camera it sorts at depth 5.
        for (Vec3 p : line.Positions()) centre += p;
        centre = centre / static_cast<float>(line.PositionCount());
        frame.lines.push_back({line.Positions(), line.width, line.color});
        Blend(BlendedItem::KIND::LINE, frame.lines.size() - 1, centre);
    }

    void TakeParticles(const engine::ParticleSystem& system) {
        // Each particle gets its own blended entry, so other see-through items can be drawn
        // between two particles of one system.
        for (const auto& p : system.Particles()) {
            ParticleItem item{system.WorldPosition(p), system.WorldSize(p), system.ColorOf(p)};
            if (!Visible(item.color) || !(item.size > 0)) continue;
            frame.particles.push_back(item);
            Blend(BlendedItem::KIND::PARTICLE, frame.particles.size() - 1, item.position);
        }
    }

    void TakeIcon(const engine::Image& image, const Placement& at) {
        if (image.sprite.empty() || !Visible(image.color)) return;
        BillboardItem item;
        item.position = at.position;
        // A mirroring scale must not give a negative size: a scale of -3 makes the icon 0.5 * 3 =
        // 1.5 units wide.
        item.size = {SceneCollector::WORLD_ICON_SIZE * std::fabs(at.scale.x),
                     SceneCollector::WORLD_ICON_SIZE * std::fabs(at.scale.y)};
        item.color = image.color;
        item.sprite = image.sprite;
        AddBillboard(std::move(item));
    }

    void TakeLabel(const engine::Label& label, const Placement& at) {
        if (label.text.empty() || !Visible(label.color) || !(label.fontSize > 0)) return;
        BillboardItem item;
        item.position = at.position;
        // The object's scale turns canvas units into world units.
        float unit = std::fabs(at.scale.y);
        item.size = {label.fontSize * unit, label.fontSize * unit};
        item.color = label.color;
        item.text = label.text;
        item.fontSize = label.fontSize;
        item.alignment = label.alignment;
        item.bold = label.bold;
        AddBillboard(std::move(item));
    }

    void AddBillboard(BillboardItem item) {
        // Copied out first, since the item is moved into the list before its depth is worked out.
        Vec3 at = item.position;
        frame.billboards.push_back(std::move(item));
        Blend(BlendedItem::KIND::BILLBOARD, frame.billboards.size() - 1, at);
    }

    void Blend(BlendedItem::KIND kind, size_t index, Vec3 at) {
        // Without a view the depth is 0, and the stable sort then leaves such entries in scene
        // order.
        frame.blended.push_back({kind, index, view ? view->Depth(at) : 0});
    }

    SceneFrame& frame;
    const CameraView* view;
    int mask;
    StaticScenery* statics;
    bool shadows;
};

}  // namespace

const engine::Camera* SceneCollector::FindCamera(engine::World& world) {
    for (const engine::Camera* camera : world.Tracked<engine::Camera>())
        if (camera->IsActiveAndEnabled()) return camera;
    return nullptr;
}

const engine::Camera* SceneCollector::FindTaggedCamera(engine::World& world, std::string_view tag) {
    // An empty tag would otherwise match a camera whose object has no tag.
    if (tag.empty()) return nullptr;
    for (const engine::Camera* camera : world.Tracked<engine::Camera>())
        if (camera->Owner().ActiveInHierarchy() && camera->Owner().tag == tag) return camera;
    return nullptr;
}

SceneFrame SceneCollector::Collect(engine::World& world, int screenWidth, int screenHeight, StaticScenery* statics) {
    const engine::Camera* camera = FindCamera(world);
    // The empty frame has no camera, which makes SceneRenderer::Draw return at once.
    if (!camera) return {};
    return Collect(world, CameraView::PoseOf(*camera), screenWidth, screenHeight, camera->cullingMask, statics);
}

SceneFrame SceneCollector::Collect(engine::World& world, const CameraPose& pose, int width, int height, int cullingMask,
                                   StaticScenery* statics) {
    SceneFrame frame;
    frame.camera = pose;
    CameraView view(pose, width, height);
    // Comes before the walk, which stores pointers to groups in the frame; those must hold until
    // the next collection.
    if (statics) statics->Prune();
    Walker walker(frame, &view, cullingMask, statics, world.Services().lighting.shadows);
    for (const auto& root : world.Roots()) walker.Visit(*root, Placement{});
    // Farthest first; the stable sort keeps scene order between equals, so a frame never flickers.
    std::stable_sort(frame.blended.begin(), frame.blended.end(),
                     [](const BlendedItem& a, const BlendedItem& b) { return a.depth > b.depth; });
    return frame;
}

}  // namespace frontend
