#pragma once
#include <span>

#include "engine/core/Math.h"
#include "engine/reflect/Value.h"
#include "engine/scene/Component.h"

namespace engine {

// Unit shapes centred on the object: CUBE, SPHERE (diameter 1), CYLINDER and
// CAPSULE (diameter 1, height 2, along Y), QUAD (1 × 1 in the XY plane, facing
// along Z, so LookAtCamera turns it to the player), PLANE (10 × 10 in XZ, facing up).
enum class PRIMITIVE { CUBE, SPHERE, CYLINDER, CAPSULE, QUAD, PLANE };

// Gives an object its look: a unit primitive (fit to the object's scale) in one
// flat material colour. Emissive meshes ignore the light, for flashes and glows.
class MeshRenderer : public Behaviour<MeshRenderer> {
public:
    static constexpr const char* TYPE_NAME = "MeshRenderer";
    void Reflect(Reflector& r) override;

    PRIMITIVE mesh = PRIMITIVE::CUBE;
    Color color{1, 1, 1, 1};
    bool emissive = false;
    // A soft round shadow on the ground: the mesh is drawn flat, darkest at its
    // middle and gone at its edge, before anything else that blends, and only
    // while the scene's lighting has shadows on. Not part of its owner's body.
    bool shadow = false;

    MeshRenderer() = default;
    MeshRenderer(PRIMITIVE mesh, Color color, bool emissive = false) : mesh(mesh), color(color), emissive(emissive) {}
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::PRIMITIVE> {
    static constexpr const char* const LIST[] = {"CUBE", "SPHERE", "CYLINDER", "CAPSULE", "QUAD", "PLANE"};
    static constexpr std::span<const char* const> NAMES{LIST};
};
