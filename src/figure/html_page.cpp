/*
 * Builds the self-contained HTML page of a map by filling the {{name}} slots of kPageTemplate with
 * the title, the inline SVG, a fold-out block of the data set and the numbers as JSON, followed by
 * kPageScript. The JSON holds the material, temperature range, modulus table, fields, grid and
 * readout quantities. Each quantity's split marks are packed two bits each and its 16-bit codes
 * two bytes each, and both are written as base64. Texts from the data set pass through json_string
 * or xml_escaped, so none of them can close the title or the script element.
 */
#include "figure/html_page.h"

#include <cmath>
#include <cstdio>

#include "figure/layout.h"
#include "figure/page_texts.h"
#include "figure/svg_canvas.h"
#include "figure/utf8_text.h"
#include "map/map_csv.h"
#include "material/tables.h"
#include "physics/mechanisms.h"

namespace figure {
namespace {

// A number for the page's numbers, as short as it reads back closely.
std::string num(double v, int digits = 9) {
  // JSON has no literal for NaN or infinity, so such values are written as null.
  if (!std::isfinite(v)) return "null";
  char text[32];
  // %.*g keeps `digits` significant figures without trailing zeros: 0.1 gives "0.1", and
  // 1234567.891 at 9 digits gives "1234567.89".
  std::snprintf(text, sizeof text, "%.*g", digits, v);
  return text;
}

// A JSON string; every "<" is written "\u003c", so that no text ends the
// script element that holds the numbers or opens a comment in it ("<!--"
// would hold the page's own script back).
std::string json_string(const std::string& text) {
  std::string out = "\"";
  // figure_text runs first, so bytes that are not UTF-8 arrive here already as U+FFFD, which is
  // what the test expects.
  for (char c : figure_text(text)) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '<') {
      out += "\\u003c";
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char code[8];
      std::snprintf(code, sizeof code, "\\u%04x", c);
      out += code;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string colour_text(Colour c) {
  char text[8];
  // Channels run from 0 to 1 and are rounded to a byte: 0.5 gives lround(127.5) = 128, which is
  // written "80".
  auto byte = [](double v) { return static_cast<int>(std::lround(v * 255)); };
  std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
  return text;
}

// The fields a point can lie in, with the words and colours of the figure.
std::string mechanisms_json(const map::MapFigure& figure) {
  // The order of the fields is the rate mechanisms, then elastic and recrystallisation, and on a
  // rate map only the two out-of-range fields after them.
  std::vector<int> fields(map::kRateMechanisms.begin(), map::kRateMechanisms.end());
  for (int f : {int{physics::mech_elastic}, int{physics::mech_recrystallisation}}) fields.push_back(f);
  if (figure.rate_map)
    for (int f : {map::kFieldAboveRange, map::kFieldBelowRange}) fields.push_back(f);
  std::string out = "[";
  for (size_t k = 0; k < fields.size(); ++k) {
    const int f = fields[k];
    out += std::string(k ? ",\n" : "\n") + "{\"label\":" + json_string(field_data_label(f)) +
           ",\"name\":" + json_string(field_name(f, figure)) + ",\"colour\":\"" + colour_text(field_colour(f)) + "\"";
    // Only rate mechanisms get a "csv" key, and its column name is taken from the same position in
    // kRateColumnNames.
    for (size_t m = 0; m < map::kRateMechanisms.size(); ++m)
      if (map::kRateMechanisms[m] == f) out += ",\"csv\":" + json_string(map::kRateColumnNames[m]);
    out += "}";
  }
  return out + "]";
}

std::string codes_bytes(const std::vector<std::int16_t>& codes) {
  std::string bytes;
  for (std::int16_t c : codes) {
    // Each code is written low byte first: -2 becomes 0xfffe, which gives the bytes fe, ff.
    const auto u = static_cast<std::uint16_t>(c);
    bytes += static_cast<char>(u & 0xff);
    bytes += static_cast<char>(u >> 8);
  }
  return bytes;
}

std::string quantities_json(const map::ReadoutGrid& grid) {
  std::string out = "[";
  for (size_t k = 0; k < grid.quantities.size(); ++k) {
    const map::ReadoutQuantity& q = grid.quantities[k];
    out += std::string(k ? ",\n" : "\n") + "{\"name\":" + json_string(q.rule.name) +
           ",\"offset\":" + num(q.offset, 12) + ",\"step\":" + num(q.step, 12) +
           ",\"lowest\":" + num(q.rule.lowest) + ",\"marks\":\"" + base64(packed_marks(q.splits)) +
           "\",\"codes\":\"" + base64(codes_bytes(q.codes)) + "\"}";
  }
  return out + "]";
}

std::string numbers_json(const map::MapFigure& figure, const map::MapReadout& readout) {
  const map::PlaneGrid& cells = readout.grid.cells;
  std::string modulus;
  // The modulus values are joined by commas with no leading comma, each to six digits.
  for (double gpa : readout.modulus_gpa) modulus += (modulus.empty() ? "" : ",") + num(gpa, 6);
  return "{\"kind\":\"" + std::string(figure.rate_map ? "rate" : "stress") + "\"" +
         ",\n\"material\":" + json_string(figure.material) + ",\"grainSize\":" + num(figure.grain_size_um) +
         ",\"tMelt\":" + num(figure.t_melt) + ",\"tRange\":[" + num(figure.t_min) + "," + num(figure.t_max) + "]" +
         ",\"logFloor\":" + num(readout.log_floor) +
         ",\n\"modulus\":{\"from\":" + num(readout.t_from) + ",\"to\":" + num(readout.t_to) + ",\"gpa\":[" +
         modulus + "]}" + ",\n\"mechanisms\":" + mechanisms_json(figure) + ",\n\"grid\":{\"nx\":" +
         std::to_string(cells.nx) + ",\"ny\":" + std::to_string(cells.ny) + ",\"x0\":" + num(cells.x0) +
         ",\"x1\":" + num(cells.x1) + ",\"y0\":" + num(cells.y0) + ",\"y1\":" + num(cells.y1) +
         ",\"depth\":" + std::to_string(readout.grid.depth) + "}" +
         ",\n\"quantities\":" + quantities_json(readout.grid) + "}";
}

// A value of the data set as its listing would read it.
std::string value_text(double v) {
  // kMarker is the data set's sign for a value that was not given.
  if (v == material::kMarker) return "(not given)";
  return num(v, 6);
}

std::string quantity_rows(const material::QuantityInfo& info, double value) {
  return "<tr><td>" + xml_escaped(std::string(info.key)) + "</td><td>" + xml_escaped(std::string(info.description)) +
         "</td><td class=\"number\">" + value_text(value) + "</td><td>" + xml_escaped(std::string(info.unit)) +
         "</td></tr>\n";
}

// What the map was made from, in a block the reader opens.
std::string about_block(const map::MapFigure& figure, const material::MaterialDataSet& data,
                        const std::string& made_by) {
  std::string out = "<details id=\"about\">\n<summary>Made from</summary>\n<p>" + xml_escaped(figure.material) +
                    ", class " + xml_escaped(std::string(material::class_name(data.isomechanical_class))) +
                    ", grain size " + num(figure.grain_size_um, 6) + " µm; " +
                    (figure.rate_map ? "strain-rate/stress map" : "stress/temperature map") + "; made by " +
                    xml_escaped(made_by) + ".</p>\n";
  out += "<table class=\"data-set\"><caption>Parameters</caption>\n"
         "<tr><th>Key</th><th>Description</th><th>Value</th><th>Unit</th></tr>\n";
  for (int p = 0; p < material::kParameterCount; ++p)
    out += quantity_rows(material::parameter_info(p), data.parameters[static_cast<size_t>(p)]);
  out += "</table>\n<table class=\"data-set\"><caption>Map-control variables</caption>\n"
         "<tr><th>Key</th><th>Description</th><th>Value</th><th>Unit</th></tr>\n";
  for (int v = 1; v <= material::kVariableCount; ++v)
    out += quantity_rows(material::variable_info(v), data.variables[static_cast<size_t>(v)]);
  out += "</table>\n";
  std::string reference;
  // Rows run from 0 through last_row inclusive, and row r starts at cell r*kColumns+1.
  for (int row = 0; row <= data.reference.last_row; ++row) {
    std::string line(&data.reference.cells[static_cast<size_t>(row * material::ReferenceText::kColumns + 1)],
                     material::ReferenceText::kColumns);
    // For a row that is all blanks, find_last_not_of gives npos, npos+1 wraps to 0, and the whole
    // row is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    reference += line + "\n";
  }
  // The references paragraph is written only if some row held a character other than a newline.
  if (reference.find_first_not_of('\n') != std::string::npos)
    out += "<p>References:</p>\n<pre>" + xml_escaped(reference) + "</pre>\n";
  return out + "</details>";
}

// The figure's SVG as an element of the page: without its XML declaration.
std::string inline_svg(const std::string& svg) {
  const size_t start = svg.find("<svg");
  // Anything before "<svg", such as an XML declaration, is dropped; text with no "<svg" at all is
  // kept whole.
  return start == std::string::npos ? svg : svg.substr(start);
}

// The template with each {{name}} replaced by its text.
std::string filled(const std::string& page, const std::vector<std::pair<std::string, std::string>>& texts) {
  std::string out;
  size_t from = 0;
  // Inserted texts are not scanned again, so a "{{" inside the SVG or the JSON stays as it is.
  for (size_t at; (at = page.find("{{", from)) != std::string::npos;) {
    const size_t end = page.find("}}", at);
    // A "{{" with no "}}" after it ends the scan, and the rest of the page is copied unchanged.
    if (end == std::string::npos) break;
    const std::string name = page.substr(at + 2, end - at - 2);
    out += page.substr(from, at - from);
    from = end + 2;
    bool known = false;
    for (const auto& [key, text] : texts)
      if (key == name) {
        out += text;
        known = true;
      }
    // An unknown {{name}} is kept in the page as written.
    if (!known) out += page.substr(at, from - at);
  }
  return out + page.substr(from);
}

}  // namespace

std::string base64(const std::string& bytes) {
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t k = 0; k < bytes.size(); k += 3) {
    // The last group can hold only 1 or 2 bytes; the missing bytes count as zeros in v.
    const size_t n = std::min<size_t>(3, bytes.size() - k);
    std::uint32_t v = 0;
    for (size_t b = 0; b < 3; ++b)
      v = (v << 8) | (b < n ? static_cast<unsigned char>(bytes[k + b]) : 0);
    // n bytes give n+1 digits and then '=' padding: "f" (0x66) gives v = 0x660000, which is
    // written "Zg==".
    for (size_t d = 0; d < 4; ++d) out += d <= n ? kDigits[(v >> (18 - 6 * d)) & 63] : '=';
  }
  return out;
}

std::string packed_marks(const std::string& marks) {
  // Marks are digits '0' to '3', four to a byte, the first in the top two bits: "21" gives 10 01
  // 00 00 = 0x90, and the unused low bits of the last byte stay zero.
  std::string bytes((marks.size() + 3) / 4, '\0');
  for (size_t k = 0; k < marks.size(); ++k)
    bytes[k / 4] = static_cast<char>(bytes[k / 4] | ((marks[k] - '0') & 3) << (6 - 2 * (k % 4)));
  return bytes;
}

std::string html_page(const map::MapFigure& figure, const std::string& svg, const map::MapReadout& readout,
                      const material::MaterialDataSet& data, const std::string& made_by) {
  const std::string title =
      figure.material + (figure.rate_map ? ": strain-rate/stress map" : ": stress/temperature map");
  std::string numbers = numbers_json(figure, readout);
  // The title is escaped for XML here, while the SVG, the about block and the numbers go in as
  // they were built.
  return filled(kPageTemplate, {{"title", xml_escaped(title)},
                                {"svg", inline_svg(svg)},
                                {"about", about_block(figure, data, made_by)},
                                {"numbers", numbers},
                                {"script", kPageScript}});
}

}  // namespace figure
