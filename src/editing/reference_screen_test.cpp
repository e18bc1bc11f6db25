// The reference screen of COPPER read from the shipped data files.
#include <gtest/gtest.h>

#include "editing/edit_screens.h"
#include "editing/reference_screen.h"
#include "editing/test_support.h"

namespace editing {
namespace {

using namespace testing_support;

class ReferenceScreenTest : public ::testing::Test {
 protected:
  DataDirectory files;
  material::MaterialDataSet data = files.read("COPPER");
};

TEST_F(ReferenceScreenTest, ShowsTheTextAndLeavesItWhenNotEdited) {
  // The script ends on n, the answer that declines editing; keys_used_up then shows that no
  // further key was asked for.
  Session session(kPgDn + "Q" + "n");
  edit_references(session.context, data);
  EXPECT_EQ(session.row(2), padded(" KORVEL  REFERENCE DESCRIPTION FOR COPPER"));
  EXPECT_EQ(session.row(4), padded("Fcc, IMC 11. FA = Frost and Ashby, \"Deformation-Mechanism"));
  EXPECT_EQ(session.row(16), padded("LatErg (unused for fcc), Phnon, Eltrn, DffCt. PhsCh = Tm."));
  EXPECT_EQ(session.row(17), padded(""));
  EXPECT_EQ(session.foreground(1, 4), platform::light_grey);
  // Row 16 is 4 + 12, the last filled line, which is why row 17 is blank.
  EXPECT_EQ(data.reference.last_row, 12);
  EXPECT_TRUE(files.files_unchanged());
  EXPECT_TRUE(session.keys_used_up());
}

TEST_F(ReferenceScreenTest, EditsUntilFinishedAndSavesTheBlockAtTheEnd) {
  // Two rounds in the editor, then finished and saved.
  Session session("y" + std::string("Cu") + kAltW + "n" + repeat(kDown, 15) + "Added row" + kAltW +
                  "y" + "y");
  platform::TextWriter diagnostic;
  ASSERT_TRUE(diagnostic.create("debug.txt"));
  session.context.diagnostic_file = &diagnostic;
  edit_references(session.context, data);
  diagnostic.close();

  EXPECT_EQ(data.reference.last_row, 15);
  // The screen shown last holds the edited text.
  EXPECT_EQ(session.row(4, 1, 12), "Cuc, IMC 11.");  // typing overwrites
  EXPECT_EQ(session.row(19), padded("Added row"));

  std::string block = kEsc + "COPPER\n";
  // Each text row is 61 cells after the skipped element 0, so row r spans cells r*61+1 to r*61+61;
  // the block is Esc, the name, rows 0..15, then Esc.
  for (int row = 0; row <= 15; ++row)
    block += std::string(data.reference.cells.begin() + row * 61 + 1,
                         data.reference.cells.begin() + row * 61 + 62) + "\n";
  block += kEsc + "\n";
  const std::string saved = read_file_bytes("matlrefs.dat");
  ASSERT_GT(saved.size(), block.size());
  EXPECT_EQ(saved.substr(saved.size() - block.size()), block);
  // The only COPPER header is at the start of the final block, so the earlier copy no longer
  // appears.
  EXPECT_EQ(saved.find(kEsc + "COPPER\n"), saved.size() - block.size());  // moved to the end
  EXPECT_EQ(read_file_bytes("matlrefs.BAK"), files.references);
  // The diagnostic file receives exactly the same block as the references file.
  EXPECT_EQ(read_file_bytes("debug.txt"), block);
  EXPECT_EQ(read_file_bytes("matlpars.dat"), files.parameters);
}

TEST_F(ReferenceScreenTest, DecliningTheSaveKeepsTheEditInMemoryOnly) {
  // y edits, Cu overwrites, Alt-W leaves, y finished, n declines the save.
  Session session("yCu" + kAltW + "yn");
  edit_references(session.context, data);
  // The first row read Fcc, so overwriting two cells leaves Cuc.
  EXPECT_EQ(data.reference.at(0, 1), 'C');
  EXPECT_EQ(data.reference.at(0, 2), 'u');
  EXPECT_EQ(data.reference.at(0, 3), 'c');
  EXPECT_EQ(session.context.last_key, 'n');
  EXPECT_TRUE(files.files_unchanged());
  EXPECT_EQ(session.console.wherey(), 2);
}

}  // namespace
}  // namespace editing
