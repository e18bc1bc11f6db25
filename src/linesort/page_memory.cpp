/*
 * Maps anonymous private memory for the page buffers and unmaps it through the deleter, which
 * keeps the byte count that munmap needs; a size of zero or a failed mapping gives an empty
 * pointer.
 */
#include "linesort/page_memory.h"

#include <sys/mman.h>

namespace linesort {

void PageMemoryRelease::operator()(unsigned char* block) const { munmap(block, bytes); }

PageMemory allocate_page_memory(std::size_t bytes) {
  if (bytes == 0) return PageMemory(nullptr, PageMemoryRelease{0});
  void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) return PageMemory(nullptr, PageMemoryRelease{0});
#ifdef MADV_HUGEPAGE
  madvise(block, bytes, MADV_HUGEPAGE);  // only advice: ignored where unsupported
#endif
  return PageMemory(static_cast<unsigned char*>(block), PageMemoryRelease{bytes});
}

}  // namespace linesort
