// Helpers of the material tests: a scratch directory that is the current
// directory while a test runs, files in it, and a console frame.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "material/data_set.h"
#include "platform/console.h"

namespace material::testing_support {

// Creates a fresh directory, makes it current and removes it afterwards.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    char pattern[] = "/tmp/material-test-XXXXXX";
    path_ = mkdtemp(pattern);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~ScratchDirectory() {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

inline void write_file(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

inline std::string read_file_bytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

// Copper as the shipped data file has it, every variable at its default,
// every value inside its expected range, and two rows of reference text.
inline MaterialDataSet copper() {
  MaterialDataSet data;
  data.isomechanical_class = 1;  // fcc
  data.parameters = {11,     1356,  0.54,  42.1,  0.008, 0.005,   0.1,     0.5,
                     2e-5,   197,   5e-15, 104,   1e-24, 117,     4.8,     60.6332851835993,
                     197,    2.56e-10, 1.18e-29, 6e-10, 2e-8,  1.25944584382872e-3, 0.3, 1356};
  data.variables = {0, 40, 100, 1e-6, 0.01, 0, 1, 1e-7, 10, 10, 1e-9, 1e-4, 1356, 100, 10};
  const std::string rows[] = {"Fcc, IMC 11. Values from Frost and Ashby.", "Second row."};
  for (int r = 0; r < 2; ++r)
    for (size_t c = 0; c < rows[r].size(); ++c) data.reference.at(r, static_cast<int>(c) + 1) = rows[r][c];
  data.reference.last_row = 1;
  return data;
}

}  // namespace material::testing_support
