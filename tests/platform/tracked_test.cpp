// tracked_test.cpp: the tracked-allocation table's limit, gap closing and release of all.
#include <gtest/gtest.h>

#include <handheld/platform/tracked.h>
#include "support/engine_reset.h"

using namespace handheld;

namespace {

class Tracked : public test_support::EngineTest {};  // the table emptied around each test

}  // namespace

TEST_F(Tracked, FullTableRefusesTheNextBlock) {
    for (uint32_t i = 0; i < TRACKED_MAX; ++i) ASSERT_NE(mem_alloc_tracked(8, i, 0), nullptr) << i;
    EXPECT_EQ(mem_alloc_tracked(8, 0, 0), nullptr);
    EXPECT_EQ(tracked_allocations.tracked_count, TRACKED_MAX);
    mem_free_all_tracked();  // the sanitizer build sees every block released exactly once
    EXPECT_EQ(tracked_allocations.tracked_count, 0u);
}

// A, B, C: freeing A moves C into its place; freeing the last entry copies it onto itself.
TEST_F(Tracked, FreeMovesTheLastEntryIntoTheGap) {
    void* a = mem_alloc_tracked(10, 1, 11);
    void* b = mem_alloc_tracked(20, 2, 22);
    void* c = mem_alloc_tracked(30, 3, 33);
    ASSERT_TRUE(a && b && c);
    ASSERT_EQ(mem_free_tracked(a), 1);
    ASSERT_EQ(tracked_allocations.tracked_count, 2u);
    const TrackedBlock& first = tracked_allocations.tracked[0];
    EXPECT_EQ(first.block, c);
    EXPECT_EQ(first.size, 30u);
    EXPECT_EQ(first.tag1, 3u);
    EXPECT_EQ(first.tag2, 33u);
    EXPECT_EQ(tracked_allocations.tracked[1].block, b);
    EXPECT_EQ(mem_free_tracked(a), 0);
    EXPECT_EQ(tracked_allocations.tracked_count, 2u);
    EXPECT_EQ(mem_free_tracked(b), 1);
    ASSERT_EQ(tracked_allocations.tracked_count, 1u);
    EXPECT_EQ(tracked_allocations.tracked[0].block, c);
}

TEST_F(Tracked, FreeAllEmptiesTheTable) {
    mem_free_all_tracked();
    EXPECT_EQ(tracked_allocations.tracked_count, 0u);
    for (uint32_t i = 0; i < 5; ++i) mem_alloc_tracked(100, i, i);
    mem_free_all_tracked();
    EXPECT_EQ(tracked_allocations.tracked_count, 0u);
    EXPECT_NE(mem_alloc_tracked(4, 0, 0), nullptr);  // room again from entry 0
    EXPECT_EQ(tracked_allocations.tracked_count, 1u);
}
