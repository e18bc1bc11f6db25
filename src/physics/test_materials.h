// Material data sets for the physics tests.
#pragma once

#include "material/data_set.h"

namespace physics::samples {

// Copper as shipped (fcc, published creep and diffusion data), but with an
// obstacle strength of 5e-3 so that power-law creep shows at moderate
// stress, and the default map-control variables: 40 steps over T/Tm 0..1,
// grain size 100 microns.
inline material::MaterialDataSet copper() {
  using namespace material;
  MaterialDataSet data;
  data.isomechanical_class = 1;
  auto& p = data.parameters;
  p[p_imc] = 11;
  p[p_t_melt] = 1356;
  p[p_t_dep] = 0.54;
  p[p_shr_mod] = 42.1;
  p[p_lat_srs] = 0.008;
  p[p_obs_srs] = 5e-3;
  p[p_lat_erg] = 0.1;
  p[p_obs_erg] = 0.5;
  p[p_vol_d0] = 2.0e-5;
  p[p_vol_erg] = 197;
  p[p_bdy_d0] = 5.0e-15;
  p[p_bdy_erg] = 104;
  p[p_cor_d0] = 1.0e-24;
  p[p_cor_erg] = 117;
  p[p_n_plc] = 4.8;
  p[p_srs_plc] = 60.6332851835993;
  p[p_plc_erg] = 197;
  p[p_burgr] = 2.56e-10;
  p[p_omega] = 1.18e-29;
  p[p_phnon] = 6e-10;
  p[p_eltrn] = 2e-8;
  p[p_brk_dn] = 1.25944584382872e-3;
  p[p_dff_ct] = 0.3;
  p[p_phs_ch] = 1356;

  auto& v = data.variables;
  v[v_kor_stn] = 40;
  v[v_kor_gsz] = 100;
  v[v_kor_sy_low] = 1e-6;
  v[v_kor_sy_high] = 0.01;
  v[v_kor_t_low] = 0;
  v[v_kor_t_high] = 1;
  v[v_kor_cn1] = 1e-7;
  v[v_kor_cn_factor] = 10;
  v[v_kor_cnn] = 10;
  v[v_kor_r_low] = 1e-9;
  v[v_kor_r_high] = 1e-4;
  v[v_kor_tn1] = 1356;
  v[v_kor_tnd] = 100;
  v[v_kor_tnn] = 10;
  return data;
}

}  // namespace physics::samples
