#include "platform/output_files.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/leftover_files.h"

namespace platform {
namespace {

// As many links as the system itself follows in one name.
constexpr int kMaxLinks = 40;
constexpr char kTemporaryEnding[] = ".XXXXXX.tmp";
constexpr int kTemporarySuffix = 4;  // ".tmp" after the X's
constexpr size_t kTemporaryLetters = 6;  // the X's, letters and digits

// The folder part of a name with its slash; empty for the current folder.
std::string folder_part(const std::string& name) {
  const size_t slash = name.rfind('/');
  return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// This program's standard output or error when that is the file `info`
// describes (/dev/stdout, or the file a shell sent the output to); -1 when
// neither is.
int standard_stream(const struct stat& info) {
  for (int fd : {STDOUT_FILENO, STDERR_FILENO}) {
    struct stat stream {};
    if (::fstat(fd, &stream) == 0 && same_file(stream, info)) return fd;
  }
  return -1;
}

// The folder that holds the file `name`.
std::string folder_of(const std::string& name) {
  const std::string folder = folder_part(name);
  return folder.empty() ? "." : folder;
}

// Follows `name` through its symbolic links to the last one's target, which
// need not exist. False, with `error` set, when a link cannot be read or
// they go round in a loop, or with `refused` naming the link when that one
// is not to be followed (link_may_be_followed).
bool follow_links(std::string& name, int& error, std::string& refused) {
  for (int hops = 0; hops < kMaxLinks; ++hops) {
    struct stat info {};
    if (::lstat(name.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return true;
    struct stat folder {};
    if (::stat(folder_of(name).c_str(), &folder) == 0 && !link_may_be_followed(info, folder, ::geteuid())) {
      refused = name;
      return false;
    }
    char target[PATH_MAX];
    const ssize_t length = ::readlink(name.c_str(), target, sizeof target);
    if (length < 0 || length == static_cast<ssize_t>(sizeof target)) {
      error = length < 0 ? errno : ENAMETOOLONG;
      return false;
    }
    const std::string next(target, static_cast<size_t>(length));
    name = next.front() == '/' ? next : folder_part(name) + next;
  }
  error = ELOOP;
  return false;
}

// Opens a target written where it stands (direct); -1 with errno set for
// one that must not be written at all, -2 for a file to be made.
int open_direct(const OutputTarget& target) {
  if (target.error != 0) {
    errno = target.error;
    return -1;
  }
  if (target.kind == OutputKind::folder) {
    errno = EISDIR;
    return -1;
  }
  if (target.read_only() || !target.refused_link.empty()) {
    errno = EACCES;
    return -1;
  }
  // A file opened afresh would have an offset of its own and write over
  // the screen's text; a copy of the descriptor shares the program's.
  if (target.stream >= 0) return ::fcntl(target.stream, F_DUPFD_CLOEXEC, 0);
  if (target.kind == OutputKind::direct) return ::open(target.path.c_str(), O_WRONLY | O_CLOEXEC);
  return -2;
}

// The permissions a file created afresh gets.
mode_t new_file_mode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

bool link_may_be_followed(const struct stat& link, const struct stat& folder, uid_t user) {
  const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
  return !shared || link.st_uid == user || link.st_uid == folder.st_uid;
}

OutputTarget examine_output(const std::string& name) {
  OutputTarget target;
  target.path = name;
  if (name.empty()) {
    target.error = ENOENT;
    return target;
  }
  // The links are looked at before anything is opened through them.
  std::string followed = name;
  int link_error = 0;
  follow_links(followed, link_error, target.refused_link);
  if (!target.refused_link.empty()) return target;
  if (::stat(name.c_str(), &target.info) == 0) {
    if (S_ISDIR(target.info.st_mode)) {
      target.kind = OutputKind::folder;
      return target;
    }
    target.stream = standard_stream(target.info);
    if (target.stream >= 0 || !S_ISREG(target.info.st_mode)) {
      target.kind = OutputKind::direct;
      return target;
    }
    target.kind = OutputKind::replaced;
  } else if (errno != ENOENT) {
    target.error = errno;
    return target;
  }
  target.path = followed;
  target.error = link_error;
  return target;
}

std::string temporary_pattern(const std::string& path, long name_max) {
  const std::string folder = folder_part(path);
  const std::string name = path.substr(folder.size()) + kTemporaryEnding;
  return folder + (static_cast<long>(name.size()) <= name_max ? name : kTemporaryEnding);
}

int open_output(const OutputTarget& target, std::string& temporary) {
  temporary.clear();
  if (const int fd = open_direct(target); fd != -2) return fd;

  const std::string folder = folder_part(target.path);
  long name_max = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
  if (name_max <= 0) name_max = NAME_MAX;
  std::string pattern = temporary_pattern(target.path, name_max);
  const std::string name = target.path.substr(folder.size());
  remove_leftovers(folder, [&](std::string_view file) { return is_temporary_name(file, name); });
  int fd;
  {
    const FolderLock making(folder, false);
    fd = ::mkostemps(pattern.data(), kTemporarySuffix, O_CLOEXEC);
    if (fd >= 0) (void)hold_as_in_use(fd);
  }
  if (fd < 0) return -1;
  // The file replaced keeps its owner where this process may give it one
  // (root may): a rename would otherwise hand it to whoever wrote it last.
  // Permissions are a courtesy; a file system without them is no failure.
  if (target.kind == OutputKind::replaced) {
    (void)::fchown(fd, target.info.st_uid, target.info.st_gid);
    (void)::fchmod(fd, target.info.st_mode & 07777);
  } else {
    (void)::fchmod(fd, new_file_mode());
  }
  temporary = pattern;
  return fd;
}

bool is_temporary_name(std::string_view file, const std::string& name) {
  const std::string_view ending = ".tmp";
  if (file.size() < 1 + kTemporaryLetters + ending.size() || !file.ends_with(ending)) return false;
  const std::string_view stem = file.substr(0, file.size() - ending.size() - kTemporaryLetters - 1);
  const std::string_view letters = file.substr(stem.size() + 1, kTemporaryLetters);
  const auto letter_or_digit = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
  return (stem.empty() || stem == name) && file[stem.size()] == '.' &&
         std::all_of(letters.begin(), letters.end(), letter_or_digit);
}

int open_output_in_place(const OutputTarget& target, bool append) {
  if (const int fd = open_direct(target); fd != -2) return fd;
  const int how = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
  return ::open(target.path.c_str(), how, 0666);
}

bool commit_output(const OutputTarget& target, const std::string& temporary) {
  if (target.kind == OutputKind::direct || temporary.empty()) return true;
  return ::rename(temporary.c_str(), target.path.c_str()) == 0;
}

std::string output_error_text(const OutputTarget& target, int err) {
  if (!target.refused_link.empty())
    return "the link \"" + target.refused_link + "\" in a shared folder is another user's";
  return target.read_only() ? "it is read-only" : std::strerror(err);
}

bool write_file(const std::string& name, const std::string& bytes, std::string& error, int& err) {
  return write_output_file(name, error, err, [&](std::FILE* file, std::string& message) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size()) return true;
    message = std::strerror(errno);
    return false;
  });
}

bool write_file(const std::string& name, const std::string& bytes, std::string& error) {
  int err = 0;
  return write_file(name, bytes, error, err);
}

}  // namespace platform
