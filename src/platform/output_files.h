// Where a result file asked for by name is written (the map programs' plot,
// data, figure and listing files, linesort's sorted file):
//
// - a name where nothing stands yet, or a regular file: the new file is made
//   under a temporary name in the same folder and renamed onto the name only
//   when it is complete, so a failed write never leaves half a file under
//   the name. A symbolic link is followed: the link stays, and the file it
//   leads to is the one made or replaced.
// - a link that the system itself would not follow for this user: one in a
//   folder that anyone may write to and that has the sticky bit (/tmp),
//   owned neither by this user nor by the folder's owner. Since the links
//   are followed here and the file renamed onto where they lead, the
//   system's own guard (fs.protected_symlinks) never sees them: refused.
// - a pipe, a device, a terminal: written where it is, never replaced by a
//   file of ours; this program's own standard output or error (/dev/stdout,
//   or the file a shell sent it to) through the program's own descriptor,
//   so that what is written there and the screen's text take turns in it.
// - a regular file without any write bit: refused, for root too.
// - a folder: refused.
#pragma once

#include <sys/stat.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

enum class OutputKind {
  fresh,     // nothing there: a new file at `path`
  replaced,  // a regular file at `path`
  direct,    // written where it stands
  folder,
};

struct OutputTarget {
  OutputKind kind = OutputKind::fresh;
  // The name with its links followed: where the file is made or replaced.
  std::string path;
  struct stat info {};  // of what stands there (not for `fresh`)
  // The descriptor of this program's standard output or error when the name
  // leads there (direct); -1 otherwise.
  int stream = -1;
  int error = 0;  // errno when the name cannot be looked at
  // The link on the way that is not followed (see above); empty when none
  // stands in the way. Nothing is written for such a target.
  std::string refused_link;

  bool read_only() const { return kind == OutputKind::replaced && (info.st_mode & 0222) == 0; }
};

OutputTarget examine_output(const std::string& name);

// The system's rule for links in shared folders: a link in a folder that
// anyone may write to and that has the sticky bit is followed only when it
// belongs to `user` or to the folder's owner; any other link is followed.
bool link_may_be_followed(const struct stat& link, const struct stat& folder, uid_t user);

// The temporary name beside `path` as a mkstemp pattern: "<name>.XXXXXX.tmp",
// or the short hidden ".XXXXXX.tmp" where that would be longer than the
// folder's longest name (`name_max`).
std::string temporary_pattern(const std::string& path, long name_max);

// Whether `file` is a temporary name that open_output gives beside `name`
// (the last part of a path): "<name>.XXXXXX.tmp" or ".XXXXXX.tmp".
bool is_temporary_name(std::string_view file, const std::string& name);

// Opens the target for writing: a direct one where it stands, any other a
// new file created exclusively under a temporary name beside `path` (put
// into `temporary`), with the permissions of the file it replaces (and its
// owner and group where this process may give them), or those a new file
// gets. Returns the descriptor, or -1 with errno set (EISDIR for a folder,
// EACCES for a read-only file, or for a refused link).
//
// The temporary file is held as this run's (leftover_files.h) while the
// descriptor stays open: keep it open until the file is committed or
// removed. Temporary files of this name left by killed runs are removed
// first.
int open_output(const OutputTarget& target, std::string& temporary);

// Opens the target where it stands, for a file written bit by bit as the
// program runs (the diagnostic trace): a new or regular file emptied
// (`append` false) or appended to, never through a link at its last step
// (the target's path has its links followed already). Returns the
// descriptor, or -1 with errno set as open_output does.
int open_output_in_place(const OutputTarget& target, bool append);

// Puts a complete temporary file in the target's place; false with errno
// set when the rename fails. Nothing to do for a direct target.
bool commit_output(const OutputTarget& target, const std::string& temporary);

// What a failure says: "it is read-only" for a read-only file, which link
// is not followed for a refused link, else the system's text for `err`.
std::string output_error_text(const OutputTarget& target, int err);

// Writes the file `name` through `body`: a new or regular file under a
// temporary name beside it, renamed onto it only when everything went
// well; a pipe or device where it stands (above).
template <class Body>
bool write_output_file(const std::string& name, std::string& error, int& err, Body body) {
  err = 0;
  // The system's reason for a failure, kept before anything else can change it.
  auto failed = [&](int why, std::string text) {
    err = why;
    error = std::move(text);
    return false;
  };
  const OutputTarget target = examine_output(name);
  if (target.error != 0) return failed(target.error, std::strerror(target.error));
  std::string temporary;
  const int fd = open_output(target, temporary);
  if (fd < 0) return failed(errno, output_error_text(target, errno));
  std::FILE* file = ::fdopen(fd, "wb");
  bool ok = file != nullptr;
  if (!ok) {
    failed(errno, std::strerror(errno));
    ::close(fd);
  }
  ok = ok && body(file, error);
  if (!ok && err == 0) err = errno;
  if (ok && (std::fflush(file) != 0 || std::ferror(file))) ok = failed(errno, std::strerror(errno));
  // Renamed or removed while still open, so while still held as this run's
  // (a later run removes a temporary file that no run holds).
  if (ok && !commit_output(target, temporary)) ok = failed(errno, std::strerror(errno));
  if (!ok && !temporary.empty()) ::unlink(temporary.c_str());
  if (file && std::fclose(file) != 0 && ok) ok = failed(errno, std::strerror(errno));
  return ok;
}

template <class Body>
bool write_output_file(const std::string& name, std::string& error, Body body) {
  int err = 0;
  return write_output_file(name, error, err, body);
}

// Writes `bytes` into the file `name` as above: under a temporary name
// beside it, renamed onto it when complete; a pipe or device where it
// stands. False with the reason in `error` (and the system's error number
// in `err`, 0 when the failure is none of the system's).
bool write_file(const std::string& name, const std::string& bytes, std::string& error);
bool write_file(const std::string& name, const std::string& bytes, std::string& error, int& err);

}  // namespace platform
