#include "platform/memory.h"

#include <sys/resource.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

namespace platform {
namespace {

// A "Key:  value kB" figure of a /proc file, in bytes; 0 when absent.
std::uint64_t proc_figure(const char* path, const std::string& key) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.compare(0, key.size(), key) == 0 && line.size() > key.size() && line[key.size()] == ':') {
      std::istringstream fields(line.substr(key.size() + 1));
      std::uint64_t kib = 0;
      fields >> kib;
      return kib * 1024;
    }
  }
  return 0;
}

std::uint64_t limit_left(int resource, std::uint64_t used) {
  struct rlimit limit {};
  if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return UINT64_MAX;
  return limit.rlim_cur > used ? limit.rlim_cur - used : 0;
}

}  // namespace

MemoryReport measure_free_memory() {
  std::uint64_t available = proc_figure("/proc/meminfo", "MemAvailable");
  if (available == 0) available = proc_figure("/proc/meminfo", "MemFree");
  std::uint64_t free = available;
  free = std::min(free, limit_left(RLIMIT_AS, proc_figure("/proc/self/status", "VmSize")));
  free = std::min(free, limit_left(RLIMIT_DATA, proc_figure("/proc/self/status", "VmData")));
  return MemoryReport{free, free};
}

}  // namespace platform
