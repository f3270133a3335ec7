// random_test.cpp: the engine's random numbers: ranges without holes or
// strays, and one sequence per seed.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include <handheld/base/random.h>

using namespace handheld;

namespace {

TEST(Random, RangesHoldEveryValueAndNoOther) {
    random_seed(7);
    std::set<int32_t> seen;
    for (int i = 0; i < 2000; ++i) {
        const int32_t r = random_range(-3, 3);
        ASSERT_GE(r, -3);
        ASSERT_LE(r, 3);
        seen.insert(r);
    }
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_EQ(random_range(5, 5), 5);
    EXPECT_EQ(random_range(5, -5), 5);  // an empty range gives its low end
    random_range(INT32_MIN, INT32_MAX);  // the widest range, no overflow (the sanitizers watch)
    // One seed, one sequence.
    random_seed(42);
    const uint32_t a = random_next(), b = random_next();
    random_seed(42);
    EXPECT_EQ(random_next(), a);
    EXPECT_EQ(random_next(), b);
}

}  // namespace
