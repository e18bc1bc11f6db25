#include "linesort/output_name.h"

#include <string>

#include <gtest/gtest.h>

namespace linesort {
namespace {

TEST(linesort_output_name, ProposesTheDirectoryAndBaseNameWithSrt) {
  struct Case {
    const char* input;
    const char* directory;
    const char* proposed;
  };
  const Case cases[] = {
      {"data/sub/list.txt", "/home/u", "data/sub/LIST.SRT"},
      {"list", "/home/u", "/home/u/LIST.SRT"},
      {"list", "/", "/LIST.SRT"},
      {"list.txt", "/home/u/", "/home/u/LIST.SRT"},
      {"C:\\DATA\\list.txt", "/home/u", "C:\\DATA\\LIST.SRT"},
      {"a:list.txt", "/home/u", "a:LIST.SRT"},
      {"Data/list", "/home/u", "Data/LIST.SRT"},          // the directory keeps its case
      {"old.d/list", "/home/u", "old.d/LIST.SRT"},        // a dot in a directory is no extension
      {"longername.txt", "/home/u", "/home/u/LONGERNA.SRT"},
      {"archive.tar.gz", "/home/u", "archive.TAR.SRT"},   // only the last extension goes
      {"/list.txt", "/home/u", "/home/u//LIST.SRT"},       // the first character is never a separator
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(default_output_name(c.input, c.directory), c.proposed);
  }
}

TEST(linesort_output_name, IsCutTo66Characters) {
  const std::string directory = "/" + std::string(70, 'd');
  EXPECT_EQ(default_output_name("list", directory), directory.substr(0, 66));
}

}  // namespace
}  // namespace linesort
