/*
 * Builds scene objects for low-poly parts and blends their colours. Node makes the child, hangs it
 * under its parent and returns a reference; Part goes through Node, then adds a size and a mesh
 * renderer. Box, Cylinder, Sphere and Capsule just choose the mesh, while Glow and Shadow take the
 * finished part and switch on a renderer flag.
 */
#include "content/Primitives.h"

#include <memory>

namespace content {
using engine::Color;
using engine::GameObject;
using engine::PRIMITIVE;
using engine::Vec3;

GameObject& Primitives::Node(GameObject& parent, const std::string& name, Vec3 position, Vec3 euler) {
    auto child = std::make_shared<GameObject>(name);
    child->layer = parent.layer;  // a zombie's parts stay on the zombie's layer
    // Must happen before the return: the local shared_ptr goes out of scope there, so without the
    // parent's hold the returned reference would dangle.
    child->GetTransform().SetParent(&parent, false);
    child->GetTransform().SetLocalPosition(position);
    child->GetTransform().SetLocalEulerAngles(euler);
    return *child;  // owned by the parent from here on
}

GameObject& Primitives::Part(GameObject& parent, const std::string& name, PRIMITIVE mesh, Vec3 position, Vec3 size,
                             Color color, Vec3 euler) {
    GameObject& part = Node(parent, name, position, euler);
    part.GetTransform().SetLocalScale(size);
    part.AddComponent<engine::MeshRenderer>(mesh, color);
    return part;
}

GameObject& Primitives::Shadow(GameObject& parent, Vec3 position, float diameter, float darkness) {
    // The plane spans ten units: scaled to the diameter, its rim is where the shadow ends.
    const float s = diameter / 10;
    // Darkness goes in as the colour's alpha. A diameter of 3 gives a scale of 0.3, and 0.3 times
    // ten units is 3 again; Y stays 1 because the plane is flat.
    GameObject& part = Part(parent, "Shadow", PRIMITIVE::PLANE, position, {s, 1, s}, {0.05f, 0.04f, 0.06f, darkness});
    part.GetComponent<engine::MeshRenderer>()->shadow = true;
    return part;
}

GameObject& Primitives::Box(GameObject& parent, const std::string& name, Vec3 position, Vec3 size, Color color,
                            Vec3 euler) {
    return Part(parent, name, PRIMITIVE::CUBE, position, size, color, euler);
}

GameObject& Primitives::Cylinder(GameObject& parent, const std::string& name, Vec3 position, Vec3 size, Color color,
                                 Vec3 euler) {
    return Part(parent, name, PRIMITIVE::CYLINDER, position, size, color, euler);
}

GameObject& Primitives::Sphere(GameObject& parent, const std::string& name, Vec3 position, Vec3 size, Color color,
                               Vec3 euler) {
    return Part(parent, name, PRIMITIVE::SPHERE, position, size, color, euler);
}

GameObject& Primitives::Capsule(GameObject& parent, const std::string& name, Vec3 position, Vec3 size, Color color,
                                Vec3 euler) {
    return Part(parent, name, PRIMITIVE::CAPSULE, position, size, color, euler);
}

GameObject& Primitives::Glow(GameObject& parent, const std::string& name, PRIMITIVE mesh, Vec3 position, Vec3 size,
                             Color color, Vec3 euler) {
    GameObject& part = Part(parent, name, mesh, position, size, color, euler);
    part.GetComponent<engine::MeshRenderer>()->emissive = true;
    return part;
}

Color Primitives::Darken(Color c, float amount) {
    // Clamped so that an amount above 1 can't turn the channels negative; 0.25 keeps 0.75 of each.
    float keep = 1 - engine::Clamp01(amount);
    return {c.r * keep, c.g * keep, c.b * keep, c.a};
}

Color Primitives::Mix(Color a, Color b, float t) {
    // LerpUnclamped would run past the end colours, so t is limited first; alpha is blended too,
    // unlike in Darken.
    t = engine::Clamp01(t);
    return {engine::LerpUnclamped(a.r, b.r, t), engine::LerpUnclamped(a.g, b.g, t), engine::LerpUnclamped(a.b, b.b, t),
            engine::LerpUnclamped(a.a, b.a, t)};
}

}  // namespace content
