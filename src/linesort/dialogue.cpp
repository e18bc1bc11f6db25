/*
 * Asks, in order, for the input name, the output name, the case rule and the sort columns. The
 * input is opened and the output created between the questions, so a name that fails ends the run
 * before the later questions. Escape and Control-C end it through error_exit, which throws
 * ProgramExit.
 */
#include "linesort/dialogue.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "linesort/error_exit.h"
#include "linesort/file_name_field.h"
#include "linesort/integer_line.h"
#include "linesort/output_name.h"
#include "platform/files.h"
#include "platform/process.h"

namespace linesort {
namespace {

std::string argument(const std::vector<std::string>& files, std::size_t index) {
  if (index >= files.size()) return {};
  // A longer command-line name is cut to the field's capacity, so it is never more than the field
  // could hold.
  return files[index].substr(0, kFileNameCapacity);
}

std::string current_directory() {
  std::error_code error;
  std::string directory = std::filesystem::current_path(error).string();
  // If the current directory cannot be found, an empty string is returned instead of an exception.
  return error ? std::string() : directory;
}

std::string ask_input_name(platform::Io& io, const std::vector<std::string>& files) {
  io.console.write("Text file to be sorted: ");
  std::string name = argument(files, 0);
  // A command-line name that cannot be read is not refused: it becomes the field's starting text,
  // to be edited until a readable name is given.
  if (!name.empty() && platform::file_readable(name)) {
    io.console.writeln(name);
  } else if (edit_file_name(io, name, FieldMode::must_exist) == FieldEnd::escape) {
    error_exit(io.console, "User Terminated");
  }
  return name;
}

std::string ask_output_name(platform::Io& io, const std::vector<std::string>& files,
                            const std::string& input_name) {
  io.console.writeln();
  io.console.write("Output file: ");
  std::string name = argument(files, 1);
  // Unlike the input name, a given output name is taken without a check here; creating it is
  // tested later.
  if (!name.empty()) {
    io.console.writeln(name);
  } else {
    name = default_output_name(input_name, current_directory());
    if (edit_file_name(io, name, FieldMode::free) == FieldEnd::escape)
      error_exit(io.console, "User Terminated");
  }
  return name;
}

bool ask_ignore_case(platform::Io& io) {
  io.console.writeln();
  io.console.write("Ignore upper/lower case? ");
  for (;;) {
    int key = io.keyboard.read_key();
    if (key == 0) {
      io.keyboard.read_key();  // an extended key is no answer
      continue;
    }
    // Lower-case letters are folded to upper case so that y and n count too; 27 is Escape and 3 is
    // Control-C, as in the edit field's keys.
    if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
    if (key == 27 || key == 3) error_exit(io.console, "User terminated");
    if (key == 'Y' || key == 'N') {
      io.console.writeln(key == 'Y' ? "Yes" : "No");
      return key == 'Y';
    }
  }
}

// Columns outside 1 .. 80, or a start above the end, are asked for again.
void ask_columns(platform::Io& io, KeyRule& key) {
  for (;;) {
    io.console.write("Starting sort column: ");
    key.start_column = read_integer_line(io, 1);
    io.console.write("Ending sort column:   ");
    // The end column defaults to the line capacity, so Enter on both lines keeps columns 1 to
    // kLineCapacity.
    key.end_column = read_integer_line(io, kLineCapacity);
    if (key.start_column >= 1 && key.start_column <= key.end_column && key.end_column <= kLineCapacity)
      break;
    io.console.writeln("The sort columns must lie within 1 .. 80, the start not above the end.");
  }
  io.console.writeln();
}

}  // namespace

bool same_file(const std::string& a, const std::string& b) {
  // Comparing device and inode catches links and different spellings of one path; a name that does
  // not exist yet fails stat and counts as a different file.
  struct stat info_a {}, info_b {};
  return stat(a.c_str(), &info_a) == 0 && stat(b.c_str(), &info_b) == 0 &&
         info_a.st_dev == info_b.st_dev && info_a.st_ino == info_b.st_ino;
}

RunSettings run_dialogue(platform::Io& io, const std::vector<std::string>& files, LineReader& input,
                         OutputFile& output) {
  platform::Console& console = io.console;
  console.set_text_attr(console.text_attr() & ~0x08);  // low intensity
  console.clrscr();

  RunSettings settings;
  settings.input_name = ask_input_name(io, files);
  // An input that will not open ends the run with the run-time error number derived from errno.
  if (!input.open(settings.input_name))
    throw platform::RuntimeError{platform::error_number_for_errno(errno, false)};

  settings.output_name = ask_output_name(io, files, settings.input_name);
  // The sorted file would take the place of the file being sorted, which
  // the sort reads from start to end: refused, whatever the names.
  if (same_file(settings.output_name, settings.input_name))
    error_exit(console, "The output file " + settings.output_name + " is the file to be sorted",
               kCannotCreateExitCode);
  if (!output.create(settings.output_name)) {
    const std::string why = output.refusal();
    error_exit(console, "Could not create " + settings.output_name + (why.empty() ? "" : ": " + why),
               kCannotCreateExitCode);
  }

  settings.key.ignore_case = ask_ignore_case(io);
  ask_columns(io, settings.key);
  return settings;
}

}  // namespace linesort
