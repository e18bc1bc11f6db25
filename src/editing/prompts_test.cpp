/*
 * Tests the message-row prompts. Each prompt accepts only its own keys, and ask_edit also takes
 * the cursor keys by scan code. Each records the answer in last_key and leaves yellow as the
 * foreground. Each clears the row before writing its question. The tests also cover the nameless
 * set that is never saved, and show that control-C ends the program with code 0.
 */
#include "editing/prompts.h"

#include <gtest/gtest.h>

#include "editing/test_support.h"

namespace editing {
namespace {

using namespace testing_support;

using Prompt = char (*)(EditContext&);

// One prompt, the keys fed to it, and the answer it must return.
struct PromptCase {
  Prompt prompt;
  std::string keys;
  char answer;
};

TEST(Prompts, AcceptOnlyTheirKeys) {
  const PromptCase cases[] = {
      {ask_edit, "y", 'y'},
      {ask_edit, "xq\x1b" "1Q", 'Q'},  // Q typed directly
      {ask_edit, "a" + kPgDn, 'Q'},      // ... or as PgDn's scan code
      {ask_edit, kUp, 'H'},
      {ask_edit, kPgUp, 'I'},
      {ask_edit, kLeft, 'K'},
      {ask_edit, kRight, 'M'},
      {ask_edit, kDown, 'P'},
      {ask_edit, kF1 + kHome + "N", 'N'},  // scan codes outside the set
      {ask_save, "h" + kUp + kPgDn + "Q\rn", 'n'},
      {ask_save, "Y", 'Y'},
      {ask_finished, kDown + "MN", 'N'},
      {ask_finished, "y", 'y'},
  };
  for (const PromptCase& c : cases) {
    SCOPED_TRACE(c.keys);
    // The trailing z shows whether the prompt read past its answer.
    Session session(c.keys + "z");
    EXPECT_EQ(c.prompt(session.context), c.answer);
    EXPECT_EQ(session.context.last_key, c.answer);
    EXPECT_EQ(session.keyboard.read_key(), 'z');  // no key read beyond the answer
    // The low nibble of the attribute is the foreground.
    EXPECT_EQ(session.console.text_attr() & 0x0F, platform::yellow);
  }
}

TEST(Prompts, ClearTheMessageRowAndWriteThePrompt) {
  Session session("nnn");
  platform::Console& console = session.console;
  console.gotoxy(1, 24);
  console.write(std::string(61, '#'));

  ask_edit(session.context);
  EXPECT_EQ(session.row(24), padded("               EDIT  THE  DATA ?    (Y/N) "));
  EXPECT_EQ(session.foreground(16, 24), platform::white);
  EXPECT_EQ(session.background(60, 24), platform::black);

  ask_save(session.context);
  EXPECT_EQ(session.row(24), padded("                 SAVE  THE  DATA ?    (Y/N) "));
  EXPECT_EQ(session.foreground(18, 24), platform::white);

  // FINISHED EDITING keeps the colour in force.
  console.text_color(platform::light_grey);
  ask_finished(session.context);
  EXPECT_EQ(session.row(24), padded("              FINISHED  EDITING ?   (Y/N) "));
  EXPECT_EQ(session.foreground(15, 24), platform::light_grey);
}

TEST(Prompts, ADataSetWithoutANameIsNeverSaved) {
  Session session("yz", "");
  EXPECT_EQ(ask_save(session.context), 'N');
  EXPECT_EQ(session.row(24), padded("      NOT SAVED: THIS DATA SET HAS NO NAME.  PRESS A KEY"));
  // The y dismissed the message, so only z is left.
  EXPECT_EQ(session.keyboard.read_key(), 'z');  // one key read
}

TEST(Prompts, ControlCEndsTheProgram) {
  for (Prompt prompt : {ask_edit, ask_save, ask_finished}) {
    // x is ignored, and control-C ends the program before y is read.
    Session session("x\x03y");
    EXPECT_EQ(exit_code_of([&] { prompt(session.context); }), 0);
  }
  Session number("12\x03");
  EXPECT_EQ(exit_code_of([&] { read_value(number.context.io); }), 0);
  Session line("3\x03");
  EXPECT_EQ(exit_code_of([&] { read_line_number(line.context.io, 1, 14); }), 0);
}

}  // namespace
}  // namespace editing
