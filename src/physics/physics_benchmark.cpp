// Time of one mechanism_rates call at points typical of a copper map: each
// benchmark covers a different branch (diffusion at low stress, power-law
// breakdown, obstacle glide, drag, the cutoff region and 0 K).
#include <benchmark/benchmark.h>

#include <cmath>

#include "physics/rates.h"
#include "physics/safe_math.h"
#include "physics/test_materials.h"

namespace {

using namespace physics;

void rates_at(benchmark::State& state, double t, double sigma) {
  MapConstants map = prepare_material(samples::copper());
  TemperatureConstants column = prepare_temperature(map, t);
  double lambda = std::log(sigma) / kLn10;
  for (auto _ : state) {
    benchmark::DoNotOptimize(lambda);
    RateResult r = mechanism_rates(map, column, lambda);
    benchmark::DoNotOptimize(r.total);
    benchmark::DoNotOptimize(r.dominant);
  }
}

// A whole column sweep as the map run does it: 100 stress steps from 1e-6
// to 1e-2 at one temperature, per iteration.
void column_sweep(benchmark::State& state) {
  MapConstants map = prepare_material(samples::copper());
  TemperatureConstants column = prepare_temperature(map, 0.6);
  for (auto _ : state) {
    for (int k = 0; k < 100; ++k) {
      RateResult r = mechanism_rates(map, column, -6.0 + 0.04 * k);
      benchmark::DoNotOptimize(r.total);
    }
  }
  state.SetItemsProcessed(state.iterations() * 100);
}

BENCHMARK_CAPTURE(rates_at, diffusion_low_stress, 0.9, 1e-5);
BENCHMARK_CAPTURE(rates_at, power_law_breakdown, 0.8, 1e-3);
BENCHMARK_CAPTURE(rates_at, low_temperature_creep, 0.4, 2e-3);
BENCHMARK_CAPTURE(rates_at, obstacle_glide, 0.2, 4e-3);
BENCHMARK_CAPTURE(rates_at, drag, 0.6, 1e-2);
BENCHMARK_CAPTURE(rates_at, below_cutoff, 0.05, 1e-3);
BENCHMARK_CAPTURE(rates_at, zero_kelvin, 0.0, 1e-3);
BENCHMARK(column_sweep);

}  // namespace

BENCHMARK_MAIN();
