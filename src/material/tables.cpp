#include "material/tables.h"

#include <cmath>

namespace material {
namespace {

constexpr std::string_view kBlankUnit = "          ";

constexpr ParameterTable kParameterTable = {{
    {"IMC", "IMC number                  ", kBlankUnit},
    {"T-melt", "Melting Point               ", "K         "},
    {"T-dep", "T-dependence of Modulus     ", kBlankUnit},
    {"ShrMod", "Shear Modulus @ 0 K         ", "GPa       "},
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

constexpr QuantityInfo kErrorRow = {"ERROR ", "This is unrecognised.       ", kBlankUnit};

template <typename Table>
constexpr bool widths_hold(const Table& table) {
  for (const QuantityInfo& row : table) {
    if (row.key.empty() || row.key.size() > kKeyWidth) return false;
    if (row.description.size() != kDescriptionWidth || row.unit.size() != kUnitWidth) return false;
  }
  return true;
}
static_assert(widths_hold(kParameterTable), "parameter table widths");
static_assert(widths_hold(kVariableTable), "variable table widths");
static_assert(widths_hold(std::array{kErrorRow}), "error row widths");

constexpr std::array<std::string_view, kClassCount> kClassNames = {
    "imc_error       ", "fcc             ", "hcp             ", "bcc_alkali      ",
    "bcc_trans       ", "bcc_rare_earth  ", "bcc_rotator     ", "tetrag          ",
    "trig            ", "fcc_orderd      ", "alkali_halides  ", "metal_carbides  ",
    "magnesia_oxides ", "thoria_oxides   ", "alumina_oxides  ", "rutile_oxides   ",
    "calcites        ", "diamond_elements", "sphalerites     ", "wurtzites       ",
    "ice             ", "unknown         ",
};
static_assert([] {
  for (std::string_view name : kClassNames)
    if (name.size() != kClassNameWidth) return false;
  return true;
}(), "class names are 16 characters");

// Rounded IMC numbers 0..100 that stand for a class; every number not
// listed stands for `unknown`.
struct ImcSpan {
  int first;
  int last;
  IsomechanicalClass class_number;
};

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

// x rounded to the nearest integer, a half to the even neighbour, without
// depending on the floating-point rounding mode in force.
double round_half_even(double x) {
  const double below = std::floor(x);
  const double fraction = x - below;
  if (fraction < 0.5) return below;
  if (fraction > 0.5) return below + 1;
  return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

template <typename Table>
int find_key(const Table& table, std::string_view text, int first_index) {
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i].key == text) return static_cast<int>(i) + first_index;
  return -1;
}

}  // namespace

QuantityInfo parameter_info(int index) {
  if (index < 0 || index >= kParameterCount) return kErrorRow;
  return kParameterTable[index];
}

QuantityInfo variable_info(int index) {
  if (index < 1 || index > kVariableCount) return kErrorRow;
  return kVariableTable[index - 1];
}

int find_parameter_key(std::string_view text) { return find_key(kParameterTable, text, 0); }

int find_variable_key(std::string_view text) { return find_key(kVariableTable, text, 1); }

std::string_view class_name(int class_number) {
  if (class_number < 0 || class_number >= kClassCount) return "unrecognized value";
  return kClassNames[class_number];
}

int class_from_imc(double imc) {
  // Written so that a value that is not a number also ends here.
  if (!(imc >= 0 && imc <= 100)) return imc_error;
  const int n = static_cast<int>(round_half_even(imc));
  for (const ImcSpan& span : kImcSpans)
    if (n >= span.first && n <= span.last) return span.class_number;
  return unknown;
}

double imc_from_class(int class_number) {
  if (class_number < 0 || class_number >= kClassCount) return -1;
  return kImcOfClass[class_number];
}

}  // namespace material
