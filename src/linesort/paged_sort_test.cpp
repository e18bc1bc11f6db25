#include "linesort/paged_sort.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace linesort {
namespace {

namespace fs = std::filesystem;

// A test record: a key, the record's number in the input and bytes made
// from that number, so a record damaged on its way through the work file
// shows.
struct Item {
  std::uint32_t key;
  std::uint32_t serial;
  unsigned char filler[24];
};

Item make_item(std::uint32_t key, std::uint32_t serial) {
  Item item{key, serial, {}};
  for (int i = 0; i < 24; ++i) item.filler[i] = static_cast<unsigned char>(serial * 7 + i);
  return item;
}

bool item_less(const unsigned char* a, const unsigned char* b) {
  std::uint32_t key_a, key_b;
  std::memcpy(&key_a, a, sizeof key_a);
  std::memcpy(&key_b, b, sizeof key_b);
  return key_a < key_b;
}

constexpr double kPlenty = 15.0 * 1024 * 1024;
constexpr double kTiny = 3500;     // 3 pages of 12 items
constexpr double kSmall = 20000;   // 3 pages of 176 items

// Runs the sort in a folder of its own, the work file's home.
class PagedSortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = fs::current_path();
    folder_ = fs::temp_directory_path() / ("linesort-engine-" + std::to_string(getpid()));
    fs::create_directories(folder_);
    fs::current_path(folder_);
  }
  void TearDown() override {
    fs::current_path(home_);
    fs::remove_all(folder_);
  }

  // The work files in the current folder, by their names.
  static std::vector<std::string> work_files() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator("."))
      if (is_work_file_name(entry.path().filename().string())) names.push_back(entry.path().filename());
    return names;
  }
  static bool work_file_exists() { return !work_files().empty(); }

  // Sorts `items`; what comes out is in `sorted`. Notes whether the work
  // file was there at the end of the input and during the output.
  int sort(const std::vector<Item>& items, double memory) {
    sorted.clear();
    output_called = false;
    file_after_input = file_during_output = false;
    return paged_sort(
        sizeof(Item),
        [&] {
          for (const Item& item : items) sort_put(reinterpret_cast<const unsigned char*>(&item));
          file_after_input = work_file_exists();
          if (after_input) after_input();
        },
        item_less,
        [&] {
          output_called = true;
          file_during_output = work_file_exists();
          while (!sort_at_end()) {
            Item item;
            sort_get(reinterpret_cast<unsigned char*>(&item));
            sorted.push_back(item);
          }
        },
        memory);
  }

  // The output is the input, whole and undamaged, in key order.
  void expect_sorted_permutation_of(const std::vector<Item>& items) {
    ASSERT_EQ(sorted.size(), items.size());
    std::vector<bool> seen(items.size(), false);
    for (std::size_t k = 0; k < sorted.size(); ++k) {
      const Item& item = sorted[k];
      ASSERT_LT(item.serial, items.size());
      ASSERT_FALSE(seen[item.serial]) << "record " << item.serial << " twice";
      seen[item.serial] = true;
      const Item expected = make_item(items[item.serial].key, item.serial);
      ASSERT_EQ(std::memcmp(&item, &expected, sizeof item), 0) << "record " << item.serial << " damaged";
      if (k > 0) {
        ASSERT_LE(sorted[k - 1].key, item.key) << "out of order at " << k;
      }
    }
  }

  std::vector<Item> sorted;
  std::function<void()> after_input;  // what befalls the work file once the input is in
  bool output_called = false;
  bool file_after_input = false;
  bool file_during_output = false;

 private:
  fs::path home_;
  fs::path folder_;
};

// Inputs that trouble a quicksort: ordered, reversed, all equal, organ
// pipe, few distinct keys, random.
std::vector<Item> pattern(const std::string& name, int n) {
  std::mt19937 random(12345);
  std::vector<Item> items;
  for (int i = 0; i < n; ++i) {
    std::uint32_t key = 0;
    if (name == "ascending") key = static_cast<std::uint32_t>(i);
    if (name == "descending") key = static_cast<std::uint32_t>(n - i);
    if (name == "equal") key = 7;
    if (name == "organ pipe") key = static_cast<std::uint32_t>(i < n / 2 ? i : n - i);
    if (name == "few distinct") key = random() % 3;
    if (name == "random") key = random();
    items.push_back(make_item(key, static_cast<std::uint32_t>(i)));
  }
  return items;
}

// The suites carry the program's name, so its tests can be picked out by name.
using linesort_paged_sort = PagedSortTest;

TEST_F(linesort_paged_sort, SortsEveryPatternTheSameInMemoryAndThroughTheWorkFile) {
  for (const char* name : {"ascending", "descending", "equal", "organ pipe", "few distinct", "random"}) {
    SCOPED_TRACE(name);
    const std::vector<Item> items = pattern(name, 3000);
    ASSERT_EQ(sort(items, kPlenty), sort_done);
    expect_sorted_permutation_of(items);
    EXPECT_FALSE(file_after_input);
    const std::vector<Item> in_memory = sorted;

    for (double memory : {kTiny, kSmall}) {
      SCOPED_TRACE(memory);
      ASSERT_EQ(sort(items, memory), sort_done);
      EXPECT_TRUE(file_after_input);
      EXPECT_TRUE(file_during_output);
      EXPECT_FALSE(work_file_exists());
      // The same order to the last tie: paging changes nothing.
      ASSERT_EQ(sorted.size(), in_memory.size());
      EXPECT_EQ(std::memcmp(sorted.data(), in_memory.data(), sorted.size() * sizeof(Item)), 0);
    }
  }
}

TEST_F(linesort_paged_sort, TakesNoWorkFileForWhatFitsInMemory) {
  // Three pages of 176 items: 528 fit, 529 do not.
  std::vector<Item> items = pattern("random", 528);
  ASSERT_EQ(sort(items, kSmall), sort_done);
  EXPECT_FALSE(file_after_input);
  expect_sorted_permutation_of(items);

  items = pattern("random", 529);
  ASSERT_EQ(sort(items, kSmall), sort_done);
  EXPECT_TRUE(file_after_input);
  expect_sorted_permutation_of(items);
}

TEST_F(linesort_paged_sort, HandlesNoRecordsAndOneRecord) {
  for (int n : {0, 1}) {
    SCOPED_TRACE(n);
    const std::vector<Item> items = pattern("random", n);
    EXPECT_EQ(sort(items, kTiny), sort_done);
    EXPECT_TRUE(output_called);
    expect_sorted_permutation_of(items);
  }
}

TEST_F(linesort_paged_sort, Sorts32767RecordsAndRefusesOneMore) {
  std::vector<Item> items = pattern("random", kMaxRecords);
  ASSERT_EQ(sort(items, kSmall), sort_done);
  expect_sorted_permutation_of(items);

  items.push_back(make_item(1, kMaxRecords));
  EXPECT_EQ(sort(items, kSmall), sort_too_many_records);
  EXPECT_FALSE(output_called);
  EXPECT_FALSE(work_file_exists());
}

TEST_F(linesort_paged_sort, RefusesBadItemSizesAndTooLittleMemoryBeforeAskingForInput) {
  bool input_called = false;
  auto input = [&] { input_called = true; };
  auto output = [] {};
  EXPECT_EQ(paged_sort(1, input, item_less, output, kPlenty), sort_illegal_item_length);
  EXPECT_EQ(paged_sort(0, input, item_less, output, kPlenty), sort_illegal_item_length);
  EXPECT_EQ(paged_sort(sizeof(Item), input, item_less, output, 2000), sort_not_enough_memory);
  EXPECT_EQ(paged_sort(sizeof(Item), input, item_less, output, 0), sort_not_enough_memory);
  // A record larger than a page.
  EXPECT_EQ(paged_sort(100000, input, item_less, output, kSmall), sort_not_enough_memory);
  EXPECT_FALSE(input_called);
}

// The file-size limit stands in for a full disk: every write past it fails.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) : old_signal_(std::signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_signal_);
  }

 private:
  rlimit old_{};
  void (*old_signal_)(int);
};

TEST_F(linesort_paged_sort, ReportsWorkFileFailuresAndSkipsTheOutput) {
  const std::vector<Item> items = pattern("random", 2000);
  {
    SCOPED_TRACE("cannot create: the current folder is gone");
    const fs::path here = fs::current_path();
    fs::create_directory("gone");
    fs::current_path("gone");
    fs::remove(here / "gone");
    EXPECT_EQ(sort(items, kSmall), sort_cannot_create_work_file);
    EXPECT_FALSE(output_called);
    fs::current_path(here);
  }
  {
    SCOPED_TRACE("disk full");
    int result;
    {
      FileSizeLimit limit(4096);
      result = sort(items, kSmall);
    }
    EXPECT_EQ(result, sort_disk_write_error);
    EXPECT_FALSE(output_called);
    EXPECT_FALSE(work_file_exists());
  }
  {
    SCOPED_TRACE("the pages vanish from the work file");
    after_input = [] {
      for (const std::string& name : work_files()) fs::resize_file(name, 0);
    };
    EXPECT_EQ(sort(items, kSmall), sort_disk_read_error);
    EXPECT_FALSE(output_called);
    EXPECT_FALSE(work_file_exists());
  }
}

// Another run in the same folder keeps its work file: this one takes the
// next free name, never opens one that is there (a file, a link, a folder),
// and removes only its own.
TEST_F(linesort_paged_sort, TakesAWorkFileOfItsOwnBesideOthers) {
  std::ofstream(work_file_name(0)) << "another run's pages";
  fs::create_symlink("/dev/full", work_file_name(1));
  fs::create_directory(work_file_name(2));
  const std::vector<std::string> before = work_files();
  std::vector<std::string> during;
  after_input = [&] { during = work_files(); };

  const std::vector<Item> items = pattern("random", 2000);
  ASSERT_EQ(sort(items, kSmall), sort_done);
  expect_sorted_permutation_of(items);
  EXPECT_EQ(during.size(), 4u);
  EXPECT_NE(std::find(during.begin(), during.end(), work_file_name(3)), during.end());
  EXPECT_EQ(work_files(), before);
  std::ifstream other(work_file_name(0));
  std::string text;
  std::getline(other, text);
  EXPECT_EQ(text, "another run's pages");
  EXPECT_TRUE(fs::is_symlink(work_file_name(1)));
}

TEST(linesort_work_file, NamesKeepTheOldStemAndExtension) {
  EXPECT_EQ(work_file_name(0), "SOWRK.$$$");
  EXPECT_EQ(work_file_name(1), "SOWRK1.$$$");
  EXPECT_EQ(work_file_name(kWorkFileNames - 1), "SOWRK999.$$$");
  for (const char* name : {"SOWRK.$$$", "SOWRK7.$$$", "SOWRK999.$$$"}) EXPECT_TRUE(is_work_file_name(name)) << name;
  for (const char* name : {"SOWRK.$$", "SOWRKx.$$$", "SOWRK1000.$$$", "sowrk.$$$", "in.txt"})
    EXPECT_FALSE(is_work_file_name(name)) << name;
}

TEST_F(linesort_paged_sort, CleansUpWhenAProcedureStopsTheRunAndCanSortAgain) {
  const std::vector<Item> items = pattern("random", 2000);
  struct Stop {};
  bool stopped = false;
  try {
    paged_sort(
        sizeof(Item),
        [&] {
          for (const Item& item : items) sort_put(reinterpret_cast<const unsigned char*>(&item));
        },
        item_less, [] { throw Stop{}; }, kSmall);
  } catch (const Stop&) {
    stopped = true;
  }
  EXPECT_TRUE(stopped);
  EXPECT_FALSE(work_file_exists());
  // Records handed in outside a sort go nowhere.
  sort_put(reinterpret_cast<const unsigned char*>(&items[0]));
  EXPECT_TRUE(sort_at_end());

  ASSERT_EQ(sort(items, kSmall), sort_done);
  expect_sorted_permutation_of(items);
}

}  // namespace
}  // namespace linesort
