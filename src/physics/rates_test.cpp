/*
 * Checks the rate layer piece by piece: power_law_term, resolve_group and combine_groups against
 * hand-built inputs, then mechanism_rates through a copper fixture. The fixture's map constants
 * and the columns from prepare_temperature are edited between calls to push single rates onto,
 * just below or just above the floor, the cutoff or a 0 K flow stress. Expected values come from
 * tracing the floor rules of apply_floor, the tie rules of resolve_group and the series and
 * parallel rules of combine_groups.
 */
#include "physics/rates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "physics/safe_math.h"
#include "physics/test_materials.h"

namespace physics {
namespace {

// The same value as MapConstants::rate_floor's default, so fixture results and hand-built tables
// share one floor.
constexpr double kFloor = 1e-20;

// Inverse of the sigma = safe_exp(kLn10 * lambda) step in mechanism_rates; tests that need the
// stress bit for bit compute it with safe_exp instead.
double lambda_of(double sigma) { return std::log(sigma) / kLn10; }

// y = s / sref; below beta / 2 the term is y^m, from there on (0.5 beta (e^(y/beta) -
// e^(-y/beta)))^m. Example: y = 2 and beta = 0.5 give 0.25 * 2 sinh 4 = 0.5 sinh 4.
TEST(PowerLawTerm, PlainPowerBelowHalfTheBreakdownStressSinhAtAndAbove) {
  struct Case {
    double s, m, sref, beta, expected;
  };
  const Case cases[] = {
      {1, 3, 10, 1, 1e-3},                                   // y = 0.1
      {4, 3, 10, 1, 0.064},                                  // y = 0.4, just below beta/2
      {5, 3, 10, 1, std::pow(std::sinh(0.5), 3)},            // y = beta/2: sinh form
      {20, 4.8, 10, 0.5, std::pow(0.5 * std::sinh(4), 4.8)}, // well into breakdown
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(power_law_term(c.s, c.m, c.sref, c.beta), c.expected, 1e-12 * c.expected)
        << "s " << c.s << " beta " << c.beta;
  }
}

// One table entry of a case: the rate at identifier id and the winner entry for it, where 0 marks
// the member invalid.
struct Member {
  int id;
  double rate;
  int winner;
};

// Example, the case after an invalid member: member 6 selects winner 0, so sel_rate stays at the
// largest-selection start of 0; member 7 at floor / 2 is >= 0 and is selected, and the group sums
// to 1.5 floor. With no valid drag member, smallest selection keeps its start of 1e30 as the rate.
TEST(ResolveGroup, SelectionTiesAndCombinedRate) {
  const MechanismGroups full = groups_for_class(4);
  const MechanismGroups fcc = groups_for_class(1);
  struct Case {
    const char* what;
    MechanismGroup group;
    std::vector<Member> members;
    int winner;
    double rate;
  };
  const Case cases[] = {
      {"largest wins, the group gives the sum", full.diffusion,
       {{6, 3e-9, 6}, {7, 5e-9, 7}}, 7, 8e-9},
      {"largest wins a tie by the later member", full.diffusion,
       {{6, 4e-9, 6}, {7, 4e-9, 7}}, 7, 8e-9},
      {"an invalid member at the floor takes a tie from a valid one", full.diffusion,
       {{6, kFloor, 6}, {7, kFloor, 0}}, 0, 2 * kFloor},
      {"after an invalid member the next is compared with nothing", full.diffusion,
       {{6, kFloor, 0}, {7, kFloor / 2, 7}}, 7, 1.5 * kFloor},
      {"smallest wins, the group gives the winner's rate", full.drag,
       {{11, 3, 11}, {12, 2, 12}, {13, 4, 13}}, 12, 2},
      {"smallest wins a tie by the later member", full.drag,
       {{11, 5, 11}, {12, 2, 12}, {13, 2, 13}}, 13, 2},
      {"lattice glide limits the drag group", full.drag,
       {{11, kFloor, 11}, {12, 2, 12}, {13, 2.2, 13}}, 11, kFloor},
      {"no valid drag member leaves nothing selected", fcc.drag,
       {{12, kFloor, 0}, {13, kFloor, 0}}, 0, 1e30},
      {"the creep slot competes with its winner's own rate", full.glide,
       {{2, kFloor, 8}, {8, 1e-3, 8}, {9, 2e-4, 9}, {10, 1e-4, 10}}, 8, 1e-3},
      {"faster obstacle glide beats the creep slot", full.glide,
       {{2, kFloor, 8}, {8, 1e-3, 8}, {10, 1e-2, 10}}, 10, 1e-2},
      {"obstacle glide wins a tie with the creep slot", full.glide,
       {{2, kFloor, 8}, {8, 1e-3, 8}, {10, 1e-3, 10}}, 10, 1e-3},
      {"empty slot and invalid obstacle glide give nothing", full.glide,
       {{2, kFloor, 0}, {10, kFloor, 0}}, 0, 0},
  };
  // Every entry starts at the floor with itself as winner, so only the listed members differ
  // between cases.
  for (const Case& c : cases) {
    Rates rates;
    WinnerTable winners;
    for (int i = 0; i < kMechanismCount; ++i) {
      rates[i] = kFloor;
      winners[i] = static_cast<MechanismId>(i);
    }
    for (const Member& m : c.members) {
      rates[m.id] = m.rate;
      winners[m.id] = static_cast<MechanismId>(m.winner);
    }
    GroupResult r = resolve_group(c.group, rates, winners);
    EXPECT_EQ(r.winner, c.winner) << c.what;
    EXPECT_DOUBLE_EQ(r.rate, c.rate) << c.what;
  }
}

TEST(CombineGroups, SeriesAndParallelWithTheirTies) {
  struct Case {
    const char* what;
    GroupResult diffusion, glide, drag;
    double total;
    int dominant;
  };
  const Case cases[] = {
      {"diffusion faster than glide and drag", {7, 1e-5}, {8, 1e-6}, {12, 10}, 1.1e-5, 7},
      {"the slower of glide and drag controls: glide", {6, 1e-9}, {8, 1e-3}, {12, 10},
       1e-3 + 1e-9, 8},
      {"the slower of glide and drag controls: drag", {6, 1e-9}, {10, 1e6}, {12, 1e4},
       1e4 + 1e-9, 12},
      {"glide and drag equal: glide", {6, 1e-9}, {10, 5}, {12, 5}, 5 + 1e-9, 10},
      {"diffusion equal to glide and drag: diffusion", {7, 1e-6}, {8, 1e-6}, {12, 10}, 2e-6, 7},
      {"total at the floor: elastic", {0, kFloor / 2}, {10, kFloor / 2}, {12, 10}, kFloor, 0},
      {"total just above the floor keeps its winner", {0, kFloor / 2}, {10, 0.6 * kFloor},
       {12, 10}, 1.1 * kFloor, 10},
  };
  for (const Case& c : cases) {
    Combined r = combine_groups(c.diffusion, c.glide, c.drag, kFloor);
    EXPECT_DOUBLE_EQ(r.total, c.total) << c.what;
    EXPECT_EQ(r.dominant, c.dominant) << c.what;
  }
}

// Copper (fcc) with the map's usual floor of 1e-20.
class CopperRates : public ::testing::Test {
 protected:
  // Calls with the default kEveryRate, so both glide rates are worked out.
  RateResult rates_at(const TemperatureConstants& column, double sigma) {
    return mechanism_rates(map, column, lambda_of(sigma));
  }
  // gtest builds a fresh fixture for every TEST_F, so edits to map never reach another test.
  MapConstants map = prepare_material(samples::copper());
};

// At T/Tm 0.5 and 1e-5 boundary diffusion dominates; both diffusion rates and
// high-temperature creep (about 1e-17 /s) are above the floor, low-temperature
// creep below it. Zeroing coefficients moves chosen rates below the floor.
TEST_F(CopperRates, FloorAndHalfFloorRules) {
  // half_floor is the member that apply_floor halves when both rates of its pair sit at the floor:
  // high-temperature creep (8) or volume diffusion (7).
  enum Level { real, at_floor, half_floor };
  struct Case {
    const char* what;
    bool no_cb, no_cv, no_aht;
    Level r6, r7, r8, r9;
    int diffusion_winner, creep_winner;
  };
  const Case cases[] = {
      {"low-temperature creep alone at the floor: high-temperature creep keeps its rate",
       false, false, false, real, real, real, at_floor, 6, 8},
      {"both creep rates below the floor", false, false, true, real, real, half_floor, at_floor,
       6, 0},
      {"boundary diffusion alone below the floor: volume diffusion keeps its rate", true, false,
       false, at_floor, real, real, at_floor, 7, 8},
      {"volume diffusion alone below the floor", false, true, false, real, at_floor, real,
       at_floor, 6, 8},
      {"both diffusion rates below the floor", true, true, false, at_floor, half_floor, real,
       at_floor, 0, 8},
  };
  // A zeroed coefficient makes its rate 0, which the floor lifts and marks invalid.
  for (const Case& c : cases) {
    TemperatureConstants column = prepare_temperature(map, 0.5);
    if (c.no_cb) column.cb = 0;
    if (c.no_cv) column.cv = 0;
    if (c.no_aht) column.aht = 0;
    RateResult r = rates_at(column, 1e-5);
    const Level levels[] = {c.r6, c.r7, c.r8, c.r9};
    for (int i = 6; i <= 9; ++i) {
      Level level = levels[i - 6];
      std::string where = std::string(c.what) + ", rate " + std::to_string(i);
      if (level == real) {
        EXPECT_GT(r.rates[i], 100 * kFloor) << where;
        EXPECT_EQ(r.winners[i], i) << where;
      } else {
        EXPECT_EQ(r.rates[i], level == at_floor ? kFloor : kFloor / 2) << where;
        EXPECT_EQ(r.winners[i], 0) << where;
      }
    }
    // Resolved again from the returned tables. With both diffusion rates invalid, the sum is floor
    // + floor / 2 and the winner stays 0.
    GroupResult diffusion = resolve_group(map.groups.diffusion, r.rates, r.winners);
    EXPECT_EQ(diffusion.winner, c.diffusion_winner) << c.what;
    // mechanism_rates writes the power-law group's winner into this slot before the glide group is
    // resolved.
    EXPECT_EQ(r.winners[slot_power_law], c.creep_winner) << c.what;
    if (c.r6 != real && c.r7 != real) {
      EXPECT_DOUBLE_EQ(diffusion.rate, 1.5 * kFloor) << c.what;
    }
  }
}

// A rate equal to the floor is not below it, so it stays valid. Volume diffusion, lifted from 0 to
// the floor, then ties with it and is halved.
TEST_F(CopperRates, RateExactlyAtTheFloorStaysValid) {
  TemperatureConstants column = prepare_temperature(map, 0.5);
  column.cv = 0;  // volume diffusion below any floor
  double boundary = rates_at(column, 1e-5).rates[mech_boundary_diffusion];

  map.rate_floor = boundary;
  RateResult at = rates_at(column, 1e-5);
  EXPECT_EQ(at.winners[mech_boundary_diffusion], mech_boundary_diffusion);
  EXPECT_EQ(at.rates[mech_volume_diffusion], boundary / 2);
  EXPECT_EQ(resolve_group(map.groups.diffusion, at.rates, at.winners).winner,
            mech_boundary_diffusion);

  // One ulp above the rate: boundary diffusion is lifted and invalid, both pair members sit at the
  // floor, and the group winner is 0.
  map.rate_floor = std::nextafter(boundary, 1.0);
  RateResult below = rates_at(column, 1e-5);
  EXPECT_EQ(below.rates[mech_boundary_diffusion], map.rate_floor);
  EXPECT_EQ(below.winners[mech_boundary_diffusion], 0);
  EXPECT_EQ(resolve_group(map.groups.diffusion, below.rates, below.winners).winner, 0);
}

// t <= cutoff marks diffusion and creep invalid without changing their rates; a cutoff one ulp
// below t leaves them valid.
TEST_F(CopperRates, DiffusionAndCreepInvalidAtAndBelowTheCutoff) {
  // Volume diffusion dominates at T/Tm 0.8 and 1e-5.
  TemperatureConstants column = prepare_temperature(map, 0.8);
  ASSERT_EQ(rates_at(column, 1e-5).dominant, mech_volume_diffusion);

  map.cutoff = 0.8;
  RateResult r = rates_at(column, 1e-5);
  for (int i = 6; i <= 9; ++i) EXPECT_EQ(r.winners[i], 0) << "rate " << i;
  EXPECT_GT(r.rates[mech_volume_diffusion], 100 * kFloor);  // the rate itself stays
  EXPECT_EQ(r.dominant, mech_elastic);

  map.cutoff = std::nextafter(0.8, 0.0);
  EXPECT_EQ(rates_at(column, 1e-5).dominant, mech_volume_diffusion);
}

// sigma <= obs_srs / 2 gives exactly the floor, which stays valid; one ulp less on obs_srs
// switches to the thermal formula with sigma / obs_srs just above 0.5.
TEST_F(CopperRates, ObstacleGlideAtTheFloorUpToHalfItsZeroKelvinStrength) {
  TemperatureConstants column = prepare_temperature(map, 0.5);
  double sigma = safe_exp(kLn10 * -3.0);  // the stress mechanism_rates sees at lambda -3

  map.obs_srs = 2 * sigma;
  RateResult at_half = mechanism_rates(map, column, -3.0);
  EXPECT_EQ(at_half.rates[mech_obstacle_glide], kFloor);
  EXPECT_EQ(at_half.winners[mech_obstacle_glide], mech_obstacle_glide);

  map.obs_srs = std::nextafter(2 * sigma, 0.0);
  RateResult above = mechanism_rates(map, column, -3.0);
  double expected = 1e6 * std::exp(-column.go * 0.5);
  EXPECT_NEAR(above.rates[mech_obstacle_glide], expected, 1e-9 * expected);
}

// Class and groups are set separately because mechanism_rates reads isomechanical_class and
// map.groups independently.
TEST_F(CopperRates, LatticeGlideAtTheFloorStillLimitsTheDragGroup) {
  // Power-law creep dominates at T/Tm 0.5 and 1e-3. As a bcc metal with a
  // lattice resistance too high to overcome, lattice glide sits at the floor
  // in series with creep, and only diffusional flow remains.
  TemperatureConstants column = prepare_temperature(map, 0.5);
  ASSERT_EQ(rates_at(column, 1e-3).dominant, mech_power_law_ht);
  map.isomechanical_class = 4;
  map.groups = groups_for_class(4);
  // A huge lattice energy drives exp(-gl h) down so the lattice rate falls below the floor.
  // lattice_glide_in_drag keeps it a valid drag member, so the glide-drag series gives only the
  // floor.
  column.gl = 1e4;
  RateResult r = rates_at(column, 1e-3);
  EXPECT_EQ(r.rates[mech_lattice_glide], kFloor);
  EXPECT_EQ(r.dominant, mech_boundary_diffusion);
  double diffusion = r.rates[mech_boundary_diffusion] + r.rates[mech_volume_diffusion];
  EXPECT_DOUBLE_EQ(r.total, diffusion + kFloor);
}

// Multiples 0.5, 1 and 2 of sigma are exact, so sigma >= flow stress holds exactly when the
// multiple is at most 1.
TEST_F(CopperRates, ZeroKelvinRules) {
  struct Case {
    const char* what;
    int isomechanical_class;
    double obstacle, lattice;  // 0 K flow stresses in units of the applied stress
    int dominant;
  };
  const Case cases[] = {
      {"fcc below both flow stresses", 1, 2, 2, mech_elastic},
      {"fcc at the obstacle stress", 1, 1, 2, mech_phonon_drag},
      {"fcc: lattice resistance plays no part", 1, 0.5, 2, mech_phonon_drag},
      {"bcc below both", 4, 2, 2, mech_elastic},
      {"bcc past the obstacles, held by the lattice", 4, 0.5, 2, mech_elastic},
      {"bcc at the lattice stress", 4, 0.5, 1, mech_phonon_drag},
      {"diamond at the lattice stress: obstacles play no part", 17, 2, 1, mech_phonon_drag},
      {"diamond past the obstacles, held by the lattice", 17, 0.5, 2, mech_elastic},
  };
  TemperatureConstants column = prepare_temperature(map, 0);
  double lambda = -2.5;
  double sigma = safe_exp(kLn10 * lambda);
  for (const Case& c : cases) {
    map.isomechanical_class = c.isomechanical_class;
    map.groups = groups_for_class(c.isomechanical_class);
    map.obs_srs = c.obstacle * sigma;
    map.lat_srs = c.lattice * sigma;
    RateResult r = mechanism_rates(map, column, lambda);
    EXPECT_EQ(r.dominant, c.dominant) << c.what;
    // At 0 K a glide rate is 1e30 once sigma reaches its flow stress, otherwise the floor.
    EXPECT_EQ(r.rates[mech_obstacle_glide], c.obstacle <= 1 ? 1e30 : kFloor) << c.what;
    EXPECT_EQ(r.rates[mech_lattice_glide], c.lattice <= 1 ? 1e30 : kFloor) << c.what;
    EXPECT_EQ(r.rates[mech_phonon_drag], 500000) << c.what;
    EXPECT_EQ(r.rates[mech_relativistic_drag], 700000) << c.what;
    // lambda0 takes the obstacle flow stress for class 1 and the lattice flow stress for every
    // other class.
    double flow_stress = c.isomechanical_class == 1 ? map.obs_srs : map.lat_srs;
    ASSERT_TRUE(r.lambda0.has_value()) << c.what;
    EXPECT_EQ(*r.lambda0, std::log(flow_stress) / kLn10) << c.what;
  }
  // Above 0 K mechanism_rates never sets lambda0.
  EXPECT_FALSE(mechanism_rates(map, prepare_temperature(map, 0.5), lambda).lambda0.has_value());
}

// Classes 1, 4 and 17 cover both glide rates being needed and each one being left out. The lambda
// step of 0.125 is exact in binary, so the loop ends at -1 exactly.
TEST_F(CopperRates, TotalAndDominantAloneAreThoseOfEveryRate) {
  // fcc leaves lattice glide out of its groups, the covalent classes
  // obstacle glide; other classes take both. Glide made strong enough to
  // matter, so a rate left out where a group needs it would show.
  map.lat_srs = 3e-3;
  map.obs_srs = 2e-3;
  for (int isomechanical_class : {1, 4, 17}) {
    map.isomechanical_class = isomechanical_class;
    map.groups = groups_for_class(isomechanical_class);
    for (double t : {0.0, 0.05, 0.2, 0.5, 0.9, 1.0}) {
      const TemperatureConstants column = prepare_temperature(map, t);
      for (double lambda = -7; lambda <= -1; lambda += 0.125) {
        const RateResult every = mechanism_rates(map, column, lambda);
        const RateResult part = mechanism_rates(map, column, lambda, rates_for_groups(map.groups));
        EXPECT_EQ(part.total, every.total) << isomechanical_class << " " << t << " " << lambda;
        EXPECT_EQ(part.dominant, every.dominant) << isomechanical_class << " " << t << " " << lambda;
        EXPECT_EQ(part.lambda0, every.lambda0);
      }
    }
  }
}

// Five calls at T/Tm 0.5 and one at 0 K; a new preparation starts the count again at 0.
TEST_F(CopperRates, CountsEveryCallSincePreparation) {
  TemperatureConstants column = prepare_temperature(map, 0.5);
  for (int i = 0; i < 5; ++i) mechanism_rates(map, column, -4.0);
  mechanism_rates(map, prepare_temperature(map, 0), -4.0);
  EXPECT_EQ(map.sr_count, 6);
  EXPECT_EQ(prepare_material(samples::copper()).sr_count, 0);
}

}  // namespace
}  // namespace physics
