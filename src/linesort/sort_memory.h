// How much memory the sort may use.
#pragma once

#include <cstdint>
#include <optional>

namespace linesort {

// The most the sort takes, so the page count stays within the engine's
// design, and what is left for everything else.
constexpr double kSortMemoryCeiling = 16.0 * 1024 * 1024;
constexpr double kSortMemoryMargin = 1.0 * 1024 * 1024;

// The smaller of the ceiling and `free_bytes`, less the margin.
double sort_memory_for(std::uint64_t free_bytes);

// `requested` when given (at most the ceiling less the margin), else what
// this process can get as measured now.
double choose_sort_memory(std::optional<double> requested);

}  // namespace linesort
