// The paged sort engine with small memory budgets, so that most inputs go
// through the work file. The input's first bytes choose the budget and the
// key rule; its lines are the lines to sort. Properties: the output is in
// order, is a permutation of the input, and no work file is left.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "linesort/paged_sort.h"
#include "linesort/sort_record.h"
#include "linesort/work_file.h"
#include "check.h"

using namespace linesort;

namespace {

std::string as_bytes(const SortRecord& record) {
  return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

bool work_file_left() {
  struct stat info {};
  return lstat(kWorkFileName, &info) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The work file goes into the current directory: a folder of its own.
  char folder[] = "/tmp/fuzz-sort-XXXXXX";
  if (!mkdtemp(folder) || chdir(folder) != 0) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  // From about 3 KB (three pages of one record each) to about 19 KB.
  const double budget = 3000.0 + 64.0 * data[0];
  KeyRule rule;
  rule.ignore_case = data[1] & 1;
  rule.start_column = 1 + data[2] % kLineCapacity;
  rule.end_column = rule.start_column + data[3] % (kLineCapacity - rule.start_column + 1);

  std::vector<SortRecord> input;
  std::size_t start = 4;
  while (start < size) {
    std::size_t end = start;
    while (end < size && data[end] != '\n') ++end;
    SortRecord record{};
    make_record(data + start, std::min<std::size_t>(end - start, kLineCapacity), rule, record);
    input.push_back(record);
    start = end + 1;
  }

  std::vector<SortRecord> output;
  const int result = paged_sort(
      sizeof(SortRecord),
      [&] {
        for (const SortRecord& record : input) sort_put(reinterpret_cast<const unsigned char*>(&record));
      },
      key_less,
      [&] {
        while (!sort_at_end()) {
          SortRecord record;
          sort_get(reinterpret_cast<unsigned char*>(&record));
          output.push_back(record);
        }
      },
      budget);
  check(!work_file_left(), "no work file left");
  if (result != sort_done) {
    check(result == sort_not_enough_memory, "only too little memory fails");
    return 0;
  }
  check(output.size() == input.size(), "as many records out as in");
  for (std::size_t i = 1; i < output.size(); ++i)
    check(!key_less(reinterpret_cast<const unsigned char*>(&output[i]),
                    reinterpret_cast<const unsigned char*>(&output[i - 1])),
          "output in order");
  std::vector<std::string> in_bytes, out_bytes;
  for (const SortRecord& record : input) in_bytes.push_back(as_bytes(record));
  for (const SortRecord& record : output) out_bytes.push_back(as_bytes(record));
  std::sort(in_bytes.begin(), in_bytes.end());
  std::sort(out_bytes.begin(), out_bytes.end());
  check(in_bytes == out_bytes, "output a permutation of the input");
  return 0;
}
