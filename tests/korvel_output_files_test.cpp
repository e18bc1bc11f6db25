// Where the map program's output files go: the plot, data and figure files
// and the input-data listing (/w:), written into pipes and devices where
// they stand, to the standard output as "-", never over a read-only file
// or one of the program's own data files, under any name the folder takes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "run_program.h"

namespace {

namespace fs = std::filesystem;
using e2e::RunResult;

using e2e::DataFolder;

RunResult korvel(const DataFolder& folder, std::vector<std::string> options) {
  options.insert(options.begin(), {"COPPER", "/f"});
  return e2e::run_program(KORVEL_BIN, options, "", folder.path());
}

// The screen's text as lines of any length: the 80-column console wraps a
// long one.
std::string unwrapped(std::string text) {
  std::erase(text, '\n');
  return text;
}

std::string shipped(const char* name) {
  std::stringstream bytes;
  bytes << std::ifstream(std::string(DATA_DIR) + "/" + name, std::ios::binary).rdbuf();
  return bytes.str();
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
bool starts_with(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

const char kListingStart[] = "      KORVEL v0.89 (05 Dec 1991)\n";
const char kCsvStart[] = "t_over_tm,t_k,sigma_over_mu,";

// What a reader of the FIFO gets while `run` runs: the reading end is
// opened first, without waiting for a writer, and emptied until the run has
// ended.
std::string read_fifo_during(const std::string& fifo, const std::function<void()>& run) {
  const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  std::atomic<bool> done = false;
  std::thread runner([&] {
    run();
    done = true;
  });
  std::string bytes;
  char buffer[65536];
  for (bool finished = false; !finished;) {
    finished = done;  // taken before the last emptying: nothing written is missed
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<size_t>(n));
    if (!finished) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  runner.join();
  ::close(fd);
  return bytes;
}

// A FIFO named as an output file is written into, not replaced: its reader
// gets the whole file, and nothing else.
TEST(KorvelOutputFiles, APipeGetsTheFileWhereItStands) {
  struct Case {
    const char* option;
    const char* fifo;
    const char* start;  // what the reader's bytes begin with
  } cases[] = {
      {"--data=p.csv", "p.csv", kCsvStart},
      {"--plot=p.png", "p.png", "\x89PNG"},
      {"--figure=p.svg", "p.svg", "<?xml"},
      {"/w:p.lst", "p.lst", kListingStart},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    DataFolder folder;
    ASSERT_EQ(::mkfifo(folder.file(c.fifo).c_str(), 0644), 0);
    RunResult run;
    const std::string received = read_fifo_during(folder.file(c.fifo), [&] { run = korvel(folder, {c.option}); });
    EXPECT_EQ(run.exit_code, 0) << run.out;
    EXPECT_TRUE(starts_with(received, c.start)) << received.substr(0, 80);
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(folder.file(c.fifo))));
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"matlpars.dat", "matlrefs.dat", c.fifo}));
  }
}

// A link to a device, or to the program's own standard output (as
// /dev/stdout is), stays: the file goes where it leads.
TEST(KorvelOutputFiles, ALinkToADeviceOrTheStandardOutputStays) {
  struct Case {
    const char* option;
    const char* link;
    const char* to;
    const char* on_screen;  // what the standard output then holds, or nullptr
  } cases[] = {
      {"--data=null.csv", "null.csv", "/dev/null", nullptr},
      {"--plot=null.png", "null.png", "/dev/null", nullptr},
      {"--data=out.csv", "out.csv", "/proc/self/fd/1", kCsvStart},
      {"/w:out.lst", "out.lst", "/proc/self/fd/1", kListingStart},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    DataFolder folder;
    fs::create_symlink(c.to, folder.file(c.link));
    const RunResult run = korvel(folder, {c.option});
    EXPECT_EQ(run.exit_code, 0) << run.out;
    EXPECT_TRUE(fs::is_symlink(folder.file(c.link)));
    if (c.on_screen) {
      EXPECT_TRUE(contains(run.out, c.on_screen));
      EXPECT_TRUE(contains(run.out, "KORVEL")) << "the screen's text is kept";
    }
  }
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// "-" is the standard output: the numbers and the listing go there alone,
// and the screen's text goes to standard error.
TEST(KorvelOutputFiles, DashIsTheStandardOutput) {
  DataFolder folder;
  ASSERT_EQ(korvel(folder, {"--data=copper.csv"}).exit_code, 0);
  const std::string csv = folder.read("copper.csv");

  RunResult run = korvel(folder, {"--data=-"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_TRUE(run.out == csv) << run.out.substr(0, 200);
  EXPECT_TRUE(contains(run.err, "KORVEL")) << "the screen";

  run = korvel(folder, {"/w:-", "--data=-"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_TRUE(starts_with(run.out, kListingStart)) << run.out.substr(0, 200);
  EXPECT_TRUE(contains(run.out, "INPUT  PARAMETERS for  COPPER"));
  const size_t numbers = run.out.find(kCsvStart);
  ASSERT_NE(numbers, std::string::npos);
  EXPECT_TRUE(run.out.substr(numbers) == csv) << "the listing first, then the numbers";
  EXPECT_FALSE(contains(run.err, kCsvStart));
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"copper.csv", "matlpars.dat", "matlrefs.dat"}));

  // A plot or figure file's format comes from its name's ending: "-" has none.
  run = korvel(folder, {"--plot=-"});
  EXPECT_EQ(run.exit_code, 7);
  EXPECT_TRUE(contains(run.out, "--plot=-: the plot file's name must end in .png or .svg"));
}

// A file without any write bit is refused, root or not, before the map:
// a line naming it, exit code 4, the file as it was.
TEST(KorvelOutputFiles, ARefusedReadOnlyFileStaysAsItWas) {
  struct Case {
    const char* option;
    const char* file;
    const char* line;
  } cases[] = {
      {"--plot=ro.png", "ro.png", "Cannot write the plot file \"ro.png\": it is read-only"},
      {"--data=ro.csv", "ro.csv", "Cannot write the data file \"ro.csv\": it is read-only"},
      {"--figure=ro.pdf", "ro.pdf", "Cannot write the figure file \"ro.pdf\": it is read-only"},
      {"/w:ro.lst", "ro.lst", "Cannot write the listing file \"ro.lst\": it is read-only"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    DataFolder folder;
    folder.write(c.file, "kept\n");
    ASSERT_EQ(::chmod(folder.file(c.file).c_str(), 0444), 0);
    const RunResult run = korvel(folder, {c.option});
    EXPECT_EQ(run.exit_code, 4);
    EXPECT_TRUE(contains(unwrapped(run.out), c.line)) << run.out;
    EXPECT_TRUE(folder.read(c.file) == "kept\n");
    EXPECT_EQ(fs::status(folder.file(c.file)).permissions(), static_cast<fs::perms>(0444));
    EXPECT_EQ(folder.names().size(), 3u);
  }
}

// A file that is replaced keeps its permissions and, where the program may
// give it (root may), its owner.
TEST(KorvelOutputFiles, AReplacedFileKeepsItsModeAndOwner) {
  DataFolder folder;
  const bool root = ::geteuid() == 0;
  for (const char* file : {"shared.csv", "shared.png", "shared.lst"}) {
    folder.write(file, "old\n");
    ASSERT_EQ(::chmod(folder.file(file).c_str(), 0640), 0);
    if (root) {
      ASSERT_EQ(::chown(folder.file(file).c_str(), 1234, 1235), 0);
    }
  }
  ASSERT_EQ(korvel(folder, {"--data=shared.csv", "--plot=shared.png", "/w:shared.lst"}).exit_code, 0);
  for (const char* file : {"shared.csv", "shared.png", "shared.lst"}) {
    SCOPED_TRACE(file);
    struct stat info {};
    ASSERT_EQ(::stat(folder.file(file).c_str(), &info), 0);
    EXPECT_NE(folder.read(file), "old\n");
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    if (root) {
      EXPECT_EQ(info.st_uid, 1234u);
      EXPECT_EQ(info.st_gid, 1235u);
    }
  }
}

// The program's own data files are never an output file: by name in any
// case, by a path, by a link or a second name, before anything is written.
TEST(KorvelOutputFiles, TheDataFilesAreRefusedAsOutputFiles) {
  struct Case {
    const char* option;
    const char* line;
  } cases[] = {
      {"/w:matlpars.dat", "Cannot write the listing file \"matlpars.dat\": it is the data file matlpars.dat"},
      {"/w:./MATLREFS.DAT", "Cannot write the listing file \"./MATLREFS.DAT\": it is the data file matlrefs.dat"},
      {"/w:matlpars.bak", "Cannot write the listing file \"matlpars.bak\": it is the data file matlpars.BAK"},
      {"/w:pars.lnk", "Cannot write the listing file \"pars.lnk\": it is the data file matlpars.dat"},
      {"/w:tmp.lnk", "Cannot write the listing file \"tmp.lnk\": it is the data file matlpars.TMP"},
      {"--data=matlpars.dat", "Cannot write the data file \"matlpars.dat\": it is the data file matlpars.dat"},
      {"--data=sub/../matlrefs.TMP",
       "Cannot write the data file \"sub/../matlrefs.TMP\": it is the data file matlrefs.TMP"},
      {"--data=second.csv", "Cannot write the data file \"second.csv\": it is the data file matlrefs.dat"},
      {"--plot=pars.png", "Cannot write the plot file \"pars.png\": it is the data file matlpars.dat"},
      {"--figure=refs.svg", "Cannot write the figure file \"refs.svg\": it is the data file matlrefs.dat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    DataFolder folder;
    fs::create_directory(folder.file("sub"));
    fs::create_symlink("matlpars.dat", folder.file("pars.lnk"));
    fs::create_symlink("matlpars.TMP", folder.file("tmp.lnk"));
    fs::create_symlink("matlpars.dat", folder.file("pars.png"));
    fs::create_symlink("./matlrefs.dat", folder.file("refs.svg"));
    fs::create_hard_link(folder.file("matlrefs.dat"), folder.file("second.csv"));
    const std::vector<std::string> names = folder.names();
    const RunResult run = korvel(folder, {"/w:listing.lst", c.option});
    EXPECT_EQ(run.exit_code, 4);
    EXPECT_TRUE(contains(unwrapped(run.out), c.line)) << run.out;
    EXPECT_TRUE(folder.read("matlpars.dat") == shipped("matlpars.dat"));
    EXPECT_TRUE(folder.read("matlrefs.dat") == shipped("matlrefs.dat"));
    EXPECT_EQ(folder.names(), names) << "nothing written, no .BAK";
  }
}

// A name as long as the folder takes is written: the temporary name beside
// it is then a short one.
TEST(KorvelOutputFiles, ANameAsLongAsTheFolderTakesIsWritten) {
  DataFolder folder;
  const std::string stem(247, 'c');
  const RunResult run =
      korvel(folder, {"--plot=" + stem + ".png", "--data=" + stem + ".csv", "--figure=" + stem + ".svg"});
  EXPECT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(starts_with(folder.read(stem + ".png"), "\x89PNG"));
  EXPECT_TRUE(starts_with(folder.read(stem + ".csv"), kCsvStart));
  EXPECT_TRUE(starts_with(folder.read(stem + ".svg"), "<?xml"));
  EXPECT_EQ(folder.names().size(), 5u) << "no temporary file left";
}

// No program writes over a data file, whatever output it is: korvshell's
// listing (read-only or not, for root too), the diagnostic file of korv and
// of korvel-diag through a link named debug.txt. A line names the file,
// the run ends with code 4 before anything is written.
TEST(KorvelOutputFiles, NoProgramWritesADataFile) {
  struct Case {
    const char* what;
    const char* program;
    std::vector<std::string> args;
    const char* debug_link;  // debug.txt is a link to this, or nothing
    mode_t data_mode;
    const char* line;
  } cases[] = {
      {"korvshell's listing", KORVSHELL_BIN, {"/w:matlpars.dat"}, nullptr, 0644,
       "Cannot write the listing file \"matlpars.dat\": it is the data file matlpars.dat"},
      {"korvshell's listing, the data file read-only", KORVSHELL_BIN, {"/w:matlpars.dat"}, nullptr, 0444,
       "Cannot write the listing file \"matlpars.dat\": it is the data file matlpars.dat"},
      {"korvshell's listing by a link", KORVSHELL_BIN, {"/w:refs.lst"}, nullptr, 0644,
       "Cannot write the listing file \"refs.lst\": it is the data file matlrefs.dat"},
      {"korv's diagnostic file", KORV_BIN, {"COPPER", "/f", "/s-"}, "matlpars.dat", 0644,
       "Cannot write the diagnostic file \"debug.txt\": it is the data file matlpars.dat"},
      {"korvel-diag's diagnostic file", KORVEL_DIAG_BIN, {"COPPER", "/f", "/s-"}, "./matlrefs.dat", 0644,
       "Cannot write the diagnostic file \"debug.txt\": it is the data file matlrefs.dat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DataFolder folder;
    fs::create_symlink("matlrefs.dat", folder.file("refs.lst"));
    if (c.debug_link) fs::create_symlink(c.debug_link, folder.file("debug.txt"));
    for (const char* data : {"matlpars.dat", "matlrefs.dat"})
      ASSERT_EQ(::chmod(folder.file(data).c_str(), c.data_mode), 0);
    const std::vector<std::string> names = folder.names();
    const RunResult run = e2e::run_program(c.program, c.args, "q", folder.path());
    EXPECT_EQ(run.exit_code, 4);
    EXPECT_TRUE(contains(unwrapped(run.out), c.line)) << run.out;
    EXPECT_TRUE(folder.read("matlpars.dat") == shipped("matlpars.dat"));
    EXPECT_TRUE(folder.read("matlrefs.dat") == shipped("matlrefs.dat"));
    EXPECT_EQ(folder.names(), names);
  }
}

// A listing already under the name stays as it was until the new one is
// whole: a run ended before its map (end of input, Escape at the first
// screen) leaves it alone, and no temporary file behind; korvshell, whose
// listing is made at once, replaces it whole.
TEST(KorvelOutputFiles, AListingStaysUntilTheNewOneIsWhole) {
  const std::string old_listing = "the whole listing of an earlier run\n";
  struct Case {
    const char* what;
    const char* program;
    std::vector<std::string> args;
    const char* keys;
    const char* listing;  // what the file holds afterwards; nullptr: as it was
  } cases[] = {
      {"korvel, end of input at the menu", KORVEL_BIN, {"/w:old.lst"}, "", nullptr},
      {"korvel, Escape at the menu", KORVEL_BIN, {"/w:old.lst"}, "\x1b", nullptr},
      {"korv, end of input at the menu", KORV_BIN, {"/w:old.lst"}, "", nullptr},
      {"korvel-diag, end of input at the menu", KORVEL_DIAG_BIN, {"/w:old.lst"}, "", nullptr},
      {"korvshell", KORVSHELL_BIN, {"/w:old.lst"}, "q", "...Attempting to open file:\"old.lst\"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DataFolder folder;
    folder.write("old.lst", old_listing);
    std::vector<std::string> names = folder.names();
    e2e::run_program(c.program, c.args, c.keys, folder.path());
    EXPECT_EQ(folder.read("old.lst"), c.listing ? c.listing : old_listing);
    std::erase(names, "debug.txt");
    std::vector<std::string> after = folder.names();
    std::erase(after, "debug.txt");
    EXPECT_EQ(after, names) << "no temporary file left";
  }
}

// A link in a folder that anyone may write to and that has the sticky bit
// (as /tmp), owned by another user, is not followed by any output of any
// program, as the system would not follow it: a line names the link, the
// run ends with code 4, and the private file it leads to stays as it was;
// through a dangling link nothing is made. Only root can give a link to
// another user, so the test needs root.
TEST(KorvelOutputFiles, AnotherUsersLinkInASharedFolderIsNotFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a link to another user needs root";
  struct Case {
    const char* what;
    const char* program;
    std::vector<std::string> args;
    const char* link;  // in shared/
    const char* kind;  // of the refusal line; nullptr for linesort's
  } cases[] = {
      {"plot file", KORVEL_BIN, {"COPPER", "/f", "--plot=shared/map.png"}, "map.png", "plot"},
      {"data file", KORVEL_BIN, {"COPPER", "/f", "--data=shared/map.csv"}, "map.csv", "data"},
      {"figure file", KORVEL_BIN, {"COPPER", "/f", "--figure=shared/map.svg"}, "map.svg", "figure"},
      {"listing file", KORVEL_BIN, {"COPPER", "/f", "/w:shared/map.lst"}, "map.lst", "listing"},
      {"korv's listing file", KORV_BIN, {"COPPER", "/f", "/w:shared/map.lst"}, "map.lst", "listing"},
      {"korvshell's listing file", KORVSHELL_BIN, {"/w:shared/map.lst"}, "map.lst", "listing"},
      {"linesort's output", LINESORT_BIN, {"in.txt", "shared/sorted.txt"}, "sorted.txt", nullptr},
  };
  for (const Case& c : cases) {
    for (const bool dangling : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (dangling ? ", a dangling link" : ", a link to a file"));
      DataFolder folder;
      folder.write("in.txt", "b\na\n");
      fs::create_directory(folder.file("private"));
      fs::permissions(folder.file("private"), fs::perms::owner_all);
      folder.write("private/secret", "kept\n");
      ASSERT_EQ(::chmod(folder.file("private/secret").c_str(), 0600), 0);
      fs::create_directory(folder.file("shared"));
      fs::permissions(folder.file("shared"), fs::perms::all | fs::perms::sticky_bit);
      const std::string link = std::string("shared/") + c.link;
      fs::create_symlink(folder.file(dangling ? "private/made" : "private/secret"), folder.file(link));
      ASSERT_EQ(::lchown(folder.file(link).c_str(), 65534, 65534), 0);
      const RunResult run = e2e::run_program(c.program, c.args, "n\n\n", folder.path());
      EXPECT_EQ(run.exit_code, 4);
      const std::string why = ": the link \"" + link + "\" in a shared folder is another user's";
      const std::string line = c.kind ? "Cannot write the " + std::string(c.kind) + " file \"" + link + "\"" + why
                                      : "Could not create " + link + why;
      EXPECT_TRUE(contains(unwrapped(run.out), line)) << run.out;
      EXPECT_EQ(folder.read("private/secret"), "kept\n");
      EXPECT_FALSE(folder.exists("private/made"));
      EXPECT_EQ(fs::directory_iterator(folder.file("shared"))->path().filename(), c.link) << "the link alone";
    }
  }
}

}  // namespace

// A listing that cannot be written once the map is drawn (here, a full
// device) is a run-time error, as every failed write of it is.
TEST(KorvelOutputFiles, AListingOnAFullDeviceEndsAsAWriteError) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  DataFolder folder;
  RunResult r = e2e::run_program(KORVEL_BIN, {"COPPER", "/f", "/w:/dev/full"}, "", folder.path());
  EXPECT_EQ(r.exit_code, 101) << r.out;
  EXPECT_NE(r.out.find("File read/write error"), std::string::npos) << r.out;
}
