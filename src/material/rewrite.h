// How a data file is saved: never edited in place, and by one program at a
// time. The folder holding the file is locked; the file is read, its new
// contents are made from the lines read and written into the ".TMP" file,
// which is flushed to the disk; only then are the two files' names
// exchanged in one step, and the file as read becomes the ".BAK" file.
// Whatever fails on the way, the data file is either the old version or the
// new one, and another program's save that came between the reading and the
// swap is never lost: a change by a program that takes no lock (an editor
// writing the file, or renaming another into its place) found after the
// swap in the file that was swapped out is swapped back in, and the save
// made again from it.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "material/file_lines.h"
#include "platform/console.h"

namespace material {

// "matlpars.dat" gives "matlpars.TMP" and "matlpars.BAK": the 4 characters
// from the first "." of the file name on are replaced by the extension.
std::string derived_file_name(const std::string& data_file, std::string_view extension);

// The new contents of a data file, made from its lines as read under the
// lock: the material's lines or block replaced, every other line kept byte
// for byte. Called again with the lines read afresh when the file changed
// before the swap.
using MakeContents = std::function<std::string(const std::vector<FileLine>& lines)>;

// Thrown by a MakeContents whose lines look like a file that another
// program is still writing (cut short, a material gone): the save waits a
// little and reads the file again; when it stays so, the save is refused.
struct FileIncomplete {
  std::string reason;  // "it has 100 of the 313 lines it had when it was read"
};

// Ends a save that cannot go on: the screen given back, `lines` said, and
// exit code 4. For a MakeContents that finds the save must not be made.
[[noreturn]] void refuse_save(platform::Console& console, const std::vector<std::string>& lines);

// How long a save waits for another program's save in the same folder.
constexpr std::chrono::milliseconds kSaveLockWait{5000};

// Saves `data_file` with the contents `make_contents` makes of it, with
// "SAVING THE DATA TO DISC" on the message row. A symbolic link is saved
// through: the file it leads to is replaced, its ".TMP" and ".BAK" files
// beside it, and its folder locked.
//
// Ends the program with exit code 4, after saying why and with nothing
// changed, when another program's save holds the folder longer than
// `lock_wait`, when the data file cannot be read, may not be written (no
// write bit at all on it or on its folder, whoever runs the program, or
// none for this user), keeps changing under the save, or stays half
// written (FileIncomplete) for 3 seconds, or when the ".TMP" file cannot be
// created and written. Where the file system cannot exchange names, the
// file read is kept as the ".BAK" file by a second name (or a copy) and the
// ".TMP" file renamed over the data file; another program's writes into the
// file read found after that end the program with exit code 4 too, saying
// that its version is the ".BAK" file. A write error (a full disk) or a failed swap is a run-time
// error and leaves the data file as it was. No ".TMP" file is left behind
// but by a killed save, and the next save removes that one.
void save_data_file(platform::Console& console, const std::string& data_file,
                    const MakeContents& make_contents,
                    std::chrono::milliseconds lock_wait = kSaveLockWait);

}  // namespace material
