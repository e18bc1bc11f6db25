/*
 * Runs one line sort from the dialogue to the closing report. run_linesort takes its settings from
 * the dialogue, then hands read_lines and write_lines to paged_sort as its input and output
 * procedures. read_lines turns each line into a SortRecord and puts it; write_lines takes the
 * records back in order and writes their lines. A key press in either loop throws ProgramExit
 * through paged_sort. Only a finished sort commits the output file, and the result code picks the
 * closing message.
 */
#include "linesort/sort_run.h"

#include <cstdint>
#include <cstdio>

#include "linesort/dialogue.h"
#include "linesort/error_exit.h"
#include "linesort/line_reader.h"
#include "linesort/output_file.h"
#include "linesort/paged_sort.h"
#include "linesort/sort_record.h"
#include "linesort/work_file.h"
#include "platform/process.h"

namespace linesort {
namespace {

// Progress is shown on every 10th line read and every 50th line written.
constexpr std::uint32_t kReadingStep = 10;
constexpr int kWritingStep = 50;

// A carriage return and the count in 6 columns: the count overwrites itself.
void show_count(platform::Console& console, long long count) {
  // Holds the carriage return, up to 20 characters of a long long, and the NUL.
  char text[32];
  std::snprintf(text, sizeof text, "\r%6lld", count);
  console.write(text);
}

void read_lines(platform::Io& io, LineReader& input, const KeyRule& rule) {
  platform::Console& console = io.console;
  console.writeln("Reading");
  std::uint32_t count = 0;
  SortRecord record;
  unsigned char text[kLineCapacity];
  while (!input.at_end()) {
    // Tested before each line, so a press stops the run between records; the exception leaves
    // through paged_sort, which removes its work file first.
    if (io.keyboard.key_pressed()) throw platform::ProgramExit{0};
    ++count;
    if (count % kReadingStep == 0) show_count(console, count);
    const std::size_t length = input.read_line(text, kLineCapacity);
    make_record(text, length, rule, record);
    sort_put(reinterpret_cast<const unsigned char*>(&record));
  }
  // Shows the final count, which the loop misses whenever it is not a multiple of 10.
  show_count(console, count);
  console.writeln();
  console.writeln();
  console.write("Sorting lines...");
}

void write_lines(platform::Io& io, OutputFile& output) {
  platform::Console& console = io.console;
  console.writeln();
  console.writeln();
  console.writeln("Writing");
  int count = 0;
  SortRecord record;
  while (!sort_at_end()) {
    if (io.keyboard.key_pressed()) throw platform::ProgramExit{0};
    ++count;
    if (count % kWritingStep == 0) show_count(console, count);
    sort_get(reinterpret_cast<unsigned char*>(&record));
    // The line's first byte is its length, so only the line's characters are written, never the
    // key.
    output.write_line(record.line + 1, record.line[0]);
  }
  show_count(console, count);
  console.writeln();
  output.write_end_mark();
  output.close();
}

}  // namespace

std::string result_message(int code) {
  switch (code) {
    case sort_done: return "Done with sort and display.";
    case sort_not_enough_memory: return "Error:  not enough memory to sort";
    case sort_illegal_item_length: return "Error:  illegal item length.";
    case sort_too_many_records: return "Error:  can only sort " + std::to_string(kMaxRecords) + " records.";
    case sort_disk_write_error: return "Error:  disk full or disk write error.";
    case sort_disk_read_error: return "Error:  disk error during read.";
    case sort_cannot_create_work_file: return "Error:  directory full or invalid path name";
    default: return {};
  }
}

std::string lines_cut_message(long long count) {
  const std::string first = " first " + std::to_string(kLineCapacity) + " characters.";
  // A count of 1 gives "1 line was cut to its first 80 characters."; a count of 3 gives "3 lines
  // were cut to their first 80 characters."
  return count == 1 ? "1 line was cut to its" + first
                    : std::to_string(count) + " lines were cut to their" + first;
}

int run_linesort(platform::Io& io, const std::vector<std::string>& files, double sort_memory) {
  LineReader input;
  OutputFile output;
  const RunSettings settings = run_dialogue(io, files, input, output);
  remove_leftover_work_files();

  const int result = paged_sort(
      sizeof(SortRecord), [&] { read_lines(io, input, settings.key); }, key_less,
      [&] { write_lines(io, output); }, sort_memory);
  // After an error nothing was written: the file of that name stays as it
  // was, and the new one is removed.
  if (result == sort_done) output.commit();

  std::string message = result_message(result);
  if (!message.empty()) {
    io.console.writeln();
    io.console.writeln();
    io.console.writeln(message);
    // No line is lost without a word.
    if (result == sort_done && input.lines_cut() > 0) {
      const std::string cut = lines_cut_message(input.lines_cut());
      io.console.writeln(cut);
      message += "\n" + cut;
    }
    // The message passed on includes the cut-lines note when there is one; a result code with no
    // message notes nothing.
    note_closing_message(message);
  }
  return result;
}

}  // namespace linesort
