#include "platform/output_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace platform {
namespace {

namespace fs = std::filesystem;

struct Folder {
  fs::path path = fs::temp_directory_path() / ("output-files-" + std::to_string(getpid()));
  Folder() {
    fs::create_directories(path / "sub");
    std::ofstream(path / "file.csv") << "old";
    std::ofstream(path / "sub" / "deep.csv") << "old";
    ::mkfifo((path / "pipe").c_str(), 0644);
    fs::create_symlink("file.csv", path / "to-file");
    fs::create_symlink("sub/deep.csv", path / "to-deep");
    fs::create_symlink("to-deep", path / "to-link");
    fs::create_symlink(path / "sub" / "new.csv", path / "to-new");
    fs::create_symlink("/dev/null", path / "to-null");
    fs::create_symlink("loop-b", path / "loop-a");
    fs::create_symlink("loop-a", path / "loop-b");
  }
  ~Folder() { fs::remove_all(path); }
  std::string operator/(const std::string& name) const { return (path / name).string(); }
};

// What stands under a name decides how it is written, and where.
TEST(OutputTarget, ByWhatStandsUnderTheName) {
  Folder folder;
  struct Case {
    const char* name;
    OutputKind kind;
    const char* path;  // relative to the folder
  } cases[] = {
      {"none.csv", OutputKind::fresh, "none.csv"},
      {"missing/none.csv", OutputKind::fresh, "missing/none.csv"},
      {"file.csv", OutputKind::replaced, "file.csv"},
      {"to-file", OutputKind::replaced, "file.csv"},
      {"to-link", OutputKind::replaced, "sub/deep.csv"},
      {"to-new", OutputKind::fresh, "sub/new.csv"},
      {"pipe", OutputKind::direct, "pipe"},
      {"to-null", OutputKind::direct, "to-null"},
      {"sub", OutputKind::folder, "sub"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const OutputTarget target = examine_output(folder / c.name);
    EXPECT_EQ(target.error, 0);
    EXPECT_EQ(target.kind, c.kind);
    EXPECT_EQ(fs::path(target.path).lexically_normal(), (folder.path / c.path).lexically_normal());
    EXPECT_EQ(target.stream, -1);
    EXPECT_FALSE(target.read_only());
  }
  EXPECT_EQ(examine_output(folder / "loop-a").error, ELOOP);
  EXPECT_EQ(examine_output("").error, ENOENT);
  fs::permissions(folder.path / "file.csv", fs::perms::owner_read);
  EXPECT_TRUE(examine_output(folder / "to-file").read_only());
}

// The program's own standard error, a regular file here, by any name: it
// is written through the program's descriptor, after what that wrote, and
// stays the same file.
TEST(OutputTarget, TheProgramsOwnOutputFileIsAddedTo) {
  Folder folder;
  const int saved = ::dup(STDERR_FILENO);
  const int file = ::open((folder / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(file, 0);
  ASSERT_EQ(::write(file, "screen\n", 7), 7);
  ::dup2(file, STDERR_FILENO);
  const OutputTarget target = examine_output("/dev/stderr");
  std::string temporary;
  const int fd = open_output(target, temporary);
  const bool written = fd >= 0 && ::write(fd, "data\n", 5) == 5;
  ::close(fd);
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  ::close(file);
  EXPECT_EQ(target.kind, OutputKind::direct);
  EXPECT_EQ(target.stream, STDERR_FILENO);
  EXPECT_TRUE(written);
  EXPECT_TRUE(temporary.empty());
  EXPECT_TRUE(commit_output(target, temporary));
  std::stringstream content;
  content << std::ifstream(folder / "err.txt").rdbuf();
  EXPECT_EQ(content.str(), "screen\ndata\n");
}

TEST(OutputTarget, TheTemporaryNameFitsWhereTheNameDoes) {
  EXPECT_EQ(temporary_pattern("maps/cu.png", 255), "maps/cu.png.XXXXXX.tmp");
  EXPECT_EQ(temporary_pattern("cu.png", 255), "cu.png.XXXXXX.tmp");
  EXPECT_EQ(temporary_pattern("maps/" + std::string(244, 'n'), 255), "maps/" + std::string(244, 'n') + ".XXXXXX.tmp");
  EXPECT_EQ(temporary_pattern("maps/" + std::string(245, 'n'), 255), "maps/.XXXXXX.tmp");
  EXPECT_EQ(temporary_pattern(std::string(255, 'n'), 255), ".XXXXXX.tmp");
}

// The temporary names given beside a name, which a later run may remove as
// leftovers: no other name.
TEST(OutputTarget, KnowsTheTemporaryNamesOfAName) {
  struct Case {
    const char* what;
    const char* file;
    bool temporary;
  } cases[] = {
      {"beside the name", "out.txt.a1B2c3.tmp", true},
      {"the short hidden one", ".Zz9y8X.tmp", true},
      {"the name itself", "out.txt", false},
      {"another name's", "other.txt.a1B2c3.tmp", false},
      {"five letters", "out.txt.a1B2c.tmp", false},
      {"a sign among the letters", "out.txt.a1B2-3.tmp", false},
      {"another ending", "out.txt.a1B2c3.bak", false},
      {"no dot before the letters", "out.txta1B2c3.tmp", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_temporary_name(c.file, "out.txt"), c.temporary) << c.what;
}

// Opened for writing: a folder and a read-only file are refused with the
// reason; a new file is made beside the name, nothing under it until the
// commit.
TEST(OutputTarget, OpensANewFileBesideTheNameAndRefusesWhatItMayNotWrite) {
  Folder folder;
  std::string temporary;
  EXPECT_EQ(open_output(examine_output(folder / "sub"), temporary), -1);
  EXPECT_EQ(errno, EISDIR);
  fs::permissions(folder.path / "file.csv", fs::perms::owner_read);
  const OutputTarget read_only = examine_output(folder / "file.csv");
  EXPECT_EQ(open_output(read_only, temporary), -1);
  EXPECT_EQ(output_error_text(read_only, errno), "it is read-only");

  const OutputTarget fresh = examine_output(folder / "to-new");
  const int fd = open_output(fresh, temporary);
  ASSERT_GE(fd, 0);
  ::close(fd);
  EXPECT_EQ(fs::path(temporary).parent_path(), folder.path / "sub");
  EXPECT_FALSE(fs::exists(folder.path / "sub" / "new.csv"));
  EXPECT_TRUE(commit_output(fresh, temporary));
  EXPECT_TRUE(fs::exists(folder.path / "sub" / "new.csv"));
  EXPECT_FALSE(fs::exists(temporary));
  EXPECT_TRUE(fs::is_symlink(folder.path / "to-new"));
}

// The system's rule for links in shared folders, case by case: only a
// folder both sticky and writable by anyone guards its links.
TEST(LinkRule, FollowsInASharedFolderOnlyTheLinksOfTheUserOrTheFoldersOwner) {
  struct Case {
    const char* what;
    mode_t folder_mode;
    uid_t folder_owner, link_owner;
    bool followed;
  } cases[] = {
      {"another's link in a shared folder", 01777, 0, 65534, false},
      {"the user's own link there", 01777, 0, 1000, true},
      {"a link of the shared folder's owner", 01777, 65534, 65534, true},
      {"another's link in a folder without the sticky bit", 0777, 0, 65534, true},
      {"another's link in a sticky folder others may not write", 01775, 0, 65534, true},
      {"another's link in a private folder", 0700, 0, 65534, true},
  };
  for (const Case& c : cases) {
    struct stat folder {}, link {};
    folder.st_mode = S_IFDIR | c.folder_mode;
    folder.st_uid = c.folder_owner;
    link.st_mode = S_IFLNK | 0777;
    link.st_uid = c.link_owner;
    EXPECT_EQ(link_may_be_followed(link, folder, 1000), c.followed) << c.what;
  }
}

// A link owned by another user (nobody) in a sticky folder anyone may
// write to, leading into a private folder: it is not followed, whatever
// stands where it leads, and nothing is made or replaced there; the same
// link of this user, or in a folder without the sticky bit, is followed.
// Run as root, the test's links can be given to another user.
TEST(LinkRule, AnotherUsersLinkInASharedFolderIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a link to another user needs root";
  Folder folder;
  fs::create_directory(folder.path / "shared");
  fs::permissions(folder.path / "shared", fs::perms::all | fs::perms::sticky_bit);
  fs::create_directory(folder.path / "private");
  fs::permissions(folder.path / "private", fs::perms::owner_all);
  std::ofstream(folder.path / "private" / "secret") << "kept";
  fs::permissions(folder.path / "private" / "secret", fs::perms::owner_read | fs::perms::owner_write);
  const uid_t nobody = 65534;
  auto link = [&](const std::string& name, const fs::path& to, uid_t owner) {
    fs::create_symlink(to, folder.path / "shared" / name);
    ASSERT_EQ(::lchown((folder / ("shared/" + name)).c_str(), owner, owner), 0);
  };
  link("to-secret", folder.path / "private" / "secret", nobody);
  link("dangling", folder.path / "private" / "made", nobody);
  link("own", folder.path / "private" / "secret", 0);
  link("through-own", "to-secret", 0);  // root's link to nobody's link
  struct Case {
    const char* what;
    const char* name;
    const char* refused;  // the link named, or "" when followed
  } cases[] = {
      {"another's link to a file", "shared/to-secret", "shared/to-secret"},
      {"another's dangling link", "shared/dangling", "shared/dangling"},
      {"another's link reached through our own", "shared/through-own", "shared/to-secret"},
      {"our own link", "shared/own", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const OutputTarget target = examine_output(folder / c.name);
    EXPECT_EQ(fs::path(target.refused_link).lexically_normal(),
              *c.refused ? (folder.path / c.refused).lexically_normal() : fs::path());
    std::string temporary;
    const int fd = open_output(target, temporary);
    if (*c.refused) {
      EXPECT_EQ(fd, -1);
      EXPECT_EQ(output_error_text(target, errno),
                "the link \"" + target.refused_link + "\" in a shared folder is another user's");
      EXPECT_EQ(open_output_in_place(target, false), -1);
    } else {
      EXPECT_GE(fd, 0);
      ::close(fd);
      ::unlink(temporary.c_str());
    }
  }
  EXPECT_FALSE(fs::exists(folder.path / "private" / "made"));
  std::stringstream content;
  content << std::ifstream(folder.path / "private" / "secret").rdbuf();
  EXPECT_EQ(content.str(), "kept");
  // The same folder without its sticky bit guards nothing.
  fs::permissions(folder.path / "shared", fs::perms::sticky_bit, fs::perm_options::remove);
  EXPECT_EQ(examine_output(folder / "shared/to-secret").refused_link, "");
}

// Written where it stands: emptied or added to, never through a link at
// the last step, nothing under a temporary name.
TEST(OutputTarget, OpensInPlaceForAFileWrittenAsTheProgramRuns) {
  Folder folder;
  const OutputTarget target = examine_output(folder / "to-file");
  for (const bool append : {false, true}) {
    const int fd = open_output_in_place(target, append);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::write(fd, "new\n", 4), 4);
    ::close(fd);
  }
  std::stringstream content;
  content << std::ifstream(folder.path / "file.csv").rdbuf();
  EXPECT_EQ(content.str(), "new\nnew\n");
  EXPECT_TRUE(fs::is_symlink(folder.path / "to-file"));
  EXPECT_EQ(open_output_in_place(examine_output(folder / "sub"), false), -1);
  EXPECT_EQ(errno, EISDIR);
}

}  // namespace
}  // namespace platform
