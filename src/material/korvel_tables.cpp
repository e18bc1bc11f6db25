// korvel's tables: parameters 0..23, variables 1..14, classes 0..21.
#include <array>

#include "material/tables.h"

namespace material {
namespace {

using namespace range_terms;

// Ten spaces, the unit column of a quantity without a unit; widths_hold checks it against
// kUnitWidth, so the build fails if the two ever differ.
constexpr std::string_view kBlankUnit = "          ";

// Parameter rows in index order, 0 first: a key of at most kKeyWidth characters, a description
// padded to kDescriptionWidth and a unit padded to kUnitWidth. The listing joins description and
// unit with no separator, so this padding is what lines up the '=' column, as in '          1
// Melting Point               K          =' of the copper listing.
constexpr ParameterTable kParameterTable = {{
    {"IMC", "IMC number                  ", kBlankUnit},
    {"T-melt", "Melting Point               ", "K         "},
    {"T-dep", "T-dependence of Modulus     ", kBlankUnit},
    {"ShrMod", "Shear Modulus @ 300 K       ", "GPa       "},
    {"LatSrs", "0K Flow Stress (lattice)    ", kBlankUnit},
    {"ObsSrs", "0K Flow Stress (obstacles)  ", kBlankUnit},
    {"LatErg", "Lattice  Glide Actv. Energy ", "(mu.b^3)  "},
    {"ObsErg", "Obstacle Glide Actv.Energy  ", "(mu.b^3)  "},
    {"VolD0", "Pre-exp. Volume Diffusion   ", "m^2/s     "},
    {"VolErg", "Activ. energy, Vol. Diff.   ", "kJ/mol    "},
    {"BdyD0", "Pre-exp. Bdry Diffusion     ", "m^3/s     "},
    {"BdyErg", "Activ. energy, Bdry. Diff.  ", "kJ/mol    "},
    {"CorD0", "Pre-exp. Core Diffusion     ", "m^4/s     "},
    {"CorErg", "Activ. energy, Core  Diff.  ", "kJ/mol    "},
    {"n-plc", "Power Law Creep Exponent    ", kBlankUnit},
    {"Srsplc", "Reference stress, P-L creep ", "MPa       "},
    {"plcErg", "Activ. energy for P-L creep ", "kJ/mol    "},
    {"Burgr", "Burgers vector              ", "m         "},
    {"Omega", "Atomic Volume               ", "m^3       "},
    {"Phnon", "Phonon Drag Coefficient     ", kBlankUnit},
    {"Eltrn", "Electron Drag Coefficient   ", kBlankUnit},
    {"BrkDn", "Power-Law Breakdown Stress  ", kBlankUnit},
    {"DffCt", "Diffusion Cut-off Stress    ", kBlankUnit},
    {"PhsCh", "Phase Change Temperature    ", "K         "},
}};

// Variable rows in index order from 1: the first row is variable 1, KorStN, and the listing shows
// it with index 1. Units here carry a leading space, so ' microns  ' still fills exactly
// kUnitWidth.
constexpr VariableTable kVariableTable = {{
    {"KorStN", "Number of Program Steps     ", kBlankUnit},
    {"KorGsz", "Grain size                  ", " microns  "},
    {"KorSy-", "Lower limit, S/SY axis      ", kBlankUnit},
    {"KorSy+", "Upper limit, S/SY axis      ", kBlankUnit},
    {"KorT-", "Lower limit, T/TM axis      ", kBlankUnit},
    {"KorT+", "Upper limit, T/TM axis      ", kBlankUnit},
    {"KorCn1", "First strain-rate contour   ", " 1/s      "},
    {"KorCn*", "Multiplier: strain rates    ", kBlankUnit},
    {"KorCnN", "Number strain-rate contours ", kBlankUnit},
    {"KorR-", "Lower limit, StrainRate axis", " 1/s      "},
    {"KorR+", "Upper limit, StrainRate axis", " 1/s      "},
    {"KorTn1", "Highest temperature contour ", " K        "},
    {"KorTnD", "Temperature between contours", " K        "},
    {"KorTnN", "Number temparature contours ", kBlankUnit},
}};

// A row kept apart from both tables and handed to the table set on its own; it obeys the same
// widths, checked below, so it lines up with the other rows.
constexpr QuantityInfo kErrorRow = {"ERROR ", "This is unrecognised.       ", kBlankUnit};

// Runs at compile time through the static_asserts below. Each row needs a key of 1 to kKeyWidth
// characters ('IMC' has 3) and a description and unit of exactly their widths. A description one
// space short fails the build instead of shifting every later column of its listing line.
template <typename Table>
constexpr bool widths_hold(const Table& table) {
  // Checks every row; a single bad row is enough to fail its whole table.
  for (const QuantityInfo& row : table) {
    // Keys may be shorter than kKeyWidth but never empty.
    if (row.key.empty() || row.key.size() > kKeyWidth) return false;
    // Description and unit must match their widths exactly; being shorter is not enough.
    if (row.description.size() != kDescriptionWidth || row.unit.size() != kUnitWidth) return false;
  }
  return true;
}
// Both tables are checked in full when the program is built; no check of these widths runs while
// it executes.
static_assert(widths_hold(kParameterTable), "parameter table widths");
static_assert(widths_hold(kVariableTable), "variable table widths");
// The single error row is wrapped in a one-element std::array so that the same template, which
// loops over a range of rows, can check it.
static_assert(widths_hold(std::array{kErrorRow}), "error row widths");

// Class names in class order, imc_error first and unknown last, each padded to kClassNameWidth;
// the listing's class line ends in one of them. If an entry were left out, std::array would fill
// the tail with empty views and the check below would fail.
constexpr std::array<std::string_view, kClassCount> kClassNames = {
    "imc_error       ", "fcc             ", "hcp             ", "bcc_alkali      ",
    "bcc_trans       ", "bcc_rare_earth  ", "bcc_rotator     ", "tetrag          ",
    "trig            ", "fcc_orderd      ", "alkali_halides  ", "metal_carbides  ",
    "magnesia_oxides ", "thoria_oxides   ", "alumina_oxides  ", "rutile_oxides   ",
    "calcites        ", "diamond_elements", "sphalerites     ", "wurtzites       ",
    "ice             ", "unknown         ",
};
// A lambda called on the spot, so that the width check of every class name runs at compile time.
static_assert([] {
  for (std::string_view name : kClassNames)
    if (name.size() != kClassNameWidth) return false;
  return true;
}(), "class names are 16 characters");

// Rounded IMC numbers 0..100 that stand for a class; every number not
// listed stands for `unknown`.
constexpr ImcSpan kImcSpans[] = {
    {1, 1, bcc_trans},         {10, 10, bcc_trans},       {14, 14, bcc_trans},
    {2, 2, fcc_orderd},        {20, 29, fcc_orderd},      {3, 3, alumina_oxides},
    {30, 39, alumina_oxides},  {4, 4, sphalerites},       {40, 40, sphalerites},
    {42, 42, sphalerites},     {5, 5, ice},               {50, 51, ice},
    {53, 59, ice},             {6, 9, imc_error},         {18, 19, imc_error},
    {11, 11, fcc},             {12, 12, hcp},             {13, 13, bcc_alkali},
    {15, 15, bcc_rare_earth},  {16, 16, tetrag},          {17, 17, trig},
    {41, 41, diamond_elements}, {43, 45, wurtzites},      {46, 49, alkali_halides},
    {52, 52, bcc_rotator},
};

// IMC number of each class, in class order.
constexpr std::array<double, kClassCount> kImcOfClass = {
    -1, 11, 12, 13, 14, 15, 52, 16, 17, 0, 46, 0, 0, 0, 0, 0, 0, 41, 42, 43, 51, 0,
};

// Base rows of the parameters, index 0..23.
constexpr RangeRow kParameterRows[kParameterCount] = {
    {n(1), n(14), n(59)},                                         // IMC
    {n(500), n(1500), n(4000)},                                   // T-melt
    {n(0.06), n(0.5), n(0.95)},                                   // T-dep
    {tm_over(100), tm_over(30), tm_over(10)},                     // ShrMod
    {n(1e-4), n(0.008), n(0.1)},                                  // LatSrs
    {n(1e-4), n(0.001), n(0.1)},                                  // ObsSrs
    {n(0.001), n(0.1), n(0.2)},                                   // LatErg
    {n(0.2), n(0.5), n(1)},                                       // ObsErg
    {n(1e-10), n(1e-4), n(1)},                                    // VolD0
    {t_times(8), t_times(18), t_times(40)},                       // VolErg
    {n(1e-17), bdy_d0_default(), n(1e-8)},                        // BdyD0
    {vol_erg_times(0.38), vol_erg_times(0.6), vol_erg_times(1)},  // BdyErg
    {n(1e-26), n(1e-23), n(1e-20)},                               // CorD0
    {vol_erg_times(0.38), bdy_erg(), vol_erg_times(1)},           // CorErg
    {n(3), n(3), n(15)},                                          // n-plc
    {s_over(8), s_over(2), s_times(5)},                           // Srsplc
    {vol_erg_times(0.6), vol_erg_times(1), vol_erg_times(2)},     // plcErg
    {n(2e-10), n(3.5e-10), n(1e-9)},                              // Burgr
    {n(1e-29), n(1.8e-29), n(5e-29)},                             // Omega
    {n(6e-11), n(6e-10), n(6e-9)},                                // Phnon
    {n(2e-9), n(2e-8), n(2e-7)},                                  // Eltrn
    {n(2e-4), n(1e-3), n(0.1)},                                   // BrkDn
    {n(0.1), n(0.3), n(0.9)},                                     // DffCt
    {n(0), tm(), tm()},                                           // PhsCh
};

// Class-specific replacements for rows of kParameterRows: a first class, a last class, a parameter
// index and the row to use. A pair naming one class twice applies to that class alone;
// magnesia_oxides to rutile_oxides also takes in the classes listed between them in kClassNames.
// As in the base rows, the first and last values of a row are the range the data check reports:
// LatErg's base row {0.001, 0.1, 0.2} is listed as '1.0E-03 to 0.2'.
constexpr ClassOverride kClassOverrides[] = {
    {fcc, fcc, p_vol_erg, {t_times(16), t_times(18), t_times(20)}},

    {hcp, hcp, p_vol_erg, {t_times(15), t_times(17), t_times(19)}},

    {bcc_alkali, bcc_alkali, p_t_melt, {n(302), n(370), n(452)}},
    {bcc_alkali, bcc_alkali, p_t_dep, {n(0.28), n(0.33), n(0.41)}},
    {bcc_alkali, bcc_alkali, p_shr_mod, {tm_over(521), tm_over(309), tm_over(122)}},
    {bcc_alkali, bcc_alkali, p_lat_erg, {n(0.01), n(0.06), n(0.1)}},
    {bcc_alkali, bcc_alkali, p_obs_erg, {n(0.2), n(0.4), n(0.5)}},
    {bcc_alkali, bcc_alkali, p_vol_erg, {t_times(13), t_times(15), t_times(17)}},
    {bcc_alkali, bcc_alkali, p_n_plc, {n(3), n(5), n(7)}},
    {bcc_alkali, bcc_alkali, p_plc_erg, {t_times(13), t_times(15), t_times(17)}},
    {bcc_alkali, bcc_alkali, p_burgr, {n(3.04e-10), n(4e-10), n(5.32e-10)}},
    {bcc_alkali, bcc_alkali, p_omega, {n(2.16e-29), n(7.2e-29), n(1.16e-28)}},

    {bcc_trans, bcc_trans, p_vol_erg, {t_times(16), t_times(18), t_times(20)}},

    {bcc_rare_earth, bcc_rare_earth, p_vol_erg, {t_times(7), t_times(9), t_times(11)}},

    {bcc_rotator, bcc_rotator, p_t_melt, {n(100), n(320), n(500)}},
    {bcc_rotator, bcc_rotator, p_shr_mod, {tm_over(100), tm_over(30), tm_over(10)}},
    {bcc_rotator, bcc_rotator, p_vol_erg, {t_times(13), t_times(15), t_times(17)}},
    {bcc_rotator, bcc_rotator, p_omega, {n(1e-27), n(1.8e-27), n(5e-27)}},

    {alkali_halides, alkali_halides, p_t_melt, {n(200), n(750), n(1400)}},
    {alkali_halides, alkali_halides, p_vol_erg, {t_times(21), t_times(23), t_times(25)}},

    {metal_carbides, metal_carbides, p_t_melt, {n(1000), n(3400), n(6000)}},
    {metal_carbides, metal_carbides, p_vol_erg, {t_times(21), t_times(24), t_times(27)}},

    {magnesia_oxides, rutile_oxides, p_t_melt, {n(900), n(2000), n(4000)}},
    {magnesia_oxides, rutile_oxides, p_vol_erg, {t_times(21), t_times(23), t_times(25)}},

    {calcites, calcites, p_vol_erg, {t_times(21), t_times(23), t_times(25)}},

    {diamond_elements, wurtzites, p_t_melt, {n(500), n(3000), n(6000)}},
    {diamond_elements, wurtzites, p_t_dep, {n(0.06), n(0.1), n(0.5)}},
    {diamond_elements, wurtzites, p_shr_mod, {tm_over(50), tm_over(30), tm_over(10)}},
    {diamond_elements, wurtzites, p_lat_srs, {n(0.01), n(0.06), n(0.1)}},
    {diamond_elements, wurtzites, p_lat_erg, {n(0.001), n(0.1), n(0.2)}},
    {diamond_elements, wurtzites, p_vol_erg, {t_times(20), t_times(36), t_times(40)}},
    {diamond_elements, wurtzites, p_n_plc, {n(3), n(5), n(15)}},

    {ice, ice, p_vol_erg, {t_times(25), t_times(26), t_times(27)}},
};

// Rows of the variables, index 1..14 at [0..13].
constexpr RangeRow kVariableRows[kVariableCount] = {
    {n(10), n(40), n(299)},         // KorStN
    {n(0.01), n(100), n(10000)},    // KorGsz
    {n(1e-14), n(1e-6), n(0.01)},   // KorSy-
    {n(1e-4), n(0.01), n(1)},       // KorSy+
    {n(0), n(0), n(0.9)},           // KorT-
    {n(0.1), n(1), n(1)},           // KorT+
    {n(1e-16), n(1e-7), n(1000)},   // KorCn1
    {n(1.01), n(10), n(10000)},     // KorCn*
    {n(2), n(10), n(20)},           // KorCnN
    {n(1e-14), n(1e-9), n(10000)},  // KorR-
    {n(1e-6), n(1e-4), n(10000)},   // KorR+
    {n(1), tm(), tm()},             // KorTn1
    {n(1), n(100), tm()},           // KorTnD
    {n(2), n(10), n(20)},           // KorTnN
};

// Positional aggregate initialisation: the order must follow the fields of TableSet exactly, and a
// swap between two members of the same type, such as the two counts or the two class values, would
// still compile. The 0 and 100 are the bounds of the rounded IMC numbers that kImcSpans covers; a
// number within them that no span lists stands for unknown.
constexpr TableSet kKorvelTables = {
    kParameterCount,
    kVariableCount,
    kParameterTable,
    kVariableTable,
    kErrorRow,
    kClassNames,
    0,
    100,
    imc_error,
    kImcSpans,
    unknown,
    kImcOfClass,
    -1,
    kParameterRows,
    kClassOverrides,
    kVariableRows,
    {2, 299, 1e-4, 1e4, 1, 20},
};

}  // namespace

// Hands out a reference to the constant table set, which has static storage, so callers may keep
// the reference for the whole run.
const TableSet& korvel_tables() { return kKorvelTables; }

}  // namespace material
