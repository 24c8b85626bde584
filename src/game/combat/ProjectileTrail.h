#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/reflect/Reflector.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Component.h"

namespace game {

// Draws the recent path of a bullet or bomb with the line renderer on its
// object and, when asked, keeps the projectile nose-first along its motion.
class ProjectileTrail : public engine::Behaviour<ProjectileTrail> {
public:
    static constexpr const char* TYPE_NAME = "ProjectileTrail";
    static constexpr int MAX_POINTS = 32;

    void Awake() override;
    void Start() override;
    void Update() override;
    void Reflect(engine::Reflector& r) override;

    int points = 6;              // positions the trail keeps, 2 to MAX_POINTS
    bool alignToMotion = false;  // turns the object toward where it is heading
    engine::Ref<engine::LineRenderer> line;

private:
    std::vector<engine::Vec3> history;  // newest first
};

}  // namespace game
