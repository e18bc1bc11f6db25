#include "platform/memory.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace platform {
namespace {

// The text of a /proc file (which gives no size to go by); empty when it
// cannot be read.
std::string proc_text(const char* path) {
  std::string text;
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  read_all(fd, text);  // a failure keeps what was read
  ::close(fd);
  return text;
}

// A "Key:  value kB" figure of a /proc file's text, in bytes; 0 when absent.
std::uint64_t proc_figure(std::string_view text, std::string_view key) {
  for (size_t start = 0; start < text.size();) {
    size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    if (line.size() > key.size() && line.substr(0, key.size()) == key && line[key.size()] == ':') {
      const std::string value(line.substr(key.size() + 1));
      return std::strtoull(value.c_str(), nullptr, 10) * 1024;
    }
    start = end + 1;
  }
  return 0;
}

// What the limit of `resource` leaves of it, after what the process uses
// by the figure `used_key` of its status; the status is read only when
// there is a limit.
std::uint64_t limit_left(int resource, std::string_view used_key) {
  struct rlimit limit {};
  if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return UINT64_MAX;
  const std::uint64_t used = proc_figure(proc_text("/proc/self/status"), used_key);
  return limit.rlim_cur > used ? limit.rlim_cur - used : 0;
}

}  // namespace

MemoryReport measure_free_memory() {
  const std::string meminfo = proc_text("/proc/meminfo");
  std::uint64_t available = proc_figure(meminfo, "MemAvailable");
  if (available == 0) available = proc_figure(meminfo, "MemFree");
  std::uint64_t free = available;
  free = std::min(free, limit_left(RLIMIT_AS, "VmSize"));
  free = std::min(free, limit_left(RLIMIT_DATA, "VmData"));
  return MemoryReport{free, free};
}

}  // namespace platform
