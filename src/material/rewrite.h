// How a data file is saved: never edited in place. The new contents go into
// the ".TMP" file, which is flushed to the disk; only then is the old file
// kept as the ".BAK" file and the ".TMP" file put in its place. Whatever
// fails on the way, the data file is either the old version or the new one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "material/file_lines.h"
#include "platform/console.h"

namespace material {

// "matlpars.dat" gives "matlpars.TMP" and "matlpars.BAK": the 4 characters
// from the first "." of the file name on are replaced by the extension.
std::string derived_file_name(const std::string& data_file, std::string_view extension);

struct Rewrite {
  std::string data_file;
  std::string temporary_file;
  std::string backup_file;
  std::vector<FileLine> lines;  // the data file as it is now
};

// The first step of every save: "SAVING THE DATA TO DISC" on the message
// row, the data file read, the ".TMP" file created as a trial. Ends the
// program with exit code 4, after saying why, when the data file cannot be
// read, the data file itself may not be written (it is read-only), or the
// ".TMP" file cannot be created and written.
Rewrite begin_rewrite(platform::Console& console, const std::string& data_file);

// The last step: `contents` written into the ".TMP" file and flushed to the
// disk, an old ".BAK" file removed, the data file kept as the ".BAK" file
// and the ".TMP" file made the data file. A write error (a full disk) or a
// failed rename is a run-time error and leaves the data file as it was; a
// ".TMP" file gone before the swap ends the program with exit code 4.
void finish_rewrite(platform::Console& console, const Rewrite& rewrite, const std::string& contents);

}  // namespace material
