// The record sorted for each line: the line as read and the key built from
// it, each a length byte followed by up to 80 characters.
#pragma once

#include <cstddef>

namespace linesort {

constexpr int kLineCapacity = 80;

struct SortRecord {
  unsigned char line[1 + kLineCapacity];
  unsigned char key[1 + kLineCapacity];
};
static_assert(sizeof(SortRecord) == 162, "a sort record is 162 bytes");

// How keys are built from lines. Columns count from 1.
struct KeyRule {
  bool ignore_case = false;
  int start_column = 1;
  int end_column = kLineCapacity;
};

// Fills `record` from a line of `length` characters (at most 80 are kept).
// The key is the line with a-z made A-Z when case is ignored and every
// column outside start..end blanked; it keeps the line's length, so keys
// equal in the sort columns order by length.
void make_record(const unsigned char* text, std::size_t length, const KeyRule& rule, SortRecord& record);

// The ordering handed to the sort engine: byte order of the keys, a key
// that is a prefix of another sorting first.
bool key_less(const unsigned char* a, const unsigned char* b);

}  // namespace linesort
