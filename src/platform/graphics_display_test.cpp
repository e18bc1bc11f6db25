/*
 * Tests the terminal picture: the kind of picture chosen from terminal variables, braille art that
 * keeps one-pixel lines and fits the terminal, the cells that words of text are placed on, texts
 * carried as characters, and the message line when the library cannot be opened. Character
 * pictures are parsed back into rows by their cursor positioning, with colour sequences skipped.
 */
#include "platform/graphics_display.h"

#include <gtest/gtest.h>

#include "platform/chafa_library.h"

#include <string>
#include <tuple>
#include <vector>

namespace platform {
namespace {

// The rows of a character picture, each as the code points written after
// its cursor positioning, colour sequences left out.
std::vector<std::u32string> picture_rows(const std::string& picture) {
  std::vector<std::u32string> rows;
  for (size_t i = 0; i < picture.size();) {
    unsigned char c = static_cast<unsigned char>(picture[i]);
    // A CSI sequence runs to its final byte in 0x40..0x7E; only cursor positioning (final H) opens
    // a new row.
    if (c == 0x1b && i + 1 < picture.size() && picture[i + 1] == '[') {
      size_t end = i + 2;
      while (end < picture.size() && (picture[end] < 0x40 || picture[end] > 0x7e)) ++end;
      if (end < picture.size() && picture[end] == 'H') rows.emplace_back();
      i = end + 1;
      continue;
    }
    // The UTF-8 length comes from the lead byte, and the mask keeps its payload bits: 0x1F for two
    // bytes, 0x0F for three, 0x07 for four.
    int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t point = length == 1 ? c : c & (0xFF >> (length + 1));
    for (int k = 1; k < length; ++k) point = (point << 6) | (picture[i + k] & 0x3F);
    // Characters before the first cursor positioning belong to no row and are dropped.
    if (!rows.empty()) rows.back() += point;
    i += length;
  }
  return rows;
}

// U+2800 itself is the empty braille cell, so it counts as having no dots.
bool has_dots(char32_t c) { return c > 0x2800 && c <= 0x28FF; }

TEST(TerminalPicture, TheTerminalDecidesTheKindOfPicture) {
  struct Case {
    const char* variable;
    PictureKind kind;
    const char* starts;  // what the picture's data begins with
  } cases[] = {
      {"TERM=xterm-256color", PictureKind::symbols, "\xe2\xa0"},
      {"TERM=xterm-kitty", PictureKind::kitty, "\x1b_Ga=T"},
      {"TERM=mlterm", PictureKind::sixels, "\x1bP"},
      {"TERM_PROGRAM=iTerm.app", PictureKind::iterm2, "\x1b]1337;File="},
  };
  Graphics g;
  // A 640x200 two-colour mode, so the image kinds are tried on a screen whose shape differs from
  // 4:3.
  g.init(driver_cga, mode_cga_hi);
  g.line(0, 100, 639, 100);
  for (const Case& c : cases) {
    std::string variable = c.variable;
    char* environment[] = {variable.data(), nullptr};
    EXPECT_EQ(picture_kind(environment), c.kind) << c.variable;
    // Searched anywhere in the picture, since cursor positioning, and for kitty the image delete,
    // come before the data.
    std::string picture = terminal_picture(g, TerminalSize{80, 25, 10, 20}, environment);
    EXPECT_NE(picture.find(c.starts), std::string::npos) << c.variable;
  }
}

TEST(TerminalPicture, CharacterArtKeepsThinLinesAndFitsTheTerminal) {
  Graphics g;
  g.init(driver_detect, 0);
  g.line(0, 240, 639, 240);  // across the middle
  g.line(0, 0, 0, 479);      // down the left edge
  std::string variable = "TERM=xterm-256color";
  char* environment[] = {variable.data(), nullptr};
  // The first size reports no cell pixels, so the default cell applies; the second reports its
  // own.
  for (TerminalSize size : {TerminalSize{80, 25, 0, 0}, TerminalSize{200, 60, 9, 18}}) {
    std::vector<std::u32string> rows = picture_rows(terminal_picture(g, size, environment));
    ASSERT_FALSE(rows.empty());
    // The last terminal row is kept free.
    EXPECT_LE(static_cast<int>(rows.size()), size.rows - 1);
    int full_rows = 0;
    for (const std::u32string& row : rows) {
      ASSERT_FALSE(row.empty());
      EXPECT_LE(static_cast<int>(row.size()), size.columns);
      EXPECT_TRUE(has_dots(row.front())) << "the left edge";
      bool full = true;
      for (char32_t c : row) full = full && has_dots(c);
      full_rows += full;
    }
    // The one-pixel line at row 240 lights a single row of dots, so exactly one row of cells is
    // braille all the way across.
    EXPECT_EQ(full_rows, 1) << "one row of cells carries the line across";
  }
}

TEST(PictureTexts, WordsGoOnTheCellsUnderTheirPixelsWithoutCoveringOneAnother) {
  Graphics g;
  g.init(driver_detect, 0);  // 640 x 480: on 80 x 60 cells, 8 pixels to a cell
  g.write_text(100, 200, "ELASTIC");
  // HIDDEN begins one cell right of ELASTIC on the same row, so its cells meet ELASTIC's and it is
  // left out.
  g.write_text(108, 200, "HIDDEN");      // over ELASTIC: left out
  g.write_text(400, 40, "d = 100.0 um");  // words; the blanks write nothing
  g.set_viewport(0, 0, 619, 479, true);
  // The characters' middles are at 604, 612 and 620; 620 is past the clip's right edge of 619, so
  // only T is cut.
  g.write_text(600, 300, "CUT");  // its last character lies outside the clip
  g.write_text(-20, 400, "LEFTMOST");  // begins off the screen

  std::vector<PictureText> texts = picture_texts(g, 80, 60);
  std::vector<std::tuple<int, int, std::string>> got;
  for (const PictureText& t : texts) got.emplace_back(t.row, t.column, t.text);
  // The numbers trace as follows: 'd = 100.0 um' at (400, 40) has its middle row at 44, giving row
  // 5, and its middle x at 448, giving column 56, so first is 50 and the words land on 50, 52, 54
  // and 60.
  EXPECT_EQ(got, (std::vector<std::tuple<int, int, std::string>>{
                     {25, 13, "ELASTIC"}, {5, 50, "d"}, {5, 52, "="}, {5, 54, "100.0"}, {5, 60, "um"},
                     {38, 75, "CU"}, {50, 0, "FTMOST"}}));
}

TEST(TerminalPicture, CharacterArtCarriesTheTextsAsCharacters) {
  Graphics g;
  g.init(driver_detect, 0);
  g.line(0, 240, 639, 240);
  g.write_text(300, 100, "DIFF-B");
  std::string variable = "TERM=xterm-256color";
  char* environment[] = {variable.data(), nullptr};
  for (TerminalSize size : {TerminalSize{80, 25, 0, 0}, TerminalSize{200, 60, 9, 18}}) {
    const std::string picture = terminal_picture(g, size, environment);
    // Found as plain characters, written after their colour sequence.
    EXPECT_NE(picture.find("DIFF-B"), std::string::npos) << size.columns;
  }
}

TEST(TerminalPicture, WithoutThePictureLibraryALineSaysWhy) {
  struct Case {
    const char* file;
    const char* reason;  // what the message says
  } cases[] = {
      {"libchafa-missing.so.0", "libchafa-missing.so.0"},
      {"libc.so.6", "no chafa_calc_canvas_geometry"},  // opens, but is another library
  };
  Graphics g;
  g.init(driver_detect, 0);
  g.line(0, 240, 639, 240);
  std::string variable = "TERM=xterm-kitty";
  char* environment[] = {variable.data(), nullptr};
  for (const Case& c : cases) {
    // Loading fails both for a file that is missing and for one that opens but lacks a needed
    // function.
    const ChafaLibrary chafa = open_chafa_library(c.file);
    EXPECT_FALSE(chafa.loaded()) << c.file;
    EXPECT_NE(chafa.error.find(c.reason), std::string::npos) << chafa.error;
    // Even a kitty TERM falls back to character art without the library.
    EXPECT_EQ(picture_kind(chafa, environment), PictureKind::symbols);
    const std::string picture = terminal_picture(chafa, g, TerminalSize{80, 25, 10, 20}, environment);
    EXPECT_NE(picture.find("The graphics screen cannot be shown on this terminal: " + chafa.error),
              std::string::npos)
        << picture;
  }
}

}  // namespace
}  // namespace platform
