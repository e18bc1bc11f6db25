/*
 * Tests that make_record builds keys and key_less orders records as the key rule says: unsigned
 * byte order, case folding of a-z only, blanking outside the key columns, length as the last
 * tiebreak, and keeping at most 80 characters.
 */
#include "linesort/sort_record.h"

#include <string>

#include <gtest/gtest.h>

namespace linesort {
namespace {

SortRecord record_of(const std::string& line, const KeyRule& rule) {
  SortRecord record;
  // Passes the string's bytes and size, so an embedded NUL reaches make_record.
  make_record(reinterpret_cast<const unsigned char*>(line.data()), line.size(), rule, record);
  return record;
}

bool less(const std::string& a, const std::string& b, const KeyRule& rule) {
  const SortRecord ra = record_of(a, rule);
  const SortRecord rb = record_of(b, rule);
  // key_less takes whole records and finds each key at its offset in SortRecord, so both records
  // are built under the same rule.
  return key_less(reinterpret_cast<const unsigned char*>(&ra), reinterpret_cast<const unsigned char*>(&rb));
}

struct OrderCase {
  const char* why;
  std::string a, b;
  KeyRule rule;
  // The expected results of less(a, b) and less(b, a); both false means a tie.
  bool a_first, b_first;
};

TEST(linesort_sort_record, OrdersLinesByTheirKeys) {
  const KeyRule whole{false, 1, 80};
  const KeyRule folded{true, 1, 80};
  const KeyRule column_3{false, 3, 3};
  const OrderCase cases[] = {
      {"plain byte order", "abc", "abd", whole, true, false},
      {"a prefix sorts first", "abc", "abcd", whole, true, false},
      {"bytes are unsigned", "z", "\x80", whole, true, false},
      {"NUL sorts lowest", std::string("a\0", 2), "a\x01", whole, true, false},
      {"case counts by default", "B", "a", whole, true, false},
      {"ignored case folds a-z only", "a", "B", folded, true, false},
      {"folded z sorts below [", "z", "[", folded, true, false},
      {"{ is no letter to fold", "[", "{", folded, true, false},
      {"equal lines", "same", "same", whole, false, false},
      {"only the key columns count", "zzb", "aac", column_3, true, false},
      {"the column before the start is blank", "zxb", "zyb", column_3, false, false},
      {"the column after the end is blank", "aax", "aaw", KeyRule{false, 1, 2}, false, false},
      {"equal in the key columns, shorter first", "xxb", "aab ", column_3, true, false},
      {"equal key and length: a tie", "xxb", "aab", column_3, false, false},
      {"a line ending before the key sorts first", "zz", "aa ", column_3, true, false},
  };
  // Each case is checked both ways, so a tie must give false twice.
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(less(c.a, c.b, c.rule), c.a_first);
    EXPECT_EQ(less(c.b, c.a, c.rule), c.b_first);
  }
}

TEST(linesort_sort_record, KeepsAtMost80CharactersAndBuildsTheKeyFromThem) {
  const std::string line = std::string(79, 'x') + "abcdefgh";
  // The first 80 characters are 79 x then a; columns 1 to 77 are blanked, and 78 to 80 fold to X,
  // X and A.
  const SortRecord record = record_of(line, KeyRule{true, 78, 80});
  ASSERT_EQ(record.line[0], 80);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.line + 1), 80), line.substr(0, 80));
  ASSERT_EQ(record.key[0], 80);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.key + 1), 80), std::string(77, ' ') + "XXA");
}

}  // namespace
}  // namespace linesort
