#include "linesort/paged_sort.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

#include "linesort/page_memory.h"

namespace linesort {
namespace {

struct PageBuffer {
  unsigned char* memory = nullptr;
  int page = 0;
  bool modified = false;
};

// The state of the one sort that runs at a time.
struct Engine {
  bool active = false;
  int item_size = 0;
  MemoryPlan plan;
  PageMemory page_memory{nullptr, PageMemoryRelease{0}};  // all page buffers in one block
  std::vector<PageBuffer> buffers;
  std::vector<int> buffer_of_page;  // the buffer holding a page, or -1
  std::uint64_t page_divisor = 0;   // ceil(2^32 / R): see page_of()
  std::unique_ptr<unsigned char[]> pivot;
  std::unique_ptr<unsigned char[]> swap;
  LessFunction less = nullptr;
  int count = 0;       // records stored
  int fill_page = 0;   // where the next stored record goes
  int fill_index = 0;
  int next_record = 0; // the next record to hand back
  bool paging = false;  // pages beyond the buffers exist: page access is needed
  WorkFile work_file;
  int error = sort_done;
};

Engine engine;

// Ends a sort however paged_sort() is left: the work file goes, the memory
// is freed and the engine takes no more records.
struct EngineReset {
  ~EngineReset() {
    engine.work_file.remove();
    engine.buffers.clear();
    engine.page_memory.reset();
    engine.buffer_of_page.clear();
    engine.pivot.reset();
    engine.swap.reset();
    engine.active = false;
  }
};

std::int64_t page_offset(int page) {
  return static_cast<std::int64_t>(page) * engine.plan.blocks_per_page * 128;
}

void write_page(const PageBuffer& buffer) {
  if (engine.error != sort_done) return;
  if (!engine.work_file.write_at(page_offset(buffer.page), buffer.memory,
                                 static_cast<std::size_t>(engine.plan.page_bytes)))
    engine.error = sort_disk_write_error;
}

void read_page(PageBuffer& buffer) {
  if (engine.error != sort_done) return;
  if (!engine.work_file.read_at(page_offset(buffer.page), buffer.memory,
                                static_cast<std::size_t>(engine.plan.page_bytes)))
    engine.error = sort_disk_read_error;
}

// x div R by a multiplication: exact while x * R < 2^32, and neither goes
// above 2^15 here. The quicksort asks for pages more than anything else.
int page_of(int x) {
  return static_cast<int>((static_cast<std::uint64_t>(x) * engine.page_divisor) >> 32);
}

// The address of record x, its page brought into memory if need be without
// giving up the pages of records a and b.
unsigned char* bring_in(int x, int a, int b) {
  const int page = page_of(x);
  const int offset = (x - page * engine.plan.records_per_page) * engine.item_size;
  // Until memory overflows, buffer i holds page i for good.
  if (!engine.paging) return engine.page_memory.get() + page * engine.plan.page_bytes + offset;
  int index = engine.buffer_of_page[page];
  if (index < 0) {
    const int keep_a = page_of(a);
    const int keep_b = page_of(b);
    index = 0;
    while (engine.buffers[index].page == keep_a || engine.buffers[index].page == keep_b) ++index;
    PageBuffer& buffer = engine.buffers[index];
    if (buffer.modified) write_page(buffer);
    engine.buffer_of_page[buffer.page] = -1;
    buffer.page = page;
    engine.buffer_of_page[page] = index;
    read_page(buffer);
    buffer.modified = false;
  }
  return engine.buffers[index].memory + offset;
}

void mark_modified(int x) { engine.buffers[engine.buffer_of_page[page_of(x)]].modified = true; }

// Iterative quicksort over record numbers 0 .. count-1. The larger part of
// each split waits on the stack while the loop goes on with the smaller, so
// no more than about log2(count) ranges are ever pending.
void quicksort() {
  const int n = engine.count;
  if (n == 0) return;
  const int size = engine.item_size;
  unsigned char* pivot = engine.pivot.get();
  unsigned char* swap = engine.swap.get();
  struct Range {
    int low, high;
  };
  constexpr int kStackSize = 20;
  Range stack[kStackSize];
  int pending = 0;
  auto push = [&](int low, int high) {
    if (pending == kStackSize) throw std::logic_error("sort stack overflow");
    stack[pending++] = Range{low, high};
  };

  push(0, n - 1);
  while (pending > 0) {
    --pending;
    int l = stack[pending].low;
    int r = stack[pending].high;
    while (l < r) {
      int i = l;
      int j = r;
      const int m = static_cast<int>((static_cast<unsigned>(i) + static_cast<unsigned>(j)) / 2);
      const unsigned char* middle = bring_in(m, i, j);
      if (engine.error != sort_done) return;
      std::memcpy(pivot, middle, static_cast<std::size_t>(size));
      do {
        unsigned char* record_i = bring_in(i, j, m);
        if (engine.error != sort_done) return;
        while (engine.less(record_i, pivot)) {
          ++i;
          record_i = bring_in(i, j, m);
          if (engine.error != sort_done) return;
        }
        unsigned char* record_j = bring_in(j, i, m);  // keeps record_i in memory
        if (engine.error != sort_done) return;
        while (engine.less(pivot, record_j)) {
          --j;
          record_j = bring_in(j, i, m);
          if (engine.error != sort_done) return;
        }
        if (i <= j) {
          if (i != j) {
            std::memcpy(swap, record_i, static_cast<std::size_t>(size));
            std::memcpy(record_i, record_j, static_cast<std::size_t>(size));
            std::memcpy(record_j, swap, static_cast<std::size_t>(size));
            mark_modified(i);
            mark_modified(j);
          }
          ++i;
          --j;
        }
      } while (i <= j);
      if (j - l < r - i) {
        if (i < r) push(i, r);
        r = j;
      } else {
        if (l < j) push(l, j);
        l = i;
      }
    }
  }
}

// Allocates the record and page buffers; false when memory runs out.
bool allocate_buffers() {
  engine.pivot.reset(new (std::nothrow) unsigned char[engine.item_size]);
  engine.swap.reset(new (std::nothrow) unsigned char[engine.item_size]);
  if (!engine.pivot || !engine.swap) return false;
  const int p = engine.plan.page_buffers;
  // Pages of every record that can be stored, the one past the limit too.
  const int pages = (kMaxRecords + 1) / engine.plan.records_per_page + 2;
  engine.buffer_of_page.assign(static_cast<std::size_t>(pages > p ? pages : p), -1);
  // One block for all buffers: only the part that records reach is ever
  // touched. A page is written before it is read.
  const std::size_t page_bytes = static_cast<std::size_t>(engine.plan.page_bytes);
  engine.page_memory = allocate_page_memory(page_bytes * static_cast<std::size_t>(p));
  if (!engine.page_memory) return false;
  engine.buffers.resize(static_cast<std::size_t>(p));
  for (int i = 0; i < p; ++i) {
    engine.buffers[i].memory = engine.page_memory.get() + page_bytes * static_cast<std::size_t>(i);
    engine.buffers[i].page = i;
    engine.buffers[i].modified = false;
    engine.buffer_of_page[i] = i;
  }
  return true;
}

}  // namespace

int paged_sort(int item_size, const SortProcedure& input_procedure, LessFunction less_function,
               const SortProcedure& output_procedure, double memory_bytes) {
  if (item_size < 2) return sort_illegal_item_length;
  const MemoryPlan plan = plan_memory(item_size, memory_bytes);
  if (plan.records_per_page <= 0) return sort_not_enough_memory;

  EngineReset reset;
  engine.item_size = item_size;
  engine.plan = plan;
  engine.page_divisor = ((std::uint64_t{1} << 32) + plan.records_per_page - 1) / plan.records_per_page;
  engine.less = less_function;
  engine.count = 0;
  engine.fill_page = 0;
  engine.fill_index = 0;
  engine.next_record = 0;
  engine.paging = false;
  engine.error = sort_done;
  try {
    if (!allocate_buffers()) return sort_not_enough_memory;
  } catch (const std::bad_alloc&) {
    return sort_not_enough_memory;
  }
  engine.active = true;

  input_procedure();
  if (engine.error == sort_done) {
    // The pages still in memory have not been written yet.
    for (PageBuffer& buffer : engine.buffers) buffer.modified = true;
    quicksort();
    engine.next_record = 0;
    if (engine.error == sort_done) output_procedure();
  }
  return engine.error;
}

void sort_put(const unsigned char* record) {
  if (!engine.active || engine.error != sort_done) return;
  if (engine.count == kMaxRecords) engine.error = sort_too_many_records;  // still stored

  const int p = engine.plan.page_buffers;
  if (engine.fill_index == 0 && engine.fill_page >= p) {
    // Memory is full: the last buffer becomes a window that rolls over
    // every page from P-1 on, writing each full page to the work file.
    if (engine.fill_page == p) {
      engine.paging = true;
      if (!engine.work_file.create()) {
        engine.error = sort_cannot_create_work_file;
      } else {
        // Lay the file out up to page P-2; those pages are still in memory
        // and get their real content when they are first written out.
        std::vector<unsigned char> blank(static_cast<std::size_t>(engine.plan.page_bytes));
        PageBuffer placeholder{blank.data(), 0, false};
        for (int page = 0; page <= p - 2; ++page) {
          placeholder.page = page;
          write_page(placeholder);
        }
      }
    }
    PageBuffer& last = engine.buffers[p - 1];
    write_page(last);
    engine.buffer_of_page[last.page] = -1;
    ++last.page;
    engine.buffer_of_page[last.page] = p - 1;
  }

  const int buffer = engine.fill_page < p ? engine.fill_page : p - 1;
  std::memcpy(engine.buffers[buffer].memory + engine.fill_index * engine.item_size, record,
              static_cast<std::size_t>(engine.item_size));
  ++engine.count;
  if (++engine.fill_index == engine.plan.records_per_page) {
    engine.fill_index = 0;
    ++engine.fill_page;
  }
}

void sort_get(unsigned char* record) {
  if (!engine.active || engine.error != sort_done || engine.next_record >= engine.count) return;
  const unsigned char* source = bring_in(engine.next_record, engine.count - 1, engine.count - 1);
  if (engine.error != sort_done) {
    std::memset(record, 0, static_cast<std::size_t>(engine.item_size));
    return;
  }
  std::memcpy(record, source, static_cast<std::size_t>(engine.item_size));
  ++engine.next_record;
}

bool sort_at_end() {
  return !engine.active || engine.next_record >= engine.count || engine.error != sort_done;
}

}  // namespace linesort
