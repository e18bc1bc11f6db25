/*
 * Decides how many bytes the sort may use, either from a request or from the largest free block
 * measured now.
 */
#include "linesort/sort_memory.h"

#include <algorithm>

#include "platform/memory.h"

namespace linesort {

double sort_memory_for(std::uint64_t free_bytes) {
  // Free memory below the margin gives 0 here.
  const double usable = std::min(kSortMemoryCeiling, static_cast<double>(free_bytes)) - kSortMemoryMargin;
  return std::max(usable, 0.0);
}

double choose_sort_memory(std::optional<double> requested) {
  if (requested) return std::min(*requested, kSortMemoryCeiling - kSortMemoryMargin);
  return sort_memory_for(platform::measure_free_memory().largest_block);
}

}  // namespace linesort
