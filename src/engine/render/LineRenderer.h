#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

// A flat strip through world-space points, for bullet tracers.
class LineRenderer : public Behaviour<LineRenderer> {
public:
    static constexpr const char* TYPE_NAME = "LineRenderer";
    static constexpr size_t MAX_POSITIONS = 64;
    void Reflect(Reflector& r) override;

    float width = 0.05f;  // world units
    Color color{1, 0.9f, 0.5f, 1};

    // Keeps at most MAX_POSITIONS points; more are dropped with a warning.
    void SetPositions(std::vector<Vec3> points);
    // Index outside the line: logged and ignored.
    void SetPosition(size_t index, Vec3 point);
    const std::vector<Vec3>& Positions() const { return positions; }
    size_t PositionCount() const { return positions.size(); }

private:
    std::vector<Vec3> positions;
};

}  // namespace engine
