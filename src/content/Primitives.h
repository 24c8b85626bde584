#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"

namespace content {

// Builders for the low-poly parts every 3D template is made of. A part is a
// child object whose local scale is its size: each primitive mesh fills the
// unit cube, so a box part of size (2, 0.2, 2) is a slab two units wide.
// Parts are leaves; group them under a Node so sizes never compound.
class Primitives {
public:
    // An empty child for grouping, at unit scale.
    static engine::GameObject& Node(engine::GameObject& parent, const std::string& name, engine::Vec3 position = {},
                                    engine::Vec3 euler = {});
    // A visible part: `size` is its extent along its own axes, `euler` in degrees.
    static engine::GameObject& Part(engine::GameObject& parent, const std::string& name, engine::PRIMITIVE mesh,
                                    engine::Vec3 position, engine::Vec3 size, engine::Color color,
                                    engine::Vec3 euler = {});
    static engine::GameObject& Box(engine::GameObject& parent, const std::string& name, engine::Vec3 position,
                                   engine::Vec3 size, engine::Color color, engine::Vec3 euler = {});
    // Cylinders and capsules stand along their local Y axis; turn them with `euler`.
    static engine::GameObject& Cylinder(engine::GameObject& parent, const std::string& name, engine::Vec3 position,
                                        engine::Vec3 size, engine::Color color, engine::Vec3 euler = {});
    static engine::GameObject& Sphere(engine::GameObject& parent, const std::string& name, engine::Vec3 position,
                                      engine::Vec3 size, engine::Color color, engine::Vec3 euler = {});
    static engine::GameObject& Capsule(engine::GameObject& parent, const std::string& name, engine::Vec3 position,
                                       engine::Vec3 size, engine::Color color, engine::Vec3 euler = {});
    // A part that ignores the light, for glows, flames and icons.
    static engine::GameObject& Glow(engine::GameObject& parent, const std::string& name, engine::PRIMITIVE mesh,
                                    engine::Vec3 position, engine::Vec3 size, engine::Color color,
                                    engine::Vec3 euler = {});
    // A soft round shadow of `diameter` on the ground at `position` (its height
    // a hair above what it lies on), darkest at its middle with `darkness` (0..1).
    static engine::GameObject& Shadow(engine::GameObject& parent, engine::Vec3 position, float diameter,
                                      float darkness = 0.4f);

    // `c` toward black by `amount` (0 keeps it, 1 is black); alpha kept.
    static engine::Color Darken(engine::Color c, float amount);
    // Straight blend from `a` (t = 0) to `b` (t = 1).
    static engine::Color Mix(engine::Color a, engine::Color b, float t);
};

}  // namespace content
