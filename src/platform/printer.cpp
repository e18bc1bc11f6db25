/*
 * Sends print jobs out of the process. Bytes written to a SystemPrinter collect in pending_ until
 * the job ends. They then go either to a spooler command, fed through a pipe on its standard
 * input, or onto the end of the channel's file. The channel is chosen once, when it is first
 * needed, by looking along PATH for lp and then lpr. A failed append keeps the bytes for a later
 * try, while a spooler job leaves pending_ before the spooler runs.
 */
#include "platform/printer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "platform/files.h"
#include "platform/process.h"

extern char** environ;

namespace platform {
namespace {

// Whether an executable file of that name is in a directory of the PATH.
bool on_path(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string_view dirs = path;
  for (;;) {
    // find gives npos for the last entry, so min turns that into the entry's end; with PATH
    // "/bin::/usr/bin" the entries are "/bin", "" and "/usr/bin".
    size_t end = std::min(dirs.find(':'), dirs.size());
    std::string_view dir = dirs.substr(0, end);
    // An empty entry stands for the current directory.
    const std::string candidate = std::string(dir.empty() ? "." : dir) + "/" + program;
    struct stat info {};
    if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        access(candidate.c_str(), X_OK) == 0)
      return true;
    if (end == dirs.size()) return false;
    dirs.remove_prefix(end + 1);
  }
}

// Runs `command` with `input` on its standard input and its output thrown
// away; true when it ran and ended with status 0.
bool run_with_input(const std::vector<std::string>& command, std::string_view input) {
  int pipe_fds[2];
  // Both ends close on exec, and the child's dup2 gives standard input a descriptor of its own;
  // only the parent's write end then keeps the pipe open, so closing it ends the job's input.
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) return false;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);

  pid_t pid = 0;
  int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's read end is closed so that a spooler that exits without reading makes the write
  // fail instead of blocking.
  close(pipe_fds[0]);
  if (spawned != 0) {
    close(pipe_fds[1]);
    return false;
  }

  struct sigaction ignore {}, previous {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  // SIGPIPE is ignored only around the write, so a spooler that quits early turns into a failed
  // write rather than ending the process; the previous action is put back afterwards.
  sigaction(SIGPIPE, &ignore, &previous);
  bool written = write_all(pipe_fds[1], input);
  close(pipe_fds[1]);
  sigaction(SIGPIPE, &previous, nullptr);

  int status = 0;
  // A wait interrupted by a signal is retried; any other failure counts as a failed job.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return written && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

PrinterChannel find_printer_channel() {
  PrinterChannel channel;
  if (on_path("lp"))
    channel.spooler = {"lp", "-o", "raw"};
  else if (on_path("lpr"))
    channel.spooler = {"lpr", "-l"};
  return channel;
}

SystemPrinter::~SystemPrinter() {
  try {
    end_job();
  } catch (const RuntimeError&) {
    // Nobody is left to tell.
  }
}

const PrinterChannel& SystemPrinter::channel() {
  // The PATH is read at the first call only, and the result is kept.
  if (!channel_) channel_ = find_printer_channel();
  return *channel_;
}

void SystemPrinter::flush() {
  if (!pending_.empty() && channel().spooler.empty()) append_to_file();
}

void SystemPrinter::end_job() {
  if (pending_.empty()) return;
  if (channel().spooler.empty())
    append_to_file();
  else
    submit_job();
}

void SystemPrinter::append_to_file() {
  if (pending_.empty()) return;
  // channel_ is already set here, because both callers call channel() first.
  std::FILE* file = std::fopen(channel_->file_name.c_str(), "ab");
  if (!file) throw RuntimeError{error_number_for_errno(errno, true)};
  bool failed = std::fwrite(pending_.data(), 1, pending_.size(), file) != pending_.size();
  // errno is taken before fclose, which may change it; a close error is reported only when the
  // write itself succeeded.
  int err = errno;
  if (std::fclose(file) != 0 && !failed) {
    failed = true;
    err = errno;
  }
  if (failed) throw RuntimeError{error_number_for_errno(err, true)};
  // On failure pending_ is kept, so the bytes are tried again at the next end_job or in the
  // destructor.
  pending_.clear();
}

void SystemPrinter::submit_job() {
  if (pending_.empty()) return;
  // The job is given up either way: printing it twice would be worse than
  // the error the user is told about.
  std::string job;
  // Emptying pending_ before the spooler runs keeps the destructor from sending the same job again
  // after a failure.
  job.swap(pending_);
  if (!run_with_input(channel_->spooler, job)) throw RuntimeError{error_device_write_fault};
}

}  // namespace platform
