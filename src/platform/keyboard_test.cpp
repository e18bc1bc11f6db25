#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/process.h"

namespace platform {
namespace {

std::vector<int> keys_of(const std::string& bytes, int count) {
  ScriptedKeyboard keyboard(bytes);
  std::vector<int> keys;
  for (int i = 0; i < count; ++i) keys.push_back(keyboard.read_key());
  return keys;
}

TEST(Keyboard, DecodesTerminalSequencesIntoPcKeys) {
  struct Case {
    const char* bytes;
    std::vector<int> keys;
  } cases[] = {
      {"\x1b[A\x1b[B\x1b[D\x1b[C", {0, 72, 0, 80, 0, 75, 0, 77}},
      {"\x1bOH\x1b[F\x1b[1~\x1b[4~", {0, 71, 0, 79, 0, 71, 0, 79}},
      {"\x1b[5~\x1b[6~\x1b[2~\x1b[3~", {0, 73, 0, 81, 0, 82, 0, 83}},
      {"\x1b[5;5~\x1b[6;5~\x1b[Z", {0, 132, 0, 118, 0, 15}},
      {"\x1bq\x1bW\x1b" "d", {0, 16, 0, 17, 0, 32}},
      {"\x1b\x1b" "1", {27, 27, '1'}},     // ESC not followed by a letter is Escape
      {"\x1b[99~x", {'x'}},                // unknown sequences are dropped
      {"a\n\r\nb\r", {'a', 13, 13, 'b', 13}},  // LF is Enter, CR LF one Enter
      {"\x1b", {27, 3}},                   // Escape at the end, then the end
  };
  for (const Case& c : cases) EXPECT_EQ(keys_of(c.bytes, static_cast<int>(c.keys.size())), c.keys) << c.bytes;
}

TEST(Keyboard, CtrlAndAltCursorKeysGiveThePcCodes) {
  // The final byte or number of each key, its plain, Ctrl and Alt codes.
  struct Case {
    const char* key;
    int plain, ctrl, alt;
  } cases[] = {
      {"H", 71, 119, 151}, {"A", 72, 141, 152}, {"5~", 73, 132, 153}, {"D", 75, 115, 155},
      {"C", 77, 116, 157}, {"F", 79, 117, 159}, {"B", 80, 145, 160}, {"6~", 81, 118, 161},
      {"2~", 82, 146, 162}, {"3~", 83, 147, 163},
  };
  // xterm's modifier parameter: 2 Shift, 3 Alt, 5 Ctrl, 6 Ctrl-Shift,
  // 7 Ctrl-Alt, 9 Meta.
  for (const Case& c : cases) {
    const std::string key = c.key;
    const bool tilde = key.size() == 2;
    auto sequence = [&](const std::string& modifier) {
      return tilde ? "\x1b[" + key.substr(0, 1) + ";" + modifier + "~" : "\x1b[1;" + modifier + key;
    };
    const std::vector<std::pair<std::string, int>> expected = {
        {"2", c.plain}, {"3", c.alt}, {"5", c.ctrl}, {"6", c.ctrl}, {"7", c.alt}, {"9", c.alt}};
    for (const auto& [modifier, code] : expected)
      EXPECT_EQ(keys_of(sequence(modifier), 2), (std::vector<int>{0, code})) << sequence(modifier).substr(1);
  }
  // Keys outside the table keep their code with any modifier.
  EXPECT_EQ(keys_of("\x1b[1;5P\x1b[15;3~\x1b[1;5Z", 6), (std::vector<int>{0, 59, 0, 63, 0, 15}));
}

TEST(Keyboard, WaitingForAKeyLeavesItToBeRead) {
  ScriptedKeyboard keyboard("\x1b[Ax");
  keyboard.wait_for_key();
  keyboard.wait_for_key();  // still the same key
  EXPECT_EQ(keyboard.read_key(), 0);
  EXPECT_EQ(keyboard.read_key(), key_up);
  keyboard.wait_for_key();
  EXPECT_EQ(keyboard.read_key(), 'x');
}

TEST(Keyboard, EndOfInputGivesControlCThenEndsTheProgram) {
  ScriptedKeyboard keyboard("x");
  EXPECT_FALSE(keyboard.key_pressed());  // never true when redirected
  EXPECT_EQ(keyboard.read_key(), 'x');
  for (int i = 0; i < 100; ++i) ASSERT_EQ(keyboard.read_key(), 3);
  try {
    keyboard.read_key();
    FAIL() << "expected the program to end";
  } catch (const ProgramExit& end) {
    EXPECT_EQ(end.code, 0);
  }
}

}  // namespace
}  // namespace platform
