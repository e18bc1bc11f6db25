/*
 * Pins down the exact text of each trace writer, including padding, column widths and blank lines.
 * It does this by writing into a temporary file and comparing the whole file read back.
 */
#include "map/map_trace.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "map/laid_out_column.h"

namespace map {
namespace {

// Writes through a TextWriter into a scratch file and reads it back.
template <typename Write>
std::string written(Write write) {
  // The process id keeps concurrently running test binaries from sharing one scratch file.
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("map-trace-" + std::to_string(getpid()) + ".txt");
  {
    platform::TextWriter out;
    EXPECT_TRUE(out.create(path.string()));
    write(out);
    // Closing inside the block flushes the writer before the file is read back.
    out.close();
  }
  std::ifstream in(path);
  std::stringstream all;
  all << in.rdbuf();
  std::filesystem::remove(path);
  return all.str();
}

TEST(MapTrace, ContourTableFromTheTopOfTheAxisDown) {
  // Two contours give samples 0..3. Levels 0.1 and 1 print as log10 values -1.0 and 0.0, and only
  // the two contour rows show marks.
  MapState state = start_map(testing::test_grid(10, 2));  // levels 0.1 and 1
  state.samples[3] = {-2, 12, 1e-20, false, false};
  state.samples[2] = {-3.4, 8, 1e-20, false, false};
  state.samples[1] = {-4.6, 6, 2.5e-3, true, true};
  state.samples[0] = {-6, 0, 1e-20, false, false};
  state.marks[2] = 0.65432;
  state.marks[1] = 0.35;
  EXPECT_EQ(written([&](platform::TextWriter& out) { write_contour_table(out, state); }),
            "[c]   LgCntr    C'mark     stress    rate        visible field\n"
            "  3     --limit--          -2.000  1.000E-0020 Invisible phn_drag\n"
            "  2      0.0    0.65432    -3.400  1.000E-0020 Invisible plc_ht  \n"
            "  1     -1.0    0.35000    -4.600  2.500E-0003   Visible b_diff  \n"
            "  0     --limit--          -6.000  1.000E-0020 Invisible NULL    \n"
            "\n");
}

TEST(MapTrace, BoundaryTableMarksBracketsWiderThanOneStep) {
  BoundaryTable table;
  table.count = 3;
  table.record[1] = {-4.25, 8, -4.5, 6, -4.375};
  table.record[2] = {-3.0, 12, -3.5, 8, -3.25};  // exactly one step of 0.5
  table.record[3] = {-2.0, 3, -2.75, 12, -2.375};
  // With step 0.5 the widths are 0.25/0.5 = 0.5, 0.5/0.5 = 1.0 and 0.75/0.5 = 1.5. Only the last
  // exceeds one step and gets FIX !.
  EXPECT_EQ(written([&](platform::TextWriter& out) { write_boundary_table(out, table, 0.5); }),
            "\n"
            "Boundary# 1 b_diff  : plc_ht     -4.500   -4.250   -4.375    0.500\n"
            "Boundary# 2 plc_ht  : phn_drag   -3.500   -3.000   -3.250    1.000\n"
            "Boundary# 3 phn_drag: +error+    -2.750   -2.000   -2.375    1.500 FIX !\n");
}

// A width of 0 prints the count right after the equals sign, with no padding.
TEST(MapTrace, EndOfTheMap) {
  EXPECT_EQ(written([](platform::TextWriter& out) { write_rate_count(out, 8642); }),
            "\nSRcount =8642\n");
}

}  // namespace
}  // namespace map
