/*
 * Checks that a 64-pixel page gives out rectangles that stay inside it and apart from each other,
 * refuses what does not fit, and is empty again once cleared.
 */
#include <gtest/gtest.h>

#include <vector>

#include "frontend/TextAtlas.h"

using frontend::ShelfPacker;

namespace {

struct Box {
    int x, y, w, h;
};

// Edges that only touch do not count: a box ending at x = 30 beside one starting at 30 gives 30 <
// 30, which is false.
bool Overlap(const Box& a, const Box& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Text lines of every shape packed until the page is full: none overlaps another,
// none leaves the page, and one that no longer fits is refused, not squeezed in.
TEST(ShelfPacker, PlacesLinesApartOnThePageUntilItIsFull) {
    ShelfPacker packer(64);
    std::vector<Box> placed;
    const int shapes[][2] = {{30, 10}, {20, 14}, {40, 8}, {5, 5}, {64, 3}, {1, 1}, {33, 12}};
    bool refused = false;
    // One round covers 1514 of the page's 4096 pixels, so a refusal has to come by the third
    // round; the limit of ten only keeps a broken packer from looping on.
    for (int round = 0; round < 10 && !refused; round++)
        for (const auto& shape : shapes) {
            auto spot = packer.Place(shape[0], shape[1]);
            if (!spot) {
                refused = true;
                break;
            }
            Box box{spot->x, spot->y, shape[0], shape[1]};
            EXPECT_GE(box.x, 0);
            EXPECT_GE(box.y, 0);
            EXPECT_LE(box.x + box.w, 64);
            EXPECT_LE(box.y + box.h, 64);
            for (const Box& other : placed) EXPECT_FALSE(Overlap(box, other)) << box.x << "," << box.y;
            placed.push_back(box);
        }
    EXPECT_TRUE(refused);
    EXPECT_GT(placed.size(), 5u);
}

TEST(ShelfPacker, RefusesWhatCanNeverFitAndStartsAgainWhenCleared) {
    ShelfPacker packer(64);
    EXPECT_FALSE(packer.Place(65, 1));
    EXPECT_FALSE(packer.Place(1, 65));
    EXPECT_FALSE(packer.Place(0, 10));
    ASSERT_TRUE(packer.Place(64, 64));
    EXPECT_FALSE(packer.Place(1, 1));
    packer.Clear();
    auto spot = packer.Place(10, 10);
    ASSERT_TRUE(spot);
    EXPECT_EQ(spot->x, 0);
    EXPECT_EQ(spot->y, 0);
}

}  // namespace
