/*
 * Checks that parse_arguments treats only arguments beginning with "--" as options, so
 * single-dash, slash and empty arguments stay file names in their order. It also checks that an
 * empty, non-digit or signed byte count, a misspelt option and a bare "--" each leave an error.
 */
#include "linesort/arguments.h"

#include <gtest/gtest.h>

namespace linesort {
namespace {

using Strings = std::vector<std::string>;

TEST(linesort_arguments, TakesOurLongOptionsOutAndLeavesEverythingElse) {
  const Arguments a = parse_arguments({"--sort-memory=4096", "in.txt", "-x", "/y", "out.txt", "more"});
  EXPECT_TRUE(a.error.empty());
  EXPECT_EQ(a.files, (Strings{"in.txt", "-x", "/y", "out.txt", "more"}));
  ASSERT_TRUE(a.sort_memory.has_value());
  EXPECT_EQ(*a.sort_memory, 4096);

  const Arguments none = parse_arguments({"in.txt", ""});
  EXPECT_EQ(none.files, (Strings{"in.txt", ""}));
  EXPECT_FALSE(none.sort_memory.has_value());
}

TEST(linesort_arguments, RefusesUnknownAndMalformedOptions) {
  for (const char* arg : {"--sort-memory=", "--sort-memory=12k", "--sort-memory=-5", "--sort-memroy=100", "--"}) {
    SCOPED_TRACE(arg);
    EXPECT_FALSE(parse_arguments({"in.txt", arg}).error.empty());
  }
}

}  // namespace
}  // namespace linesort
