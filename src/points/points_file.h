// A file of measured points: creep tests at a temperature and stress, most
// with the strain rate they gave, as comma-separated values with one header
// line. Columns are found by name (any case, any order); columns the
// program does not know are kept for the report.
//
//   temperature_k or temperature_c   the test's temperature (one of them)
//   stress_mpa                       the applied stress
//   kind                             tensile (default): uniaxial stress and
//                                    strain rate; shear: shear stress and
//                                    shear strain rate
//   strain_rate                      measured, 1/s, of the same kind
//   grain_size_um                    the specimen's grain size
//   material                         whose test it is; without the column
//                                    every row belongs to every material
//   label, source                    text
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace points {

// The most a points file may hold: far beyond any set of creep tests, and
// what keeps a wrong file (a device, a log) from filling the memory.
inline constexpr size_t kMaxPointsFileBytes = 64u << 20;
inline constexpr int kMaxPointsFileLines = 1000000;
// What a spreadsheet may write at the start of a UTF-8 file; skipped.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

enum class PointKind { tensile, shear };

struct MeasuredPoint {
  int line = 0;  // in the file, the header being line 1
  std::string material;
  double temperature_k = 0;
  double stress_mpa = 0;  // of the point's kind
  PointKind kind = PointKind::tensile;
  std::optional<double> strain_rate;    // 1/s, of the point's kind
  std::optional<double> grain_size_um;  // none: the data set's
  std::string label, source;
  std::vector<std::string> cells;  // the row as read, one per header column
};

struct PointsFile {
  std::string name;  // as given on the command line
  std::vector<std::string> header;
  bool has_material = false;
  std::vector<MeasuredPoint> points;
};

// Splits CSV text into rows of cells: commas between cells, a cell in
// double quotes may hold commas, line ends and doubled quotes; a quote
// inside a cell that does not start with one is a character of the cell.
// CR LF, LF and CR alone each end a row. A byte-order mark at the start is
// skipped. Each row comes with the line it starts on. Blank lines are left
// out. False, with `error`, for a quote left open or more than
// kMaxPointsFileLines lines.
struct CsvRow {
  int line = 0;
  std::vector<std::string> cells;
};
bool split_csv(const std::string& text, std::vector<CsvRow>& rows, std::string& error);

// One cell as the report writes it: quoted when it holds a comma, a quote
// or a line end.
std::string csv_cell(const std::string& text);

// Reads the points from the text of file `name`. Nothing and `error` ("line
// 4, column stress_mpa: ...") for a missing required column, a column
// named twice, a row of the wrong width, a number that does not read or
// lies beyond a double's range, a temperature at or below 0 K, a stress,
// rate or grain size not above 0, or a kind other than tensile and shear.
// A cell is quoted in a message to its first 40 characters.
std::optional<PointsFile> read_points(const std::string& text, const std::string& name, std::string& error);

// Reads the file `name` and its points; nothing, with `error` (naming the
// file, and the line and column where they are to blame), when it cannot be
// read, is a folder, holds more than kMaxPointsFileBytes (a device or pipe
// is read only that far) or read_points refuses it.
std::optional<PointsFile> load_points(const std::string& name, std::string& error);

// The points of one material: those whose material column names it (any
// case, spaces around left out), or every point when the file has no such
// column.
std::vector<MeasuredPoint> points_of(const PointsFile& file, const std::string& material);

}  // namespace points
