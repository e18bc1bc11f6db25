#include "linesort/sort_record.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace linesort {

void make_record(const unsigned char* text, std::size_t length, const KeyRule& rule, SortRecord& record) {
  const int n = static_cast<int>(std::min<std::size_t>(length, kLineCapacity));
  record.line[0] = static_cast<unsigned char>(n);
  std::memcpy(record.line + 1, text, static_cast<std::size_t>(n));

  unsigned char* key = record.key + 1;
  record.key[0] = static_cast<unsigned char>(n);
  std::memcpy(key, text, static_cast<std::size_t>(n));
  if (rule.ignore_case)
    for (int i = 0; i < n; ++i)
      if (key[i] >= 'a' && key[i] <= 'z') key[i] = static_cast<unsigned char>(key[i] - 'a' + 'A');
  // Only the columns within the line matter; the rest of the buffer is
  // never compared.
  const int blank_before = std::clamp(rule.start_column - 1, 0, n);
  const int blank_from = std::clamp(rule.end_column, 0, n);
  std::memset(key, ' ', static_cast<std::size_t>(blank_before));
  std::memset(key + blank_from, ' ', static_cast<std::size_t>(n - blank_from));
}

namespace {

// Eight key bytes as a number that orders as the bytes do.
std::uint64_t ordered_word(const unsigned char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
  return word;
}

}  // namespace

bool key_less(const unsigned char* a, const unsigned char* b) {
  const unsigned char* key_a = a + offsetof(SortRecord, key);
  const unsigned char* key_b = b + offsetof(SortRecord, key);
  const int length_a = key_a[0];
  const int length_b = key_b[0];
  const int common = std::min(length_a, length_b);
  // Eight bytes at a time while they last: the sort's most frequent step.
  int i = 0;
  for (; i + 8 <= common; i += 8) {
    const std::uint64_t word_a = ordered_word(key_a + 1 + i);
    const std::uint64_t word_b = ordered_word(key_b + 1 + i);
    if (word_a != word_b) return word_a < word_b;
  }
  for (; i < common; ++i)
    if (key_a[1 + i] != key_b[1 + i]) return key_a[1 + i] < key_b[1 + i];
  return length_a < length_b;
}

}  // namespace linesort
