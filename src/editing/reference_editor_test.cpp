#include "editing/reference_editor.h"

#include <gtest/gtest.h>

#include "editing/test_support.h"

namespace editing {
namespace {

using namespace testing_support;
using material::ReferenceText;

// The editor on a framed screen; every script ends with Alt-W.
struct EditorRun {
  EditorRun(const std::string& keys, ReferenceText start = {}) : session(keys + kAltW), text(start) {
    show(text);
    edit_reference_text(session.context.io, text);
  }
  // Shows a text as the reference screen does, rows 4..22.
  void show(const ReferenceText& shown) {
    session.console.text_color(platform::light_grey);
    session.console.gotoxy(1, 4);
    session.console.write(std::string(shown.cells.begin() + 1, shown.cells.end()));
  }
  // The screen cell of text row r, column c.
  char cell(int r, int c) const { return session.console.cell(c + 9, r + 4).ch; }
  std::string screen_row(int r) const { return session.row(r + 4); }

  Session session;
  ReferenceText text;
};

std::string text_row(const ReferenceText& text, int row) {
  return std::string(text.cells.begin() + row * 61 + 1, text.cells.begin() + row * 61 + 62);
}

ReferenceText text_of(std::initializer_list<std::pair<int, std::string>> rows) {
  ReferenceText text;
  for (const auto& [row, line] : rows)
    for (size_t k = 0; k < line.size(); ++k) text.at(row, static_cast<int>(k) + 1) = line[k];
  return text;
}

struct MoveCase {
  std::string keys;
  int row;     // where a character typed next lands
  int column;
};

TEST(ReferenceEditor, CursorMovesWrapAndStayOffTheLastCell) {
  const std::string to_1158 = kCtrlPgDn;
  const MoveCase cases[] = {
      {"", 0, 1},
      {repeat(kRight, 4), 0, 5},
      {repeat("\x04", 4), 0, 5},  // Ctrl-D
      {kLeft, 0, 1},
      {kRight + "\x13", 0, 1},  // Ctrl-S
      {repeat(kRight, 4) + kUp, 18, 5},
      {repeat(kRight, 4) + "\x05", 18, 5},  // Ctrl-E
      {repeat(kDown, 18) + repeat(kRight, 4) + kDown, 0, 5},
      {repeat("\x18", 3), 3, 1},  // Ctrl-X
      {kEnd, 0, 61},
      {"\x06", 0, 61},  // Ctrl-F
      {repeat(kDown, 18) + kEnd, 18, 60},
      {kEnd + kUp, 18, 60},  // row 18, column 61 is out of reach
      {kDown + repeat(kRight, 9) + kHome, 1, 1},
      {kDown + repeat(kRight, 9) + "\x01", 1, 1},  // Ctrl-A
      {repeat(kRight, 9) + "\r", 1, 1},
      {to_1158 + "\r", 0, 1},
      {"\t", 0, 5},
      {to_1158 + kLeft + kLeft + "\t", 0, 1},  // 1156 + 4 wraps to 1
      {to_1158 + repeat(kLeft, 3) + "\t", 18, 60},  // 1159 mod 1159 is 0: the last position
      {to_1158, 18, 60},
      {to_1158 + kRight, 18, 60},
      {to_1158 + kCtrlPgUp, 0, 1},
      // Extended keys without a job of their own move forward.
      {kPgDn + kPgUp + kF1, 0, 4},
      // Other keys do nothing.
      {std::string("\x02\x0b\x1b") + "\x7f\xc8", 0, 1},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.keys);
    EditorRun run(c.keys + "X");
    EXPECT_EQ(run.text.at(c.row, c.column), 'X');
    EXPECT_EQ(run.cell(c.row, c.column), 'X');
    EXPECT_EQ(std::count(run.text.cells.begin(), run.text.cells.end(), 'X'), 1);
  }
}

TEST(ReferenceEditor, TypingOverwritesAndNeverScrolls) {
  ReferenceText start = text_of({{0, "first row"}, {18, std::string(61, '*')}});
  EditorRun run("The" + kCtrlPgDn + "abc", start);
  EXPECT_EQ(text_row(run.text, 0), padded("The"
                                          "st row"));
  EXPECT_EQ(run.screen_row(0), padded("Thest row"));
  // Each character typed at the last position replaced the one before.
  EXPECT_EQ(text_row(run.text, 18), std::string(59, '*') + "c*");
  EXPECT_EQ(run.cell(18, 60), 'c');
  EXPECT_EQ(run.session.row(3), std::string(61, static_cast<char>(196)));  // frame intact
  EXPECT_EQ(run.session.foreground(1, 4), platform::yellow);
}

TEST(ReferenceEditor, BackspaceBlanksTheCharacterUnderTheCursorAndStepsBack) {
  EditorRun at_start("\b\bX", text_of({{0, "abc"}}));
  EXPECT_EQ(text_row(at_start.text, 0), padded("Xbc"));

  EditorRun inside(kRight + kRight + "\b\bX", text_of({{0, "abcd"}}));
  EXPECT_EQ(text_row(inside.text, 0), padded("X  d"));
  EXPECT_EQ(inside.screen_row(0), padded("X  d"));
}

TEST(ReferenceEditor, DeleteClosesUpTheRestOfTheRow) {
  const std::string full = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ123456789";
  struct Case {
    std::string keys;
    int row;
    std::string expected;
  };
  const Case cases[] = {
      {kDown + kRight + kRight + kDel, 1, "ab" + full.substr(3) + " "},
      {kDown + kRight + kRight + "\x07\x07", 1, "ab" + full.substr(4) + "  "},  // Ctrl-G
      {kDown + kEnd + kDel, 1, full.substr(0, 60) + " "},  // column 61: only it is blanked
      {kDown + kDel, 1, full.substr(1) + " "},
      {repeat(kDown, 18) + repeat(kRight, 57) + kDel, 18, full.substr(0, 57) + "9 Z "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    EditorRun run(c.keys, text_of({{1, full}, {2, "next"}, {18, full.substr(0, 57) + "89 Z"}}));
    EXPECT_EQ(text_row(run.text, c.row), c.expected);
    // The row is redrawn from the cursor on; the window's last cell is
    // never written.
    const int last = c.row == 18 ? 60 : 61;
    EXPECT_EQ(run.screen_row(c.row).substr(0, last), c.expected.substr(0, last));
    EXPECT_EQ(run.cell(18, 61), 'Z');
    EXPECT_EQ(text_row(run.text, 2), padded("next"));
    EXPECT_EQ(run.screen_row(2), padded("next"));
  }
}

TEST(ReferenceEditor, InsertAndDeleteRows) {
  const ReferenceText start =
      text_of({{0, "row 0"}, {1, "row 1"}, {2, "row 2"}, {17, "row 17"}, {18, "row 18"}});
  struct Case {
    std::string keys;
    std::vector<std::string> rows;  // rows 0, 1, 2, 3, 17 and 18 afterwards
  };
  const Case cases[] = {
      // Insert from column 60: the blank row comes in at the cursor's row
      // and the cursor goes to its column 1; row 18 is lost.
      {kDown + kEnd + kLeft + kIns + "X",
       {"row 0", "X", "row 1", "row 2", "", "row 17"}},
      {kIns, {"", "row 0", "row 1", "row 2", "", "row 17"}},
      {kDown + repeat(kRight, 5) + kAltD + "X",
       {"row 0", "Xow 2", "", "", "row 18", ""}},
      {kDown + "\x19", {"row 0", "row 2", "", "", "row 18", ""}},  // Ctrl-Y
      {repeat(kUp, 1) + kAltD, {"row 0", "row 1", "row 2", "", "row 17", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    EditorRun run(c.keys, start);
    const int rows[] = {0, 1, 2, 3, 17, 18};
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(text_row(run.text, rows[i]), padded(c.rows[i])) << rows[i];
      EXPECT_EQ(run.screen_row(rows[i]), padded(c.rows[i])) << rows[i];
    }
    EXPECT_EQ(run.session.row(23, 1, 1), std::string(1, static_cast<char>(196)));
  }
}

TEST(ReferenceEditor, LastRowIndexIsTheLastRowWithText) {
  struct Case {
    std::string keys;
    ReferenceText start;
    int last_row;
  };
  const Case cases[] = {
      {"", {}, 0},
      {"", text_of({{0, "only row 0"}}), 0},
      {"", text_of({{0, "a"}, {2, "   c"}}), 2},
      {kCtrlPgDn + "z", {}, 18},
      {repeat(kDown, 4) + "x", text_of({{9, "kept"}}), 9},
      {repeat(kDown, 9) + kAltD, text_of({{0, "a"}, {9, "gone"}}), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    ReferenceText start = c.start;
    start.last_row = 18;
    EditorRun run(c.keys, start);
    EXPECT_EQ(run.text.last_row, c.last_row);
  }
}

TEST(ReferenceEditor, FrameAndEnding) {
  // Alt-Q ends as Alt-W does; the keys after it are left unread.
  Session session("ab" + kAltQ + "z");
  ReferenceText text;
  edit_reference_text(session.context.io, text);
  EXPECT_EQ(session.keyboard.read_key(), 'z');
  EXPECT_EQ(text_row(text, 0), padded("ab"));
  EXPECT_EQ(session.row(24), padded("  Use the cursor keys,     Finish with \"Alt-W\".    "));
  EXPECT_EQ(session.foreground(3, 24), platform::white);
  const platform::Rect window = session.console.window_rect();
  EXPECT_EQ(window.left, 10);
  EXPECT_EQ(window.top, 1);
  EXPECT_EQ(window.right, 70);
  EXPECT_EQ(window.bottom, 25);

  Session interrupted("abc\x03" "def");
  ReferenceText kept;
  EXPECT_EQ(exit_code_of([&] { edit_reference_text(interrupted.context.io, kept); }), 0);
}

}  // namespace
}  // namespace editing
