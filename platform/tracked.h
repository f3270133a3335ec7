// tracked.h: heap blocks recorded in one table, to be freed one by one or all at once.
//
// Every block from mem_alloc_tracked is recorded in tracked_allocations until
// mem_free_tracked or mem_free_all_tracked releases it. The table holds
// TRACKED_MAX blocks: a full table refuses with null and allocates nothing. A
// null result of the heap is reported as null and not recorded, so the table
// only ever holds real blocks. A release searches the table linearly and moves
// the last entry into the gap, so entries keep no order. Release tracked blocks
// only through these calls: a block freed by other means stays recorded and
// would be freed again by mem_free_all_tracked. Nothing else in the engine
// allocates through this table.
#pragma once

#include <cstdint>

namespace handheld {

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------
constexpr uint32_t TRACKED_MAX = 4096;

// ---------------------------------------------------------------------------
// Calls
// ---------------------------------------------------------------------------

// A new heap block of size bytes, recorded with its tags; null when the table is full or the heap refuses.
void* mem_alloc_tracked(uint32_t size, uint32_t tag1, uint32_t tag2);
// Free one recorded block; 1 when freed, 0 when the pointer is not recorded (nothing changes).
int mem_free_tracked(void* block);
// Free every recorded block in index order and empty the table.
void mem_free_all_tracked();

// ---------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------
// One recorded block with the caller's two tags, stored without interpretation.
struct TrackedBlock {
    void* block;
    uint32_t size;  // bytes requested
    uint32_t tag1;
    uint32_t tag2;
};

// The table: entries 0 .. tracked_count - 1 are in use.
struct TrackedAllocations {
    uint32_t tracked_count;
    TrackedBlock tracked[TRACKED_MAX];
};

// ---------------------------------------------------------------------------
// Globals
// ---------------------------------------------------------------------------
extern TrackedAllocations tracked_allocations;  // zero at program start

}  // namespace handheld
