// The measured-points reader, on file contents in memory. Properties:
// - the rows split from any text, written back with every cell quoted,
//   split into the same rows; written as the report writes its cells
//   (csv_cell), rows of two cells or more split the same too;
// - rows start on lines that grow from one row to the next;
// - points read have a positive, finite temperature and stress, a cell
//   for each column of the header, and the line of their row;
// - a refusal is one line of bounded length, whatever the cells hold.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "console/text.h"
#include "points/points_file.h"
#include "check.h"

using namespace points;

namespace {

std::string quoted(const std::string& cell) {
  std::string out = "\"";
  for (char c : cell) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

std::vector<std::vector<std::string>> cells_of(const std::vector<CsvRow>& rows) {
  std::vector<std::vector<std::string>> out;
  for (const CsvRow& row : rows) out.push_back(row.cells);
  return out;
}

void check_round_trips(const std::vector<CsvRow>& rows) {
  std::string all_quoted, as_report = "header\n";
  std::vector<std::vector<std::string>> wide = {{"header"}};
  for (const CsvRow& row : rows) {
    for (size_t k = 0; k < row.cells.size(); ++k) all_quoted += (k ? "," : "") + quoted(row.cells[k]);
    all_quoted += "\n";
    if (row.cells.size() < 2) continue;
    wide.push_back(row.cells);
    for (size_t k = 0; k < row.cells.size(); ++k) as_report += (k ? "," : "") + csv_cell(row.cells[k]);
    as_report += "\r\n";
  }
  std::vector<CsvRow> again;
  std::string error;
  check(split_csv(all_quoted, again, error), "quoted rows split again");
  check(cells_of(again) == cells_of(rows), "quoted rows split the same");
  check(split_csv(as_report, again, error), "report rows split again");
  check(cells_of(again) == wide, "report rows split the same");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<CsvRow> rows;
  std::string error;
  if (split_csv(text, rows, error)) {
    for (size_t k = 1; k < rows.size(); ++k) check(rows[k].line > rows[k - 1].line, "row lines grow");
    check_round_trips(rows);
  }
  error.clear();
  const std::optional<PointsFile> file = read_points(text, "f.csv", error);
  if (!file) {
    check(!error.empty() && console::utf8_length(error) < 200, "a refusal of bounded length");
    check(error.find_first_of("\r\n") == std::string::npos, "a refusal on one line");
    return 0;
  }
  for (const MeasuredPoint& p : file->points) {
    check(std::isfinite(p.temperature_k) && p.temperature_k > 0, "a positive, finite temperature");
    check(std::isfinite(p.stress_mpa) && p.stress_mpa > 0, "a positive, finite stress");
    check(p.cells.size() == file->header.size(), "a cell for each column");
    check(p.line >= 2, "a point's line after the header");
  }
  return 0;
}
