/*
 * Draws from seeded generators and checks what Range promises for ints and floats. Int ranges
 * leave out their upper bound, while float ranges may reach both ends. Two parameterised suites
 * run the same checks over a table of ranges, and the single tests take the edges: empty,
 * reversed, widest and equal ranges, and replay from a seed. Each generator gets a fixed seed, so
 * a failure comes back on the next run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <ostream>
#include <set>
#include <vector>

#include "engine/core/Random.h"

using namespace engine;

namespace {

struct IntRange {
    int min;
    int max;
};
void PrintTo(const IntRange& r, std::ostream* os) { *os << "[" << r.min << ", " << r.max << ")"; }

class RandomIntRangeTest : public ::testing::TestWithParam<IntRange> {};

TEST_P(RandomIntRangeTest, ExcludesUpperBoundAndCoversEveryValue) {
    IntRange r = GetParam();
    Random random(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; i++) {
        int v = random.Range(r.min, r.max);
        ASSERT_GE(v, r.min);
        ASSERT_LT(v, r.max);
        seen.insert(v);
    }
    // The asserts above keep every draw inside the range, so a set as large as the range's width
    // means each value came up. For 1000000 to 1000040 that is 40 values in 2000 draws, about 50
    // hits each.
    EXPECT_EQ(seen.size(), static_cast<size_t>(r.max - r.min));
}

INSTANTIATE_TEST_SUITE_P(Random, RandomIntRangeTest,
                         ::testing::Values(IntRange{0, 2}, IntRange{0, 16}, IntRange{-5, 5}, IntRange{1, 2},
                                           IntRange{-100, -97}, IntRange{1000000, 1000040}));

TEST(Random, EmptyOrReversedIntRangeReturnsMin) {
    Random random(3);
    for (int i = 0; i < 10; i++) {
        EXPECT_EQ(random.Range(4, 4), 4);
        // Reversed ends give the first argument, 9, and not the smaller one.
        EXPECT_EQ(random.Range(9, 2), 9);
        EXPECT_EQ(random.Range(-1, -1), -1);
    }
}

TEST(Random, WidestIntRangeStaysInside) {
    Random random(11);
    constexpr int LO = std::numeric_limits<int>::min();
    constexpr int HI = std::numeric_limits<int>::max();
    for (int i = 0; i < 1000; i++) {
        // HI - LO is 2^32 - 1 and does not fit an int. The lower end needs no check, as no int
        // lies below LO.
        int v = random.Range(LO, HI);
        ASSERT_LT(v, HI);
    }
}

struct FloatRange {
    float min;
    float max;
};
void PrintTo(const FloatRange& r, std::ostream* os) { *os << "[" << r.min << ", " << r.max << "]"; }

class RandomFloatRangeTest : public ::testing::TestWithParam<FloatRange> {};

TEST_P(RandomFloatRangeTest, StaysWithinBothEnds) {
    FloatRange r = GetParam();
    // The {5, -2} entry is reversed: Range gets it as written, and the bounds for the checks are
    // sorted to -2 and 5.
    float lo = std::min(r.min, r.max);
    float hi = std::max(r.min, r.max);
    Random random(5);
    // Each starts at the opposite end, so the draws themselves must pull them apart.
    float smallest = hi, largest = lo;
    for (int i = 0; i < 20000; i++) {
        float v = random.Range(r.min, r.max);
        ASSERT_GE(v, lo) << i;
        ASSERT_LE(v, hi) << i;
        smallest = std::min(smallest, v);
        largest = std::max(largest, v);
    }
    // Spread over the whole range, not bunched at one end.
    EXPECT_LT(smallest, lo + (hi - lo) * 0.01f);
    // For 0 to 1 some draw must pass 0.99; about 200 of the 20000 should.
    EXPECT_GT(largest, hi - (hi - lo) * 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Random, RandomFloatRangeTest,
                         ::testing::Values(FloatRange{0, 1}, FloatRange{-1, 1}, FloatRange{0.1f, 0.3f},
                                           FloatRange{-3.7f, 12.9f}, FloatRange{100.1f, 100.7f}, FloatRange{0.7f, 0.9f},
                                           FloatRange{1e6f, 1e6f + 64}, FloatRange{5, -2}));

TEST(Random, TopStepOfFloatRangeStaysInside) {
    // Seed 44802 lands on the very top step (t = 1) at its 62nd draw; there
    // min + (max - min) * t rounds past max for ranges like this one.
    Random random(44802);
    for (int i = 0; i < 100; i++) {
        float v = random.Range(-3.7f, 12.9f);
        ASSERT_GE(v, -3.7f) << i;
        ASSERT_LE(v, 12.9f) << i;
    }
}

TEST(Random, EqualFloatEndsGiveThatValue) {
    Random random(2);
    EXPECT_EQ(random.Range(2.5f, 2.5f), 2.5f);
}

TEST(Random, SameSeedSameSequence) {
    Random a(42), b(42), c(43);
    std::vector<float> seqA, seqB, seqC;
    for (int i = 0; i < 50; i++) {
        seqA.push_back(static_cast<float>(a.Range(0, 1000)) + a.Range(0.0f, 1.0f));
        seqB.push_back(static_cast<float>(b.Range(0, 1000)) + b.Range(0.0f, 1.0f));
        seqC.push_back(static_cast<float>(c.Range(0, 1000)) + c.Range(0.0f, 1.0f));
    }
    EXPECT_EQ(seqA, seqB);
    EXPECT_NE(seqA, seqC);
    // Seeding again starts the same sequence over.
    a.Seed(42);
    EXPECT_EQ(static_cast<float>(a.Range(0, 1000)) + a.Range(0.0f, 1.0f), seqA[0]);
}

}  // namespace
