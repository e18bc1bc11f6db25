// How much memory the program could still take.
#pragma once

#include <cstdint>

namespace platform {

struct MemoryReport {
  std::uint64_t total_free = 0;     // bytes
  std::uint64_t largest_block = 0;  // bytes
};

// On Linux: the memory the kernel says is available (MemAvailable), bounded
// by the process's address-space and data limits less what it already uses.
// With virtual memory, the largest block the program can get in one piece is
// the same figure.
MemoryReport measure_free_memory();

}  // namespace platform
