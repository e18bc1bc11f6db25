/*
 * Tests edit_file_name through a Screen: a prompt written to a console on a string display, a
 * scripted keyboard, and a display that counts bells. The cases cover each editing key and its
 * control-key twin, the 66-character limit, the must-exist check on Enter, where the field is
 * drawn (including the run-on into the next row) and Control-C.
 */
#include "linesort/file_name_field.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "linesort/error_exit.h"
#include "platform/process.h"

namespace linesort {
namespace {

// A stream display that counts the beeps.
class BeepCounter : public platform::StreamDisplay {
 public:
  explicit BeepCounter(std::string* text) : platform::StreamDisplay(text) {}
  void bell() override { ++beeps; }
  int beeps = 0;
};

// A console with the prompt written and the keys to type.
struct Screen {
  explicit Screen(const std::string& keys, const std::string& prompt = "Output file: ")
      : display(&shown), keyboard(keys) {
    console.set_display(&display);
    console.write(prompt);
  }
  FieldEnd edit(std::string& text, FieldMode mode = FieldMode::free) {
    platform::Io io{console, keyboard, clock};
    return edit_file_name(io, text, mode);
  }
  std::string shown;  // outlives the display, which writes into it
  platform::Console console;
  BeepCounter display;
  platform::ScriptedKeyboard keyboard;
  platform::FixedClock clock;
};

// ANSI escape sequences for Left, Right, Home, End and Delete, which the scripted keyboard is
// expected to give as extended keys.
const std::string kLeft = "\x1b[D", kRight = "\x1b[C", kHome = "\x1b[H", kEnd = "\x1b[F", kDel = "\x1b[3~";

TEST(linesort_file_name_field, EditsWithTheEditingKeys) {
  struct Case {
    const char* why;
    std::string text, keys, result;
    FieldEnd end;
  };
  // In "after another key", Right uses up the first-key rule, so X is inserted at index 1. In the
  // Escape case, x replaces the text, Escape ends the edit and the trailing Enter is never read.
  const Case cases[] = {
      {"Enter takes the shown text", "IN.SRT", "\r", "IN.SRT", FieldEnd::enter},
      {"typing first replaces it", "IN.SRT", "out.txt\r", "out.txt", FieldEnd::enter},
      {"after another key typing inserts", "abc", kRight + "X\r", "aXbc", FieldEnd::enter},
      {"Ctrl-D moves right", "abc", "\x04\x04Y\r", "abYc", FieldEnd::enter},
      {"End and Backspace", "abcdef", kEnd + "\b\b\r", "abcd", FieldEnd::enter},
      {"Ctrl-F, Ctrl-S and Ctrl-Y", "abcdef", "\x06\x13\x13\x19\r", "abcd", FieldEnd::enter},
      {"Home, Del and Ctrl-G", "abcdef", kHome + kDel + "\x07\r", "cdef", FieldEnd::enter},
      {"Ctrl-A goes home", "abc", "\x06\x01Z\r", "Zabc", FieldEnd::enter},
      {"not left of the start", "abc", kLeft + kLeft + "\bX\r", "Xabc", FieldEnd::enter},
      {"not right of the end", "abc", kRight + kRight + kRight + kRight + "X\r", "abcX", FieldEnd::enter},
      {"other keys do nothing", "abc", "\x1b[A\x02\x7f\r", "abc", FieldEnd::enter},
      {"Escape keeps the text", "abc", "x\x1b\r", "x", FieldEnd::escape},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Screen screen(c.keys);
    std::string text = c.text;
    EXPECT_EQ(screen.edit(text), c.end);
    EXPECT_EQ(text, c.result);
  }
}

TEST(linesort_file_name_field, HoldsAt66CharactersAndBeepsAtTheLastPosition) {
  // The cursor stops at index 65, the last position, so 65 characters go in and the other 5 of the
  // 70 beep.
  Screen typing(std::string(70, 'a') + "\r");
  std::string text;
  typing.edit(text);
  EXPECT_EQ(text, std::string(65, 'a'));
  EXPECT_EQ(typing.display.beeps, 5);

  // Inserting into a full field drops its last character.
  std::string full = std::string(65, 'b') + "z";
  // Home uses up the first-key rule, so X is inserted; the text already holds 66 characters, so
  // its last one, the z, is dropped first.
  Screen inserting(kHome + "X\r");
  inserting.edit(full);
  EXPECT_EQ(full, "X" + std::string(65, 'b'));
  EXPECT_EQ(inserting.display.beeps, 0);
}

TEST(linesort_file_name_field, MustExistModeTakesOnlyAFileThatOpens) {
  const std::string existing = (std::filesystem::temp_directory_path() /
                                ("linesort-field-" + std::to_string(getpid()))).string();
  std::ofstream(existing) << "x\n";

  // "nope" replaces the empty text and Enter beeps because it cannot be read; Home and Control-Y
  // then clear the field before the temporary file's name is typed and taken.
  Screen screen("nope\r" + kHome + "\x19" + existing + "\r");
  std::string text;
  EXPECT_EQ(screen.edit(text, FieldMode::must_exist), FieldEnd::enter);
  EXPECT_EQ(text, existing);
  EXPECT_EQ(screen.display.beeps, 1);

  Screen free_mode("nope\r");
  text.clear();
  EXPECT_EQ(free_mode.edit(text, FieldMode::free), FieldEnd::enter);
  EXPECT_EQ(text, "nope");
  std::filesystem::remove(existing);
}

TEST(linesort_file_name_field, ShowsTheTextInPlaceOfTheDefault) {
  Screen screen("o.txt\r");
  std::string text = "/some/folder/IN.SRT";
  screen.edit(text);
  // The 13-character prompt, the 5 typed characters and 62 blanks fill the 80 columns; the old
  // 19-character default is blanked.
  EXPECT_EQ(screen.console.row_text(1), "Output file: o.txt" + std::string(62, ' '));
  EXPECT_EQ(screen.console.wherey(), 2);  // the line is ended

  // A field that starts at column 25 runs on into the next row.
  const std::string long_name = std::string(55, 'x') + "0123456789";
  // The 24-character prompt puts the field at column 25, so row 1 holds its first 56 characters.
  // Backspace drops the 65th, leaving 64, so row 2 shows "12345678" and a blank.
  Screen wide(long_name + "\b\r", "Text file to be sorted: ");
  text.clear();
  wide.edit(text);
  EXPECT_EQ(text, long_name.substr(0, 64));
  EXPECT_EQ(wide.console.row_text(1, 25, 80), long_name.substr(0, 56));
  EXPECT_EQ(wide.console.row_text(2, 1, 10), "12345678  ");
}

TEST(linesort_file_name_field, ControlCEndsTheProgram) {
  Screen screen("ab\x03");
  std::string text;
  // error_exit throws ProgramExit with its default code 0 after writing the message on the bottom
  // row.
  try {
    screen.edit(text);
    ADD_FAILURE() << "the field did not end the program";
  } catch (const platform::ProgramExit& exit) {
    EXPECT_EQ(exit.code, 0);
  }
  EXPECT_EQ(screen.console.row_text(25, 1, 26), "Program terminated by user");
  EXPECT_EQ(closing_message(), "Program terminated by user");
}

}  // namespace
}  // namespace linesort
