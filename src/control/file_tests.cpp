#include "control/file_tests.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "control/exit_codes.h"
#include "control/startup.h"
#include "platform/files.h"
#include "platform/output_files.h"
#include "platform/io.h"
#include "platform/process.h"

namespace control {
namespace {

// The data files, and the files their saves make beside them.
const char* const kDataFiles[] = {kParameterFile, kReferenceFile, "matlpars.BAK",
                                  "matlrefs.BAK", "matlpars.TMP", "matlrefs.TMP"};

std::string last_part(const std::string& name) {
  const size_t slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// The data file whose name is `name`'s last part, in any case.
const char* data_file_by_name(const std::string& name) {
  const std::string part = last_part(name);
  for (const char* file : kDataFiles)
    if (strcasecmp(part.c_str(), file) == 0) return file;
  return nullptr;
}

// The data file of the current folder that is the file `name` leads to.
const char* data_file_by_identity(const std::string& name) {
  struct stat target {};
  if (::stat(name.c_str(), &target) != 0) return nullptr;
  for (const char* file : kDataFiles) {
    struct stat data {};
    if (::stat(file, &data) == 0 && data.st_dev == target.st_dev && data.st_ino == target.st_ino) return file;
  }
  return nullptr;
}

}  // namespace

bool readable_file_missing(const std::string& name) { return !platform::file_readable(name); }

std::string trial_line(const std::string& name) { return "...Attempting to open file:\"" + name + "\""; }

bool cannot_create_file(const std::string& name) {
  const platform::OutputTarget target = platform::examine_output(name);
  if (target.error != 0) return true;
  std::string temporary;
  const int fd = platform::open_output(target, temporary);
  if (fd < 0) return true;
  // A full disk shows at the write or the close, not at the creation.
  const bool written = platform::write_all(fd, trial_line(name) + "\n");
  if (!temporary.empty()) ::unlink(temporary.c_str());  // while it is held as ours
  return ::close(fd) != 0 || !written;
}

std::optional<std::string> data_file_named(const std::string& name) {
  // A link to a data file that is not there yet is found by the name it
  // leads to.
  const std::string path = platform::examine_output(name).path;
  for (const char* file : {data_file_by_name(name), data_file_by_name(path), data_file_by_identity(name)})
    if (file) return file;
  return std::nullopt;
}

std::string output_refusal(const std::string& name) {
  if (std::optional<std::string> file = data_file_named(name)) return "it is the data file " + *file;
  const platform::OutputTarget target = platform::examine_output(name);
  if (target.read_only() || !target.refused_link.empty()) return platform::output_error_text(target, EACCES);
  return "";
}

bool open_diagnostic_file(platform::TextWriter& file, bool append) {
  const platform::OutputTarget target = platform::examine_output(kDiagnosticFile);
  if (data_file_named(kDiagnosticFile)) {
    errno = EACCES;
    return false;
  }
  const int fd = platform::open_output_in_place(target, append);
  return fd >= 0 && file.adopt(fd);
}

bool output_takes_trial(const std::string& name) {
  const platform::OutputKind kind = platform::examine_output(name).kind;
  return kind != platform::OutputKind::direct;
}

void end_with_unwritten_file(platform::Console& console, const char* kind, const std::string& name,
                             const std::string& why) {
  const std::string line = "Cannot write the " + std::string(kind) + " file \"" + name + "\": " + why;
  console.writeln(line);
  platform::copy_to_standard_error(line);
  exit_with_code(exit_output_failed);
}

void refuse_output_file(platform::Console& console, const char* kind, const std::string& name) {
  if (std::string why = output_refusal(name); !why.empty()) end_with_unwritten_file(console, kind, name, why);
}

}  // namespace control
