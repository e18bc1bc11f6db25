#include "material/file_lines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/files.h"
#include "platform/process.h"

namespace material {
namespace {

bool is_separator(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::vector<FileLine> split_lines(std::string_view bytes) {
  std::vector<FileLine> lines;
  lines.reserve(static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
  size_t start = 0;
  while (start < bytes.size()) {
    // A plain scan: find_first_of looks each byte up in the set of two.
    size_t end = start;
    while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r') ++end;
    if (end == bytes.size()) {
      lines.push_back({std::string(bytes.substr(start)), ""});
      break;
    }
    size_t next = end + 1;
    if (bytes[end] == '\r' && next < bytes.size() && bytes[next] == '\n') ++next;
    lines.push_back({std::string(bytes.substr(start, end - start)),
                     std::string(bytes.substr(end, next - end))});
    start = next;
  }
  return lines;
}

bool read_file(const std::string& name, std::string& bytes) {
  bytes.clear();
  if (name.empty()) return false;
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // A directory opens on this system but is no file to read.
  struct stat info {};
  const bool known = fstat(fd, &info) == 0;
  if (known && S_ISDIR(info.st_mode)) {
    ::close(fd);
    return false;
  }
  const bool read = platform::read_all(fd, bytes, known && info.st_size > 0 ? static_cast<size_t>(info.st_size) : 0);
  ::close(fd);
  if (!read) {
    bytes.clear();
    throw platform::RuntimeError{platform::error_disk_read};
  }
  return true;
}

std::optional<std::string> read_data_file(const std::string& name) {
  std::string bytes;
  if (!read_file(name, bytes)) return std::nullopt;
  return bytes;
}

std::string cut_at_word(std::string_view text, size_t limit) {
  if (text.size() <= limit) return std::string(text);
  size_t end = limit;
  if (!is_separator(text[limit]))
    while (end > 0 && !is_separator(text[end - 1])) --end;
  return std::string(text.substr(0, end));
}

std::string line_as_read(const FileLine& line) {
  return cut_at_word(line.text, platform::kMaxLineLength);
}

void append_copy(std::string& out, const FileLine& line) {
  // A CR line end and the LF of an empty line after it would read as one
  // CR LF line end, and the empty line would be lost. They meet only where
  // the line between them was left out; the empty line then ends in CR LF.
  if (line.text.empty() && line.ending == "\n" && !out.empty() && out.back() == '\r') {
    out += "\r\n";
    return;
  }
  out += line.text;
  out += line.ending;
}

void append_new_line(std::string& out, std::string_view text) {
  if (!out.empty() && out.back() != '\n' && out.back() != '\r') out += '\n';
  out += text;
  out += '\n';
}

}  // namespace material
