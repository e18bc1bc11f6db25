#include "points/points_file.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

namespace points {
namespace {

std::string trimmed(const std::string& s) {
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
// as a spreadsheet may write it.
std::optional<double> number(const std::string& cell) {
  std::string s = trimmed(cell);
  if (!s.empty() && s.front() == '+') s.erase(0, 1);
  double value = 0;
  auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (s.empty() || error != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// The columns the program reads, by their index in the header (-1: absent).
struct Columns {
  int temperature_k = -1, temperature_c = -1, stress = -1, kind = -1, rate = -1, grain = -1, material = -1,
      label = -1, source = -1;
};

struct ColumnName {
  const char* name;
  int Columns::*index;
};

constexpr ColumnName kColumns[] = {
    {"temperature_k", &Columns::temperature_k}, {"temperature_c", &Columns::temperature_c},
    {"stress_mpa", &Columns::stress},           {"kind", &Columns::kind},
    {"strain_rate", &Columns::rate},            {"grain_size_um", &Columns::grain},
    {"material", &Columns::material},           {"label", &Columns::label},
    {"source", &Columns::source},
};

// Reads one row into `p`; returns why it is refused, empty when taken.
std::string read_row(const CsvRow& row, const std::vector<std::string>& header, const Columns& c, MeasuredPoint& p) {
  auto where = [&](int column) { return "line " + std::to_string(row.line) + ", column " + header[column] + ": "; };
  auto cell = [&](int column) { return column < 0 ? std::string() : trimmed(row.cells[column]); };
  // A number in the column, nothing when the column or the cell is empty
  // and it may be; `positive` refuses zero and below.
  std::string why;
  auto read = [&](int column, bool required, const char* what) -> std::optional<double> {
    if (column < 0 || !why.empty()) return std::nullopt;
    if (cell(column).empty()) {
      if (required) why = where(column) + "no " + what;
      return std::nullopt;
    }
    std::optional<double> value = number(row.cells[column]);
    if (!value) why = where(column) + "\"" + cell(column) + "\" is not a number";
    return value;
  };
  auto positive = [&](int column, std::optional<double> value, const char* what) {
    if (value && *value <= 0 && why.empty()) why = where(column) + what + " must be above 0";
  };

  p.line = row.line;
  p.cells = row.cells;
  const int t_column = c.temperature_k >= 0 ? c.temperature_k : c.temperature_c;
  std::optional<double> t = read(t_column, true, "temperature");
  if (t && c.temperature_c >= 0) *t += 273.15;
  if (t && *t <= 0 && why.empty()) why = where(t_column) + "the temperature must be above 0 K";
  std::optional<double> stress = read(c.stress, true, "stress");
  positive(c.stress, stress, "the stress");
  p.strain_rate = read(c.rate, false, "strain rate");
  positive(c.rate, p.strain_rate, "the strain rate");
  p.grain_size_um = read(c.grain, false, "grain size");
  positive(c.grain, p.grain_size_um, "the grain size");
  if (!why.empty()) return why;
  p.temperature_k = *t;
  p.stress_mpa = *stress;
  const std::string kind = lower(cell(c.kind));
  if (kind == "shear")
    p.kind = PointKind::shear;
  else if (kind.empty() || kind == "tensile")
    p.kind = PointKind::tensile;
  else
    return where(c.kind) + "\"" + cell(c.kind) + "\" is neither tensile nor shear";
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
  bool quoted = false, was_quoted = false;
  int line = 1, row_line = 1;
  auto end_row = [&] {
    row.cells.push_back(cell);
    const bool blank = row.cells.size() == 1 && !was_quoted && trimmed(cell).empty();
    if (!blank) rows.push_back({row_line, std::move(row.cells)});
    row.cells.clear();
    cell.clear();
    was_quoted = false;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == '\n') ++line;
    if (quoted) {
      if (ch == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        cell += '"';
        ++i;
      } else if (ch == '"') {
        quoted = false;
      } else {
        cell += ch;
      }
    } else if (ch == '"') {
      quoted = was_quoted = true;
    } else if (ch == ',') {
      row.cells.push_back(cell);
      cell.clear();
    } else if (ch == '\n' || (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
      end_row();
      if (ch == '\r') ++i, ++line;
      row_line = line;
    } else {
      cell += ch;
    }
  }
  if (quoted) {
    error = "line " + std::to_string(row_line) + ": a quote is not closed";
    return false;
  }
  if (!cell.empty() || !row.cells.empty() || was_quoted) end_row();
  return true;
}

std::string csv_cell(const std::string& text) {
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
    file.header.push_back(column);
    for (const ColumnName& known : kColumns)
      if (lower(column) == known.name && c.*known.index < 0) c.*known.index = static_cast<int>(k);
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
  std::ifstream in(name, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  if (!in || in.bad()) {
    error = "cannot read the points file \"" + name + "\": " + std::strerror(errno);
    return std::nullopt;
  }
  std::optional<PointsFile> file = read_points(text.str(), name, error);
  if (!file) error = "the points file \"" + name + "\", " + error;
  return file;
}

std::vector<MeasuredPoint> points_of(const PointsFile& file, const std::string& material) {
  if (!file.has_material) return file.points;
  std::vector<MeasuredPoint> out;
  const std::string wanted = lower(trimmed(material));
  std::copy_if(file.points.begin(), file.points.end(), std::back_inserter(out),
               [&](const MeasuredPoint& p) { return lower(p.material) == wanted; });
  return out;
}

}  // namespace points
