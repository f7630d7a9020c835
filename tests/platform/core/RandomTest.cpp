/*
 * Checks the bounds, edge cases and repeatability of the numbers drawn through Random. Random
 * draws from a source: Seed makes the sequence repeatable, while SetSource hands over a
 * ScriptedRandom whose queued values come out in order. Scripted values let a test reach exact
 * ends that a seeded run might miss.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <set>
#include <vector>

#include "platform/core/Random.h"
#include "platform/core/ScriptedRandom.h"
#include "platform/core/SeededRandom.h"

namespace sb {
namespace {

TEST(RandomTest, IntRangeExcludesUpperBoundAndReachesEveryValue) {
    struct Case {
        int min, max;
    };
    for (Case c : {Case{-1, 1}, Case{0, 10}, Case{5, 6}, Case{-3, 3}}) {
        Random random;
        random.Seed(7);
        std::set<int> seen;
        // With at most 10 values in a range, 2000 draws leave practically no chance of missing
        // one, and the fixed seed makes the outcome the same on each run.
        for (int i = 0; i < 2000; ++i) {
            int v = random.Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            seen.insert(v);
        }
        EXPECT_EQ(seen.size(), static_cast<size_t>(c.max - c.min)) << c.min << ".." << c.max;
    }
}

TEST(RandomTest, IntRangeEdges) {
    Random random;
    EXPECT_EQ(random.Range(5, 5), 5);
    // An empty or reversed integer range gives its first argument instead of failing.
    EXPECT_EQ(random.Range(5, 3), 5);
    for (int i = 0; i < 100; ++i) {
        // The width of this range, 2^32 - 1, does not fit in an int.
        EXPECT_LT(random.Range(INT_MIN, INT_MAX), INT_MAX);
        EXPECT_EQ(random.Range(INT_MAX - 1, INT_MAX), INT_MAX - 1);
    }
}

TEST(RandomTest, FloatRangeReachesBothEndsInEitherOrder) {
    auto scripted = std::make_unique<ScriptedRandom>();
    // A unit draw of 0 gives the first argument and 1 the second, even when they are reversed. The
    // ends are compared exactly, so rounding just past 1.2 would fail; 0.5 between 10 and 20 gives
    // 15.
    for (float u : {0.0f, 1.0f, 0.0f, 1.0f, 0.5f, 0.25f})
        scripted->QueueFloat(u);
    Random random;
    random.SetSource(std::move(scripted));
    EXPECT_EQ(random.Range(0.2f, 1.2f), 0.2f);
    EXPECT_EQ(random.Range(0.2f, 1.2f), 1.2f);
    EXPECT_EQ(random.Range(1.2f, 0.2f), 1.2f);
    EXPECT_EQ(random.Range(1.2f, 0.2f), 0.2f);
    EXPECT_FLOAT_EQ(random.Range(10.0f, 20.0f), 15.0f);
    EXPECT_EQ(random.value(), 0.25f);
}

TEST(RandomTest, SeededFloatsStayWithinBounds) {
    Random random;
    random.Seed(3);
    for (int i = 0; i < 2000; ++i) {
        float r = random.Range(1.2f, 0.2f);
        ASSERT_GE(r, 0.2f);
        ASSERT_LE(r, 1.2f);
        float v = random.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

std::vector<float> Draws(Random& random) {
    std::vector<float> out;
    for (int i = 0; i < 20; ++i) {
        // Integer and float draws alternate, so the comparison covers both kinds and the order
        // they share.
        out.push_back(static_cast<float>(random.Range(0, 1000)));
        out.push_back(random.Range(-5.0f, 5.0f));
    }
    return out;
}

TEST(RandomTest, SeedingIsRepeatable) {
    Random a, b;
    a.Seed(42);
    b.Seed(42);
    std::vector<float> first = Draws(a);
    EXPECT_EQ(first, Draws(b));
    // Seeding again after use must restart the sequence, with nothing left over from earlier
    // draws.
    a.Seed(42);
    EXPECT_EQ(first, Draws(a));
    b.Seed(43);
    EXPECT_NE(first, Draws(b));
}

// The mapping from raw bits is ours, so these values hold on every machine; a change here
// changes every recorded run.
TEST(RandomTest, SeededSequenceIsPinned) {
    Random random;
    random.Seed(1);
    std::vector<int> ints;
    for (int i = 0; i < 5; ++i)
        ints.push_back(random.Range(0, 100));
    EXPECT_EQ(ints, (std::vector<int>{45, 39, 24, 68, 63}));
    EXPECT_EQ(random.value(), 0.128124431f);
}

TEST(RandomTest, ScriptedDrawsComeFirstThenTheSeededFallback) {
    auto scripted = std::make_unique<ScriptedRandom>(9);
    scripted->QueueInt(6);
    scripted->QueueInt(-2);
    // Ownership moves into Random below, so this raw pointer is good only while random keeps that
    // source.
    ScriptedRandom* script = scripted.get();
    Random random;
    random.SetSource(std::move(scripted));
    EXPECT_EQ(random.Range(0, 10), 6);
    EXPECT_EQ(random.Range(-5, 5), -2);
    EXPECT_EQ(script->pendingInts(), 0u);

    // Seeded like the script's fallback. The two agree only if the queued integers used up none of
    // the fallback's draws.
    SeededRandom reference(9);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(random.Range(0, 10), reference.NextInt(0, 10));
    EXPECT_EQ(random.value(), reference.NextUnit());
}

}  // namespace
}  // namespace sb
