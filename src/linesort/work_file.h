// The engine's work file: pages of records that do not fit in memory, at
// 64-bit byte positions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace linesort {

// The work files' names, in the current folder: SOWRK.$$$ for a run alone,
// SOWRK1.$$$ up to SOWRK999.$$$ for runs that find the names before them
// taken by other runs in the same folder.
inline constexpr char kWorkFileName[] = "SOWRK.$$$";  // the first of them
inline constexpr int kWorkFileNames = 1000;
std::string work_file_name(int n);
bool is_work_file_name(std::string_view name);

// Removes the work files of the current folder that no live run holds:
// those of killed runs. Each run holds its own from its making to its
// removal (platform/leftover_files.h).
void remove_leftover_work_files();

class WorkFile {
 public:
  WorkFile() = default;
  ~WorkFile() { remove(); }
  WorkFile(const WorkFile&) = delete;
  WorkFile& operator=(const WorkFile&) = delete;

  // Creates a work file of this run's own under the first free name: one
  // that is there already (another run's file, a link, a folder) is never
  // opened. False when no name is free or the folder takes no new file.
  bool create();
  bool created() const { return fd_ >= 0; }
  const std::string& name() const { return name_; }
  // Whole transfers only: false when not every byte went through.
  bool write_at(std::int64_t offset, const unsigned char* data, std::size_t length);
  bool read_at(std::int64_t offset, unsigned char* data, std::size_t length);
  // Deletes and closes the file, if it was created.
  void remove();

 private:
  int fd_ = -1;
  std::string name_;
};

}  // namespace linesort
