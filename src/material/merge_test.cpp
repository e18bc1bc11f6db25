// The three-way merge of a save, key by key, and how a file that another
// program is still writing is told from a whole one.
#include "material/merge.h"

#include <gtest/gtest.h>

#include <regex>

#include "material/baseline.h"
#include "material/tables.h"
#include "material/test_support.h"

namespace material {
namespace {

using testing_support::copper;

// merge_side only compares with ==, so doubles serve for any key type. "changed here and back
// again" leaves ours equal to base, so the other program's 1400 wins, just as if this session had
// never touched the key.
TEST(MergeSide, EachKeyTakesTheSideThatChangedIt) {
  struct Case {
    const char* what;
    double base, theirs, ours;
    MergeSide side;
  };
  const Case cases[] = {
      {"changed nowhere", 1356, 1356, 1356, MergeSide::theirs},
      {"changed by the other program only", 1356, 1400, 1356, MergeSide::theirs},
      {"changed here only", 1356, 1356, 1400, MergeSide::ours},
      {"changed on both sides to the same value", 1356, 1400, 1400, MergeSide::ours},
      {"changed on both sides to different values", 1356, 1400, 1300, MergeSide::conflict},
      {"changed here and back again", 1356, 1400, 1356, MergeSide::theirs},
  };
  for (const Case& c : cases) EXPECT_EQ(merge_side(c.base, c.theirs, c.ours), c.side) << c.what;
}

TEST(MergeValues, KeepsBothProgramsChangesAndNamesTheKeysChangedTwice) {
  struct Case {
    const char* what;
    KeyTable table;
    int index;             // the key the other program changed
    double theirs;         // to this value
    int our_index;         // the key this session changed
    double ours;           // to this value
    double merged_theirs;  // what the merge holds for `index`
    double merged_ours;    // and for `our_index`
    bool conflict;
  };
  // Every case starts both sides from the same copper data and changes one key on each side. The
  // second row shows that a conflict leaves ours (1300) in the merge, while the conflict entry
  // records both theirs (1400) and ours.
  const Case cases[] = {
      {"T-melt there, ShrMod here", KeyTable::parameters, p_t_melt, 1400, p_shr_mod, 45, 1400, 45, false},
      {"T-melt on both sides", KeyTable::parameters, p_t_melt, 1400, p_t_melt, 1300, 1300, 1300, true},
      {"T-melt on both sides, alike", KeyTable::parameters, p_t_melt, 1400, p_t_melt, 1400, 1400, 1400, false},
      {"KorCnN there, KorGsz here", KeyTable::variables, v_kor_cnn, 12, v_kor_gsz, 50, 12, 50, false},
      {"KorCnN on both sides", KeyTable::variables, v_kor_cnn, 12, v_kor_cnn, 14, 14, 14, true},
  };
  for (const Case& c : cases) {
    // Returns a reference into the table under test, so one case list can both set and read either
    // parameters or variables.
    auto value = [&](MaterialDataSet& data, int i) -> double& {
      return c.table == KeyTable::parameters ? data.parameters[i] : data.variables[i];
    };
    const MaterialDataSet base = copper();
    // Copies of the baseline, so the only differences are the two changes made below.
    MaterialDataSet theirs = base, ours = base;
    value(theirs, c.index) = c.theirs;
    value(ours, c.our_index) = c.ours;
    // korvel_tables() decides which keys belong to each table.
    ValuesMerge merge = merge_values(korvel_tables(), c.table, base, theirs, ours);
    EXPECT_EQ(value(merge.merged, c.index), c.merged_theirs) << c.what;
    EXPECT_EQ(value(merge.merged, c.our_index), c.merged_ours) << c.what;
    // ASSERT ends the case before conflicts[0] is read when the count is wrong.
    ASSERT_EQ(merge.conflicts.size(), c.conflict ? 1u : 0u) << c.what;
    if (c.conflict) {
      EXPECT_EQ(merge.conflicts[0].index, c.index) << c.what;
      EXPECT_EQ(merge.conflicts[0].theirs, c.theirs) << c.what;
      EXPECT_EQ(merge.conflicts[0].ours, c.ours) << c.what;
    }
  }
}

TEST(MergeValues, MergesOnlyTheKeysOfItsTable) {
  const MaterialDataSet base = copper();
  MaterialDataSet theirs = base, ours = base;
  theirs.variables[v_kor_cnn] = 12;  // not looked at by a save of the parameters
  ours.parameters[p_imc] = 21;       // another class
  // A parameter save keeps every one of ours' variables, which equal the baseline here, so theirs'
  // KorCnN of 12 is dropped.
  const ValuesMerge merge = merge_values(korvel_tables(), KeyTable::parameters, base, theirs, ours);
  EXPECT_EQ(merge.merged.variables[v_kor_cnn], base.variables[v_kor_cnn]);
  // The class is not copied from ours; it is derived again from the merged IMC of 21.
  EXPECT_EQ(merge.merged.isomechanical_class, class_from_imc(korvel_tables(), 21));
  EXPECT_TRUE(merge.conflicts.empty());
}

TEST(SameReference, ComparesTheRowsASaveWrites) {
  const ReferenceText text = copper().reference;
  ReferenceText beyond = text;
  beyond.at(5, 1) = 'x';  // below the last row: never saved
  ReferenceText typed = text;
  typed.at(0, 1) = 'C';
  ReferenceText longer = text;
  longer.last_row = 2;
  // Rows past last_row are ignored, while last_row itself and every character of a saved row are
  // compared.
  EXPECT_TRUE(same_reference(text, beyond));
  EXPECT_FALSE(same_reference(text, typed));
  EXPECT_FALSE(same_reference(text, longer));
}

TEST(FileProfile, AFileCutShortOrLosingDataIsWorse) {
  // Each line is 40 characters plus LF: 9 for the name, a blank, 6 for the key, a blank and the
  // 23-character value.
  const std::string whole =
      "COPPER    T-melt  1.35600000000000E+0003\n"
      "COPPER    ShrMod  4.21000000000000E+0001\n"
      "LEAD      T-melt  6.01000000000000E+0002\n"
      "LEAD      ShrMod  7.30000000000000E+0000\n";
  struct Case {
    const char* what;
    std::string now;
    const char* why;  // nullptr: not worse
  };
  // The profile counts characters without line ends. Four lines of 40 give 160, so dropping the
  // last 10 bytes (the LF and 9 characters) leaves 151, and CR LF endings change nothing. 123
  // bytes are three whole lines, and 82 bytes are two. After those two lines, the text lines keep
  // the line count but not the data-line count. The Burgr line keeps every count but changes
  // LEAD's keys.
  const Case cases[] = {
      {"the same file", whole, nullptr},
      {"a line more", whole + "NICKEL    T-melt  1.72600000000000E+0003\n", nullptr},
      {"a value changed", whole.substr(0, 18) + "1.40000000000000E+0003" + whole.substr(40), nullptr},
      {"CR LF line ends in place of LF", std::regex_replace(whole, std::regex("\n"), "\r\n"), nullptr},
      {"cut inside the last value", whole.substr(0, whole.size() - 10),
       "it has 151 of the 160 characters it had when it was read"},
      {"cut before the last line end", whole.substr(0, whole.size() - 1), "its last line has lost its line end"},
      {"cut after three lines", whole.substr(0, 123), "it has 3 of the 4 lines it had when it was read"},
      {"a material gone, a line of text in its place",
       whole.substr(0, 82) + "a comment line that reads as no data at all\n" + "and another one, longer than LEAD's lines\n",
       "it has 2 of the 4 data lines it had when it was read"},
      {"a key gone, another in its place", whole.substr(0, 123) + "LEAD      Burgr   3.49000000000000E-0010\n",
       "LEAD has lost its line ShrMod"},
      {"empty", "", "it has 0 of the 4 lines it had when it was read"},
  };
  // `then` is the profile of the file as read, and each `now` is judged against it.
  const FileProfile then = parameter_file_profile(split_lines(whole));
  for (const Case& c : cases) {
    const std::optional<std::string> why = worse_than(parameter_file_profile(split_lines(c.now)), then);
    if (!c.why) {
      EXPECT_FALSE(why.has_value()) << c.what << ": " << why.value_or("");
    } else {
      ASSERT_TRUE(why.has_value()) << c.what;
      // Only part of the reason text is checked, so the wording around it may vary.
      EXPECT_NE(why->find(c.why), std::string::npos) << c.what << ": " << *why;
    }
  }
}

TEST(FileProfile, AReferenceFileLosingABlockIsWorse) {
  // Character 27 begins lines of the reference file's blocks, and `then.materials` shows that the
  // names come from the lines where a name follows it.
  const std::string esc(1, 27);
  const std::string whole = esc + "COPPER\nCu\n" + esc + "\n" + esc + "LEAD\nPb\n" + esc + "\n";
  const FileProfile then = reference_file_profile(split_lines(whole));
  EXPECT_EQ(then.materials, (std::set<std::string>{"COPPER", "LEAD"}));
  // Text added after the blocks does not make the file worse.
  EXPECT_FALSE(worse_than(reference_file_profile(split_lines(whole + "more\n")), then));
  const std::string no_lead = esc + "COPPER\nCu\n" + esc + "\n" + esc + "NICKEL\nNi\n" + esc + "\n";
  // NICKEL in LEAD's place still counts as LEAD being lost.
  EXPECT_EQ(worse_than(reference_file_profile(split_lines(no_lead)), then).value_or(""), "LEAD is gone from it");
}

}  // namespace
}  // namespace material
