#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/MeshBatcher.h"

using engine::PRIMITIVE;
using frontend::BlendedItem;
using frontend::Mat4;
using frontend::MeshBatch;
using frontend::MeshBatcher;
using frontend::MeshItem;
using frontend::SceneFrame;

namespace {

// A frame written as a list: "cube", "sphere", "cube-" (mirrored), "flat" (scaled to nothing)
// for meshes, "line" for anything else that blends.
struct FrameBuilder {
    SceneFrame frame;

    size_t Mesh(const std::string& what, float a = 1) {
        PRIMITIVE kind = what.rfind("sphere", 0) == 0 ? PRIMITIVE::SPHERE : PRIMITIVE::CUBE;
        engine::Vec3 scale{1, 1, 1};
        if (what.back() == '-') scale.x = -1;
        if (what == "flat") scale.y = 0;
        const float tag = static_cast<float>(frame.meshes.size());  // the red channel tells instances apart
        frame.meshes.push_back({kind, Mat4::Placement({tag, 0, 0}, {}, scale), {tag, 0, 0, a}, what == "sphere"});
        return frame.meshes.size() - 1;
    }
    void Opaque(const std::vector<std::string>& items) {
        for (const auto& what : items) frame.opaque.push_back(Mesh(what));
    }
    void Blended(const std::vector<std::string>& items) {
        for (const auto& what : items) {
            if (what == "line")
                frame.blended.push_back({BlendedItem::KIND::LINE, 0, 0});
            else
                frame.blended.push_back({BlendedItem::KIND::MESH, Mesh(what, 0.5f), 0});
        }
    }
};

// The meshes a batch draws, by their tag, in drawing order.
std::vector<int> Tags(const MeshBatcher& batcher, const MeshBatch& batch) {
    std::vector<int> tags;
    for (size_t i = batch.first; i < batch.first + batch.count; i++)
        tags.push_back(static_cast<int>(batcher.Instances()[i].color[0]));
    return tags;
}

TEST(MeshBatcher, OpaqueMeshesGoOutOneBatchPerPrimitiveAndWinding) {
    FrameBuilder f;
    f.Opaque({"cube", "sphere", "cube-", "cube", "flat", "sphere", "cube-"});
    MeshBatcher batcher;
    batcher.Build(f.frame);
    ASSERT_EQ(batcher.Opaque().size(), 3u);
    struct Expect {
        size_t slot;
        bool mirrored;
        std::vector<int> tags;  // scene order kept inside a batch
    };
    // Batches in the order of their first mesh, so a tie in depth goes as it did one by one.
    const Expect expected[] = {{MeshBatcher::SlotOf(PRIMITIVE::CUBE), false, {0, 3}},
                               {MeshBatcher::SlotOf(PRIMITIVE::SPHERE), false, {1, 5}},
                               {MeshBatcher::SlotOf(PRIMITIVE::CUBE), true, {2, 6}}};
    for (size_t i = 0; i < 3; i++) {
        const MeshBatch& b = batcher.Opaque()[i];
        EXPECT_EQ(b.slot, expected[i].slot) << i;
        EXPECT_EQ(b.mirrored, expected[i].mirrored) << i;
        EXPECT_EQ(Tags(batcher, b), expected[i].tags) << i;
    }
    EXPECT_EQ(batcher.Instances().size(), 6u);  // the flattened cube is not drawn
}

TEST(MeshBatcher, ManyObjectsStillMakeFewBatches) {
    FrameBuilder f;
    std::vector<std::string> crowd;
    for (int i = 0; i < 5000; i++) crowd.push_back(i % 3 == 0 ? "sphere" : "cube");
    f.Opaque(crowd);
    MeshBatcher batcher;
    batcher.Build(f.frame);
    EXPECT_EQ(batcher.Opaque().size(), 2u);
    EXPECT_EQ(batcher.Instances().size(), 5000u);
}

TEST(MeshBatcher, BlendedMeshesKeepTheirBackToFrontOrder) {
    struct Case {
        std::vector<std::string> blended;
        std::vector<std::vector<int>> batches;  // tags per run, in order
        std::vector<size_t> items;              // blended items each run spans
    };
    const Case cases[] = {
        {{"cube", "cube", "cube"}, {{0, 1, 2}}, {3}},
        // Something else between two meshes ends the run: it must draw between them.
        {{"cube", "line", "cube"}, {{0}, {1}}, {1, 1}},
        // A different primitive ends the run even though a later cube could have joined the first.
        {{"cube", "sphere", "cube"}, {{0}, {1}, {2}}, {1, 1, 1}},
        {{"cube", "cube-", "cube-"}, {{0}, {1, 2}}, {1, 2}},
        // A mesh scaled to nothing draws nothing but still belongs to the run it stands in.
        {{"cube", "flat", "cube", "line", "flat"}, {{0, 2}, {}}, {3, 1}},
    };
    for (const Case& c : cases) {
        FrameBuilder f;
        f.Blended(c.blended);
        MeshBatcher batcher;
        batcher.Build(f.frame);
        EXPECT_TRUE(batcher.Opaque().empty());
        ASSERT_EQ(batcher.Blended().size(), c.batches.size()) << ::testing::PrintToString(c.blended);
        size_t spanned = 0;
        for (size_t i = 0; i < c.batches.size(); i++) {
            EXPECT_EQ(Tags(batcher, batcher.Blended()[i]), c.batches[i]) << ::testing::PrintToString(c.blended);
            EXPECT_EQ(batcher.Blended()[i].items, c.items[i]) << ::testing::PrintToString(c.blended);
            spanned += batcher.Blended()[i].items;
        }
        size_t meshes = 0;
        for (const auto& item : f.frame.blended) meshes += item.kind == BlendedItem::KIND::MESH;
        EXPECT_EQ(spanned, meshes);
    }
}

TEST(MeshBatcher, InstanceCarriesPlacementColourAndLight) {
    FrameBuilder f;
    f.Opaque({"cube", "sphere"});
    f.frame.meshes[0].color.a = 3;  // out of range alpha is clamped as the uniform was
    f.frame.meshes[0].model = Mat4::Placement({1, 2, 3}, engine::Quat::Euler({0, 90, 0}), {2, 1, 1});
    MeshBatcher batcher;
    batcher.Build(f.frame);
    const auto& cube = batcher.Instances()[batcher.Opaque()[0].first];
    const Mat4& model = f.frame.meshes[0].model;
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 4; c++) EXPECT_FLOAT_EQ(cube.rows[r * 4 + c], model.At(r, c)) << r << "," << c;
    // The bottom row the shader takes for granted.
    EXPECT_FLOAT_EQ(model.At(3, 0), 0);
    EXPECT_FLOAT_EQ(model.At(3, 3), 1);
    EXPECT_FLOAT_EQ(cube.Alpha(), 1);
    EXPECT_FALSE(cube.Emissive());
    const auto& sphere = batcher.Instances()[batcher.Opaque()[1].first];
    EXPECT_TRUE(sphere.Emissive());
    EXPECT_FLOAT_EQ(sphere.Alpha(), 1);
}

// A camera at the origin looking down +Z on a 540 × 960 screen: one unit spans
// about 830 / depth pixels.
struct SightCase {
    const char* name;
    PRIMITIVE mesh;
    engine::Vec3 at, scale;
    bool drawn;
    frontend::MeshLibrary::DETAIL detail;
};

TEST(MeshBatcher, WhatTheCameraSeesAndHowFinely) {
    const frontend::CameraPose pose{{0, 0, 0}, {}, 60, 0.3f, 1000};
    const frontend::CameraView view(pose, 540, 960);
    constexpr auto FULL = frontend::MeshLibrary::DETAIL::FULL, MEDIUM = frontend::MeshLibrary::DETAIL::MEDIUM,
                   COARSE = frontend::MeshLibrary::DETAIL::COARSE, TINY = frontend::MeshLibrary::DETAIL::TINY;
    const SightCase cases[] = {
        {"near sphere", PRIMITIVE::SPHERE, {0, 0, 10}, {1, 1, 1}, true, FULL},
        {"sphere still full", PRIMITIVE::SPHERE, {0, 0, 25}, {1, 1, 1}, true, FULL},      // 33 pixels across
        {"middle sphere", PRIMITIVE::SPHERE, {0, 0, 35}, {1, 1, 1}, true, MEDIUM},        // 24 pixels
        {"sphere still medium", PRIMITIVE::SPHERE, {0, 0, 65}, {1, 1, 1}, true, MEDIUM},  // 13 pixels
        {"far sphere", PRIMITIVE::SPHERE, {0, 0, 100}, {1, 1, 1}, true, COARSE},          // 8 pixels
        // A zombie's eye: a few pixels near, two far off.
        {"near eye", PRIMITIVE::SPHERE, {0, 0, 10}, {0.1f, 0.08f, 0.06f}, true, COARSE},
        {"far eye", PRIMITIVE::SPHERE, {0, 0, 35}, {0.1f, 0.08f, 0.06f}, true, TINY},
        {"far cube", PRIMITIVE::CUBE, {0, 0, 100}, {1, 1, 1}, true, FULL},  // a cube has one detail
        {"middle cube", PRIMITIVE::CUBE, {0, 0, 35}, {1, 1, 1}, true, FULL},
        // A leg: long, but only its thin round side needs the segments.
        {"far thin capsule", PRIMITIVE::CAPSULE, {0, 0, 60}, {0.3f, 1.4f, 0.3f}, true, COARSE},
        {"middle thin capsule", PRIMITIVE::CAPSULE, {0, 0, 30}, {0.3f, 1.4f, 0.3f}, true, MEDIUM},
        {"far thin cylinder", PRIMITIVE::CYLINDER, {0, 0, 60}, {0.3f, 3, 0.3f}, true, COARSE},
        {"middle cylinder", PRIMITIVE::CYLINDER, {0, 0, 40}, {1, 3, 1}, true, MEDIUM},
        {"far flat sphere", PRIMITIVE::SPHERE, {0, 0, 60}, {0.3f, 3, 0.3f}, true, FULL},
        {"behind", PRIMITIVE::SPHERE, {0, 0, -10}, {1, 1, 1}, false, FULL},
        {"off to the side", PRIMITIVE::CUBE, {50, 0, 10}, {1, 1, 1}, false, FULL},
        {"beyond the far plane", PRIMITIVE::CUBE, {0, 0, 1100}, {1, 1, 1}, false, FULL},
        // Its centre is out of sight, its edge is not.
        {"wide ground beside", PRIMITIVE::PLANE, {40, -2, 20}, {6, 1, 6}, true, FULL},
        {"edge in sight", PRIMITIVE::CUBE, {4, 0, 10}, {2, 2, 2}, true, FULL},
    };
    // A child turned inside a parent scaled along one axis is sheared: its corner reaches
    // further than a box of its sides would. Centre out of sight, corner in it.
    {
        SceneFrame frame;
        const Mat4 sheared = Mat4::Placement({5.2f, 0, 10}, {}, {3, 1, 1}) *
                             Mat4::Placement({}, engine::Quat::Euler({0, 0, 40}), {1, 1, 1});
        frame.meshes.push_back({PRIMITIVE::CUBE, sheared, {1, 1, 1, 1}, false});
        frame.opaque.push_back(0);
        MeshBatcher batcher;
        batcher.Build(frame, &view);
        EXPECT_EQ(batcher.Opaque().size(), 1u) << "sheared cube";
    }
    for (const SightCase& c : cases) {
        SceneFrame frame;
        frame.meshes.push_back({c.mesh, Mat4::Placement(c.at, {}, c.scale), {1, 1, 1, 1}, false});
        frame.opaque.push_back(0);
        MeshBatcher batcher;
        batcher.Build(frame, &view);
        ASSERT_EQ(batcher.Opaque().size(), c.drawn ? 1u : 0u) << c.name;
        if (!c.drawn) continue;
        EXPECT_EQ(batcher.Opaque()[0].slot, MeshBatcher::SlotOf(c.mesh, c.detail)) << c.name;
    }
}

TEST(MeshBatcher, OpaqueBatchDrawsNearestFirst) {
    const frontend::CameraView view(frontend::CameraPose{{0, 0, 0}, {}, 60, 0.3f, 1000}, 540, 960);
    SceneFrame frame;
    for (float z : {30.0f, 10.0f, 20.0f, 10.0f}) {
        const float tag = static_cast<float>(frame.meshes.size());
        frame.meshes.push_back({PRIMITIVE::CUBE, Mat4::Placement({0, 0, z}, {}, {1, 1, 1}), {tag, 0, 0, 1}, false});
        frame.opaque.push_back(frame.meshes.size() - 1);
    }
    MeshBatcher batcher;
    batcher.Build(frame, &view);
    ASSERT_EQ(batcher.Opaque().size(), 1u);
    EXPECT_EQ(Tags(batcher, batcher.Opaque()[0]), (std::vector<int>{1, 3, 2, 0}));  // equals keep scene order
}

}  // namespace
