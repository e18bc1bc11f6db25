// The one block of memory that holds the engine's page buffers.
#pragma once

#include <cstddef>
#include <memory>

namespace linesort {

struct PageMemoryRelease {
  std::size_t bytes;
  void operator()(unsigned char* block) const;
};
using PageMemory = std::unique_ptr<unsigned char[], PageMemoryRelease>;

// A block of `bytes`, uninitialised; empty when the memory cannot be had.
// The system is asked to back it with large pages, so filling it with
// records costs few page faults.
PageMemory allocate_page_memory(std::size_t bytes);

}  // namespace linesort
