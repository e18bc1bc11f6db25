// How the sort engine divides the memory it may use into page buffers.
#pragma once

namespace linesort {

// Records a sort can hold; the record count is a 16-bit signed number.
constexpr int kMaxRecords = 32767;

// The most memory the engine plans with: more would give over 255 page
// buffers, which the design does not allow for.
constexpr double kMostSortMemory = 16.0 * 1024 * 1024 - 64 * 1024;

struct MemoryPlan {
  int page_buffers = 0;      // P, at least 3
  int blocks_per_page = 0;   // B, in 128-byte blocks
  int page_bytes = 0;        // B * 128
  int records_per_page = 0;  // R; 0 or less when the memory is too small
};

// The plan for records of `item_size` bytes in `memory_bytes` (A) bytes.
// Memory above kMostSortMemory is taken as kMostSortMemory.
MemoryPlan plan_memory(int item_size, double memory_bytes);

}  // namespace linesort
