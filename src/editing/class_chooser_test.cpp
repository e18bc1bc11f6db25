/*
 * Tests the class ring and choose_class. Each test feeds a key string to a scripted Session, then
 * checks the stored class, parameter p_imc and the cells on screen.
 */
#include "editing/class_chooser.h"

#include <gtest/gtest.h>

#include "editing/test_support.h"
#include "material/tables.h"

namespace editing {
namespace {

using namespace testing_support;

TEST(ClassRing, WrapsWithinOneToTwentyOne) {
  EXPECT_EQ(next_class(21), 1);
  EXPECT_EQ(next_class(5), 6);
  EXPECT_EQ(next_class(0), 1);
  EXPECT_EQ(previous_class(1), 21);
  EXPECT_EQ(previous_class(6), 5);
  EXPECT_EQ(previous_class(0), 21);
  // Round trip over the whole ring: a step forward and then back returns each class.
  for (int c = 1; c <= 21; ++c) EXPECT_EQ(previous_class(next_class(c)), c);
}

struct ChoiceCase {
  int start;
  std::string keys;
  int chosen;
  double imc;
};

TEST(ChooseClass, StepsWithTabAndShiftTab) {
  // Each case holds the start class, the keys, the class expected and its IMC number. In the last
  // case, 22 TABs from 20 go once round the ring of 21 and one step more, to 21, and two
  // Shift-TABs then give 19.
  const ChoiceCase cases[] = {
      {21, "\t\r", 1, 11},
      {1, kShiftTab + "\r", 21, 0},
      {7, "\x0f\x0f\r", 5, 15},  // Ctrl-O shares Shift-TAB's code
      {5, "\t\r", 6, 52},
      {8, "\t\r", 9, 0},
      {0, "\t\r", 1, 11},
      {0, kShiftTab + "\r", 21, 0},
      {0, "\r", 0, -1},
      // Other keys, extended or not, are ignored.
      {3, "x \x1b" "1" + kUp + kDown + kF1 + "\r", 3, 13},
      {20, repeat("\t", 22) + repeat(kShiftTab, 2) + "\r", 19, 43},
  };
  // Each case gets a fresh Session and data set; keys_used_up checks that choose_class read every
  // key and no more.
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.keys);
    Session session(c.keys);
    material::MaterialDataSet data;
    data.isomechanical_class = c.start;
    choose_class(session.context.io, data);
    EXPECT_EQ(data.isomechanical_class, c.chosen);
    EXPECT_EQ(data.parameters[material::p_imc], c.imc);
    EXPECT_TRUE(session.keys_used_up());
  }
}

TEST(ChooseClass, ShowsTheClassOnRowFive) {
  Session session("\t\t");
  material::MaterialDataSet data;
  data.isomechanical_class = 1;
  // With no RETURN among the keys, choose_class does not return normally; exit_code_of gives the
  // code the run ended with.
  EXPECT_EQ(exit_code_of([&] { choose_class(session.context.io, data); }), 0);
  // Stepping shows the class black on white, the cursor on it.
  EXPECT_EQ(session.row(5, 43, 58), "bcc_alkali      ");
  EXPECT_EQ(session.foreground(43, 5), platform::black);
  EXPECT_EQ(session.background(43, 5), platform::light_grey);  // white, taken modulo 8
  EXPECT_EQ(session.console.wherex(), 43);
  EXPECT_EQ(session.console.wherey(), 5);
  const std::string prompt = "       PRESS TAB KEY TO CHANGE CLASS, RETURN TO FINISH ";
  // Row 24 holds the prompt, padded with blanks to the 61 columns of the window.
  EXPECT_EQ(session.row(24), prompt + std::string(61 - prompt.size(), ' '));
  // Control-C ended the choice before RETURN: nothing was set.
  EXPECT_EQ(data.isomechanical_class, 1);

  // data still holds class 1, so one TAB and RETURN choose class 2, redrawn white on black as
  // final.
  Session done("\t\r");
  choose_class(done.context.io, data);
  EXPECT_EQ(done.row(5, 43, 58), "hcp             ");
  EXPECT_EQ(done.foreground(43, 5), platform::white);
  EXPECT_EQ(done.background(43, 5), platform::black);
}

}  // namespace
}  // namespace editing
