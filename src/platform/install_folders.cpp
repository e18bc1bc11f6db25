#include "platform/install_folders.h"

#include <filesystem>
#include <system_error>

namespace platform {

std::string installed_data_folder() {
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  // Without /proc, the folder the build was configured to install into.
  if (error) return KORVEL_INSTALLED_DATA;
  return (self.parent_path() / KORVEL_DATA_FROM_BIN).lexically_normal().string();
}

}  // namespace platform
