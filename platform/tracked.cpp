// tracked.cpp: the table of tracked heap blocks.
#include <handheld/platform/tracked.h>

#include <cstdlib>

namespace handheld {

TrackedAllocations tracked_allocations;

// Allocate and record, unless the table is full or the heap refuses.
void* mem_alloc_tracked(uint32_t size, uint32_t tag1, uint32_t tag2) {
    TrackedAllocations& t = tracked_allocations;
    if (t.tracked_count >= TRACKED_MAX) return nullptr;
    void* block = std::malloc(size);
    if (block == nullptr) return nullptr;
    t.tracked[t.tracked_count] = {block, size, tag1, tag2};
    ++t.tracked_count;
    return block;
}

// Find the block from the first entry, free it and move the last entry into its place.
int mem_free_tracked(void* block) {
    TrackedAllocations& t = tracked_allocations;
    for (uint32_t i = 0; i < t.tracked_count; ++i) {
        if (t.tracked[i].block != block) continue;
        std::free(block);
        --t.tracked_count;
        t.tracked[i] = t.tracked[t.tracked_count];
        return 1;
    }
    return 0;
}

// Free the blocks in index order, then empty the table.
void mem_free_all_tracked() {
    TrackedAllocations& t = tracked_allocations;
    for (uint32_t i = 0; i < t.tracked_count; ++i) std::free(t.tracked[i].block);
    t.tracked_count = 0;
}

}  // namespace handheld
