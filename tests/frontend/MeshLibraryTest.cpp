/*
 * Runs each generated primitive through geometric checks at four levels of detail, then compares
 * the matrix code with the engine's own rotation and scaling arithmetic. The shape table supplies
 * the expected box and whether the surface is closed, and Details pairs each row with each detail
 * level, so both mesh tests cover the same combinations. The tests share no mutable state, since
 * each mesh is built anew. The matrix tests use small tolerances because the two sides compute the
 * same point by different float operations.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "frontend/Mat4.h"
#include "frontend/MeshLibrary.h"

using namespace engine;
using frontend::Mat4;
using frontend::MeshData;
using frontend::MeshLibrary;

namespace {

// The closed flag is both an expected value and a switch: it decides which direction counts as
// outward in the winding test.
struct ShapeCase {
    const char* name;
    PRIMITIVE primitive;
    Vec3 min, max;  // the box the mesh fills
    bool closed;
};

const std::vector<ShapeCase> SHAPES = {
    {"cube", PRIMITIVE::CUBE, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {"sphere", PRIMITIVE::SPHERE, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {"cylinder", PRIMITIVE::CYLINDER, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {"capsule", PRIMITIVE::CAPSULE, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {"quad", PRIMITIVE::QUAD, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false},
    {"plane", PRIMITIVE::PLANE, {-5, 0, -5}, {5, 0, 5}, false},
};

// Every shape at every level of detail.
std::vector<std::pair<ShapeCase, MeshLibrary::DETAIL>> Details() {
    std::vector<std::pair<ShapeCase, MeshLibrary::DETAIL>> all;
    for (const auto& c : SHAPES)
        for (auto detail : {MeshLibrary::DETAIL::FULL, MeshLibrary::DETAIL::MEDIUM, MeshLibrary::DETAIL::COARSE,
                            MeshLibrary::DETAIL::TINY})
            all.push_back({c, detail});
    return all;
}

// A part's scale is its extent, so every mesh must fill exactly its box.
TEST(MeshLibrary, EachPrimitiveFillsItsUnitBox) {
    for (const auto& [c, detail] : Details()) {
        SCOPED_TRACE(std::string(c.name) + " detail " + std::to_string(static_cast<int>(detail)));
        MeshData mesh = MeshLibrary::Build(c.primitive, detail);
        ASSERT_FALSE(mesh.vertices.empty());
        // The bounds start inverted so that the first vertex replaces both. An empty mesh would
        // leave them that way, which is why the assertion above stops the test first.
        Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        for (const auto& v : mesh.vertices) {
            lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
            hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
        }
        EXPECT_NEAR(lo.x, c.min.x, 1e-4f);
        EXPECT_NEAR(lo.y, c.min.y, 1e-4f);
        EXPECT_NEAR(lo.z, c.min.z, 1e-4f);
        EXPECT_NEAR(hi.x, c.max.x, 1e-4f);
        EXPECT_NEAR(hi.y, c.max.y, 1e-4f);
        EXPECT_NEAR(hi.z, c.max.z, 1e-4f);
        EXPECT_EQ(mesh.closed, c.closed);
    }
}

// Back faces are culled, so a triangle wound the wrong way is a hole in the model.
TEST(MeshLibrary, TrianglesWindOutwardWithUnitNormals) {
    for (const auto& [c, detail] : Details()) {
        SCOPED_TRACE(std::string(c.name) + " detail " + std::to_string(static_cast<int>(detail)));
        MeshData mesh = MeshLibrary::Build(c.primitive, detail);
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        // Six indices are two triangles, the least that can cover the flat quad.
        ASSERT_GE(mesh.indices.size(), 6u);
        for (const auto& v : mesh.vertices) EXPECT_NEAR(v.normal.Length(), 1, 1e-4f);
        for (size_t i = 0; i < mesh.indices.size(); i += 3) {
            // The range check has to precede the lookups below, which index the vertex array
            // without one.
            ASSERT_LT(std::max({mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]}), mesh.vertices.size());
            const auto& a = mesh.vertices[mesh.indices[i]];
            const auto& b = mesh.vertices[mesh.indices[i + 1]];
            const auto& d = mesh.vertices[mesh.indices[i + 2]];
            // The cross product of two edges gives the facing direction, and its length is twice
            // the triangle's area, so zero means the corners lie on one line.
            Vec3 face = Vec3::Cross(b.position - a.position, d.position - a.position);
            ASSERT_GT(face.Length(), 0) << "degenerate triangle " << i / 3;
            // Closed solids are convex around their centre: the face must point away from it.
            Vec3 outward = c.closed ? (a.position + b.position + d.position) : a.normal;
            // Only the sign matters, so the sum of corners need not be divided by three. An open
            // sheet through the origin has no inside, so its vertex normal stands in for the
            // outward direction.
            EXPECT_GT(Vec3::Dot(face, outward), 0) << "triangle " << i / 3 << " winds inward";
        }
    }
}

TEST(Mat4, PlacementMatchesTheEngineTransform) {
    Quat rotation = Quat::Euler({30, 45, 10});
    Vec3 position{1, 2, 3}, scale{2, 0.5f, 3};
    Mat4 m = Mat4::Placement(position, rotation, scale);
    // The zero point isolates the translation and must land on (1, 2, 3). The others also catch a
    // wrong order, as scale has to apply before rotation when the scale is uneven.
    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{0.5f, -0.5f, 0.5f}, Vec3{1, 2, -3}}) {
        Vec3 expected = position + rotation * Vec3::Scale(scale, p);
        Vec3 got = m.TransformPoint(p);
        EXPECT_NEAR(got.x, expected.x, 1e-4f);
        EXPECT_NEAR(got.y, expected.y, 1e-4f);
        EXPECT_NEAR(got.z, expected.z, 1e-4f);
    }
}

// Lighting under a squashed scale: normals must stay square to the surface.
TEST(Mat4, NormalMatrixKeepsNormalsSquareToStretchedSurfaces) {
    Mat4 m = Mat4::Placement({}, Quat::Euler({0, 30, 0}), {4, 1, 0.5f});
    // Before the turn, the tangent (1, -1, 0) stretches to (4, -1, 0). A normal needs the inverse
    // scale, giving (0.25, 1, 0) and a dot product of 1 - 1 = 0. Stretched like the tangent it
    // would be (4, 1, 0), with a dot product of 15.
    Vec3 tangent = m.TransformDirection(Vec3{1, -1, 0});
    Vec3 normal = m.NormalMatrix().TransformDirection(Vec3{1, 1, 0});
    EXPECT_NEAR(Vec3::Dot(tangent, normal), 0, 1e-4f);
    EXPECT_LT(Mat4::Placement({}, {}, {-1, 1, 1}).Determinant3(), 0) << "a mirror flips the winding";
}

}  // namespace
