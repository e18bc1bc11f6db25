#include "control/init_data.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "control/exit_codes.h"
#include "control/startup.h"
#include "platform/install_folders.h"
#include "platform/io.h"

namespace control {

namespace fs = std::filesystem;

// The measured creep tests shipped beside the data files (--points=).
constexpr char kCreepTestsFile[] = "creep-tests.csv";

int copy_data_files(const std::string& from, const std::string& to, std::vector<std::string>& report) {
  const char* const names[] = {kParameterFile, kReferenceFile, kCreepTestsFile};
  // Every check before the first copy: a refusal leaves the folder as it was.
  for (const char* name : names) {
    fs::path source = fs::path(from) / name;
    fs::path target = fs::path(to) / name;
    std::error_code error;
    if (fs::symlink_status(target, error).type() != fs::file_type::not_found) {
      report.push_back(std::string(name) + " exists here already: nothing copied, nothing overwritten.");
      return exit_output_failed;
    }
    if (!fs::is_regular_file(source, error)) {
      report.push_back("The installed data file " + source.string() + " cannot be found: nothing copied.");
      return exit_output_failed;
    }
  }
  std::vector<fs::path> copied;
  for (const char* name : names) {
    fs::path source = fs::path(from) / name;
    fs::path target = fs::path(to) / name;
    std::error_code error;
    // skip_existing: a file that appeared since the check is not overwritten.
    bool done = fs::copy_file(source, target, fs::copy_options::skip_existing, error);
    if (!done || error) {
      report.push_back("Cannot copy " + source.string() + " to " + name + ": " +
                       (error ? error.message() : "it exists already") + "; nothing copied.");
      // No half set (nor half a file) is left behind.
      if (error) copied.push_back(target);
      for (const fs::path& file : copied) fs::remove(file, error);
      return exit_output_failed;
    }
    copied.push_back(target);
    report.push_back("Copied " + source.string() + " to " + name);
  }
  report.push_back("The data files are ready: try  korvel COPPER /f --plot=copper.png");
  return exit_ok;
}

void init_data() {
  std::vector<std::string> report;
  int code = copy_data_files(platform::installed_data_folder(), ".", report);
  // Straight to standard output: no screen has been drawn yet, and a long
  // folder name must not be cut at the console's 80 columns.
  for (const std::string& line : report) std::printf("%s\n", line.c_str());
  std::fflush(stdout);
  // A refusal is also for a script to catch.
  if (code != exit_ok)
    for (const std::string& line : report) platform::copy_to_standard_error(line);
  exit_with_code(code);
}

}  // namespace control
