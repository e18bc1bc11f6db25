// Time of a complete map of the shipped COPPER data, computed and drawn to
// the frame buffer, in both builds: scanning the contours with the trace
// written (into /dev/null), scanning without the trace, and tracking. With
// the parts the time goes to: the rate evaluations and the fixed drawing
// of the frame, labels, legend and information box. And the strain-rate/
// stress map of the same sizes, as drawn and with every temperature exact
// (as for --data=).
#include <benchmark/benchmark.h>

#include <string>

#include "map/axes.h"
#include "map/field_labels.h"
#include "map/grid.h"
#include "map/info_box.h"
#include "map/map_run.h"
#include "map/rate_map.h"
#include "material/file_lines.h"
#include "material/stash.h"
#include "physics/rates.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"

namespace {

using namespace map;

material::MaterialDataSet copper(int steps) {
  std::string bytes;
  material::read_file(std::string(KORVEL_DATA_DIR) + "/matlpars.dat", bytes);
  material::Stash stash;
  material::collect_stash(material::split_lines(bytes), "COPPER", stash);
  material::MaterialDataSet data;
  material::load_parameters(data, stash);
  material::load_variables(data, stash, true);
  data.variables[material::v_kor_stn] = steps;
  return data;
}

// A screen as a run that writes a PNG has it: no drawing recorded.
struct Screen {
  Screen() : plot(init_graphics(graphics, console, false, false)) { graphics.set_record_lines(false); }
  platform::Console console;
  platform::Graphics graphics;
  Plot plot;
  platform::FixedClock clock;
  platform::ScriptedKeyboard keyboard{""};
};

void copper_map(benchmark::State& state, ContourMethod method, bool traced) {
  const material::MaterialDataSet data = copper(static_cast<int>(state.range(0)));
  Screen screen;
  platform::TextWriter trace;
  if (traced && !trace.create("/dev/null")) state.SkipWithError("cannot write /dev/null");
  long evaluations = 0;
  for (auto _ : state) {
    physics::MapConstants physics = physics::prepare_material(data);
    MapRunResult result = run_map(data, physics, {true, method, "COPPER"},
                                  {screen.plot, screen.keyboard, screen.clock, traced ? &trace : nullptr});
    evaluations = result.rate_evaluations;
    benchmark::DoNotOptimize(result);
  }
  state.counters["evaluations"] = static_cast<double>(evaluations);
}

void copper_rate_map(benchmark::State& state, bool exact) {
  const material::MaterialDataSet data = copper(static_cast<int>(state.range(0)));
  Screen screen;
  long evaluations = 0;
  for (auto _ : state) {
    physics::MapConstants physics = physics::prepare_material(data);
    RateMapResult result = run_rate_map(data, physics, {true, ContourMethod::track, "COPPER"},
                                        {screen.plot, screen.keyboard, screen.clock, nullptr}, exact);
    evaluations = result.rate_evaluations;
    benchmark::DoNotOptimize(result);
  }
  state.counters["evaluations"] = static_cast<double>(evaluations);
}

// The rates at every step of every column, prepare_temperature included:
// what one rate evaluation of a map costs.
void rates_over_map(benchmark::State& state) {
  const int steps = static_cast<int>(state.range(0));
  const material::MaterialDataSet data = copper(steps);
  physics::MapConstants physics = physics::prepare_material(data);
  const MapGrid grid = make_grid(data);
  physics.rate_floor = grid.rate_floor;
  for (auto _ : state) {
    for (int j = 0; j <= steps; ++j) {
      auto column = physics::prepare_temperature(physics, column_temperature(grid, j));
      for (int k = 1; k <= steps; ++k) {
        auto r = physics::mechanism_rates(physics, column, grid.lambda_min + (k - 0.5) * grid.lambda_step);
        benchmark::DoNotOptimize(r.total);
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * (steps + 1) * steps);
}

// The drawing every map has whatever its steps: axes (a new page), the
// information box twice, the field labels and the contour legend.
void map_frame(benchmark::State& state) {
  const material::MaterialDataSet data = copper(100);
  Screen screen;
  const MapGrid grid = make_grid(data);
  FieldSums sums;
  for (int m : {6, 7, 8, 9, 10, 12}) {  // six labelled fields
    sums.sum_w[m] = 400;
    sums.sum_x[m] = 400 * 10.0 * (m - 5);
    sums.sum_y[m] = 400 * 10.0 * (m - 5);
  }
  for (auto _ : state) {
    draw_axes(screen.plot, data, grid.lambda_min, grid.lambda_max, true, screen.keyboard);
    draw_info_box(screen.plot, data, "COPPER", screen.clock);
    draw_field_labels(screen.plot, sums, grid.steps, nullptr);
    draw_contour_legend(screen.plot, grid.level[1], grid.level[grid.contours]);
    draw_info_box(screen.plot, data, "COPPER", screen.clock);
  }
}

BENCHMARK_CAPTURE(copper_map, diagnostic, ContourMethod::scan, true)
    ->Arg(100)->Arg(299)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(copper_map, diagnostic_untraced, ContourMethod::scan, false)
    ->Arg(100)->Arg(299)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(copper_map, release, ContourMethod::track, false)
    ->Arg(100)->Arg(299)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(copper_rate_map, drawn, false)->Arg(100)->Arg(299)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(copper_rate_map, exact, true)->Arg(100)->Arg(299)->Unit(benchmark::kMillisecond);
BENCHMARK(rates_over_map)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(map_frame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
