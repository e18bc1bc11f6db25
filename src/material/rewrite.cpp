#include "material/rewrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "material/screen.h"
#include "platform/files.h"
#include "platform/process.h"

namespace material {
namespace {

// A data file that cannot be saved.
constexpr int kSaveFailedExitCode = 4;

// Tells why the save cannot go on and ends the program. The screen is
// given back first, so that the message is still there once the program
// has gone.
[[noreturn]] void fail(platform::Console& console, const char* what, const std::string& detail) {
  console.release_screen();
  if (console.wherex() != 1) console.writeln();
  console.writeln(what);
  console.writeln(detail);
  throw platform::ProgramExit{kSaveFailedExitCode};
}

[[noreturn]] void throw_file_error(int err) {
  throw platform::RuntimeError{platform::error_number_for_errno(err, true)};
}

std::string quoted(const std::string& name) { return "\"" + name + "\""; }

// Creates (or empties) the file and writes one line into it, as a trial
// that the real write will not fail at the start. A trial that fails (a
// full disk) leaves no file behind.
bool trial_create(const std::string& name) {
  std::FILE* file = std::fopen(name.c_str(), "wb");
  if (!file) return false;
  const std::string line = "...Attempting to open file:" + quoted(name) + "\n";
  const bool written = std::fwrite(line.data(), 1, line.size(), file) == line.size();
  const bool closed = std::fclose(file) == 0;
  if (written && closed) return true;
  ::unlink(name.c_str());
  return false;
}

// Whether the file may be written by this process. A user who made the
// data file read-only wants it kept as it is, though its folder would let
// it be replaced.
bool writable(const std::string& name) {
  return ::faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS) == 0;
}

// Writes the file afresh and flushes it to the disk, with the permissions
// of `like` when that file exists. On a failure the partial file is removed
// and the error thrown.
void write_durably(const std::string& name, const std::string& contents, const std::string& like) {
  int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) throw_file_error(errno);
  bool ok = platform::write_all(fd, contents);
  // Keeping the permissions is a courtesy; a file system without them is
  // no reason to fail the save.
  struct stat info {};
  if (ok && ::stat(like.c_str(), &info) == 0) (void)::fchmod(fd, info.st_mode & 07777);
  ok = ok && ::fsync(fd) == 0;
  int err = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(name.c_str());
    throw_file_error(err);
  }
}

bool exists(const std::string& name) {
  struct stat info {};
  return ::lstat(name.c_str(), &info) == 0;
}

// Flushes the directory entries of the folder holding `file`, so that the
// renames are on the disk too. Not every file system can; that is no error.
void sync_directory_of(const std::string& file) {
  size_t slash = file.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::string derived_file_name(const std::string& data_file, std::string_view extension) {
  const size_t slash = data_file.rfind('/');
  const size_t name_start = slash == std::string::npos ? 0 : slash + 1;
  std::string result = data_file;
  const size_t dot = result.find('.', name_start);
  if (dot != std::string::npos) result.erase(dot, 4);
  return result + std::string(extension);
}

Rewrite begin_rewrite(platform::Console& console, const std::string& data_file) {
  show_message(console, platform::white, "               SAVING  THE  DATA  TO  DISC");
  console.text_color(platform::yellow);

  Rewrite rewrite;
  rewrite.data_file = data_file;
  rewrite.temporary_file = derived_file_name(data_file, ".TMP");
  rewrite.backup_file = derived_file_name(data_file, ".BAK");

  std::string bytes;
  if (!read_file(data_file, bytes))
    fail(console, "ERROR: Cannot open an Input File", "Cannot open file " + quoted(data_file));
  rewrite.lines = split_lines(bytes);

  if (!writable(data_file))
    fail(console, "ERROR: Cannot open an Output File", "Cannot open file " + quoted(data_file));
  if (!trial_create(rewrite.temporary_file))
    fail(console, "ERROR: Cannot open an Output File",
         "Cannot open file " + quoted(rewrite.temporary_file));
  return rewrite;
}

void finish_rewrite(platform::Console& console, const Rewrite& rewrite, const std::string& contents) {
  const std::string& data = rewrite.data_file;
  const std::string& temporary = rewrite.temporary_file;
  const std::string& backup = rewrite.backup_file;

  write_durably(temporary, contents, data);
  // Checked before anything is moved, so that the data file stays in place.
  if (!platform::file_readable(temporary))
    fail(console, "ERROR: Cannot open an Input File",
         "Something very odd, we just created " + quoted(temporary) + " and now it cannot be found");

  if (exists(backup) && ::unlink(backup.c_str()) != 0) throw_file_error(errno);
  // The backup is made as a second name of the data file, so that a data
  // file exists at every moment; where the file system has no such names,
  // the data file is renamed.
  if (::link(data.c_str(), backup.c_str()) != 0 && errno != ENOENT &&
      ::rename(data.c_str(), backup.c_str()) != 0)
    throw_file_error(errno);
  if (::rename(temporary.c_str(), data.c_str()) != 0) throw_file_error(errno);
  sync_directory_of(data);
}

}  // namespace material
