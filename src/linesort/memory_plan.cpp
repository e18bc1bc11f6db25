#include "linesort/memory_plan.h"

#include <cmath>

namespace linesort {

MemoryPlan plan_memory(int item_size, double memory_bytes) {
  const double a = std::fmin(memory_bytes, kMostSortMemory);
  // What is left once the pivot and swap buffers and some slack are taken.
  const double m = a - 2.0 * item_size - 2000.0;

  MemoryPlan plan;
  // Enough buffers that each holds about two bytes for every possible record.
  plan.page_buffers = static_cast<int>(std::trunc(m / (2.0 * kMaxRecords) + 1.0));
  if (plan.page_buffers < 3) plan.page_buffers = 3;
  const long long blocks = static_cast<long long>(std::trunc(m / 128.0));
  plan.blocks_per_page = static_cast<int>(blocks / plan.page_buffers);
  if (plan.blocks_per_page > 20) plan.blocks_per_page -= plan.blocks_per_page % 4;
  plan.page_bytes = plan.blocks_per_page * 128;
  plan.records_per_page = plan.page_bytes / item_size;  // truncates toward zero
  return plan;
}

}  // namespace linesort
