// The file tests of the start-up, and the checks on the names of the output
// files (listing, plot, data and figure files). They report through their
// result only and write nothing on the screen.
#pragma once

#include <optional>
#include <string>

#include "platform/console.h"
#include "platform/files.h"

namespace control {

// True when the file cannot be opened for reading, or the name is empty.
bool readable_file_missing(const std::string& name);

// The line of the start's trial write: "...Attempting to open file:" and
// the name in double quotes.
std::string trial_line(const std::string& name);

// True when a text file of that name cannot be created and written, or the
// name is empty. The attempt is real, and leaves nothing behind: the trial
// line is written into a new file beside the one named (where the output
// file will be made, platform/output_files.h), which is removed; a file
// already under the name is left as it was.
bool cannot_create_file(const std::string& name);

// The program's data file that `name` would write over: one of
// matlpars.dat, matlrefs.dat and the .BAK and .TMP files of their saves,
// named in any case, in any folder, or reached by another name (a link, a
// second name of the same file) in the current folder. Nothing for any
// other name.
std::optional<std::string> data_file_named(const std::string& name);

// Why an output file must not be written under `name`, for the line that
// refuses it ("it is the data file matlpars.dat", "it is read-only", the
// link of another user in a shared folder that is not followed); empty
// when nothing stands against it.
std::string output_refusal(const std::string& name);

// Opens the diagnostic file "debug.txt" for the trace, which is written
// where it stands as the program runs: emptied, or added to when `append`.
// Its links are followed as an output file's are, and a name that must not
// be written (output_refusal) is not opened. False, with errno set, when
// it is not opened.
bool open_diagnostic_file(platform::TextWriter& file, bool append);

// Whether an output file named so gets the start's trial write: a new or
// regular file does; a pipe or device, which would pass the trial line on
// to its reader, does not.
bool output_takes_trial(const std::string& name);

// A line naming the file of `kind` and why it is not written, on the
// screen and on standard error; the end of the program with exit code 4.
[[noreturn]] void end_with_unwritten_file(platform::Console& console, const char* kind, const std::string& name,
                                          const std::string& why);

// Ends the program so (end_with_unwritten_file) when the file `name` must
// not be written (output_refusal in file_tests.h); nothing otherwise.
void refuse_output_file(platform::Console& console, const char* kind, const std::string& name);

}  // namespace control
