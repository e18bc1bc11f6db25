#include "linesort/memory_plan.h"

#include <gtest/gtest.h>

namespace linesort {
namespace {

struct PlanCase {
  double memory;
  int buffers, blocks, page_bytes, records;
};

TEST(linesort_memory_plan, SizesPagesFromTheMemoryForSortRecords) {
  const PlanCase cases[] = {
      {15.0 * 1024 * 1024, 240, 508, 65024, 401},  // blocks rounded down to a multiple of 4
      {1e6, 16, 484, 61952, 382},
      {100000, 3, 252, 32256, 199},                // raised to 3 buffers
      {11156, 3, 20, 2560, 15},                    // 23 blocks rounded down to 20
      {9620, 3, 19, 2432, 15},                     // 20 blocks or fewer stay as they are
      {3500, 3, 3, 384, 2},
      {1e9, 255, 508, 65024, 401},                 // more memory is taken as the most there can be
  };
  for (const PlanCase& c : cases) {
    SCOPED_TRACE(c.memory);
    const MemoryPlan plan = plan_memory(162, c.memory);
    EXPECT_EQ(plan.page_buffers, c.buffers);
    EXPECT_EQ(plan.blocks_per_page, c.blocks);
    EXPECT_EQ(plan.page_bytes, c.page_bytes);
    EXPECT_EQ(plan.records_per_page, c.records);
  }
}

TEST(linesort_memory_plan, TooLittleMemoryLeavesNoRoomForARecord) {
  // Down to nothing and below the fixed reserve, the plan never yields a
  // usable page.
  for (double memory : {3000.0, 2324.0, 2000.0, 100.0, 0.0, -1e6}) {
    SCOPED_TRACE(memory);
    EXPECT_LE(plan_memory(162, memory).records_per_page, 0);
  }
}

}  // namespace
}  // namespace linesort
