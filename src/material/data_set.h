// The current material: its isomechanical class, 24 physical parameters,
// 14 map-control variables and a reference text. Parameters and variables
// are addressed by index everywhere; their keys appear only in files,
// screens and listings (see tables.h).
#pragma once

#include <array>

namespace material {

constexpr int kParameterCount = 24;  // indices 0..23
constexpr int kVariableCount = 14;   // indices 1..14
// A value not yet supplied.
constexpr double kMarker = -32768.0;

// Parameter indices.
enum Parameter {
  p_imc = 0, p_t_melt = 1, p_t_dep = 2, p_shr_mod = 3, p_lat_srs = 4, p_obs_srs = 5,
  p_lat_erg = 6, p_obs_erg = 7, p_vol_d0 = 8, p_vol_erg = 9, p_bdy_d0 = 10, p_bdy_erg = 11,
  p_cor_d0 = 12, p_cor_erg = 13, p_n_plc = 14, p_srs_plc = 15, p_plc_erg = 16, p_burgr = 17,
  p_omega = 18, p_phnon = 19, p_eltrn = 20, p_brk_dn = 21, p_dff_ct = 22, p_phs_ch = 23,
};

// Map-control variable indices.
enum Variable {
  v_kor_stn = 1, v_kor_gsz = 2, v_kor_sy_low = 3, v_kor_sy_high = 4, v_kor_t_low = 5,
  v_kor_t_high = 6, v_kor_cn1 = 7, v_kor_cn_factor = 8, v_kor_cnn = 9, v_kor_r_low = 10,
  v_kor_r_high = 11, v_kor_tn1 = 12, v_kor_tnd = 13, v_kor_tnn = 14,
};

// 19 rows of 61 characters in one array: row r (0..18), column c (1..61) is
// element r * 61 + c; element 0 is never shown or saved.
struct ReferenceText {
  static constexpr int kRows = 19;
  static constexpr int kColumns = 61;
  static constexpr int kSize = kRows * kColumns + 1;  // 1160

  ReferenceText() { cells.fill(' '); }
  char& at(int row, int column) { return cells[row * kColumns + column]; }
  char at(int row, int column) const { return cells[row * kColumns + column]; }

  std::array<char, kSize> cells;
  int last_row = 0;  // the last row listed and saved, 0..18
};

struct MaterialDataSet {
  MaterialDataSet() {
    parameters.fill(kMarker);
    variables.fill(kMarker);
  }
  int isomechanical_class = 0;  // 0..21, see tables.h
  std::array<double, kParameterCount> parameters;
  std::array<double, kVariableCount + 1> variables;  // element 0 unused
  ReferenceText reference;
};

}  // namespace material
