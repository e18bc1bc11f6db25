#include "older/korv_tables.h"

#include <array>

#include "material/tables.h"

namespace older {
namespace {

using namespace material;
using namespace material::range_terms;

constexpr int kKorvParameterCount = 19;  // indices 0..18
constexpr int kKorvVariableCount = 9;    // indices 1..9

constexpr std::string_view kBlankUnit = "          ";

// Keys and descriptions as korvel's; the grain size is in metres.
constexpr std::array<QuantityInfo, kKorvVariableCount> kVariableTable = {{
    {"KorStN", "Number of Program Steps     ", kBlankUnit},
    {"KorGsz", "Grain size                  ", "m         "},
    {"KorSy-", "Lower limit, S/SY axis      ", kBlankUnit},
    {"KorSy+", "Upper limit, S/SY axis      ", kBlankUnit},
    {"KorT-", "Lower limit, T/TM axis      ", kBlankUnit},
    {"KorT+", "Upper limit, T/TM axis      ", kBlankUnit},
    {"KorCn1", "First strain-rate contour   ", "1/s       "},
    {"KorCn*", "Multiplier: strain rates    ", kBlankUnit},
    {"KorCnN", "Number strain-rate contours ", kBlankUnit},
}};

// An index outside the tables has no row.
constexpr QuantityInfo kNoRow = {"", "", ""};

constexpr std::array<std::string_view, kKorvClassCount> kClassNames = {
    "imc_error       ", "fcc             ", "hcp             ", "bcc_alkali      ",
    "bcc_trans       ", "bcc_rare_earth  ", "tetrag          ", "trig            ",
    "fcc_orderd      ", "alkali_halides  ", "metal_carbides  ", "magnesia_oxides ",
    "thoria_oxides   ", "alumina_oxides  ", "rutile_oxides   ", "calcites        ",
    "diamond_elements", "sphalerites     ", "wurtzites       ", "ice             ",
    "unknown         ",
};

constexpr ImcSpan kImcSpans[] = {
    {1, 1, 4},   {10, 10, 4}, {14, 14, 4},  {2, 2, 8},    {20, 29, 8},   {3, 3, 13},
    {30, 39, 13}, {4, 4, 17}, {40, 40, 17}, {42, 42, 17}, {5, 5, 19},    {50, 59, 19},
    {-1, -1, 0}, {6, 9, 0},   {18, 19, 0},  {11, 11, 1},  {12, 12, 2},   {13, 13, 3},
    {15, 15, 5}, {16, 16, 6}, {17, 17, 7},  {41, 41, 16}, {43, 45, 18},  {46, 49, 9},
};

constexpr std::array<double, kKorvClassCount> kImcOfClass = {
    -1, 11, 12, 13, 14, 15, 16, 17, 0, 46, 0, 0, 0, 0, 0, 0, 41, 42, 43, 51, 0,
};

constexpr RangeRow kVolErg(double low, double mid, double high) {
  return {t_times(low), t_times(mid), t_times(high)};
}

constexpr ClassOverride kClassOverrides[] = {
    {1, 1, p_vol_erg, kVolErg(16, 18, 20)},
    {4, 4, p_vol_erg, kVolErg(16, 18, 20)},
    {2, 2, p_vol_erg, kVolErg(15, 17, 19)},
    {3, 3, p_vol_erg, kVolErg(13, 15, 17)},
    {5, 5, p_vol_erg, kVolErg(7, 9, 11)},
    {9, 9, p_vol_erg, kVolErg(21, 23, 25)},
    {11, 15, p_vol_erg, kVolErg(21, 23, 25)},
    {10, 10, p_vol_erg, kVolErg(21, 24, 27)},
    {16, 18, p_t_melt, {n(500), n(3000), n(6000)}},
    {16, 18, p_t_dep, {n(0.06), n(0.1), n(0.5)}},
    {16, 18, p_shr_mod, {tm_over(50), tm_over(30), tm_over(10)}},
    {16, 18, p_lat_srs, {n(0.01), n(0.06), n(0.1)}},
    {16, 18, p_lat_erg, {n(0.001), n(0.1), n(0.2)}},
    {16, 18, p_vol_erg, kVolErg(20, 36, 40)},
    {16, 18, p_n_plc, {n(3), n(5), n(15)}},
    {19, 19, p_vol_erg, kVolErg(25, 26, 27)},
};

constexpr RangeRow kVariableRows[kKorvVariableCount] = {
    {n(10), n(40), n(299)},        // KorStN
    {n(1e-8), n(1e-4), n(0.01)},   // KorGsz, m
    {n(1e-14), n(1e-6), n(0.01)},  // KorSy-
    {n(1e-4), n(0.01), n(1)},      // KorSy+
    {n(0), n(0), n(0.9)},          // KorT-
    {n(0.1), n(1), n(1)},          // KorT+
    {n(1e-16), n(1e-7), n(1000)},  // KorCn1
    {n(1.01), n(10), n(10000)},    // KorCn*
    {n(1), n(10), n(20)},          // KorCnN
};

}  // namespace

const TableSet& korv_tables() {
  // The parameters and their base ranges are korvel's first 19.
  static const TableSet tables = {
      kKorvParameterCount,
      kKorvVariableCount,
      korvel_tables().parameters.first(kKorvParameterCount),
      kVariableTable,
      kNoRow,
      kClassNames,
      -kNoLimit,
      kNoLimit,
      korv_unknown,
      kImcSpans,
      korv_unknown,
      kImcOfClass,
      0,
      korvel_tables().parameter_rows.first(kKorvParameterCount),
      kClassOverrides,
      kVariableRows,
      // No lower limit for KorCnN: at most ten contours, however many
      // the range allows.
      {2, 299, 1e-10, 0.01, -kNoLimit, 10},
  };
  return tables;
}

const physics::PhysicsModel kKorvPhysics = {
    .low_temperature_cutoff = false,
    .modulus_limits = false,
    .power_law_breakdown = false,
    .thermal_drag = false,
    .lattice_glide_in_drag = false,
    .recrystallisation = true,
    .grain_size_per_metre = 1,
    .fcc_class = korv_fcc,
    .first_covalent_class = korv_diamond_elements,
    .last_covalent_class = korv_wurtzites,
};

const map::PlotLabels kKorvLabels = {
    "null",       "ERROR",      "ERROR",   "ERROR",   "ERROR",  "RE-CRYST", "B-DIFF",
    "V-DIFF",     "PL-CRP(HT)", "PL-CRP(LT)", "OBSTCLE", "PEIERLS", "PHONON", "PHONON-2",
};

}  // namespace older
