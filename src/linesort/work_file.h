// The engine's work file: pages of records that do not fit in memory, at
// 64-bit byte positions.
#pragma once

#include <cstddef>
#include <cstdint>

namespace linesort {

// The work file's name; it lives in the current directory.
inline constexpr char kWorkFileName[] = "SOWRK.$$$";

class WorkFile {
 public:
  WorkFile() = default;
  ~WorkFile() { remove(); }
  WorkFile(const WorkFile&) = delete;
  WorkFile& operator=(const WorkFile&) = delete;

  // Creates (or empties) the file; false when that fails.
  bool create();
  bool created() const { return fd_ >= 0; }
  // Whole transfers only: false when not every byte went through.
  bool write_at(std::int64_t offset, const unsigned char* data, std::size_t length);
  bool read_at(std::int64_t offset, unsigned char* data, std::size_t length);
  // Closes and deletes the file, if it was created.
  void remove();

 private:
  int fd_ = -1;
};

}  // namespace linesort
