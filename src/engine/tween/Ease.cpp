/*
 * Maps linear progress to shaped progress. Evaluate settles both ends first and only then picks a
 * formula, so the helpers in the unnamed namespace receive values strictly between 0 and 1 and
 * need no range checks.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {
namespace {
constexpr float PI = 3.14159265358979f;
constexpr float BACK = 1.70158f;

// N is D squared, so the first parabola reaches 1 at t = 1 / D, where the next piece takes over.
// At t = 0.5 the second piece gives about 0.016 + 0.75 = 0.766.
float OutBounce(float t) {
    constexpr float N = 7.5625f;
    constexpr float D = 2.75f;
    if (t < 1 / D) return N * t * t;
    if (t < 2 / D) {
        t -= 1.5f / D;
        return N * t * t + 0.75f;
    }
    if (t < 2.5f / D) {
        t -= 2.25f / D;
        return N * t * t + 0.9375f;
    }
    t -= 2.625f / D;
    return N * t * t + 0.984375f;
}

// At t = 1 the fading wave would still leave about 0.0005 above the end; Evaluate returns before
// that point.
float OutElastic(float t) {
    constexpr float PERIOD = 2 * PI / 3;
    return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * PERIOD) + 1;
}

// The halves meet at 0.5: with power 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
float InOutPower(float t, int power) {
    if (t < 0.5f) return std::pow(2.0f, static_cast<float>(power - 1)) * std::pow(t, static_cast<float>(power));
    return 1 - std::pow(-2 * t + 2, static_cast<float>(power)) / 2;
}
}  // namespace

float Evaluate(EASE ease, float t) {
    // NaN fails both tests and lands at the start.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    float u = 1 - t;
    switch (ease) {
        case EASE::LINEAR: return t;
        case EASE::IN_QUAD: return t * t;
        case EASE::OUT_QUAD: return 1 - u * u;
        case EASE::IN_OUT_QUAD: return InOutPower(t, 2);
        case EASE::IN_CUBIC: return t * t * t;
        case EASE::OUT_CUBIC: return 1 - u * u * u;
        case EASE::IN_OUT_CUBIC: return InOutPower(t, 3);
        case EASE::OUT_BACK: return 1 + (BACK + 1) * (t - 1) * (t - 1) * (t - 1) + BACK * (t - 1) * (t - 1);
        case EASE::IN_BACK: return (BACK + 1) * t * t * t - BACK * t * t;
        case EASE::OUT_ELASTIC: return OutElastic(t);
        case EASE::OUT_BOUNCE: return OutBounce(t);
        case EASE::IN_SINE: return 1 - std::cos(t * PI / 2);
        case EASE::OUT_SINE: return std::sin(t * PI / 2);
        case EASE::IN_OUT_SINE: return -(std::cos(PI * t) - 1) / 2;
    }
    return t;  // a value outside the enumeration: plain progress
}

}  // namespace engine
