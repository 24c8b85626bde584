/*
 * Offers a mesh's shape, flags and colour to the reflector. The colour goes out as four separate
 * float channels, each reading and writing the component's own colour in place.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/reflect/Reflector.h"

namespace engine {

void MeshRenderer::Reflect(Reflector& r) {
    r.Field("mesh", mesh);
    r.Field("emissive", emissive);
    r.Field("shadow", shadow);
    r.Property<float>(
        "r", [this] { return color.r; }, [this](float v) { color.r = v; });
    r.Property<float>(
        "g", [this] { return color.g; }, [this](float v) { color.g = v; });
    r.Property<float>(
        "b", [this] { return color.b; }, [this](float v) { color.b = v; });
    r.Property<float>(
        "a", [this] { return color.a; }, [this](float v) { color.a = v; });
}

}  // namespace engine
