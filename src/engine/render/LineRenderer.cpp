/*
 * Replaces or edits the points of a line, with bad input logged and cut or ignored instead of
 * failing.
 */
#include "engine/render/LineRenderer.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/reflect/Reflector.h"

namespace engine {

void LineRenderer::SetPositions(std::vector<Vec3> points) {
    if (points.size() > MAX_POSITIONS) {
        Log::Warning("LineRenderer: " + std::to_string(points.size()) + " points given, keeping " +
                     std::to_string(MAX_POSITIONS));
        points.resize(MAX_POSITIONS);
    }
    positions = std::move(points);
}

void LineRenderer::SetPosition(size_t index, Vec3 point) {
    // This cannot append: an index equal to the size is already outside.
    if (index >= positions.size()) {
        Log::Warning("LineRenderer: point " + std::to_string(index) + " is outside the line");
        return;
    }
    positions[index] = point;
}

void LineRenderer::Reflect(Reflector& r) {
    r.Field("width", width);
    // No setter is given, so the count is read-only to visitors.
    r.Property<int>("positionCount", [this] { return static_cast<int>(positions.size()); });
}

}  // namespace engine
