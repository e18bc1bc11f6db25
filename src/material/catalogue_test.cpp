/*
 * Tests the catalogue's name building, its screen and its name checks. The screen tests run in a
 * ScratchDirectory with a console whose text and attributes they read back by row and column, each
 * starting from an unbuilt catalogue.
 */
#include "material/catalogue.h"

#include <gtest/gtest.h>

#include "material/test_support.h"

namespace material {
namespace {

using testing_support::ScratchDirectory;
using testing_support::write_file;

std::vector<std::string> names_of(const std::string& file) {
  return catalogue_names(split_lines(file));
}

TEST(CatalogueNames, UpperCaseCutToNineEachOnceInOrderOfFirstAppearance) {
  // Blank and whitespace-only lines give no name. A CR LF ending and a last line without a line
  // end still read, and a leading tab is skipped. ALUMINIUMX and aluminiumy collapse into one
  // ALUMINIUM.
  EXPECT_EQ(names_of("copper T-melt 1\n"
                     "\n"
                     "   \t \n"
                     "LEAD T-melt 2\r\n"
                     "ALUMINIUMX T-melt 3\n"
                     "COPPER T-dep 4\n"
                     "aluminiumy T-dep 5\n"
                     "\tNICKEL"),
            (std::vector<std::string>{"COPPER", "LEAD", "ALUMINIUM", "NICKEL"}));
}

TEST(CatalogueNames, TheFirst150NamesAreKept) {
  std::string file;
  // This makes 160 distinct names, M0 to M159; only M0 to M149 fit, so the last one kept is M149.
  for (int i = 0; i < 160; ++i) file += "M" + std::to_string(i) + " T-melt 1\n";
  const std::vector<std::string> names = names_of(file);
  ASSERT_EQ(names.size(), 150u);
  EXPECT_EQ(names.back(), "M149");
}

class CatalogueScreen : public ::testing::Test {
 protected:
  ScratchDirectory dir;
  platform::Console console;
  MaterialCatalogue catalogue;
};

TEST_F(CatalogueScreen, ScanningListsTheNamesInFieldsOfTwenty) {
  write_file("matlpars.dat", "COPPER a 1\nLEAD a 1\nNICKEL a 1\nSILVER a 1\n");
  show_material_catalogue(console, "matlpars.dat", catalogue);
  EXPECT_TRUE(catalogue.catalogue_built);
  EXPECT_EQ(console.row_text(2, 10, 70), "           THE  DATA FILE  CURRENTLY  CONTAINS:              ");
  // Three 20-column fields fill 60 of the 61 columns 10 to 70, and the fourth field's first space
  // lands in the column left over.
  EXPECT_EQ(console.row_text(6, 10, 70),
            std::string(14, ' ') + "COPPER" + std::string(16, ' ') + "LEAD" + std::string(14, ' ') +
                "NICKEL" + " ");
  // The fourth field starts in the last column and wraps.
  EXPECT_EQ(console.row_text(7, 10, 30), std::string(13, ' ') + "SILVER" + "  ");
  // Row 24 ends blank and white, and the window's top is back at 1.
  EXPECT_EQ(console.row_text(24, 10, 70), std::string(61, ' '));
  EXPECT_EQ(console.cell(10, 24).attr, platform::white);
  EXPECT_EQ(console.window_rect().top, 1);
}

TEST_F(CatalogueScreen, ABuiltCatalogueIsShownWithoutReadingTheFile) {
  // No file is written, so reading it would give DEFAULT; the unchanged names show it was not
  // read.
  catalogue.names = {"COPPER"};
  catalogue.catalogue_built = true;
  show_material_catalogue(console, "matlpars.dat", catalogue);
  EXPECT_EQ(console.row_text(6, 10, 29), std::string(14, ' ') + "COPPER");
  EXPECT_EQ(catalogue.names, std::vector<std::string>{"COPPER"});
}

TEST_F(CatalogueScreen, MissingFileGivesTheSingleNameDefault) {
  scan_material_catalogue(console, false, "matlpars.dat", catalogue);
  EXPECT_EQ(catalogue.names, std::vector<std::string>{"DEFAULT"});
  EXPECT_TRUE(catalogue.catalogue_built);
}

TEST_F(CatalogueScreen, AGivenNameMustEqualAWholeNameOfTheFileAsItIsNow) {
  write_file("matlpars.dat", "ALUMINIUMX T-melt 3\nalloy-steel-304 T-melt 3\n");
  struct Case {
    const char* name;
    bool stays_given;
  };
  // Cut names and lower-case spellings both fail; only whole upper-case first words pass.
  for (const Case& c : {Case{"ALUMINIUM", false}, Case{"ALUMINIUMX", true}, Case{"aluminium", false},
                      Case{"ALLOY-STEEL-304", true}, Case{"ALLOY-STE", false}}) {
    bool name_given = true;
    confirm_given_material(console, "matlpars.dat", catalogue, c.name, name_given);
    EXPECT_EQ(name_given, c.stays_given) << c.name;
  }
  // The file is rewritten between the calls, so each check has to read it again to pass.
  write_file("matlpars.dat", "LEAD T-melt 3\n");
  bool name_given = true;
  confirm_given_material(console, "matlpars.dat", catalogue, "LEAD", name_given);
  EXPECT_TRUE(name_given);
}

TEST(MaterialCatalogue, NamesAreComparedOnTheirFirstNineCharacters) {
  MaterialCatalogue catalogue;
  catalogue.names = {"ALUMINIUM", "LEAD"};
  EXPECT_TRUE(material_in_catalogue(catalogue, "ALUMINIUMX"));
  EXPECT_FALSE(material_in_catalogue(catalogue, "lead"));

  // ALUMINIUMY shares its first nine characters with ALUMINIUM and is not added, while
  // STAINLESS-STEEL is stored cut to STAINLESS.
  add_material_name(catalogue, "ALUMINIUMY");
  add_material_name(catalogue, "STAINLESS-STEEL");
  EXPECT_EQ(catalogue.names, (std::vector<std::string>{"ALUMINIUM", "LEAD", "STAINLESS"}));
  // Filling the list to 150 leaves no room, so NEW is dropped.
  catalogue.names.resize(150, "X");
  add_material_name(catalogue, "NEW");
  EXPECT_EQ(catalogue.names.size(), 150u);
}

TEST(MaterialCatalogue, AStorableNameIsOneWordOfPrintableCharacters) {
  // A byte above 127 is accepted; space, tab, line feed and the other control bytes, as well as
  // 127, are not.
  for (const char* name : {"COPPER", "ALPHA-FE", "X", "\x82TAIN"}) EXPECT_TRUE(storable_material_name(name)) << name;
  for (const char* name : {"", " ", " CU", "CU ", "A B", "A\tB", "A\nB", "A\x1b", "A\x7f"})
    EXPECT_FALSE(storable_material_name(name)) << name;
}

}  // namespace
}  // namespace material
