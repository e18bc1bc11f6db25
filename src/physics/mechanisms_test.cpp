/*
 * Checks the names given to every mechanism identifier, including -1, 14 and 255, which fall
 * outside the table, and the members that each class puts into the four groups.
 */
#include "physics/mechanisms.h"

#include <gtest/gtest.h>

#include <vector>

namespace physics {
namespace {

TEST(MechanismNames, ShortNamesAndPlotLabels) {
  struct Case {
    int id;
    const char* short_name;
    const char* label;
  };
  const Case cases[] = {
      {0, "NULL    ", "ELASTIC"},  {1, "+error+ ", "ERROR"},    {4, "+error+ ", "ERROR"},
      {5, "re_cryst", "RECRYST"},  {6, "b_diff  ", "DIFF-B"},   {7, "v_diff  ", "DIFF-V"},
      {8, "plc_ht  ", "PL-(HT)"},  {9, "plc_lt  ", "PL-(LT)"},  {10, "o_glide ", "OBSTCLE"},
      {11, "pls_drag", "PEIERLS"}, {12, "phn_drag", "PHONON"},  {13, "rel_drag", "RLTVSTC"},
      {14, "+error+ ", "ERROR"},   {255, "+error+ ", "ERROR"},  {-1, "+error+ ", "ERROR"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mechanism_short_name(c.id), c.short_name) << "id " << c.id;
    EXPECT_EQ(mechanism_plot_label(c.id), c.label) << "id " << c.id;
  }
}

// Only the first member_count entries are compared, because the unused third entry of a two-member
// group carries no meaning.
std::vector<int> members(const MechanismGroup& g) {
  return std::vector<int>(g.members.begin(), g.members.begin() + g.member_count);
}

TEST(MechanismGroups, ClassDecidesTheGlideAndDragMembers) {
  struct Case {
    int isomechanical_class;
    std::vector<int> glide, drag;
  };
  // Classes 0 and 21 are neither fcc nor covalent, so they get the default groups with the full
  // three-member drag group, like the bcc class 4.
  const Case cases[] = {
      {1, {2, 10}, {12, 13}},      // fcc: no lattice resistance
      {4, {2, 10}, {11, 12, 13}},  // bcc transition metals
      {0, {2, 10}, {11, 12, 13}},  {21, {2, 10}, {11, 12, 13}},
      {17, {2, 11}, {12, 13}},     // covalent crystals: lattice glide replaces obstacles
      {18, {2, 11}, {12, 13}},     {19, {2, 11}, {12, 13}},
  };
  for (const Case& c : cases) {
    MechanismGroups g = groups_for_class(c.isomechanical_class);
    EXPECT_EQ(members(g.diffusion), (std::vector<int>{6, 7})) << c.isomechanical_class;
    EXPECT_EQ(members(g.power_law), (std::vector<int>{8, 9})) << c.isomechanical_class;
    EXPECT_EQ(members(g.glide), c.glide) << c.isomechanical_class;
    EXPECT_EQ(members(g.drag), c.drag) << c.isomechanical_class;
  }
}

}  // namespace
}  // namespace physics
