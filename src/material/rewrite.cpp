#include "material/rewrite.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <thread>
#include <utility>

#include "material/screen.h"
#include "platform/files.h"
#include "platform/process.h"

namespace material {
namespace {

// A data file that cannot be saved.
constexpr int kSaveFailedExitCode = 4;
// How often a save waiting for the folder's lock tries again.
constexpr std::chrono::milliseconds kLockPoll{50};
// Reads of a file that another program keeps changing under the save
// before the save gives up.
constexpr int kMaxReads = 3;
// Swaps given back because another program changed the file between the
// last check and the swap, before the save gives up.
constexpr int kMaxSwaps = 3;
// How long, and how often, a save waits for a file that looks half
// written (see FileIncomplete) to become whole.
constexpr std::chrono::milliseconds kIncompleteWait{3000};
constexpr std::chrono::milliseconds kIncompletePoll{100};

// Tells why the save cannot go on and ends the program. The screen is
// given back first, so that the message is still there once the program
// has gone.
[[noreturn]] void fail(platform::Console& console, std::initializer_list<std::string> lines) {
  refuse_save(console, std::vector<std::string>(lines));
}

[[noreturn]] void throw_file_error(int err) {
  throw platform::RuntimeError{platform::error_number_for_errno(err, true)};
}

std::string quoted(const std::string& name) { return "\"" + name + "\""; }

std::string folder_of(const std::string& file) {
  const size_t slash = file.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
}

// The files of one save. Messages name the data file as the program was
// given it; the work is done on the file itself, where a symbolic link
// leads, so that the link goes on leading to the current data.
struct SaveFiles {
  std::string shown;
  std::string data;
  std::string folder;
  std::string temporary;
  std::string backup;
};

[[noreturn]] void fail_to_read(platform::Console& console, const SaveFiles& files) {
  fail(console, {"ERROR: Cannot open an Input File", "Cannot open file " + quoted(files.shown)});
}

SaveFiles save_files(platform::Console& console, const std::string& data_file) {
  SaveFiles files{data_file, data_file, "", "", ""};
  struct stat info {};
  if (::lstat(data_file.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
    char* resolved = ::realpath(data_file.c_str(), nullptr);
    if (!resolved) fail_to_read(console, files);
    files.data = resolved;
    std::free(resolved);
  }
  files.folder = folder_of(files.data);
  files.temporary = derived_file_name(files.data, ".TMP");
  files.backup = derived_file_name(files.data, ".BAK");
  return files;
}

// One save at a time in a folder: an advisory lock (flock) on the folder
// itself, which needs no file of its own and which the system lets go of
// when the process ends, however it ends. A folder that cannot be opened,
// or a file system without such locks, is saved without it: the check
// before the swap still keeps another program's change.
class FolderLock {
 public:
  explicit FolderLock(const std::string& folder)
      : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Takes the lock, trying again until `wait` has passed; false when
  // another program held it all that time.
  bool take(std::chrono::milliseconds wait) {
    if (fd_ < 0) return true;
    const auto give_up = std::chrono::steady_clock::now() + wait;
    for (;;) {
      if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return true;
      if (errno == EINTR) continue;
      if (errno != EWOULDBLOCK) return true;
      if (std::chrono::steady_clock::now() >= give_up) return false;
      std::this_thread::sleep_for(kLockPoll);
    }
  }

  // Flushes the folder's entries, so that the swap is on the disk too. Not
  // every file system can; that is no error.
  void sync() const {
    if (fd_ >= 0) ::fsync(fd_);
  }

 private:
  int fd_;
};

// An open file descriptor, closed with its holder.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      if (fd_ >= 0) ::close(fd_);
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  int get() const { return fd_; }

 private:
  int fd_ = -1;
};

// The data file as the save read it, and what it was then. The file stays
// open, so that after the swap the save can look at the file it read
// (then the ".BAK" file) once more: whatever another program wrote into it
// in the meantime is seen there.
struct FileAsRead {
  std::string bytes;
  std::vector<FileLine> lines;
  struct stat info {};
  Descriptor descriptor;
};

// The whole of the open file from its start; false on a read error.
bool read_from_start(int fd, std::string& bytes) {
  bytes.clear();
  return ::lseek(fd, 0, SEEK_SET) == 0 && platform::read_all(fd, bytes);
}

// False when the file cannot be opened or is no file; a read error is
// run-time error 100.
bool read_file_as_is(const std::string& name, FileAsRead& file) {
  Descriptor fd(::open(name.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return false;
  const bool is_file = ::fstat(fd.get(), &file.info) == 0 && S_ISREG(file.info.st_mode);
  file.bytes.clear();
  const bool read =
      !is_file || platform::read_all(fd.get(), file.bytes, static_cast<size_t>(file.info.st_size));
  if (!read) throw platform::RuntimeError{platform::error_disk_read};
  file.lines = split_lines(file.bytes);
  file.descriptor = std::move(fd);
  return is_file;
}

// Whether the file the save read still holds what it read, wherever it is
// now: another program may have written into it since.
bool holds_what_was_read(const FileAsRead& file) {
  std::string now;
  if (!read_from_start(file.descriptor.get(), now)) throw platform::RuntimeError{platform::error_disk_read};
  return now == file.bytes;
}

// Whether `name` is the file the save read, holding what it read.
bool is_file_as_read(const std::string& name, const FileAsRead& file) {
  struct stat now {};
  return ::lstat(name.c_str(), &now) == 0 && now.st_dev == file.info.st_dev &&
         now.st_ino == file.info.st_ino && holds_what_was_read(file);
}

// Reads the data file under the lock; ends the program when it cannot be
// read or may not be replaced. A file without any write bit was made
// read-only on purpose and is kept as it is whoever asks, root too (for
// whom access() says yes whatever the bits); a user who may not write it
// keeps off it though its folder would let it be replaced.
// The same holds for the folder, in which the save makes its ".TMP" and
// ".BAK" files and swaps the data file: one without any write bit is kept
// as it is, by root too.
FileAsRead read_for_save(platform::Console& console, const SaveFiles& files) {
  FileAsRead file;
  if (!read_file_as_is(files.data, file)) fail_to_read(console, files);
  const bool read_only = (file.info.st_mode & 0222) == 0;
  if (read_only || ::faccessat(AT_FDCWD, files.data.c_str(), W_OK, AT_EACCESS) != 0)
    fail(console, {"ERROR: Cannot open an Output File", "Cannot open file " + quoted(files.shown),
                   quoted(files.shown) + (read_only ? " is read-only" : " is read-only for this user")});
  struct stat folder {};
  if (::stat(files.folder.c_str(), &folder) == 0 && (folder.st_mode & 0222) == 0)
    fail(console, {"ERROR: Cannot open an Output File", "Cannot open file " + quoted(files.shown),
                   "The folder " + quoted(files.folder) + " that holds it is read-only"});
  return file;
}

// Whether the file is still the one read: the same file, of the same size,
// last changed at the same time. (A rewrite in place to the same size
// within one tick of the file system's clock would pass; nothing else.)
bool unchanged_since_read(const std::string& name, const FileAsRead& file) {
  struct stat now {};
  const struct stat& then = file.info;
  return ::stat(name.c_str(), &now) == 0 && now.st_dev == then.st_dev && now.st_ino == then.st_ino &&
         now.st_size == then.st_size && now.st_mtim.tv_sec == then.st_mtim.tv_sec &&
         now.st_mtim.tv_nsec == then.st_mtim.tv_nsec;
}

// The save's own ".TMP" file: always created afresh, never an existing
// file or one a link leads to, and removed again unless it became the data
// file.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::string name) : name_(std::move(name)) {}
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (created_) ::unlink(name_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  // Removes what a killed save left under the name (only the holder of the
  // lock gets here), creates the file and writes one line into it, as a
  // trial that the real write will not fail at the start (a full disk).
  // False when that fails.
  bool create() {
    ::unlink(name_.c_str());
    fd_ = ::open(name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0) return false;
    created_ = true;
    return platform::write_all(fd_, "...Attempting to open file:" + quoted(name_) + "\n");
  }

  // Writes `contents` as the whole file with the permissions `mode` and
  // flushes it to the disk; a failure is thrown as the error of its kind.
  void write(const std::string& contents, mode_t mode) {
    bool ok = ::ftruncate(fd_, 0) == 0 && ::lseek(fd_, 0, SEEK_SET) == 0 &&
              platform::write_all(fd_, contents);
    // Keeping the permissions is a courtesy; a file system without them is
    // no reason to fail the save.
    if (ok) (void)::fchmod(fd_, mode & 07777);
    if (!ok || ::fsync(fd_) != 0) throw_file_error(errno);
  }

  // Closes the file, after checking that its name still leads to it:
  // checked before anything is moved, so that the data file stays in place.
  void close(platform::Console& console) {
    struct stat mine {}, named {};
    if (::fstat(fd_, &mine) != 0 || ::stat(name_.c_str(), &named) != 0 ||
        mine.st_dev != named.st_dev || mine.st_ino != named.st_ino) {
      created_ = false;  // whatever has the name now is not ours to remove
      fail(console, {"ERROR: Cannot open an Input File",
                     "Something very odd, we just created " + quoted(name_) + " and now it cannot be found"});
    }
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) throw_file_error(errno);
  }

  void rename_to(const std::string& data) {
    if (::rename(name_.c_str(), data.c_str()) != 0) throw_file_error(errno);
    created_ = false;
  }

  // Exchanges the names of the file and `data` in one step: false, with
  // nothing changed, where the file system cannot. The name of this file
  // then holds what `data` held, which is not this file's to remove; an
  // exchange back makes it so again.
  bool exchange_with(const std::string& data) {
    if (::renameat2(AT_FDCWD, name_.c_str(), AT_FDCWD, data.c_str(), RENAME_EXCHANGE) != 0) {
      if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) return false;
      throw_file_error(errno);
    }
    created_ = !created_;
    return true;
  }

 private:
  std::string name_;
  int fd_ = -1;
  bool created_ = false;
};

// Whether a failed link() says that the file system has no second names
// for a file (or no more of them for this one).
bool no_hard_links(int err) {
  return err == EPERM || err == EOPNOTSUPP || err == ENOSYS || err == EMLINK;
}

// The backup as a copy of `bytes`, for a file system without hard links.
// A failure is thrown, with no partial backup left.
void copy_backup(const std::string& backup, const std::string& bytes, mode_t mode) {
  const int fd = ::open(backup.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) throw_file_error(errno);
  bool ok = platform::write_all(fd, bytes);
  if (ok) (void)::fchmod(fd, mode & 07777);
  ok = ok && ::fsync(fd) == 0;
  int err = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok) return;
  ::unlink(backup.c_str());
  throw_file_error(err);
}

// Keeps the data file as read as the ".BAK" file: a second name of it, so
// that the data file is there at every moment; where the file system has no
// second names, a copy. The data file is never moved away.
void keep_backup(const SaveFiles& files, const FileAsRead& file) {
  if (::unlink(files.backup.c_str()) != 0 && errno != ENOENT) throw_file_error(errno);
  if (::link(files.data.c_str(), files.backup.c_str()) == 0 || errno == ENOENT) return;
  if (!no_hard_links(errno)) throw_file_error(errno);
  copy_backup(files.backup, file.bytes, file.info.st_mode);
}

// Makes the new contents from the file as read; while they cannot be made
// of it because it looks half written, waits and reads it again.
std::string contents_of(platform::Console& console, const SaveFiles& files, FileAsRead& file,
                        const MakeContents& make_contents) {
  const auto give_up = std::chrono::steady_clock::now() + kIncompleteWait;
  for (;;) {
    try {
      return make_contents(file.lines);
    } catch (const FileIncomplete& incomplete) {
      if (std::chrono::steady_clock::now() >= give_up)
        fail(console, {"ERROR: Data file incomplete",
                       quoted(files.shown) + " holds less than when it was read: " + incomplete.reason,
                       "Another program may still be writing it; nothing was saved",
                       "(if it was shortened on purpose, read the material again and save)"});
      std::this_thread::sleep_for(kIncompletePoll);
      file = read_for_save(console, files);
    }
  }
}

[[noreturn]] void fail_keeps_changing(platform::Console& console, const SaveFiles& files) {
  fail(console, {"ERROR: Data file keeps changing",
                 "Another program changed " + quoted(files.shown) + " during the save",
                 "Nothing was saved; the file is as that program left it"});
}

// Writes the new contents, made from the file as it is just before the
// swap: a program that takes no lock (an editor) may have changed it since
// it was read, and then they are made again from what it holds.
void write_contents(platform::Console& console, const SaveFiles& files, FileAsRead& file,
                    TemporaryFile& temporary, const MakeContents& make_contents) {
  for (int reads = 1;; ++reads) {
    temporary.write(contents_of(console, files, file, make_contents), file.info.st_mode);
    if (unchanged_since_read(files.data, file)) return;
    if (reads == kMaxReads) fail_keeps_changing(console, files);
    file = read_for_save(console, files);
  }
}

// Renames the file swapped out (the file read) from the ".TMP" name to the
// ".BAK" name. Where the ".BAK" file is a second name of it already (left so
// by a save that could not exchange names and was killed before its
// rename), the rename does nothing, and the ".TMP" name is taken off.
void keep_swapped_out_as_backup(const SaveFiles& files, const FileAsRead& file) {
  if (::rename(files.temporary.c_str(), files.backup.c_str()) != 0) throw_file_error(errno);
  struct stat left {};
  if (::lstat(files.temporary.c_str(), &left) == 0 && left.st_dev == file.info.st_dev &&
      left.st_ino == file.info.st_ino && ::unlink(files.temporary.c_str()) != 0)
    throw_file_error(errno);
}

enum class Swap { done, given_back, unsupported };

// Swaps the new file in by exchanging it with the data file, so that
// whatever the data file was at that moment ends under the ".TMP" name
// rather than being lost: a file an editor renamed into place after the
// check, or the file read with another program's writes in it. When it is
// the file read, holding what was read, it becomes the ".BAK" file;
// otherwise the two are exchanged back, the data file is the other
// program's again, and the save is to be made anew from it.
Swap exchange_in(const SaveFiles& files, const FileAsRead& file, TemporaryFile& temporary) {
  if (!temporary.exchange_with(files.data)) return Swap::unsupported;
  if (is_file_as_read(files.temporary, file)) {
    keep_swapped_out_as_backup(files, file);
    return Swap::done;
  }
  if (!temporary.exchange_with(files.data)) throw_file_error(EINVAL);
  return Swap::given_back;
}

// The swap where names cannot be exchanged: the file read is kept as the
// ".BAK" file and the new file renamed over the data file. Another
// program's writes into the file read that came after the check are then
// in the ".BAK" file: they are not merged, but told.
void replace_in(platform::Console& console, const SaveFiles& files, const FileAsRead& file,
                TemporaryFile& temporary) {
  keep_backup(files, file);
  temporary.rename_to(files.data);
  std::string theirs;
  if (!read_from_start(file.descriptor.get(), theirs)) throw platform::RuntimeError{platform::error_disk_read};
  if (theirs == file.bytes) return;
  struct stat backup {};
  if (::stat(files.backup.c_str(), &backup) != 0 || backup.st_ino != file.info.st_ino ||
      backup.st_dev != file.info.st_dev) {
    if (::unlink(files.backup.c_str()) != 0 && errno != ENOENT) throw_file_error(errno);
    copy_backup(files.backup, theirs, file.info.st_mode);
  }
  fail(console, {"ERROR: Data file changed during the save",
                 "Another program changed " + quoted(files.shown) + " as it was being saved",
                 "This save is in it; the other program's version is kept as " +
                     quoted(derived_file_name(files.shown, ".BAK"))});
}

}  // namespace

void refuse_save(platform::Console& console, const std::vector<std::string>& lines) {
  console.release_screen();
  if (console.wherex() != 1) console.writeln();
  for (const std::string& line : lines) console.writeln(line);
  throw platform::ProgramExit{kSaveFailedExitCode};
}

std::string derived_file_name(const std::string& data_file, std::string_view extension) {
  const size_t slash = data_file.rfind('/');
  const size_t name_start = slash == std::string::npos ? 0 : slash + 1;
  std::string result = data_file;
  const size_t dot = result.find('.', name_start);
  if (dot != std::string::npos) result.erase(dot, 4);
  return result + std::string(extension);
}

void save_data_file(platform::Console& console, const std::string& data_file,
                    const MakeContents& make_contents, std::chrono::milliseconds lock_wait) {
  show_message(console, platform::white, "               SAVING  THE  DATA  TO  DISC");
  console.text_color(platform::yellow);

  const SaveFiles files = save_files(console, data_file);
  FolderLock lock(files.folder);
  if (!lock.take(lock_wait))
    fail(console, {"ERROR: Data file in use",
                   "File " + quoted(files.shown) + " is being saved by another program",
                   "Nothing was changed; save again when it is done"});

  TemporaryFile temporary(files.temporary);
  for (int swaps = 1;; ++swaps) {
    FileAsRead file = read_for_save(console, files);
    if (!temporary.create())
      fail(console, {"ERROR: Cannot open an Output File", "Cannot open file " + quoted(files.temporary)});
    write_contents(console, files, file, temporary, make_contents);
    temporary.close(console);
    const Swap swap = exchange_in(files, file, temporary);
    if (swap == Swap::done) break;
    if (swap == Swap::unsupported) {
      replace_in(console, files, file, temporary);
      break;
    }
    if (swaps == kMaxSwaps) fail_keeps_changing(console, files);
  }
  lock.sync();
}

}  // namespace material
