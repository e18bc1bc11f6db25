/*
 * Tests the input listing against a fixed copper data set. A listing file is compared byte for
 * byte with the listing, cutoff report and data-check lines that a fast run writes. The printed
 * form is compared as the same lines with CR LF, between the control codes of each printer type.
 * Further tests cover emptying of the listing file, the run-time error of a file that cannot be
 * created, and the cutoff report in its diagnostic-file form and when no step lies below the
 * cutoff.
 */
#include "material/listing.h"

#include <gtest/gtest.h>

#include "material/cutoff_report.h"
#include "material/data_check.h"
#include "material/test_support.h"
#include "platform/process.h"

namespace material {
namespace {

using testing_support::copper;
using testing_support::read_file_bytes;
using testing_support::ScratchDirectory;

// The 67-character rule is written out here rather than built, so the test does not share the code
// it checks.
const std::string kFrame = "      =============================================================";

// The day and time texts carry their trailing spaces into the fourth header line unchanged, and
// the empty build text gives '(Compiler options:)'.
const ListingHeader kHeader{"KORVEL",    "0.89",        "05 Dec 1991", "",
                            "Deformation-mechanism maps. GNU GPL v2, NO WARRANTY.",
                            "Tuesday  ", "5 Dec. 1991", "09:07      "};

// Copper with one parameter and one variable outside their ranges, and a
// low-temperature cutoff, as a fast run lists it.
MaterialDataSet listed_copper() {
  // A lattice glide energy of 0.5 is above its range of 0.001 to 0.2, and 5 program steps is below
  // 10, so the data check reports exactly these two values.
  MaterialDataSet data = copper();
  data.parameters[p_lat_erg] = 0.5;
  data.variables[v_kor_stn] = 5;
  return data;
}
// Six bad steps and a cutoff at 0.12 of the melting point, 162.72 K; the report rounds these to
// '0.120 Tm' and '163 degrees K'.
const LowTemperatureCutoff kCutoff{6, 0.12, 162.72};

// A reference row as listed: the six-space indent, then the text padded with spaces to 61 columns.
std::string row(const std::string& text) { return "      " + text + std::string(61 - text.size(), ' '); }

// What the listing file of a fast run holds: listing, cutoff report and
// report-mode data check.
const std::vector<std::string> kListingFile = {
    "      KORVEL v0.89 (05 Dec 1991)",
    "      (Compiler options:)",
    "      Deformation-mechanism maps. GNU GPL v2, NO WARRANTY.",
    "      Tuesday   5 Dec. 1991 09:07      ",
    "",
    kFrame,
    "      KORVEL     INPUT  PARAMETERS for  COPPER",
    kFrame,
    "",
    "          0  Isomechanical Class                  fcc             ",
    "          1  Melting Point               K          =        1356",
    "          2  T-dependence of Modulus                =        0.54",
    "          3  Shear Modulus @ 300 K       GPa        =        42.1",
    "          4  0K Flow Stress (lattice)               =     8.0E-03",
    "          5  0K Flow Stress (obstacles)             =     5.0E-03",
    "          6  Lattice  Glide Actv. Energy (mu.b^3)   =         0.5",
    "          7  Obstacle Glide Actv.Energy  (mu.b^3)   =         0.5",
    "          8  Pre-exp. Volume Diffusion   m^2/s      =     2.0E-05",
    "          9  Activ. energy, Vol. Diff.   kJ/mol     =         197",
    "         10  Pre-exp. Bdry Diffusion     m^3/s      =     5.0E-15",
    "         11  Activ. energy, Bdry. Diff.  kJ/mol     =         104",
    "         12  Pre-exp. Core Diffusion     m^4/s      =     1.0E-24",
    "         13  Activ. energy, Core  Diff.  kJ/mol     =         117",
    "         14  Power Law Creep Exponent               =         4.8",
    "         15  Reference stress, P-L creep MPa        =   60.633285",
    "         16  Activ. energy for P-L creep kJ/mol     =         197",
    "         17  Burgers vector              m          =    2.56E-10",
    "         18  Atomic Volume               m^3        =    1.18E-29",
    "         19  Phonon Drag Coefficient                =     6.0E-10",
    "         20  Electron Drag Coefficient              =     2.0E-08",
    "         21  Power-Law Breakdown Stress             =   1.259E-03",
    "         22  Diffusion Cut-off Stress               =         0.3",
    "         23  Phase Change Temperature    K          =        1356",
    "",
    kFrame,
    "",
    "",
    "",
    "",
    kFrame,
    "      KORVEL     INPUT  VARIABLES for  COPPER",
    kFrame,
    "",
    "          1  Number of Program Steps                =           5",
    "          2  Grain size                   microns   =         100",
    "          3  Lower limit, S/SY axis                 =     1.0E-06",
    "          4  Upper limit, S/SY axis                 =        0.01",
    "          5  Lower limit, T/TM axis                 =           0",
    "          6  Upper limit, T/TM axis                 =           1",
    "          7  First strain-rate contour    1/s       =     1.0E-07",
    "          8  Multiplier: strain rates               =          10",
    "          9  Number strain-rate contours            =          10",
    "         10  Lower limit, StrainRate axis 1/s       =     1.0E-09",
    "         11  Upper limit, StrainRate axis 1/s       =     1.0E-04",
    "         12  Highest temperature contour  K         =        1356",
    "         13  Temperature between contours K         =         100",
    "         14  Number temparature contours            =          10",
    "",
    kFrame,
    "",
    "",
    "",
    "",
    "      KORVEL  REFERENCE DESCRIPTION FOR COPPER",
    kFrame,
    "",
    row("Fcc, IMC 11. Values from Frost and Ashby."),
    row("Second row."),
    kFrame,
    // the cutoff report
    "",
    "      ========================================",
    "      LOW TEMPERATURE CUTTOFF for  COPPER",
    "      ========================================",
    "",
    "      Due to floating-point inaccuracies,the diffusion rates",
    "      can only be calculated properly above  0.120 Tm",
    "      i.e., above    163 degrees K.",
    "",
    // the report-mode data check
    "       PARAMETER  6 OUTSIDE EXPECTED RANGE.",
    "       Lattice  Glide Actv. Energy =         0.5  (mu.b^3)  ",
    "       Anticipated  Range          =   1.0E-03 to        0.2  (mu.b^3)  ",
    "",
    "       VARIABLE   1 OUTSIDE EXPECTED RANGE.",
    "       Number of Program Steps     =           5            ",
    "       Anticipated  Range          =          10 to        299            ",
    "",
};

// Every line gets the line end, the last one too, since the writers end each line they write.
std::string joined(const std::vector<std::string>& lines, const std::string& line_end) {
  std::string text;
  for (const std::string& line : lines) text += line + line_end;
  return text;
}

// The three writers run in the order of a fast run: the listing creates the file, then the cutoff
// report and the data check append to it, so the file must hold all three in that order.
TEST(InputListing, AFastRunsListingFileByteForByte) {
  ScratchDirectory dir;
  MaterialDataSet data = listed_copper();
  write_input_listing("copper.lst", kHeader, data, "COPPER");
  report_low_temperature_cutoff("copper.lst", "COPPER", kCutoff);
  EXPECT_TRUE(check_input_data_in_report(data, {nullptr, "copper.lst"}));
  EXPECT_EQ(read_file_bytes("copper.lst"), joined(kListingFile, "\n"));
}

// The same run printed: the printer gets the same lines with CR LF, framed
// by the control codes of its type, as one print job.
TEST(InputListing, PrintedBetweenTheControlCodesOfThePrinterType) {
  const std::string esc(1, 27);
  struct Case {
    char type;
    std::string start;
    int start_flushes;
    std::string end;
  };
  // E and e send the same codes, so case does not matter. O and X stand for any other type, which
  // starts with nothing and ends with the form feed alone.
  const Case cases[] = {
      {'E', esc + "@" + "\x0f" + esc + "0" + esc + "CV", 4, "\f" + esc + "@"},
      {'e', esc + "@" + "\x0f" + esc + "0" + esc + "CV", 4, "\f" + esc + "@"},
      {'L', esc + "E" + esc + "&k2S" + esc + "&l8D", 3, "\f" + esc + "E"},
      {'O', "", 0, "\f"},
      {'X', "", 0, "\f"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    MaterialDataSet data = listed_copper();
    platform::CapturePrinter printer;
    start_printer_listing(printer, c.type);
    EXPECT_EQ(printer.flushes, c.start_flushes);
    // Every start byte must already be flushed, not only written.
    EXPECT_EQ(printer.flushed_bytes, c.start.size());
    write_input_listing(printer, kHeader, data, "COPPER");
    report_low_temperature_cutoff(printer, "COPPER", kCutoff);
    check_input_data_in_report(data, {&printer, ""});
    // Nothing counts as a finished job until end_printer_listing, so the whole listing, with both
    // reports, is one job.
    EXPECT_EQ(printer.jobs, 0);
    end_printer_listing(printer, c.type);
    EXPECT_EQ(printer.jobs, 1);

    std::vector<std::string> lines(kListingFile.begin(), kListingFile.end());
    // The printer's cutoff report is indented by 3 and has no closing blank line.
    const auto cutoff = lines.begin() + (lines.size() - 17);
    for (auto line = cutoff; line != cutoff + 8; ++line)
      if (line->size() > 3) line->erase(0, 3);
    // cutoff + 8 is the ninth line, the cutoff report's closing blank line.
    lines.erase(cutoff + 8);
    EXPECT_EQ(printer.bytes, c.start + joined(lines, "\r\n") + c.end);
  }
}

TEST(InputListing, TheFileIsEmptiedEachTimeAndListsRowsUpToTheLastRow) {
  ScratchDirectory dir;
  MaterialDataSet data = copper();
  write_input_listing("copper.lst", kHeader, data, "COPPER");
  data.reference = ReferenceText{};  // last-row index 0: one blank row
  write_input_listing("copper.lst", kHeader, data, "COPPER");
  const std::string text = read_file_bytes("copper.lst");
  // The header starts after the six-space indent; a second search from position 7 finds nothing,
  // which shows the first listing was emptied rather than appended to.
  EXPECT_EQ(text.find("KORVEL v0.89"), 6u);
  EXPECT_EQ(text.find("KORVEL v0.89", 7), std::string::npos);
  // The last two lines, each 67 characters and a line end: the one blank reference row, padded to
  // 61 columns, then the closing rule.
  EXPECT_EQ(text.substr(text.size() - 2 * (kFrame.size() + 1)),
            row("") + "\n" + kFrame + "\n");
  // Ten header lines through the class line, 23 parameters, six for the section end, four for the
  // variables heading, 14 variables, six more, three for the reference heading, one row and the
  // closing rule.
  EXPECT_EQ(input_listing_lines(kHeader, data, "COPPER").size(), 68u);  // 67 and the rows
}

TEST(InputListing, AListingFileThatCannotBeCreatedIsARunTimeError) {
  ScratchDirectory dir;
  // The directory does not exist, so creating the file fails and its errno becomes a
  // platform::RuntimeError.
  EXPECT_THROW(write_input_listing("no-such-dir/copper.lst", kHeader, copper(), "COPPER"),
               platform::RuntimeError);
}

TEST(CutoffReport, TheDiagnosticFileAlsoCountsTheSteps) {
  // For the diagnostic file the indent is one space, the title has a rule above it only, there is
  // no closing blank line, and a last line gives the number of bad steps.
  EXPECT_EQ(cutoff_report_lines(CutoffDestination::diagnostic_file, "COPPER", {6, 0.12, 162.72}),
            (std::vector<std::string>{
                "",
                " ========================================",
                " LOW TEMPERATURE CUTTOFF for  COPPER",
                "",
                " Due to floating-point inaccuracies,the diffusion rates",
                " can only be calculated properly above  0.120 Tm",
                " i.e., above    163 degrees K.",
                " Number of bad temperature steps is: 6",
            }));
}

TEST(CutoffReport, NoStepBelowTheCutoffWritesNothingAnywhere) {
  ScratchDirectory dir;
  platform::TextWriter diagnostic;
  ASSERT_TRUE(diagnostic.create("debug.txt"));
  platform::CapturePrinter printer;
  // Zero bad steps: none of the three destinations gets even a blank line, and the listing file is
  // not created at all.
  const LowTemperatureCutoff none{0, 0, 0};
  report_low_temperature_cutoff(diagnostic, "COPPER", none);
  report_low_temperature_cutoff(printer, "COPPER", none);
  report_low_temperature_cutoff("copper.lst", "COPPER", none);
  diagnostic.close();
  EXPECT_EQ(read_file_bytes("debug.txt"), "");
  EXPECT_EQ(printer.bytes, "");
  EXPECT_FALSE(std::filesystem::exists("copper.lst"));
}

}  // namespace
}  // namespace material
