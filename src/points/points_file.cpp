/*
 * Reads comma-separated files of measured points that begin with a header line. load_points reads
 * a file of bounded size, and read_points hands the text to split_csv for rows and cells.
 * read_points then matches header names to the known columns case-insensitively and turns each
 * further row into a MeasuredPoint through read_row. Any refused header or row stops the whole
 * read with one message naming the line. points_of picks out one material's points, and csv_cell
 * quotes a cell so that split_csv reads it back unchanged.
 */
#include "points/points_file.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <filesystem>

#include "console/text.h"

namespace points {
namespace {

std::string trimmed(const std::string& s) {
  // The casts to unsigned char below keep bytes above 127 within the domain of isspace and
  // tolower.
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A decimal number and nothing else, spaces around allowed; a leading "+"
// as a spreadsheet may write it. Nothing, with `why`, for one that does not
// read or lies beyond a double's range.
std::optional<double> number(const std::string& cell, std::string& why) {
  std::string s = trimmed(cell);
  // The quoted text is built before the "+" is removed, so the message shows the cell as written,
  // trimmed.
  const std::string quoted = "\"" + console::shortened(s) + "\"";
  // from_chars does not accept a leading plus sign.
  if (!s.empty() && s.front() == '+') s.erase(0, 1);
  double value = 0;
  auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The whole text must be consumed: "1.5x" stops at x and is refused.
  const bool whole = !s.empty() && end == s.data() + s.size();
  if (whole && error == std::errc::result_out_of_range) {
    // Which end of the range it lies beyond: strtod, in the C locale the
    // program never leaves, says so where from_chars does not.
    const bool large = std::abs(std::strtod(s.c_str(), nullptr)) > 1;
    // For "1e400" strtod gives infinity, so the value is too large; for "1e-400" it gives 0 or a
    // tiny value, so the value is too close to 0.
    why = quoted + (large ? " is out of range: larger than any number the program holds"
                          : " is out of range: too close to 0 for the program to tell from 0");
    return std::nullopt;
  }
  // from_chars also reads inf and nan, which isfinite then refuses.
  if (!whole || error != std::errc() || !std::isfinite(value)) {
    why = quoted + " is not a number";
    return std::nullopt;
  }
  return value;
}

// The columns the program reads, by their index in the header (-1: absent).
struct Columns {
  int temperature_k = -1, temperature_c = -1, stress = -1, kind = -1, rate = -1, grain = -1, material = -1,
      label = -1, source = -1;
};

struct ColumnName {
  const char* name;
  // Points to the Columns field that receives the column's index.
  int Columns::*index;
};

// The names are lower case and are matched against the lower-cased header.
constexpr ColumnName kColumns[] = {
    {"temperature_k", &Columns::temperature_k}, {"temperature_c", &Columns::temperature_c},
    {"stress_mpa", &Columns::stress},           {"kind", &Columns::kind},
    {"strain_rate", &Columns::rate},            {"grain_size_um", &Columns::grain},
    {"material", &Columns::material},           {"label", &Columns::label},
    {"source", &Columns::source},
};

// Reads one row into `p`; returns why it is refused, empty when taken.
std::string read_row(const CsvRow& row, const std::vector<std::string>& header, const Columns& c, MeasuredPoint& p) {
  // header[column] is reached only for columns that are present, which read, positive and the kind
  // check ensure before calling it.
  auto where = [&](int column) { return "line " + std::to_string(row.line) + ", column " + header[column] + ": "; };
  auto cell = [&](int column) { return column < 0 ? std::string() : trimmed(row.cells[column]); };
  // A number in the column, nothing when the column or the cell is empty
  // and it may be; `positive` refuses zero and below.
  std::string why;
  // Once why holds a refusal, later reads return nothing, and positive sets why only while it is
  // empty, so the first fault in the row is the one reported.
  auto read = [&](int column, bool required, const char* what) -> std::optional<double> {
    if (column < 0 || !why.empty()) return std::nullopt;
    if (cell(column).empty()) {
      if (required) why = where(column) + "no " + what;
      return std::nullopt;
    }
    std::string refusal;
    std::optional<double> value = number(row.cells[column], refusal);
    if (!value) why = where(column) + refusal;
    return value;
  };
  auto positive = [&](int column, std::optional<double> value, const char* what) {
    if (value && *value <= 0 && why.empty()) why = where(column) + what + " must be above 0";
  };

  p.line = row.line;
  // The raw, untrimmed cells are kept for columns the program does not read.
  p.cells = row.cells;
  // read_points refuses a header with both temperature columns, so exactly one of them is present
  // here.
  const int t_column = c.temperature_k >= 0 ? c.temperature_k : c.temperature_c;
  std::optional<double> t = read(t_column, true, "temperature");
  // A Celsius value becomes kelvin: 25 gives 298.15, while -300 gives -26.85, which the next line
  // refuses.
  if (t && c.temperature_c >= 0) *t += 273.15;
  if (t && *t <= 0 && why.empty()) why = where(t_column) + "the temperature must be above 0 K";
  std::optional<double> stress = read(c.stress, true, "stress");
  positive(c.stress, stress, "the stress");
  p.strain_rate = read(c.rate, false, "strain rate");
  positive(c.rate, p.strain_rate, "the strain rate");
  p.grain_size_um = read(c.grain, false, "grain size");
  positive(c.grain, p.grain_size_um, "the grain size");
  // With why empty, t and stress both hold values, because read_points ensured their columns and
  // read refuses their empty cells.
  if (!why.empty()) return why;
  p.temperature_k = *t;
  p.stress_mpa = *stress;
  const std::string kind = lower(cell(c.kind));
  // The kind is case-insensitive; an absent column or an empty cell means tensile.
  if (kind == "shear")
    p.kind = PointKind::shear;
  else if (kind.empty() || kind == "tensile")
    p.kind = PointKind::tensile;
  else
    return where(c.kind) + "\"" + console::shortened(cell(c.kind)) + "\" is neither tensile nor shear";
  // Absent columns give empty strings.
  p.material = cell(c.material);
  p.label = cell(c.label);
  p.source = cell(c.source);
  return "";
}

}  // namespace

bool split_csv(const std::string& text, std::vector<CsvRow>& rows, std::string& error) {
  rows.clear();
  CsvRow row;
  std::string cell;
  // A cell is quoted when its first character other than blanks is a
  // quote; a quote anywhere else is a character of the cell.
  bool quoted = false, was_quoted = false, cell_started = false;
  // line counts every line end, including those inside quoted cells, so row_line is the line on
  // which the current row begins.
  int line = 1, row_line = 1;
  auto end_cell = [&] {
    row.cells.push_back(std::move(cell));
    cell.clear();
    cell_started = false;
  };
  auto end_row = [&] {
    end_cell();
    // A row of one unquoted cell holding only white space is a blank line and is dropped.
    const bool blank = row.cells.size() == 1 && !was_quoted && trimmed(row.cells[0]).empty();
    if (!blank) rows.push_back({row_line, std::move(row.cells)});
    row.cells.clear();
    was_quoted = false;
  };
  // The length of the line end at `i`: CR LF, LF or CR alone; 0 for none.
  auto line_end = [&](size_t i) -> size_t {
    if (text[i] == '\n') return 1;
    if (text[i] != '\r') return 0;
    return i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
  };
  // A leading byte-order mark is skipped.
  size_t i = text.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0 ? kByteOrderMark.size() : 0;
  for (; i < text.size(); ++i) {
    if (line > kMaxPointsFileLines) {
      error = "more than " + std::to_string(kMaxPointsFileLines) + " lines";
      return false;
    }
    const char ch = text[i];
    const size_t end = line_end(i);
    if (end > 0) ++line;
    if (quoted) {
      // Inside quotes, a doubled quote is one quote character.
      if (ch == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        cell += '"';
        ++i;
      } else if (ch == '"') {
        quoted = false;
      } else {
        // A line end inside quotes stays in the cell, CR LF as both bytes, and i skips the LF so
        // it is not counted again.
        cell.append(text, i, end > 0 ? end : 1);
        if (end == 2) ++i;
      }
    } else if (ch == '"' && !cell_started) {
      // Clearing the cell drops the blanks that came before the opening quote.
      quoted = was_quoted = cell_started = true;
      cell.clear();
    } else if (ch == ',') {
      end_cell();
    } else if (end > 0) {
      end_row();
      // CR LF counts as a single line end.
      if (end == 2) ++i;
      row_line = line;
    } else {
      cell += ch;
      if (ch != ' ' && ch != '\t') cell_started = true;
    }
  }
  if (quoted) {
    // An unclosed quote is reported at the line where its row begins.
    error = "line " + std::to_string(row_line) + ": a quote is not closed";
    return false;
  }
  // A last row without a line end is still taken; after a final line end nothing is pending, so no
  // extra row appears.
  if (!cell.empty() || !row.cells.empty() || was_quoted) end_row();
  return true;
}

std::string csv_cell(const std::string& text) {
  // A cell with a comma, quote or line end is quoted and its quotes are doubled: a"b becomes
  // "a""b".
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

std::optional<PointsFile> read_points(const std::string& text, const std::string& name, std::string& error) {
  std::vector<CsvRow> rows;
  if (!split_csv(text, rows, error)) return std::nullopt;
  if (rows.empty()) {
    error = "no header line";
    return std::nullopt;
  }
  PointsFile file;
  file.name = name;
  Columns c;
  for (size_t k = 0; k < rows[0].cells.size(); ++k) {
    const std::string column = trimmed(rows[0].cells[k]);
    // Names are compared case-insensitively, and empty names may repeat.
    for (size_t before = 0; before < k; ++before) {
      if (column.empty() || lower(column) != lower(file.header[before])) continue;
      error = "line 1: the column " + console::shortened(column) + " is named twice (columns " +
              std::to_string(before + 1) + " and " + std::to_string(k + 1) + "); name each once";
      return std::nullopt;
    }
    file.header.push_back(column);
    // Unknown columns stay in the header but are not read.
    for (const ColumnName& known : kColumns)
      if (lower(column) == known.name) c.*known.index = static_cast<int>(k);
  }
  if (c.temperature_k >= 0 && c.temperature_c >= 0) {
    error = "line 1: both temperature_k and temperature_c; give one";
    return std::nullopt;
  }
  if (c.temperature_k < 0 && c.temperature_c < 0) {
    error = "line 1: no column temperature_k or temperature_c";
    return std::nullopt;
  }
  if (c.stress < 0) {
    error = "line 1: no column stress_mpa";
    return std::nullopt;
  }
  file.has_material = c.material >= 0;
  for (size_t r = 1; r < rows.size(); ++r) {
    // Every row needs exactly as many cells as the header, which also keeps read_row's indexes in
    // range.
    if (rows[r].cells.size() != file.header.size()) {
      error = "line " + std::to_string(rows[r].line) + ": " + std::to_string(rows[r].cells.size()) +
              " cells where the header has " + std::to_string(file.header.size());
      return std::nullopt;
    }
    MeasuredPoint p;
    if (std::string why = read_row(rows[r], file.header, c, p); !why.empty()) {
      error = why;
      return std::nullopt;
    }
    file.points.push_back(std::move(p));
  }
  return file;
}

std::optional<PointsFile> load_points(const std::string& name, std::string& error) {
  const std::string file_name = "the points file \"" + console::shortened(name, 60) + "\"";
  std::error_code ignored;
  if (std::filesystem::is_directory(name, ignored)) {
    error = file_name + " is a folder, not a file";
    return std::nullopt;
  }
  std::ifstream in(name, std::ios::binary);
  if (!in) {
    error = "cannot read " + file_name + ": " + std::strerror(errno);
    return std::nullopt;
  }
  // Read in pieces up to one byte past the limit, so that a device that
  // never ends (/dev/zero) is refused as a file that is too large.
  std::string text;
  char piece[1 << 16];
  // The loop stops once more than the limit is held, so at most one 64 KiB piece past it is read.
  while (text.size() <= kMaxPointsFileBytes && in.read(piece, sizeof piece).gcount() > 0)
    text.append(piece, static_cast<size_t>(in.gcount()));
  // bad() tells a read error apart from reaching the end of the file.
  if (in.bad()) {
    error = "cannot read " + file_name + ": " + std::strerror(errno);
    return std::nullopt;
  }
  if (text.size() > kMaxPointsFileBytes) {
    // Shifting out 20 bits gives the limit in MB.
    error = file_name + " is larger than " + std::to_string(kMaxPointsFileBytes >> 20) +
            " MB, the most a points file may hold";
    return std::nullopt;
  }
  std::optional<PointsFile> file = read_points(text, name, error);
  // Errors from read_points get the file's name in front.
  if (!file) error = file_name + ", " + error;
  return file;
}

std::vector<MeasuredPoint> points_of(const PointsFile& file, const std::string& material) {
  // Without a material column, every point belongs to every material.
  if (!file.has_material) return file.points;
  std::vector<MeasuredPoint> out;
  // The name is compared trimmed and case-insensitively; the points' materials were already
  // trimmed by read_row.
  const std::string wanted = lower(trimmed(material));
  std::copy_if(file.points.begin(), file.points.end(), std::back_inserter(out),
               [&](const MeasuredPoint& p) { return lower(p.material) == wanted; });
  return out;
}

}  // namespace points
