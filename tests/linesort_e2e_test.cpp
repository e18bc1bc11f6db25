// The line sort utility driven end to end in stream mode: the answers to its
// questions on standard input, its screen on standard output.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "run_program.h"

namespace {

using Lines = std::vector<std::string>;

// The Ctrl-Z byte every output file is expected to end with, after the last line's LF; an empty
// input gives this byte alone. In an input file the same byte ends reading, so nothing after it is
// sorted.
const std::string kEndMark = "\x1a";

// Runs the utility with the folder as its working directory, so bare names in args resolve there;
// keys is its whole standard input, and each question takes its answer from it in the order the
// questions come.
e2e::RunResult linesort(const e2e::TempFolder& folder, const Lines& args, const std::string& keys) {
  return e2e::run_program(LINESORT_BIN, args, keys, folder.path());
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The work files left in a folder: SOWRK.$$$, SOWRK1.$$$ and so on.
std::vector<std::string> work_files_in(const e2e::TempFolder& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    const std::string name = entry.path().filename().string();
    // rfind with position 0 can only match at the first character, so this is a prefix test;
    // together with the suffix test, anything in between counts, so SOWRK02.$$$ matches as well.
    const bool work_file = name.rfind("SOWRK", 0) == 0 && name.size() > 4 && name.substr(name.size() - 4) == ".$$$";
    if (work_file) names.push_back(name);
  }
  return names;
}

// The last line of the screen.
std::string last_line(const std::string& out) {
  const Lines lines = e2e::lines_of(out);
  // An empty screen gives an empty string rather than calling back() on an empty vector, so a
  // check on the last line fails cleanly.
  return lines.empty() ? std::string() : lines.back();
}

TEST(linesort_e2e, AsksItsQuestionsInOrderAndSortsTheFile) {
  e2e::TempFolder folder;
  folder.write("in.txt", "pear\napple\nfig\n");
  // The case question takes a single key with no Enter; the two empty lines leave both sort
  // columns blank, and the whole line is then sorted, as the expected output shows.
  const e2e::RunResult run = linesort(folder, {"in.txt", "out.txt"}, "n\n\n");
  EXPECT_EQ(run.exit_code, 0);
  // The counts after Reading and Writing are right-aligned in six columns. The two empty lines
  // before the closing line belong to the screen and are compared too.
  EXPECT_EQ(e2e::lines_of(run.out), (Lines{
                                        "Text file to be sorted: in.txt",
                                        "",
                                        "Output file: out.txt",
                                        "",
                                        "Ignore upper/lower case? No",
                                        "Starting sort column: ",
                                        "Ending sort column:   ",
                                        "",
                                        "Reading",
                                        "     3",
                                        "",
                                        "Sorting lines...",
                                        "",
                                        "Writing",
                                        "     3",
                                        "",
                                        "",
                                        "Done with sort and display.",
                                    }));
  // Output lines end in LF alone, and the end mark follows the last one.
  EXPECT_EQ(folder.read("out.txt"), "apple\nfig\npear\n" + kEndMark);
  EXPECT_EQ(run.err, "");
}

TEST(linesort_e2e, ProposesTheSrtNameWhenNoOutputIsGiven) {
  struct Case {
    const char* why;
    Lines args;
    std::string keys;
    std::string proposed;  // relative to the folder, or "" for none
  };
  // A leading slash marks a name shown as a full path: for a bare name the program proposes the
  // working folder's path plus the base name upper-cased with .SRT, while a typed directory is
  // kept as given. The keys are the input name if asked, Enter to take the proposal, then the case
  // key and two blank column lines. In the last case the missing nothing.txt makes the program ask
  // for the input name again.
  const Case cases[] = {
      {"input typed with a directory and an extension", {}, "sub/list.txt\n\nn\n\n", "sub/LIST.SRT"},
      {"bare input name typed", {}, "list\n\nn\n\n", "/LIST.SRT"},
      {"input given on the command line", {"sub/list.txt"}, "\nn\n\n", "sub/LIST.SRT"},
      {"missing input given, the right one typed", {"nothing.txt"}, "list\n\nn\n\n", "/LIST.SRT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    e2e::TempFolder folder;
    folder.write("list", "b\na\n");
    std::filesystem::create_directory(folder.file("sub"));
    folder.write("sub/list.txt", "d\nc\n");
    const e2e::RunResult run = linesort(folder, c.args, c.keys);
    EXPECT_EQ(run.exit_code, 0);
    // A bare name takes the current directory, where the program runs.
    const std::string shown = c.proposed[0] == '/' ? folder.path() + c.proposed : c.proposed;
    EXPECT_TRUE(contains(run.out, "Output file: " + shown + "\n")) << run.out;
    // Drop the marker slash so the existence check is made inside the folder; sub/LIST.SRT is used
    // as it stands.
    const std::string relative = c.proposed[0] == '/' ? c.proposed.substr(1) : c.proposed;
    EXPECT_TRUE(folder.exists(relative));
    EXPECT_EQ(last_line(run.out), "Done with sort and display.");
  }
}

TEST(linesort_e2e, ASecondArgumentLeavesOutTheOutputPrompt) {
  e2e::TempFolder folder;
  folder.write("list.txt", "b\na\n");
  // Arguments past the second are not used: no file called ignored appears.
  const e2e::RunResult run = linesort(folder, {"list.txt", "out.txt", "ignored"}, "n\n\n");
  EXPECT_TRUE(contains(run.out, "\nOutput file: out.txt\n"));
  // With the output named, no .SRT name is proposed anywhere on the screen.
  EXPECT_FALSE(contains(run.out, "SRT"));
  EXPECT_EQ(folder.read("out.txt"), "a\nb\n" + kEndMark);
  EXPECT_FALSE(folder.exists("ignored"));
}

TEST(linesort_e2e, OrdersLinesByTheChosenKey) {
  struct Case {
    const char* why;
    std::string input;
    std::string answers;  // the case key, the start and end column lines
    std::string output;
  };
  // Answers are the case key, then the start and end column lines, as in n4 with 4 for column 4
  // alone. In the first case the keys are x, x, x, w, so "bb w   " comes first and the three x
  // lines follow by length: 4, 5, then 6 characters. In the byte-order case, the explicit length
  // 14 keeps the NUL inside the string; the empty line sorts first and 0x80 sorts after every
  // letter. A lone CR ends a line as CR LF does, and output lines always end in LF.
  const Case cases[] = {
      {"equal keys by length, shorter first", "zz x\naa x  \nmm x \nbb w   \n", "n4\n4\n",
       "bb w   \nzz x\nmm x \naa x  \n"},
      {"byte order over all columns", std::string("b\nB\n\x80x\na\0b\na\n\n", 14), "n1\n80\n",
       std::string("\nB\na\na\0b\nb\n\x80x\n", 14)},
      {"case counts", "banana\nCherry\napple\n", "n\n\n", "Cherry\napple\nbanana\n"},
      {"case ignored", "banana\nCherry\napple\n", "y\n\n", "apple\nbanana\nCherry\n"},
      {"columns in the middle", "a3z\nb1y\nc2x\n", "n2\n2\n", "b1y\nc2x\na3z\n"},
      {"long lines cut to 80", std::string(100, 'y') + "\n" + std::string(90, 'x') + "\n", "n\n\n",
       std::string(80, 'x') + "\n" + std::string(80, 'y') + "\n"},
      {"CR LF and CR end lines too", "c\r\nb\ra\r\n", "n\n\n", "a\nb\nc\n"},
      {"Ctrl-Z ends the input", "c\nb\n\x1a" "a\n", "n\n\n", "b\nc\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    e2e::TempFolder folder;
    folder.write("in.txt", c.input);
    const e2e::RunResult run = linesort(folder, {"in.txt", "out.txt"}, c.answers);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_TRUE(contains(run.out, "\nDone with sort and display.\n"));
    // The end mark follows the sorted lines whatever line endings the input used.
    EXPECT_EQ(folder.read("out.txt"), c.output + kEndMark);
  }
}

TEST(linesort_e2e, AnEmptyInputGivesTheEndMarkAlone) {
  e2e::TempFolder folder;
  folder.write("in.txt", "");
  const e2e::RunResult run = linesort(folder, {"in.txt", "out.txt"}, "n\n\n");
  EXPECT_EQ(folder.read("out.txt"), kEndMark);
  const Lines lines = e2e::lines_of(run.out);
  // Both the Reading and the Writing counts show zero.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "     0"), 2);
  EXPECT_EQ(last_line(run.out), "Done with sort and display.");
}

TEST(linesort_e2e, Sorts32767LinesButNotOneMore) {
  e2e::TempFolder folder;
  std::string input;
  // Counting down from 132766 to 100000 gives 32,767 lines in reverse order; all six digits long,
  // so byte order is numeric order.
  for (int i = 32766; i >= 0; --i) input += std::to_string(100000 + i) + "\n";
  folder.write("in.txt", input);
  e2e::RunResult run = linesort(folder, {"in.txt", "out.txt"}, "n\n\n");
  EXPECT_EQ(last_line(run.out), "Done with sort and display.");
  const Lines sorted = e2e::lines_of(folder.read("out.txt"));
  ASSERT_EQ(sorted.size(), 32768u);  // the end mark stands on a line of its own
  EXPECT_EQ(sorted.front(), "100000");
  // The last of the sorted data lines; index 32767 holds the end mark.
  EXPECT_EQ(sorted[32766], "132766");
  // The end mark's line is left out of the order check.
  EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end() - 1));

  // A failed sort says so in its exit code and leaves the output file of
  // that name as it was.
  folder.write("in.txt", input + "x\n");
  folder.write("out.txt", "keep\n");
  run = linesort(folder, {"in.txt", "out.txt"}, "n\n\n");
  EXPECT_EQ(run.exit_code, 9);
  // The read count, 32768, is shown before the error, so all the lines were read before the sort
  // refused them.
  EXPECT_TRUE(contains(run.out, " 32768\n\nSorting lines...\n\nError:  can only sort 32767 records.\n")) << last_line(run.out);
  EXPECT_FALSE(contains(run.out, "Writing"));
  EXPECT_EQ(folder.read("out.txt"), "keep\n");
  // Only in.txt and out.txt remain: the failed run leaves no work or temporary file behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2);
}

// The sorted file goes to the system a buffer of a quarter megabyte at a
// time, not in pieces of 64 KiB: 32,767 lines of 80 characters (2.6 MB) in
// 11 writes. Counted by strace, where there is one.
TEST(linesort_e2e, WritesItsOutputInPiecesOfAQuarterMegabyte) {
  const char* strace = "/usr/bin/strace";
  if (!std::filesystem::exists(strace)) GTEST_SKIP() << "no strace here";
  e2e::TempFolder folder;
  // A fixed seed gives the same input on every run.
  std::mt19937 random(7);
  std::string input;
  for (int i = 0; i < 32767; ++i) {
    // Characters '!' to '~' only (94 of them), so no line ending or Ctrl-Z appears, and every line
    // is exactly 80 long and never cut.
    for (int k = 0; k < 80; ++k) input += static_cast<char>('!' + random() % 94);
    input += '\n';
  }
  folder.write("in.txt", input);
  // The leak check of a sanitizer build cannot run under strace.
  const e2e::RunResult run = e2e::run_program(strace,
                                              {"-f", "-e", "trace=write", "-o", "writes.txt", "-E",
                                               "ASAN_OPTIONS=detect_leaks=0", LINESORT_BIN, "in.txt", "out.txt"},
                                              "n\n\n", folder.path());
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // The output is one byte longer than the input: the end mark. 32,767 × 81 + 1 = 2,654,128 bytes,
  // which takes 11 writes of at most 262,144.
  ASSERT_EQ(folder.read("out.txt").size(), input.size() + 1);
  // "write(FD, ...) = BYTES": the sizes of the writes to each descriptor;
  // the output's is the one that took the most bytes.
  std::map<int, std::vector<long>> writes;
  for (const std::string& line : e2e::lines_of(folder.read("writes.txt"))) {
    const std::size_t call = line.find("write(");
    const std::size_t result = line.rfind(") = ");
    // Lines without both the call and its result are skipped.
    if (call == std::string::npos || result == std::string::npos) continue;
    // stoi reads the descriptor digits after "write("; stol reads the byte count after ") = ".
    writes[std::stoi(line.substr(call + 6))].push_back(std::stol(line.substr(result + 4)));
  }
  std::vector<long> sizes;
  long most = 0;
  // The descriptor with the largest total is taken as the output file's.
  for (const auto& [fd, calls] : writes) {
    const long bytes = std::accumulate(calls.begin(), calls.end(), 0L);
    if (bytes > most) {
      most = bytes;
      sizes = calls;
    }
  }
  EXPECT_EQ(most, static_cast<long>(input.size() + 1));
  ASSERT_EQ(sizes.size(), 11u);
  // Every write but the last must come within 80 bytes of 256 KiB; the last one carries the
  // remainder.
  for (std::size_t i = 0; i + 1 < sizes.size(); ++i) EXPECT_GE(sizes[i], 256 * 1024 - 80) << "write " << i;
}

TEST(linesort_e2e, SaysHowManyLinesWereCutTo80Characters) {
  e2e::TempFolder folder;
  // 100,000 and 81 characters are both cut; 80 exactly is not.
  const std::string cases[] = {std::string(100000, 'c'), std::string(81, 'b'), std::string(80, 'a')};
  // The 81-character line ends in CR LF; the CR is not counted as one of its characters.
  folder.write("in.txt", cases[0] + "\n" + cases[1] + "\r\n" + cases[2] + "\n");
  e2e::RunResult run = linesort(folder, {"in.txt", "out.txt"}, "n\n\n");
  EXPECT_EQ(run.exit_code, 0);
  // After the cut, the three lines differ only in their letter, so a, b, c is the order.
  EXPECT_EQ(folder.read("out.txt"),
            cases[2] + "\n" + std::string(80, 'b') + "\n" + std::string(80, 'c') + "\n" + kEndMark);
  EXPECT_TRUE(contains(run.out, "Done with sort and display.\n2 lines were cut to their first 80 characters.\n"))
      << run.out;

  // A single line with no trailing newline is still read; the message uses the singular.
  folder.write("in.txt", cases[1]);
  run = linesort(folder, {"in.txt", "out.txt"}, "n\n\n");
  EXPECT_EQ(last_line(run.out), "1 line was cut to its first 80 characters.");
}

TEST(linesort_e2e, GivesTheSameOutputThroughTheWorkFile) {
  e2e::TempFolder folder;
  std::mt19937 random(7);
  std::string input;
  for (int i = 0; i < 6000; ++i) {
    std::string line;
    const int length = static_cast<int>(random() % 30);
    // Four letters and lengths 0 to 29 give many equal keys, so ties are ordered the same way with
    // and without the work file.
    for (int k = 0; k < length; ++k) line += static_cast<char>('a' + random() % 4);  // many ties
    input += line + "\n";
  }
  folder.write("in.txt", input);
  // Ignore case, key columns 3 to 5.
  const std::string answers = "y3\n5\n";
  const e2e::RunResult in_memory = linesort(folder, {"in.txt", "memory.txt"}, answers);
  // The memory limit forces this run through the work file; its output must match the in-memory
  // run byte for byte.
  const e2e::RunResult paged = linesort(folder, {"--sort-memory=20000", "in.txt", "paged.txt"}, answers);
  EXPECT_EQ(last_line(in_memory.out), "Done with sort and display.");
  EXPECT_EQ(last_line(paged.out), "Done with sort and display.");
  EXPECT_EQ(folder.read("paged.txt"), folder.read("memory.txt"));
  // Neither run leaves a work file behind.
  EXPECT_TRUE(work_files_in(folder).empty());

  // Too little memory to sort at all: the run stops with the error, and none.txt reads as empty.
  const e2e::RunResult starved = linesort(folder, {"--sort-memory=3000", "in.txt", "none.txt"}, answers);
  EXPECT_EQ(last_line(starved.out), "Error:  not enough memory to sort");
  EXPECT_EQ(folder.read("none.txt"), "");
}

// `count` lines of the given letter and six random digits (the same ones for
// the same `sequence`), and what linesort makes of them (all lines of one
// length: byte order, the end mark after).
std::pair<std::string, std::string> numbered_lines(char letter, unsigned sequence, int count) {
  std::mt19937 random(sequence);
  Lines lines;
  // Adding 1000000 and dropping the first digit gives six digits with leading zeros kept, for
  // example 42 gives "000042". Every line is seven characters long, so std::sort's order matches
  // the program's.
  for (int i = 0; i < count; ++i) lines.push_back(letter + std::to_string(1000000 + random() % 1000000).substr(1));
  std::string input;
  for (const std::string& line : lines) input += line + "\n";
  std::sort(lines.begin(), lines.end());
  std::string sorted;
  for (const std::string& line : lines) sorted += line + "\n";
  return {input, sorted + kEndMark};
}

// Two runs in one folder at once, each through its work file, started a
// few milliseconds apart: each takes a work file of its own, so neither
// reads the other's pages.
TEST(linesort_e2e, TwoRunsInOneFolderAtOnceKeepTheirLinesApart) {
  e2e::TempFolder folder;
  const auto [input_a, sorted_a] = numbered_lines('a', 1, 20000);
  const auto [input_b, sorted_b] = numbered_lines('b', 2, 20000);
  folder.write("in_a.txt", input_a);
  folder.write("in_b.txt", input_b);
  std::mt19937 random(3);
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE(round);
    // A start gap of 0 to 29 ms, different each round, so the two runs overlap at different
    // points.
    const auto delay = std::chrono::milliseconds(random() % 30);
    e2e::RunResult run_a, run_b;
    std::thread first(
        [&] { run_a = linesort(folder, {"--sort-memory=200000", "in_a.txt", "out_a.txt"}, "n\n\n"); });
    std::this_thread::sleep_for(delay);
    run_b = linesort(folder, {"--sort-memory=200000", "in_b.txt", "out_b.txt"}, "n\n\n");
    // Join before checking, so run_a has been written.
    first.join();
    EXPECT_EQ(run_a.exit_code, 0) << last_line(run_a.out);
    EXPECT_EQ(run_b.exit_code, 0) << last_line(run_b.out);
    // EXPECT_TRUE on == avoids printing both long strings on a failure.
    EXPECT_TRUE(folder.read("out_a.txt") == sorted_a) << "the first run's output";
    EXPECT_TRUE(folder.read("out_b.txt") == sorted_b) << "the second run's output";
    // Both runs remove their own work files.
    EXPECT_TRUE(work_files_in(folder).empty());
  }
}

// The order the key rule gives, written independently of the program.
std::string model_key(std::string line, bool ignore_case, int start, int end) {
  // Lines are cut to 80; columns outside start to end become spaces, keeping the length; with
  // ignore_case, a to z are raised by 32 to upper case. Because the length stays, "zz x" and "mm x
  // " with key column 4 become "   x" and "   x ", and the shorter sorts first.
  line = line.substr(0, 80);
  for (std::size_t i = 0; i < line.size(); ++i) {
    const int column = static_cast<int>(i) + 1;
    if (column < start || column > end) line[i] = ' ';
    else if (ignore_case && line[i] >= 'a' && line[i] <= 'z') line[i] = static_cast<char>(line[i] - 32);
  }
  return line;
}

bool model_less(const std::string& a, const std::string& b) {
  // Bytes compare as unsigned, so 0x80 and above follow all ASCII, and NUL comes first.
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  });
}

TEST(linesort_e2e, SortsArbitraryBytes) {
  for (unsigned trial : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(trial);
    std::mt19937 random(trial);
    const bool ignore_case = trial % 2 == 0;
    // start falls in 1 to 40, and end is never below start.
    const int start = 1 + static_cast<int>(random() % 40);
    const int end = start + static_cast<int>(random() % 50);
    std::string input;
    Lines expected;
    for (int i = 0; i < 400; ++i) {
      std::string line;
      const int length = static_cast<int>(random() % 120);
      while (static_cast<int>(line.size()) < length) {
        const char c = static_cast<char>(random() % 256);
        // Only LF, CR and Ctrl-Z are kept out, since they would end a line or the input.
        if (c != '\n' && c != '\r' && c != '\x1a') line += c;  // NUL and high bytes included
      }
      input += line + (random() % 2 ? "\r\n" : "\n");
      expected.push_back(line.substr(0, 80));
    }
    e2e::TempFolder folder;
    // Text after the end mark must never be read.
    folder.write("in.txt", input + kEndMark + "never read\n");
    const std::string answers = std::string(ignore_case ? "y" : "n") + std::to_string(start) + "\n" +
                                std::to_string(end) + "\n";
    const e2e::RunResult run = linesort(folder, {"in.txt", "out.txt"}, answers);
    ASSERT_TRUE(contains(run.out, "\nDone with sort and display.\n"));

    std::string output = folder.read("out.txt");
    ASSERT_FALSE(output.empty());
    // The output ends with the end mark; it is removed before the output is split into lines.
    ASSERT_EQ(output.back(), '\x1a');
    output.pop_back();
    Lines got;
    // Every line ends in LF, so the last find lands on the final byte and the loop ends without
    // adding an empty line.
    for (std::size_t from = 0, to; from < output.size(); from = to + 1) {
      to = output.find('\n', from);
      got.push_back(output.substr(from, to - from));
    }
    // The same lines, in the order of their keys.
    Lines a = got, b = expected;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b);
    // Each line's key must not be below the one before it; equal keys may come in either order.
    for (std::size_t k = 1; k < got.size(); ++k)
      ASSERT_FALSE(model_less(model_key(got[k], ignore_case, start, end),
                              model_key(got[k - 1], ignore_case, start, end)))
          << "out of order at line " << k;
  }
}

// The output name may be a link, the program's own output, or a file that
// must not change: the link stays, the screen's file is added to, and the
// read-only file is left alone, for root too.
TEST(linesort_e2e, WritesWhereTheOutputNameLeads) {
  struct Case {
    const char* why;
    const char* link_to;  // the output name "out.txt" is a link to this, or a read-only file
    int exit_code;
    const char* sorted_in;  // where the sorted lines are: a file, or "screen"
  };
  const Case cases[] = {
      {"a link to a file", "sorted.txt", 0, "sorted.txt"},
      {"a link to the program's own output", "/proc/self/fd/1", 0, "screen"},
      {"a read-only file", nullptr, 4, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    e2e::TempFolder folder;
    folder.write("in.txt", "b\na\n");
    // With a link, the old content sits in its target; otherwise out.txt itself holds it and is
    // made read-only.
    folder.write(c.link_to ? "sorted.txt" : "out.txt", "old\n");
    if (c.link_to) {
      // A relative target resolves inside the folder; /proc/self/fd/1 resolves, in the program, to
      // its own standard output.
      std::filesystem::create_symlink(c.link_to, folder.file("out.txt"));
    } else {
      // Owner read only; the run must refuse it even when run as root.
      std::filesystem::permissions(folder.file("out.txt"), std::filesystem::perms::owner_read);
    }
    const e2e::RunResult run = linesort(folder, {"in.txt", "out.txt"}, "n\n\n");
    EXPECT_EQ(run.exit_code, c.exit_code);
    // The program writes through a link rather than replacing it.
    EXPECT_EQ(std::filesystem::is_symlink(folder.file("out.txt")), c.link_to != nullptr);
    const std::string sorted = "a\nb\n" + kEndMark;
    if (!c.sorted_in) {
      EXPECT_EQ(last_line(run.out), "Could not create out.txt");
      EXPECT_EQ(folder.read("out.txt"), "old\n");
    } else if (std::string(c.sorted_in) == "screen") {
      // On the screen, the sorted lines and the end mark come right after the Writing count.
      EXPECT_TRUE(contains(run.out, "\nWriting\n     2\n" + sorted)) << run.out;
      EXPECT_EQ(last_line(run.out), "Done with sort and display.");
    } else {
      EXPECT_EQ(folder.read(c.sorted_in), sorted);
    }
  }
}

// What killed runs left (work files, temporary files of the output name)
// is removed by the next run; the files of a run still at work, which holds
// them locked, are not, and neither is any other name.
TEST(linesort_e2e, RemovesWhatKilledRunsLeftButNotALiveRunsFiles) {
  e2e::TempFolder folder;
  folder.write("in.txt", "b\na\n");
  // Files from killed runs: unlocked work files and temporary files of the output name.
  const Lines left = {"SOWRK.$$$", "SOWRK2.$$$", "out.txt.k1LLed.tmp", ".k1LLed.tmp"};
  const Lines live = {"SOWRK1.$$$", "out.txt.L1ving.tmp"};
  const Lines others = {"SOWRK02.$$$", "other.txt.k1LLed.tmp", "in.txt"};
  for (const Lines* names : {&left, &live, &others})
    for (const std::string& name : *names)
      if (name != "in.txt") folder.write(name, "x");
  std::vector<int> held;
  for (const std::string& name : live) {
    // O_CLOEXEC keeps the descriptor out of the program, so only the test holds the exclusive
    // lock, just as a live run holds its files.
    held.push_back(::open(folder.file(name).c_str(), O_RDWR | O_CLOEXEC));
    ASSERT_EQ(::flock(held.back(), LOCK_EX | LOCK_NB), 0) << name;
  }
  const e2e::RunResult run = linesort(folder, {"in.txt", "out.txt"}, "n\n\n");
  // Closing releases the locks only after the run has finished.
  for (const int fd : held) ::close(fd);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(folder.read("out.txt"), "a\nb\n" + kEndMark);
  Lines expected = live;
  expected.insert(expected.end(), others.begin(), others.end());
  expected.push_back("out.txt");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folder.names(), expected);
}

// A run killed while it asks its questions has made its temporary file
// beside the output name already, and leaves it; the next run writing that
// name removes it.
TEST(linesort_e2e, TheTemporaryFileOfAKilledRunIsRemovedByTheNext) {
  e2e::TempFolder folder;
  folder.write("in.txt", "b\na\n");
  // Its keys come from a FIFO held open with nothing in it: the run waits
  // at the case question until it is killed.
  const std::string script = std::string("mkfifo keys && exec 3<>keys && { \"") + LINESORT_BIN +
                             "\" in.txt out.txt <keys >/dev/null 2>&1 & pid=$!; } && "
                             "for i in $(seq 200); do ls out.txt.*.tmp >/dev/null 2>&1 && break; sleep 0.05; done && "
                             "kill -9 $pid; wait $pid; rm keys";
  // exec 3<>keys opens the FIFO for reading and writing, so opening it does not block and the
  // program never sees end of input. The loop polls up to 200 times, 0.05 s apart, for the
  // temporary file, then kills the run.
  e2e::run_program("/bin/sh", {"-c", script}, "", folder.path());
  const auto temporaries = [&] {
    Lines names = folder.names();
    // Only names ending in .tmp are counted.
    std::erase_if(names, [](const std::string& name) { return !name.ends_with(".tmp"); });
    return names;
  };
  ASSERT_EQ(temporaries().size(), 1u) << "the killed run's temporary file";
  const e2e::RunResult run = linesort(folder, {"in.txt", "out.txt"}, "n\n\n");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(folder.read("out.txt"), "a\nb\n" + kEndMark);
  EXPECT_EQ(temporaries(), Lines{});
}

TEST(linesort_e2e, EndsEarlyWithAMessage) {
  struct Case {
    const char* why;
    Lines args;
    std::string keys;
    std::string message;
    int exit_code;
  };
  // Running out of keys at the input name ends the run like Control-C. ./in.txt names the input by
  // another spelling and is still refused. Runtime errors use their number as the exit code;
  // failures to create the output exit with 4.
  const Case cases[] = {
      {"Escape at the input name", {}, "\x1b\n", "User Terminated", 0},
      {"Control-C at the input name", {}, "in\x03", "Program terminated by user", 0},
      {"no more keys at the input name", {}, "", "Program terminated by user", 0},
      {"Escape at the output name", {"in.txt"}, "\x1b\n", "User Terminated", 0},
      {"Escape at the case question", {"in.txt", "out.txt"}, "x\x1b\n", "User terminated", 0},
      {"Control-C at the case question", {"in.txt", "out.txt"}, "\x03", "User terminated", 0},
      {"output in a missing folder", {"in.txt", "nowhere/out.txt"}, "", "Could not create nowhere/out.txt", 4},
      {"output over the input", {"in.txt", "./in.txt"}, "", "The output file ./in.txt is the file to be sorted", 4},
      {"output that is a folder", {"in.txt", "."}, "", "Could not create .", 4},
      {"a column that is no number", {"in.txt", "out.txt"}, "n1x\n", "Runtime error 106: invalid numeric format", 106},
      {"an output that cannot be written", {"in.txt", "/dev/full"}, "n\n\n", "Runtime error 101: disk write error", 101},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    e2e::TempFolder folder;
    folder.write("in.txt", "b\na\n");
    const e2e::RunResult run = linesort(folder, c.args, c.keys);
    EXPECT_EQ(run.exit_code, c.exit_code);
    EXPECT_EQ(last_line(run.out), c.message);
    // Whatever the ending, the input file is left unchanged.
    EXPECT_EQ(folder.read("in.txt"), "b\na\n");
  }
}

TEST(linesort_e2e, AsksAgainForColumnsOutside1To80) {
  e2e::TempFolder folder;
  folder.write("in.txt", "a3z\nb1y\nc2x\n");
  // The pairs (0, blank), (5, 3) and (3, 81) are each refused: out of range, start above end, out
  // of range. Then (2, 2) is accepted, giving three complaints.
  const e2e::RunResult run = linesort(folder, {"in.txt", "out.txt"}, "n0\n\n5\n3\n3\n81\n2\n2\n");
  const std::string complaint = "The sort columns must lie within 1 .. 80, the start not above the end.";
  const Lines lines = e2e::lines_of(run.out);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), complaint), 3);
  EXPECT_EQ(last_line(run.out), "Done with sort and display.");
  EXPECT_EQ(folder.read("out.txt"), "b1y\nc2x\na3z\n" + kEndMark);
}

TEST(linesort_e2e, RefusesOptionsItDoesNotKnow) {
  e2e::TempFolder folder;
  folder.write("in.txt", "a\n");
  // A known option with a value that is no number is refused like an unknown option: exit code 1,
  // the option named on standard error, nothing on the screen.
  for (const char* option : {"--sort-memory=lots", "--verbose"}) {
    SCOPED_TRACE(option);
    const e2e::RunResult run = linesort(folder, {option, "in.txt", "out.txt"}, "n\n\n");
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_TRUE(contains(run.err, option));
    EXPECT_EQ(run.out, "");
  }
}

}  // namespace
