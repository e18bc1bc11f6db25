/*
 * Tests reading, writing and replacing material blocks in the reference file, each built from a
 * byte string that split_lines cuts into lines. Helpers build blocks and expected rows. The read
 * tests check last_row and the first rows, and the replace tests compare the whole output byte for
 * byte and read it back.
 */
#include "material/reference_file.h"

#include <gtest/gtest.h>

namespace material {
namespace {

const std::string kEsc(1, kEscape);

// Row r as its 61 cells; columns are counted from 1, so row r starts at cell r * kColumns + 1.
std::string row(const ReferenceText& text, int r) {
  return std::string(&text.cells[r * ReferenceText::kColumns + 1], ReferenceText::kColumns);
}

// Pads to a full row with spaces, as the tests expect unwritten cells to read back as spaces.
std::string padded(const std::string& text) {
  return text + std::string(ReferenceText::kColumns - text.size(), ' ');
}

// Header, `lines` text lines named after the material, then terminator, each ended by a newline;
// block("LEAD", 2) is four lines.
std::string block(const std::string& name, int lines) {
  std::string bytes = kEsc + name + "\n";
  for (int i = 0; i < lines; ++i) bytes += name + " line " + std::to_string(i) + "\n";
  return bytes + kEsc + "\n";
}

TEST(ReadReferenceBlock, RowsOfTheFirstMatchingBlock) {
  // The header matches in any case and with trailing spaces. The CR of CRLF lines stays out of the
  // row, the 72-character line is cut to 61 (2 + 59), and the later COPPER block is never read.
  const std::string file = block("LEAD", 2) + kEsc + "copper  \r\n" + "short\r\n" + "\tx" +
                           std::string(70, 'y') + "\n" + kEsc + "\n" + block("COPPER", 5);
  const ReferenceText text = read_reference_block(split_lines(file), "COPPER");
  EXPECT_EQ(text.last_row, 1);
  EXPECT_EQ(row(text, 0), padded("short"));
  EXPECT_EQ(row(text, 1), "\tx" + std::string(59, 'y'));
  EXPECT_EQ(row(text, 2), padded(""));
}

TEST(ReadReferenceBlock, LastRowFollowsTheLinesRead) {
  struct Case {
    const char* what;
    std::string file;
    int last_row;
    std::string first_row;
    std::string name = "COPPER";
  };
  // 25 lines give 19 rows. Names must match as whole words, so COPPERS and ALUMINIUMS are other
  // materials.
  const Case cases[] = {
      {"19 lines", block("COPPER", 19), 18, padded("COPPER line 0")},
      {"25 lines: the first 19", block("COPPER", 25), 18, padded("COPPER line 0")},
      {"no text lines", block("COPPER", 0), 0, padded("")},
      {"header is the last line", block("LEAD", 1) + kEsc + "COPPER", 0, padded("")},
      {"no terminator at the end", kEsc + "COPPER\nonly\n", 0, padded("only")},
      {"ended by the next header", kEsc + "COPPER\na\nb\n" + block("LEAD", 3), 1, padded("a")},
      {"no block", block("LEAD", 3), 0, padded("")},
      {"a longer name is another material", block("COPPERS", 3), 0, padded("")},
      {"whose first 9 characters are no match", block("ALUMINIUMS", 3), 0, padded(""), "ALUMINIUM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ReferenceText text = read_reference_block(split_lines(c.file), c.name);
    EXPECT_EQ(text.last_row, c.last_row);
    EXPECT_EQ(row(text, 0), c.first_row);
  }
}

TEST(ReferenceBlockLines, HeaderRowsOfExactly61CharactersTerminator) {
  ReferenceText text;
  text.at(1, 1) = 'x';
  // A last_row of 1 writes two rows, the blank row 0 included.
  text.last_row = 1;
  EXPECT_EQ(reference_block_lines(text, "COPPER"),
            (std::vector<std::string>{kEsc + "COPPER", padded(""), padded("x"), kEsc}));
}

TEST(ReplaceReferenceBlock, OtherLinesStayByteForByteAndTheBlockMovesToTheEnd) {
  ReferenceText text;
  text.at(0, 1) = 'N';
  const std::string before = kEsc + "LEAD\r\nlead text\t\x01\r\n" + kEsc + "\r\n";
  const std::string stray = "a line outside any block " + std::string(300, 'z') + "\n";
  const std::string after = block("NICKEL", 2) + kEsc + "SILVER\nno line end";
  const std::string file = before + kEsc + "copper\nold\n" + kEsc + "\n" + stray + after;
  const std::string out = replace_reference_block(split_lines(file), "COPPER", text);
  // The final line, which had no line end, gets one before the new block.
  EXPECT_EQ(out, before + stray + after + "\n" + kEsc + "COPPER\n" + padded("N") + "\n" + kEsc + "\n");
}

TEST(ReplaceReferenceBlock, ABlockWithoutTerminatorDoesNotTakeTheNextMaterialWithIt) {
  // COPPER's block has no terminator and ends at LEAD's header.
  const std::string file = kEsc + "COPPER\nold 1\nold 2\n" + block("LEAD", 2);
  const std::string out = replace_reference_block(split_lines(file), "COPPER", ReferenceText{});
  EXPECT_EQ(out, block("LEAD", 2) + kEsc + "COPPER\n" + padded("") + "\n" + kEsc + "\n");
}

TEST(ReplaceReferenceBlock, AnotherMaterialsOpenBlockBeforeItKeepsItsText) {
  // LEAD's block has no terminator; COPPER's header used to end it.
  const std::string lead = kEsc + "LEAD\nlead text\n";
  const std::string loose = "loose line\n";
  // A loose line gets a terminator before it, so that it stays out of LEAD's block. A following
  // header already closes LEAD, and at the file's end nothing is added.
  const std::string cases[][2] = {
      // file after LEAD, what stands there after the save
      {block("COPPER", 1) + loose + block("NICKEL", 1), kEsc + "\n" + loose + block("NICKEL", 1)},
      {block("COPPER", 1) + block("NICKEL", 1), block("NICKEL", 1)},
      {block("COPPER", 1), ""},
      {kEsc + "COPPER\nold\n" + kEsc + "copper\nold\n" + kEsc + "\n" + loose, kEsc + "\n" + loose},
  };
  for (const auto& [after_lead, expected] : cases) {
    SCOPED_TRACE(after_lead);
    const std::vector<FileLine> file = split_lines(lead + after_lead);
    const std::string out = replace_reference_block(file, "COPPER", ReferenceText{});
    EXPECT_EQ(out, lead + expected + kEsc + "COPPER\n" + padded("") + "\n" + kEsc + "\n");
    const std::vector<FileLine> saved = split_lines(out);
    // LEAD's text reads the same before and after the save.
    EXPECT_EQ(read_reference_block(saved, "LEAD").cells, read_reference_block(file, "LEAD").cells);
  }
}

TEST(ReplaceReferenceBlock, EveryOldBlockOfTheMaterialGoesSoTheNewOneIsReadBack) {
  ReferenceText text;
  text.at(0, 1) = 'N';
  const std::string file = block("COPPER", 1) + block("LEAD", 1) + block("COPPER", 2);
  const std::string out = replace_reference_block(split_lines(file), "COPPER", text);
  EXPECT_EQ(out, block("LEAD", 1) + kEsc + "COPPER\n" + padded("N") + "\n" + kEsc + "\n");
  EXPECT_EQ(row(read_reference_block(split_lines(out), "COPPER"), 0), padded("N"));
  // Saving again changes nothing.
  EXPECT_EQ(replace_reference_block(split_lines(out), "COPPER", text), out);
}

}  // namespace
}  // namespace material
