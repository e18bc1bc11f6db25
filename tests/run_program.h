// Runs a built program as a user's script would: in a folder of its own,
// with its keys on standard input and its output captured.
#pragma once

#include <string>
#include <vector>

namespace e2e {

struct RunResult {
  int exit_code = -1;  // 128 + signal number when a signal ended it
  std::string out;     // standard output
  std::string err;     // standard error
};

// Runs `program` with `args` in `folder`, standard input read from `input`.
// A run that takes longer than `timeout_seconds` is killed.
RunResult run_program(const std::string& program, const std::vector<std::string>& args,
                      const std::string& input, const std::string& folder,
                      int timeout_seconds = 60);

// A fresh empty folder, removed with everything in it at the end of a test.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  void write(const std::string& name, const std::string& content) const;
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;
  // Copies a file of another folder into this one.
  void copy_in(const std::string& source, const std::string& name) const;
  // Every name in the folder, sorted.
  std::vector<std::string> names() const;

 private:
  std::string path_;
};

#ifdef DATA_DIR
// A folder holding copies of the shipped data files, as a user's does.
struct DataFolder : TempFolder {
  DataFolder() {
    copy_in(std::string(DATA_DIR) + "/matlpars.dat", "matlpars.dat");
    copy_in(std::string(DATA_DIR) + "/matlrefs.dat", "matlrefs.dat");
  }
};
#endif

// The lines of a text, without their line ends.
std::vector<std::string> lines_of(const std::string& text);

}  // namespace e2e
