#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Math.h"

using namespace engine;

namespace {

constexpr float EPS = 1e-4f;

void ExpectVecNear(Vec3 actual, Vec3 expected, float tolerance = EPS) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Difference of two angles in degrees, taken the short way round the circle.
float AngleGap(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180 ? 360 - d : d;
}

// Two quaternions are the same rotation when they agree up to sign.
float RotationGap(Quat a, Quat b) { return 1 - std::fabs(Quat::Dot(a.Normalized(), b.Normalized())); }

struct TurnCase {
    const char* name;
    Vec3 euler;
    Vec3 from;
    Vec3 to;
};
void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }

// A vector case, printed readably when it fails.
struct Vec3Param {
    Vec3 v;
};
void PrintTo(const Vec3Param& a, std::ostream* os) { *os << "(" << a.v.x << ", " << a.v.y << ", " << a.v.z << ")"; }

class EulerTurnTest : public ::testing::TestWithParam<TurnCase> {};

TEST_P(EulerTurnTest, TurnsAxisLeftHanded) {
    const TurnCase& c = GetParam();
    ExpectVecNear(Quat::Euler(c.euler) * c.from, c.to);
}

// Left-handed, +Y up, +Z forward: yaw right turns forward to the right, positive
// pitch looks down, positive roll turns right into up.
INSTANTIATE_TEST_SUITE_P(Math, EulerTurnTest,
                         ::testing::Values(TurnCase{"yaw90_forward_to_right", {0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
                                           TurnCase{"yaw90_right_to_back", {0, 90, 0}, {1, 0, 0}, {0, 0, -1}},
                                           TurnCase{"pitch90_forward_to_down", {90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
                                           TurnCase{"pitch90_up_to_forward", {90, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                                           TurnCase{"roll90_right_to_up", {0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
                                           TurnCase{"yaw180_forward_to_back", {0, 180, 0}, {0, 0, 1}, {0, 0, -1}},
                                           TurnCase{
                                               "negative_yaw_forward_to_left", {0, -90, 0}, {0, 0, 1}, {-1, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Math, EulerAppliesZThenXThenY) {
    Vec3 e{30, 45, 60};
    Quat composed = Quat::AngleAxis(e.y, {0, 1, 0}) * Quat::AngleAxis(e.x, {1, 0, 0}) * Quat::AngleAxis(e.z, {0, 0, 1});
    EXPECT_LT(RotationGap(Quat::Euler(e), composed), 1e-6f);
    // Z first then X: roll 90 takes +X to +Y, pitch 90 then takes +Y to +Z.
    ExpectVecNear(Quat::Euler({90, 0, 90}) * Vec3{1, 0, 0}, {0, 0, 1});
}

class EulerRoundTripTest : public ::testing::TestWithParam<Vec3Param> {};

TEST_P(EulerRoundTripTest, ReadsBackSameAnglesInRange) {
    Vec3 in = GetParam().v;
    Vec3 out = Quat::Euler(in).EulerAngles();
    for (float a : {out.x, out.y, out.z}) {
        EXPECT_GE(a, 0.0f);
        EXPECT_LT(a, 360.0f);
    }
    EXPECT_LT(AngleGap(out.x, in.x), 0.01f) << out.x;
    EXPECT_LT(AngleGap(out.y, in.y), 0.01f) << out.y;
    EXPECT_LT(AngleGap(out.z, in.z), 0.01f) << out.z;
}

INSTANTIATE_TEST_SUITE_P(Math, EulerRoundTripTest,
                         ::testing::Values(Vec3Param{{0, 0, 0}}, Vec3Param{{30, 45, 60}}, Vec3Param{{-30, 200, 10}},
                                           Vec3Param{{10, -170, -45}}, Vec3Param{{80, 359.5f, 1}},
                                           Vec3Param{{-80, 0.25f, 300}}, Vec3Param{{45, 720 + 15, -725}},
                                           Vec3Param{{-0.001f, -0.001f, -0.001f}}, Vec3Param{{0, 180, 180}}));

TEST(Math, EulerAtNinetyPitchStillRebuildsTheRotation) {
    // Looking straight down yaw and roll share an axis; any split of them is fine
    // as long as it is the same rotation.
    for (Vec3 in : {Vec3{90, 30, 0}, Vec3{90, 10, 25}, Vec3{-90, 45, 0}}) {
        Vec3 out = Quat::Euler(in).EulerAngles();
        EXPECT_LT(RotationGap(Quat::Euler(out), Quat::Euler(in)), 1e-5f) << in.x << "," << in.y << "," << in.z;
        for (float a : {out.x, out.y, out.z}) {
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f);
        }
    }
}

class LookRotationTest : public ::testing::TestWithParam<Vec3Param> {};

TEST_P(LookRotationTest, TurnsForwardTowardTargetKeepingUp) {
    Vec3 dir = GetParam().v;
    Quat q = Quat::LookRotation(dir);
    ExpectVecNear(q * Vec3{0, 0, 1}, dir.Normalized());
    bool vertical = std::fabs(dir.x) < 1e-6f && std::fabs(dir.z) < 1e-6f;
    if (!vertical) {
        // With world up as the hint the right axis stays level and up stays up.
        EXPECT_NEAR((q * Vec3{1, 0, 0}).y, 0.0f, EPS);
        EXPECT_GT((q * Vec3{0, 1, 0}).y, 0.0f);
    }
    EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, EPS);
}

INSTANTIATE_TEST_SUITE_P(Math, LookRotationTest,
                         ::testing::Values(Vec3Param{{0, 0, 1}}, Vec3Param{{0, 0, -1}}, Vec3Param{{1, 0, 0}},
                                           Vec3Param{{-1, 0, 0}}, Vec3Param{Vec3{1, 0, 5} - Vec3{0, 30, -5}},
                                           Vec3Param{{3, 4, -2}}, Vec3Param{{-0.2f, -5, 0.1f}}, Vec3Param{{0, 1, 0}},
                                           Vec3Param{{0, -1, 0}}));

TEST(Math, LookRotationMatchesYawForLevelTargets) {
    EXPECT_LT(RotationGap(Quat::LookRotation({1, 0, 0}), Quat::Euler({0, 90, 0})), 1e-6f);
    EXPECT_LT(RotationGap(Quat::LookRotation({0, 0, -1}), Quat::Euler({0, 180, 0})), 1e-6f);
}

TEST(Math, SlerpGoesTheShortWay) {
    Quat a = Quat::Euler({0, 10, 0});
    Quat b = Quat::Euler({0, 350, 0});
    // Halfway between 10 and 350 the short way is 0, not 180.
    Vec3 mid = Quat::Slerp(a, b, 0.5f) * Vec3{0, 0, 1};
    ExpectVecNear(mid, {0, 0, 1});
    // The same rotation given with the opposite sign must not send it the long way either.
    Quat negB{-b.x, -b.y, -b.z, -b.w};
    ExpectVecNear(Quat::Slerp(a, negB, 0.5f) * Vec3{0, 0, 1}, {0, 0, 1});
}

TEST(Math, SlerpEndsAndSteps) {
    Quat a = Quat::Euler({0, 0, 0});
    Quat b = Quat::Euler({0, 120, 0});
    EXPECT_LT(RotationGap(Quat::Slerp(a, b, 0), a), 1e-6f);
    EXPECT_LT(RotationGap(Quat::Slerp(a, b, 1), b), 1e-6f);
    for (float t : {0.25f, 0.5f, 0.75f}) EXPECT_NEAR(Quat::Slerp(a, b, t).EulerAngles().y, 120 * t, 0.01f) << t;
    // Nearly equal rotations take the linear path and stay unit length.
    Quat c = Quat::Euler({0, 0.01f, 0});
    Quat q = Quat::Slerp(a, c, 0.5f);
    EXPECT_NEAR(Quat::Dot(q, q), 1.0f, 1e-5f);
    EXPECT_NEAR(q.EulerAngles().y, 0.005f, 1e-3f);
}

TEST(Math, InverseUndoesRotation) {
    Quat q = Quat::Euler({20, 70, -35});
    ExpectVecNear(q.Inverse() * (q * Vec3{1, 2, 3}), {1, 2, 3});
}

}  // namespace
