// The physics at points of a map, for the tests of the map's page: reads
// points in the map's own units from standard input, one "x y" a line, and
// writes for each the dominant mechanism's plot label, log10 of the total
// rate, T/Tm and log10 of the eight rates (kRateMechanisms), comma-separated,
// as the map run and its CSV file work them out. The stress/temperature
// map's points are T/Tm and log10(stress/modulus); the strain-rate/stress
// map's log10(stress/modulus) and log10 of the rate, whose temperature is
// the map's search's, narrowed to its tolerance ("outside" where there is
// none).
//   page_probe DATA_FOLDER MATERIAL stress|rate < points
#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>

#include "map/grid.h"
#include "map/map_csv.h"
#include "map/rate_field.h"
#include "map/rate_grid.h"
#include "map/temperature_search.h"
#include "material/file_lines.h"
#include "material/stash.h"
#include "physics/prepare.h"
#include "physics/rates.h"

namespace {

bool read_material(const std::string& folder, const std::string& name, material::MaterialDataSet& data) {
  std::string bytes;
  if (!material::read_file(folder + "/matlpars.dat", bytes)) return false;
  material::Stash stash;
  material::collect_stash(material::split_lines(bytes), name, stash);
  if (stash.entries.empty()) return false;
  material::load_parameters(data, stash);
  material::load_variables(data, stash, true);
  return true;
}

void write_point(const physics::RateResult& r, double t) {
  std::printf("%s,%.17g,%.17g", std::string(physics::mechanism_plot_label(r.dominant)).c_str(), std::log10(r.total), t);
  for (physics::MechanismId m : map::kRateMechanisms) std::printf(",%.17g", std::log10(r.rates[m]));
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || (std::string(argv[3]) != "stress" && std::string(argv[3]) != "rate")) {
    std::fprintf(stderr, "usage: page_probe DATA_FOLDER MATERIAL stress|rate < points\n");
    return 2;
  }
  material::MaterialDataSet data;
  if (!read_material(argv[1], argv[2], data)) {
    std::fprintf(stderr, "page_probe: no material %s in %s/matlpars.dat\n", argv[2], argv[1]);
    return 1;
  }
  physics::MapConstants physics = physics::prepare_material(data);
  const bool rate_map = std::string(argv[3]) == "rate";
  const map::RateGrid grid = map::make_rate_grid(data);
  physics.rate_floor = rate_map ? grid.rate_floor : map::make_grid(data).rate_floor;
  const std::vector<physics::TemperatureConstants> nodes = map::prepare_nodes(grid, physics);

  for (double x, y; std::cin >> x >> y;) {
    if (!rate_map) {
      write_point(physics::mechanism_rates(physics, physics::prepare_temperature(physics, x), y), x);
      continue;
    }
    map::PhysicsTemperatureLine line(physics, nodes, x);
    map::NodeRates node_rates;
    map::sample_nodes(grid, line, node_rates);
    const map::RatePoint p = map::find_temperature(grid, node_rates, line, y, true);
    if (p.side != map::RangeSide::inside) {
      std::printf("outside\n");
      continue;
    }
    write_point(physics::mechanism_rates(physics, physics::prepare_temperature(physics, p.t), x), p.t);
  }
  return 0;
}
