/*
 * Builds korv's material tables from korvel's. It takes the first 19 parameters with their base
 * ranges, the nine variables with the grain size in metres, and the class names without korvel's
 * bcc_rotator. To these it adds korv's own IMC spans, per-class range rows, variable ranges and
 * limits. korv_tables() puts them together once into a TableSet that the screens and data code
 * share. kKorvPhysics sets which optional mechanisms the map models, and kKorvLabels holds the
 * map's field labels.
 */
#include "older/korv_tables.h"

#include <array>

#include "material/tables.h"

namespace older {
namespace {

using namespace material;
using namespace material::range_terms;

// Parameters are kept by index 0..18; variables are numbered 1..9 but stored at 0..8, hence the i
// - 1 below.
constexpr int kKorvParameterCount = 19;  // indices 0..18
constexpr int kKorvVariableCount = 9;    // indices 1..9

// korvel's variables 1..9, with the grain size in metres and the unit of
// the first contour without its leading blank.
std::array<QuantityInfo, kKorvVariableCount> variable_table() {
  std::array<QuantityInfo, kKorvVariableCount> table;
  for (int i = 1; i <= kKorvVariableCount; ++i) table[i - 1] = variable_info(i);
  // Both replacement units are padded with blanks to ten characters.
  table[v_kor_gsz - 1].unit = "m         ";
  table[v_kor_cn1 - 1].unit = "1/s       ";
  return table;
}

// An index outside the tables has no row.
constexpr QuantityInfo kNoRow = {"", "", ""};

// korvel's class names without bcc_rotator (korvel's class 6).
std::array<std::string_view, kKorvClassCount> class_names() {
  std::array<std::string_view, kKorvClassCount> names;
  // korvel runs one ahead once it passes bcc_rotator: with that at 6, korv classes 0..5 take
  // korvel's 0..5, korv 6 takes korvel 7 and korv 7 takes 8.
  for (int korv = 0, korvel = 0; korv < kKorvClassCount; ++korv, ++korvel) {
    if (korvel == bcc_rotator) ++korvel;
    names[korv] = class_name(korvel);
  }
  return names;
}

constexpr ImcSpan kImcSpans[] = {
    {1, 1, 4},   {10, 10, 4}, {14, 14, 4},  {2, 2, 8},    {20, 29, 8},   {3, 3, 13},
    {30, 39, 13}, {4, 4, 17}, {40, 40, 17}, {42, 42, 17}, {5, 5, 19},    {50, 59, 19},
    {-1, -1, 0}, {6, 9, 0},   {18, 19, 0},  {11, 11, 1},  {12, 12, 2},   {13, 13, 3},
    {15, 15, 5}, {16, 16, 6}, {17, 17, 7},  {41, 41, 16}, {43, 45, 18},  {46, 49, 9},
};

constexpr std::array<double, kKorvClassCount> kImcOfClass = {
    -1, 11, 12, 13, 14, 15, 16, 17, 0, 46, 0, 0, 0, 0, 0, 0, 41, 42, 43, 51, 0,
};

// Builds a low, middle and high row, each bound given by t_times of the matching number.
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

// One row per variable in the order 1..9, each as low, middle and high.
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
  static const std::array<QuantityInfo, kKorvVariableCount> variables = variable_table();
  static const std::array<std::string_view, kKorvClassCount> names = class_names();
  static const TableSet tables = {
      kKorvParameterCount,
      kKorvVariableCount,
      korvel_tables().parameters.first(kKorvParameterCount),
      variables,
      kNoRow,
      names,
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

// Of the optional mechanisms only recrystallisation is on; grain_size_per_metre is 1, as korv
// holds KorGsz in metres.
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
