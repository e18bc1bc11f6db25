/*
 * Tests SystemPrinter in a temporary folder of its own, with spooler scripts that record their
 * arguments and standard input in files there. The checks cover several behaviours: a spooler gets
 * each job whole, and only at end_job; spooler failures become error 160; the file channel appends
 * at each flush; the destructor hands on an unfinished job. Further tests follow how
 * find_printer_channel, and the lookup at the first job, depend on the PATH.
 */
#include "platform/printer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/process.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps tests run in parallel processes apart.
    dir_ = fs::temp_directory_path() / ("printer-test-" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  // A stand-in spooler: a shell script with the given body.
  std::string script(const std::string& name, const std::string& body) {
    const std::string file = path(name);
    std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
    // owner_all makes the script executable, which both the PATH search and posix_spawnp need.
    fs::permissions(file, fs::perms::owner_all);
    return file;
  }

  std::string contents(const std::string& name) const {
    // Binary mode keeps CR LF pairs as they were written.
    std::ifstream in(path(name), std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
  }

  fs::path dir_;
};

// Control codes, a NUL and line ends all reach the spooler untouched, as
// one job per end_job, with the command's own arguments.
TEST_F(PrinterTest, SpoolerReceivesEachJobWhole) {
  const std::string spooler =
      script("fake-lp", "echo \"$@\" >> '" + path("args") + "'\ncat >> '" + path("jobs") + "'");
  SystemPrinter printer(PrinterChannel{{spooler, "-o", "raw"}, path("unused")});
  // The NUL is appended as a char, because a string literal passed as const char* would stop
  // before it.
  const std::string bytes = std::string("\x1b@\x0f") + '\0' + "a";
  printer.write(bytes);
  printer.flush();
  EXPECT_FALSE(fs::exists(path("jobs"))) << "a spooler prints nothing before the job ends";
  printer.write_line("line");
  printer.end_job();
  EXPECT_EQ(contents("jobs"), bytes + "line\r\n");

  printer.write("second");
  printer.end_job();
  printer.end_job();  // nothing written since: no empty job
  EXPECT_EQ(contents("jobs"), bytes + "line\r\nsecond");
  // One line per spooler run shows exactly two jobs, each given the arguments that follow the
  // command name.
  EXPECT_EQ(contents("args"), "-o raw\n-o raw\n");
  EXPECT_FALSE(fs::exists(path("unused")));
}

TEST_F(PrinterTest, RefusedOrMissingSpoolerIsDeviceWriteFault) {
  // As the job cannot fit in the pipe, a spooler that quits without reading makes the write itself
  // fail, which exercises the ignored SIGPIPE.
  const std::string big(1 << 20, 'x');  // more than a pipe holds
  struct Case {
    const char* what;
    std::vector<std::string> spooler;
  };
  const Case cases[] = {
      {"reads the job and fails", {script("reads", "cat > /dev/null\nexit 1")}},
      {"fails without reading", {script("quits", "exit 3")}},
      {"does not exist", {path("no-such-spooler")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SystemPrinter printer(PrinterChannel{c.spooler, path("unused")});
    printer.write(big);
    try {
      printer.end_job();
      ADD_FAILURE() << "no error";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number, error_device_write_fault);
    }
  }
  // No failure falls back to the channel's file.
  EXPECT_FALSE(fs::exists(path("unused")));
}

TEST_F(PrinterTest, WithoutSpoolerBytesAreAppendedToTheFile) {
  // The earlier content must survive, since the file is opened for appending.
  std::ofstream(path("LPT1.PRN"), std::ios::binary) << "earlier\r\n";
  SystemPrinter printer(PrinterChannel{{}, path("LPT1.PRN")});
  printer.write("\x1b" "E");
  // With no spooler, flush appends at once.
  printer.flush();
  EXPECT_EQ(contents("LPT1.PRN"), "earlier\r\n\x1b" "E");
  printer.write_line("text");
  printer.end_job();
  EXPECT_EQ(contents("LPT1.PRN"), "earlier\r\n\x1b" "Etext\r\n");
}

TEST_F(PrinterTest, FileThatCannotBeWrittenIsARunTimeError) {
  SystemPrinter printer(PrinterChannel{{}, path("missing-dir/LPT1.PRN")});
  printer.write("x");
  // fopen fails because the folder does not exist.
  EXPECT_THROW(printer.end_job(), RuntimeError);
}

TEST_F(PrinterTest, UnfinishedJobIsHandedOnAtTheEnd) {
  const std::string spooler = script("fake-lpr", "cat >> '" + path("jobs") + "'");
  {
    // The empty file name is never used, since a spooler is set.
    SystemPrinter printer(PrinterChannel{{spooler}, ""});
    printer.write("half a listing");
  }
  // The destructor's end_job has run at the close of the block above.
  EXPECT_EQ(contents("jobs"), "half a listing");
}

TEST_F(PrinterTest, ChannelPrefersLpThenLprThenTheFile) {
  const char* saved = std::getenv("PATH");
  // The value is copied because setenv may invalidate the pointer getenv returned.
  const std::string old_path = saved ? saved : "";
  fs::create_directories(path("both"));
  fs::create_directories(path("lpr-only"));
  fs::create_directories(path("none"));
  for (const char* file : {"both/lp", "both/lpr", "lpr-only/lpr"}) script(file, "exit 0");
  // A regular file without execute permission is passed over, so this folder holds no spooler.
  std::ofstream(path("none/lp")) << "not executable";

  setenv("PATH", path("both").c_str(), 1);
  EXPECT_EQ(find_printer_channel().spooler, (std::vector<std::string>{"lp", "-o", "raw"}));
  // none comes first, but its lp is not executable, so lpr from the second entry is chosen.
  setenv("PATH", (path("none") + ":" + path("lpr-only")).c_str(), 1);
  EXPECT_EQ(find_printer_channel().spooler, (std::vector<std::string>{"lpr", "-l"}));
  setenv("PATH", path("none").c_str(), 1);
  const PrinterChannel channel = find_printer_channel();
  EXPECT_TRUE(channel.spooler.empty());
  EXPECT_EQ(channel.file_name, "LPT1.PRN");
  setenv("PATH", old_path.c_str(), 1);
}

// The printer of the programs looks along the PATH only when it has a job
// to hand on, and then finds the spooler the PATH holds by then.
TEST_F(PrinterTest, TheSpoolerIsLookedForAtTheFirstJob) {
  const char* saved = std::getenv("PATH");
  const std::string old_path = saved ? saved : "";
  fs::create_directories(path("later"));
  script("later/lp", "cat >> '" + path("jobs") + "'");
  // No spooler is on this PATH, so a lookup made now would fix the file channel.
  setenv("PATH", path("missing").c_str(), 1);
  {
    SystemPrinter printer;
    printer.flush();
    printer.end_job();  // nothing to print: nothing looked for
    // Only now does the PATH hold a spooler; a channel chosen before this point would miss it.
    setenv("PATH", (path("later") + ":" + old_path).c_str(), 1);
    printer.write("a listing");
    printer.end_job();
  }
  setenv("PATH", old_path.c_str(), 1);
  EXPECT_EQ(contents("jobs"), "a listing");
}

}  // namespace
}  // namespace platform
