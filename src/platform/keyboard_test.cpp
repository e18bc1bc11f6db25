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
      {"\x1b[1;5A", {0, 72}},              // modifiers on arrows are ignored
      {"\x1b[99~x", {'x'}},                // unknown sequences are dropped
      {"a\n\r\nb\r", {'a', 13, 13, 'b', 13}},  // LF is Enter, CR LF one Enter
      {"\x1b", {27, 3}},                   // Escape at the end, then the end
  };
  for (const Case& c : cases) EXPECT_EQ(keys_of(c.bytes, static_cast<int>(c.keys.size())), c.keys) << c.bytes;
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
