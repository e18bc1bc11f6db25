/*
 * Tests the information screens by driving them from a scripted keyboard. Each time a key is asked
 * for, the keyboard copies all 25 rows of the console, so each recorded screen is a page exactly
 * as it stood while waiting. The checks read columns 10 to 70, the window inside the frame, and
 * test that the frame's bottom and left edges are still whole. The licence screens are compared
 * word for word with the licence file after all whitespace is squeezed. Control-C at the title
 * screen and the layout of the quit box are checked too.
 */
#include "control/help_screens.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "console/frame.h"
#include "control/licence_text.h"
#include "control/menus.h"
#include "platform/process.h"

namespace control {
namespace {

// The words of a text, separated by single blanks.
std::string squeeze(const std::string& text) {
  // Reading with >> splits on any whitespace, so line breaks and runs of blanks all become single
  // blanks; empty text gives "".
  std::istringstream in(text);
  std::string word, out;
  while (in >> word) out += (out.empty() ? "" : " ") + word;
  return out;
}

std::string joined(std::span<const char* const> lines) {
  std::string text;
  // The newline keeps the last word of one line from being glued to the first word of the next.
  for (const char* line : lines) text += std::string(line) + "\n";
  return squeeze(text);
}

// Returns the text from `from` up to, but not including, `to`, squeezed. If `from` is missing,
// find(to, npos) is also npos, so the result is "?".
std::string between(const std::string& text, const std::string& from, const std::string& to) {
  size_t start = text.find(from);
  size_t end = text.find(to, start);
  if (start == std::string::npos || end == std::string::npos) return "?";
  return squeeze(text.substr(start, end - start));
}

TEST(LicenceText, QuotesTheLicenceWordForWordInLinesThatFitTheScreen) {
  std::ifstream in(KORVEL_LICENCE_FILE);
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string licence = buffer.str();
  // A file that could not be read gives empty text and stops the test here, before any comparison
  // runs on it.
  ASSERT_FALSE(licence.empty());

  // Each screen's lines must equal one stretch of the licence, e.g. the warranty page runs from
  // "11. BECAUSE" up to "12. IN NO EVENT".
  EXPECT_EQ(joined(warranty_lines()), between(licence, "11. BECAUSE", "12. IN NO EVENT"));
  EXPECT_EQ(joined(copying_lines()), between(licence, "3. You may copy", "c) Accompany"));
  EXPECT_EQ(joined(copying_continued_lines()), between(licence, "c) Accompany", "The source code for"));

  // With these counts and at most 60 columns per line, each page fits inside the frame window.
  EXPECT_EQ(warranty_lines().size(), 12u);
  EXPECT_EQ(copying_lines().size(), 17u);
  EXPECT_EQ(copying_continued_lines().size(), 6u);
  for (auto lines : {warranty_lines(), copying_lines(), copying_continued_lines()})
    for (const char* line : lines) EXPECT_LE(std::string(line).size(), 60u) << line;
  for (const char* line : warranty_lines()) EXPECT_EQ(std::string(line).substr(0, 2), "  ") << line;
}

// A keyboard that types scripted keys and keeps the screen as it was each
// time a key was asked for.
class RecordingKeyboard : public platform::Keyboard {
 public:
  // Only a reference to the console is kept, so the console must outlive the keyboard.
  RecordingKeyboard(const platform::Console& console, std::string keys)
      : console_(console), keys_(std::move(keys)) {}
  int read_key() override {
    std::vector<std::string> rows;
    for (int y = 1; y <= platform::Console::kHeight; ++y) rows.push_back(console_.row_text(y));
    screens.push_back(rows);
    // Once the script runs out, 3 (control-C) is returned, so a screen that asks for extra keys
    // ends the program rather than waiting forever.
    if (next_ >= keys_.size()) return 3;
    return static_cast<unsigned char>(keys_[next_++]);
  }
  // Neither method waits, so only read_key drives the screens.
  bool key_pressed() override { return false; }
  void wait_for_key() override {}

  // Each screen as 25 rows of 80 characters; screens[i][y - 1] is row y.
  std::vector<std::vector<std::string>> screens;

 private:
  const platform::Console& console_;
  std::string keys_;
  size_t next_ = 0;
};

struct ScreenTest : ::testing::Test {
  platform::Console console;
  // Fixed date and time, so the title row shows a known date.
  platform::FixedClock clock{platform::DateTime{1992, 5, 5, 2, 9, 7, 0}};

  // Row y of the text window (columns 10..70) of a recorded screen.
  static std::string window_row(const std::vector<std::string>& screen, int y) {
    // Zero-based column 9 is screen column 10; 61 characters reach column 70.
    return screen[y - 1].substr(9, 61);
  }
  static std::string trimmed(std::string text) {
    // On an all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole row
    // is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  // The frame is whole: nothing was written past the work area.
  static bool frame_intact(const std::vector<std::string>& screen) {
    // screen[22] is row 23, the bottom border; screen[21][8] is row 22, column 9, the left border
    // next to the last text row.
    return screen[22].substr(9, 61) == std::string(61, static_cast<char>(console::box_horizontal)) &&
           screen[21][8] == static_cast<char>(console::box_vertical);
  }
};

TEST_F(ScreenTest, PagesFromTheTitleScreenFitTheirFrames) {
  // C takes the copying, warranty and help chain. The six blanks answer its six pages, so seven
  // keys in all and seven screens.
  RecordingKeyboard keyboard(console, "C      ");
  platform::Io io{console, keyboard, clock};
  Program program(io, kReleaseBuild, {});
  // No file has this name, so the scan on page 1:1 finds only DEFAULT.
  program.files.parameters = "no-such-parameter-file";
  show_title_screen(program);
  ASSERT_EQ(keyboard.screens.size(), 7u);

  struct Expected {
    const char* title_row;  // trimmed
    int row;
    const char* text;  // row `row` of the window, trimmed
  } pages[] = {
      {"          KORVEL                        5 May  1992", 21,
       "    Press   H   for help, including some useful hints"},
      {"                           COPYING", 22, "     used for software interchange; or,"},
      {"                      COPYING continued", 16, ""},
      {"                          WARRANTY", 22, "  SERVICING, REPAIR OR CORRECTION."},
      {"                      HELP  SCREEN  1:1", 21, "      Pergamon Press, Oxford, 1982."},
      {"                      HELP  SCREEN  1:2", 14, "  a really accurate map (it may take some time)."},
      {"                      HELP  SCREEN  1:3", 22, "     The documentation supplied discusses it in detail."},
  };
  for (size_t i = 0; i < keyboard.screens.size(); ++i) {
    const auto& screen = keyboard.screens[i];
    EXPECT_EQ(trimmed(window_row(screen, 2)), pages[i].title_row) << i;
    EXPECT_EQ(trimmed(window_row(screen, pages[i].row)), pages[i].text) << i;
    EXPECT_EQ(trimmed(window_row(screen, 24)), "                PRESS ANY KEY TO CONTINUE") << i;
    EXPECT_TRUE(frame_intact(screen)) << i;
  }
  EXPECT_EQ(trimmed(window_row(keyboard.screens[1], 6)), "  3. You may copy and distribute the Program (or a work");
  EXPECT_EQ(trimmed(window_row(keyboard.screens[2], 13)),
            "       Section from GNU Public License (Version 2)");
  // Help page 1:1 rebuilt the catalogue: the file is missing, so DEFAULT.
  EXPECT_TRUE(program.catalogue.catalogue_built);
  EXPECT_EQ(program.catalogue.names, std::vector<std::string>{"DEFAULT"});
}

TEST_F(ScreenTest, MenuHelpScreensShowOneLinePerRow) {
  // One blank for each of the two screens.
  RecordingKeyboard keyboard(console, "  ");
  platform::Io io{console, keyboard, clock};
  show_help_screen2(io);
  show_help_screen3(io);
  ASSERT_EQ(keyboard.screens.size(), 2u);
  const auto& two = keyboard.screens[0];
  // Lines that fill the 61-column row take one row each, with no blank
  // row between them.
  EXPECT_EQ(window_row(two, 8), "     To be legal, a material name must have one through nine ");
  EXPECT_EQ(window_row(two, 9), "  characters (either letters of the alphabet or numbers      ");
  EXPECT_EQ(window_row(two, 13), "     COPPER     MARBLE-5     TUNGSTEN    and    PMMA#1       ");
  EXPECT_EQ(window_row(two, 20), "  do this on a copy and to keep a backup of your original.   ");
  EXPECT_TRUE(frame_intact(two));
  const auto& three = keyboard.screens[1];
  EXPECT_EQ(trimmed(window_row(three, 5)), "                    Command Line Options");
  EXPECT_EQ(trimmed(window_row(three, 8)), " usage:  KORVEL <dataname> <options>");
  EXPECT_EQ(trimmed(window_row(three, 15)), "           /s+  produce, /s- don't produce, a strain-rate map");
  EXPECT_EQ(trimmed(window_row(three, 16)), " /t      options for temperature map (as for /s)");
  EXPECT_EQ(trimmed(window_row(three, 21)), " /c      produces a CGA 640x200 plot - easy screen printing");
  EXPECT_TRUE(frame_intact(three));
  // After the key: yellow text and the prompt row blank on blue.
  EXPECT_EQ(console.cell(10, 24).attr, (platform::blue << 4) | platform::yellow);
}

TEST_F(ScreenTest, ControlCAtTheTitleScreenEndsTheProgram) {
  // Control-C as the only key.
  RecordingKeyboard keyboard(console, "\x03");
  platform::Io io{console, keyboard, clock};
  Program program(io, kReleaseBuild, {});
  try {
    show_title_screen(program);
    // Reached only if the title screen returns instead of throwing.
    FAIL() << "the title screen returned";
  } catch (const platform::ProgramExit& end) {
    EXPECT_EQ(end.code, 0);
  }
}

TEST_F(ScreenTest, QuitBox) {
  quit_box(console);
  const auto ch = [&](int x, int y) { return console.cell(x, y).ch; };
  EXPECT_EQ(ch(9, 6), console::box_top_left);
  EXPECT_EQ(ch(71, 6), console::box_top_right);
  EXPECT_EQ(ch(9, 17), console::box_bottom_left);
  EXPECT_EQ(ch(71, 17), console::box_bottom_right);
  for (int y = 7; y <= 16; ++y) {
    EXPECT_EQ(ch(9, y), console::box_vertical) << y;
    EXPECT_EQ(ch(71, y), console::box_vertical) << y;
  }
  EXPECT_EQ(console.row_text(6, 10, 70), std::string(61, static_cast<char>(console::box_horizontal)));
  EXPECT_EQ(console.row_text(17, 10, 70), std::string(61, static_cast<char>(console::box_horizontal)));
  // Window row 4 from window column 18; window row 7.
  EXPECT_EQ(console.row_text(10, 27, 48), "TO  QUIT  TYPE   \" Q \"");
  // The quoted key's cell is checked as white on black; the start of the line is checked as
  // yellow.
  EXPECT_EQ(console.cell(45, 10).attr, platform::white);  // the Q, white on black
  EXPECT_EQ(console.cell(27, 10).attr, platform::yellow);
  EXPECT_EQ(console.row_text(13, 10, 60), "           TO  CONTINUE,  PRESS  ANY  OTHER  KEY.  ");
  // The corner outside the box keeps a blue background, while a cell inside the box is black.
  EXPECT_EQ(console.cell(1, 1).attr >> 4, platform::blue);
  EXPECT_EQ(console.cell(40, 8).attr >> 4, platform::black);
}

}  // namespace
}  // namespace control
