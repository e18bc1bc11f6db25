// Values for one run (--set KEY=VALUE) and every material in one run
// (--all), run as a user's script runs them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "run_program.h"

namespace {

using e2e::lines_of;
using e2e::run_program;
using e2e::RunResult;
using e2e::TempFolder;

using e2e::DataFolder;

std::vector<std::string> fields_of(const std::string& line) {
  std::vector<std::string> out;
  std::stringstream in(line);
  for (std::string f; std::getline(in, f, ',');) out.push_back(f);
  return out;
}

size_t column(const std::vector<std::string>& header, const std::string& name) {
  for (size_t i = 0; i < header.size(); ++i)
    if (header[i] == name) return i;
  ADD_FAILURE() << "no column " << name;
  return 0;
}

// The mechanism of the stress/temperature map's CSV at T/Tm and sigma/mu
// (to a hundredth of a decade).
std::string mechanism_at(const std::string& csv, double t_over_tm, double sigma_over_mu) {
  const std::vector<std::string> lines = lines_of(csv);
  const std::vector<std::string> header = fields_of(lines.at(0));
  const size_t t = column(header, "t_over_tm"), s = column(header, "sigma_over_mu"),
               m = column(header, "mechanism");
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string> row = fields_of(lines[i]);
    if (std::fabs(std::atof(row.at(t).c_str()) - t_over_tm) < 1e-9 &&
        std::fabs(std::log10(std::atof(row.at(s).c_str()) / sigma_over_mu)) < 0.01)
      return row.at(m);
  }
  return "(no such row)";
}

// Boundary diffusion goes as 1/d^3 and lattice diffusion as 1/d^2, power-law
// creep not at all: at half the melting point and sigma/mu = 8.9e-5, COPPER
// creeps by boundary diffusion with 100 micron grains and by power law with
// 1 cm grains.
TEST(KorvelSet, GrainSizeMovesTheDiffusionFields) {
  struct Case {
    const char* grain_size;
    const char* mechanism;
  } cases[] = {{"KorGsz=100", "DIFF-B"}, {"KorGsz=10000", "PL-(HT)"}};
  for (const Case& c : cases) {
    DataFolder folder;
    RunResult r = run_program(KORVEL_BIN, {"COPPER", "/f", "--set", c.grain_size, "--data=m.csv"}, "",
                              folder.path());
    EXPECT_EQ(r.exit_code, 0) << c.grain_size << r.out;
    EXPECT_EQ(mechanism_at(folder.read("m.csv"), 0.5, 8.9125e-5), c.mechanism) << c.grain_size;
  }
}

TEST(KorvelSet, TheListingMarksTheValuesSetAndTheDataFileStaysAsItWas) {
  DataFolder folder;
  const std::string parameters = folder.read("matlpars.dat"), references = folder.read("matlrefs.dat");
  RunResult plain = run_program(KORVEL_BIN, {"COPPER", "/f", "/w:plain.lst"}, "", folder.path());
  RunResult set = run_program(KORVEL_BIN, {"COPPER", "/f", "--set=KorStN=99", "--set", "T-melt=1400",
                                           "/w:set.lst"}, "", folder.path());
  ASSERT_EQ(plain.exit_code, 0) << plain.out;
  ASSERT_EQ(set.exit_code, 0) << set.out;
  EXPECT_EQ(folder.read("matlpars.dat"), parameters);
  EXPECT_EQ(folder.read("matlrefs.dat"), references);

  const std::vector<std::string> before = lines_of(folder.read("plain.lst"));
  const std::vector<std::string> after = lines_of(folder.read("set.lst"));
  ASSERT_EQ(before.size(), after.size());
  // The header's date stamp differs, and the reports after the listing
  // follow the number of steps.
  size_t end = 0;
  while (end < before.size() && before[end].find("REFERENCE DESCRIPTION") == std::string::npos) ++end;
  int marked = 0;
  for (size_t i = 4; i < end; ++i) {
    if (before[i] == after[i]) continue;
    ++marked;
    EXPECT_TRUE(after[i].ends_with("  (--set)")) << after[i];
    const bool melt = after[i].find("Melting Point") != std::string::npos;
    const bool steps = after[i].find("Number of Program Steps") != std::string::npos;
    EXPECT_TRUE(melt || steps) << after[i];
    EXPECT_NE(after[i].find(melt ? "1400  (--set)" : "99  (--set)"), std::string::npos) << after[i];
  }
  EXPECT_EQ(marked, 2);
}

TEST(KorvelSet, RefusedAtTheStartWithALineAndCodeSeven) {
  struct Case {
    std::vector<std::string> args;
    const char* line;
  } cases[] = {
      {{"COPPER", "/f", "--set", "Grain=10"}, "--set=Grain=10: no parameter or variable Grain"},
      {{"COPPER", "/f", "--set=KorGsz=1O0"}, "--set=KorGsz=1O0: the value of KorGsz is not a number"},
  };
  for (const Case& c : cases) {
    DataFolder folder;
    RunResult r = run_program(KORVEL_BIN, c.args, "", folder.path());
    EXPECT_EQ(r.exit_code, 7) << c.line;
    EXPECT_NE(r.out.find(c.line), std::string::npos) << r.out;
    EXPECT_FALSE(folder.exists("m.csv"));
  }
}

// A value that the map's working limits change is said on standard error,
// with the value given and the one used.
TEST(KorvelSet, AValueBeyondTheWorkingLimitsIsSaid) {
  DataFolder folder;
  RunResult r = run_program(KORVEL_BIN, {"COPPER", "/f", "--set", "KorGsz=20000", "--set", "KorStN=1e308",
                                         "--set", "KorCnN=5"},
                            "", folder.path());
  EXPECT_NE(r.exit_code, 7) << r.out;
  EXPECT_EQ(r.err,
            "--set KorGsz=20000: beyond the working limits; COPPER's map uses 10000\n"
            "--set KorStN=1e308: beyond the working limits; COPPER's map uses 299\n");
}

TEST(KorvSet, Refused) {
  DataFolder folder;
  RunResult r = run_program(KORV_BIN, {"copper", "/f", "--set", "KorGsz=10"}, "", folder.path());
  EXPECT_EQ(r.exit_code, 7);
  EXPECT_NE(r.out.find("--set=KorGsz=10: this program takes its data sets"), std::string::npos) << r.out;
}


const char* const kShippedMaterials[] = {"COPPER", "ALUMINIUM", "NICKEL",  "SILVER",    "LEAD",
                                         "ALPHA-FE", "TUNGSTEN", "MAGNESIUM", "NACL", "MGO",
                                         "SILICON", "GERMANIUM", "ICE"};

// The table's line of a material: its name, then its exit code.
std::string table_line(const std::string& out, const std::string& name) {
  for (const std::string& line : lines_of(out))
    if (line.rfind(name + " ", 0) == 0 && line.find("  ") != std::string::npos) return line;
  return "";
}

TEST(KorvelAll, EveryShippedMaterialDrawnAndWrittenWithATableAndTheWorstCode) {
  DataFolder folder;
  std::filesystem::create_directory(folder.file("maps"));
  RunResult r = run_program(KORVEL_BIN, {"--all", "--plot=maps/{name}.png", "--data=maps/{name}.csv"}, "",
                            folder.path(), 300);
  EXPECT_EQ(r.exit_code, 2) << r.out;  // some shipped materials warn, none fails
  int warned = 0;
  for (const char* name : kShippedMaterials) {
    EXPECT_TRUE(folder.exists(std::string("maps/") + name + ".png")) << name;
    EXPECT_TRUE(folder.exists(std::string("maps/") + name + ".csv")) << name;
    const std::string line = table_line(r.out, name);
    ASSERT_FALSE(line.empty()) << name << r.out;
    const bool ok = line.find("   0  map drawn") != std::string::npos;
    const bool warning = line.find("   2  map drawn; the data check warned (") != std::string::npos;
    EXPECT_TRUE(ok || warning) << line;
    warned += warning;
    EXPECT_NE(r.out.find("                maps/" + std::string(name) + ".png\n"), std::string::npos) << name;
  }
  EXPECT_GT(warned, 0);
  EXPECT_NE(r.out.find("13 of 13: ICE"), std::string::npos);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.file("maps")),
                          std::filesystem::directory_iterator()), 26);
}

TEST(KorvelAll, RefusedWhenFilesWouldOverwriteEachOtherOrANameIsGiven) {
  struct Case {
    std::vector<std::string> args;
    const char* line;
  } cases[] = {
      {{"--all", "--plot=map.png"}, "--all: --plot=map.png needs {name}: the maps' files would overwrite each other"},
      {{"--all", "--plot=m/{name}.png", "--data=all.csv"}, "--all: --data=all.csv needs {name}"},
      {{"--all", "--figure=f.pdf"}, "--all: --figure=f.pdf needs {name}"},
      {{"--all", "/w:out.lst"}, "--all: /w:out.lst needs {name}: the listings would overwrite each other"},
      {{"--all", "COPPER"}, "--all: draws every material of the data file; leave out the name COPPER"},
  };
  for (const Case& c : cases) {
    DataFolder folder;
    RunResult r = run_program(KORVEL_BIN, c.args, "", folder.path());
    EXPECT_EQ(r.exit_code, 7) << c.line;
    EXPECT_NE(r.out.find(c.line), std::string::npos) << r.out;
    EXPECT_FALSE(folder.exists("out.lst"));
  }
}

TEST(KorvelAll, ListingsPerMaterialAndTheValuesSetForEach) {
  DataFolder folder;
  RunResult r = run_program(KORVEL_BIN, {"--all", "--set", "KorStN=40", "/w:{name}.lst"}, "", folder.path(), 300);
  EXPECT_EQ(r.exit_code, 2) << r.out;
  EXPECT_FALSE(folder.exists("{name}.lst"));
  for (const char* name : {"COPPER", "ICE"})
    EXPECT_NE(folder.read(std::string(name) + ".lst").find("Number of Program Steps     " + std::string(10, ' ') +
                                                           " =          40  (--set)"),
              std::string::npos)
        << name;
}

TEST(KorvAll, Refused) {
  DataFolder folder;
  RunResult r = run_program(KORV_BIN, {"--all", "--plot=m/{name}.png"}, "", folder.path());
  EXPECT_EQ(r.exit_code, 7);
  EXPECT_NE(r.out.find("--all: this program draws one material a run"), std::string::npos) << r.out;
}

}  // namespace

// A material whose name is longer than the catalogue's nine characters is
// drawn under its whole name, as it can be chosen on the command line.
TEST(KorvelAll, DrawsAMaterialOfALongNameUnderItsWholeName) {
  DataFolder folder;
  std::string copper, copy;
  for (const std::string& line : lines_of(folder.read("matlpars.dat")))
    if (line.rfind("COPPER ", 0) == 0) {
      copper += line + "\n";
      copy += "COPPER-ANNEALED" + line.substr(6) + "\n";
    }
  folder.write("matlpars.dat", copper + copy);
  RunResult r = run_program(KORVEL_BIN, {"--all", "--plot={name}.png"}, "", folder.path(), 120);
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_TRUE(folder.exists("COPPER.png"));
  EXPECT_TRUE(folder.exists("COPPER-ANNEALED.png")) << r.out;
}

namespace {

// COPPER's lines again under each of `names`.
std::string copper_as(const std::string& data_file, const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& name : names)
    for (const std::string& line : lines_of(data_file))
      if (line.rfind("COPPER ", 0) == 0) out += name + std::string(10 - std::min<size_t>(name.size(), 9), ' ') +
                                                line.substr(10) + "\n";
  return out;
}

// Two names that give one file name are refused before anything is drawn.
TEST(KorvelAll, MaterialsThatWouldWriteOneFileAreRefused) {
  DataFolder folder;
  folder.write("matlpars.dat", copper_as(folder.read("matlpars.dat"), {"COPPER", "A/B", "A_B"}));
  RunResult r = run_program(KORVEL_BIN, {"--all", "--data={name}.csv"}, "", folder.path());
  EXPECT_EQ(r.exit_code, 7) << r.out;
  EXPECT_NE(r.out.find("--all: A/B and A_B both write A_B.csv; rename one in the data file"),
            std::string::npos)
      << r.out;
  EXPECT_FALSE(folder.exists("COPPER.csv") || folder.exists("A_B.csv"));
}

// The table lists the files its run wrote, not those an earlier run left,
// and names outside ASCII as they are.
TEST(KorvelAll, TheTableListsTheFilesOfThisRunAndNamesAsTheyAre) {
  DataFolder folder;
  const std::string kupfer = "KUPFER\xC3\x84";  // Ä, which the PC characters have
  const std::string snow = "ICE-\xE9\x9B\xAA";  // 雪, which they have not
  folder.write("matlpars.dat", copper_as(folder.read("matlpars.dat"), {kupfer, snow}));
  folder.write(kupfer + ".csv", "left by an earlier run\n");
  // /s-: no map, so no data file written.
  RunResult r = run_program(KORVEL_BIN, {"--all", "/s-", "--data={name}.csv"}, "", folder.path(), 120);
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_EQ(folder.read(kupfer + ".csv"), "left by an earlier run\n");
  EXPECT_NE(r.out.find("1 of 2: " + kupfer + "\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\n" + kupfer + "      0  listed, no map (/s-)\n" + snow.substr(0, 4) +
                       "<U+96EA>        0  listed, no map (/s-)\n"),
            std::string::npos)
      << r.out;
  // Drawn, the data files are listed, the one of the earlier run too.
  r = run_program(KORVEL_BIN, {"--all", "--data={name}.csv"}, "", folder.path(), 120);
  EXPECT_NE(r.out.find(kupfer + "      0  map drawn\n                " + kupfer + ".csv\n"), std::string::npos)
      << r.out;
}

}  // namespace
