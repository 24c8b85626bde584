#pragma once

namespace engine {

// Shapes of a tween's progress over time.
enum class EASE {
    LINEAR,
    IN_QUAD,
    OUT_QUAD,
    IN_OUT_QUAD,
    IN_CUBIC,
    OUT_CUBIC,
    IN_OUT_CUBIC,
    OUT_BACK,
    IN_BACK,
    OUT_ELASTIC,
    OUT_BOUNCE,
    IN_SINE,
    OUT_SINE,
    IN_OUT_SINE,
};

// Eased progress for t in [0, 1]; exactly 0 at t <= 0 and exactly 1 at t >= 1,
// so a finished tween lands on its end value. Back and elastic overshoot in between.
float Evaluate(EASE ease, float t);

}  // namespace engine
