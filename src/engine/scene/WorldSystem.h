#pragma once

namespace engine {

// An engine piece stepped by the frame loop at fixed phases (physics, input, animation).
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void PhysicsStep() {}
    virtual void InputPhase() {}
    virtual void AnimationPhase() {}
};

}  // namespace engine
