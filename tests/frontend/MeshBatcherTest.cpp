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
            if (what == "line") frame.blended.push_back({BlendedItem::KIND::LINE, 0, 0});
            else frame.blended.push_back({BlendedItem::KIND::MESH, Mesh(what, 0.5f), 0});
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
    const Mat4 normal = f.frame.meshes[0].model.NormalMatrix();
    for (int i = 0; i < 16; i++) EXPECT_FLOAT_EQ(cube.model[i], f.frame.meshes[0].model.m[static_cast<size_t>(i)]);
    for (int c = 0; c < 3; c++)
        for (int r = 0; r < 3; r++) EXPECT_FLOAT_EQ(cube.normal[c * 3 + r], normal.At(r, c));
    EXPECT_FLOAT_EQ(cube.color[3], 1);
    EXPECT_FLOAT_EQ(cube.emissive, 0);
    EXPECT_FLOAT_EQ(batcher.Instances()[batcher.Opaque()[1].first].emissive, 1);
}

}  // namespace
