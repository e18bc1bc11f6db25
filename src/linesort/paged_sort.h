// The paged sort engine. Records of a fixed size are held in a few large
// page buffers; pages that do not fit live in a work file and are brought
// back on demand while an in-place quicksort runs over record numbers.
//
// paged_sort() calls the input procedure once, which hands every record to
// sort_put(); sorts; then calls the output procedure once, which takes the
// records back in order with sort_get() until sort_at_end().
#pragma once

#include <functional>

#include "linesort/memory_plan.h"
#include "linesort/work_file.h"

namespace linesort {

// Result codes of paged_sort().
enum SortResult {
  sort_done = 0,
  sort_not_enough_memory = 3,
  sort_illegal_item_length = 8,
  sort_too_many_records = 9,
  sort_disk_write_error = 10,
  sort_disk_read_error = 11,
  sort_cannot_create_work_file = 12,
};

using SortProcedure = std::function<void()>;
// True when record a sorts before record b.
using LessFunction = bool (*)(const unsigned char* a, const unsigned char* b);

// Sorts records of `item_size` bytes using at most about `memory_bytes` of
// memory for them. Returns a SortResult. An exception from a procedure
// passes through, after the work file has been removed and the memory freed.
int paged_sort(int item_size, const SortProcedure& input_procedure, LessFunction less_function,
               const SortProcedure& output_procedure, double memory_bytes);

// Copies one record into the engine (from the input procedure).
void sort_put(const unsigned char* record);
// Copies the next record in sorted order out of the engine (from the output
// procedure). When an error stops it, `record` is filled with zero bytes.
void sort_get(unsigned char* record);
// True when every record has been handed back or an error is set.
bool sort_at_end();

}  // namespace linesort
