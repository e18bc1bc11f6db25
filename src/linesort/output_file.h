// The sorted file: lines ended by LF, then one Ctrl-Z after the last line.
//
// It is written beside the file it will become and put in that file's
// place only once the sort has succeeded, so a sort that fails or is
// stopped leaves an existing file of that name as it was; a link to a file
// stays, and the file it leads to is replaced. A name that is not a regular
// file (a device such as /dev/stdout, a pipe), or the file this program's
// own output goes to, is written directly (platform/output_files.h).
//
// The lines are gathered in a buffer of a few hundred kilobytes and handed
// to the system a buffer at a time, as the image files are written whole.
// The file under its temporary name stays open, held as this run's, until
// it is put in place or removed, so that a later run removes it only when
// this one was killed (platform/leftover_files.h).
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/output_files.h"

namespace linesort {

class OutputFile {
 public:
  OutputFile() = default;
  // Closes without reporting failures and removes a file never put in
  // place: the way out when a run stops early.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Prepares the file `name`; false when it cannot be written (a missing
  // folder, a folder without write permission, a file without any write
  // bit, a folder of that name).
  bool create(const std::string& name);
  // After a failed create(): why the name is refused when a link on the
  // way is not followed (another user's link in a shared folder,
  // platform/output_files.h); empty when that was not what failed.
  std::string refusal() const;
  void write_line(const unsigned char* text, std::size_t length);
  // The Ctrl-Z that ends the text.
  void write_end_mark();
  // Writes out and flushes to the disk; a direct file is closed. A failure
  // is a run-time error.
  void close();
  // After close(): puts the new file in place of the named one and closes
  // it. A failure is a run-time error.
  void commit();
  // The buffer's size.
  static constexpr std::size_t kBufferBytes = 256 * 1024;

 private:
  void put(const unsigned char* data, std::size_t length);
  bool flush();
  void discard();
  int fd_ = -1;
  int error_ = 0;  // errno of the first failed write
  platform::OutputTarget target_;
  std::string temporary_;  // empty when the named file is written directly
  std::unique_ptr<unsigned char[]> buffer_ = std::make_unique_for_overwrite<unsigned char[]>(kBufferBytes);
  std::size_t used_ = 0;
};

}  // namespace linesort
