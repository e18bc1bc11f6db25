/*
 * TempFolder makes a unique folder under the system temporary directory and removes it, with
 * everything in it, when it goes out of scope. Before removing, it gives the owner full
 * permissions on the folder itself, so a test can still remove a folder it has made read-only.
 * run_program uses a TempFolder of its own to hold the in, out and err files. The child process
 * reads from and writes to those files, and the parent reads out and err back once the child has
 * been reaped.
 */
#include "run_program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace e2e {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
  // mkdtemp replaces the XXXXXX in place, which is why it needs the string's writable buffer.
  std::string pattern = (fs::temp_directory_path() / "korvel-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

void TempFolder::write(const std::string& name, const std::string& content) const {
  std::ofstream out(file(name), std::ios::binary);
  out << content;
}

std::string TempFolder::read(const std::string& name) const {
  std::ifstream in(file(name), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool TempFolder::exists(const std::string& name) const { return fs::exists(file(name)); }

void TempFolder::copy_in(const std::string& source, const std::string& name) const {
  fs::copy_file(source, file(name), fs::copy_options::overwrite_existing);
}

std::vector<std::string> TempFolder::names() const {
  std::vector<std::string> out;
  // Only the top level is listed. Sorting makes the order repeatable, because directory_iterator
  // gives no fixed order.
  for (const auto& entry : fs::directory_iterator(path_)) out.push_back(entry.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

RunResult run_program(const std::string& program, const std::vector<std::string>& args,
                      const std::string& input, const std::string& folder, int timeout_seconds) {
  // Input and output go through files, so no pipe can fill up and block.
  TempFolder io;
  io.write("in", input);
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    if (chdir(folder.c_str()) != 0) _exit(126);
    // A failed exec ends in _exit, so io's destructor runs only in the parent, after it has read
    // back the files.
    int in = open(io.file("in").c_str(), O_RDONLY);
    int out = open(io.file("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = open(io.file("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // A timed-out run is ended by SIGALRM, and its exit code is 128 plus that signal's number.
    alarm(static_cast<unsigned>(timeout_seconds));  // survives exec: a hung run is killed
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  // The wait is retried until it succeeds, so the files are read only after the child has finished
  // writing them.
  while (waitpid(pid, &status, 0) < 0) {
  }
  RunResult result;
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = io.read("out");
  result.err = io.read("err");
  return result;
}

}  // namespace e2e
