// Guards the data files shipped with the program: every parameter line has
// the layout the program itself writes, and every reference block is well
// formed, so that the program reads them back exactly.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "material/data_set.h"
#include "material/tables.h"

namespace material {
namespace {

// The directory of the shipped data files, given by the build.
const std::string kDataDir = KORVEL_DATA_DIR;
// Byte 27 opens each reference block header and is, alone on its line, the block's terminator.
constexpr char kEscape = 27;

// The lines of a file; fails the test unless every line, the last one
// included, ends with a bare LF.
std::vector<std::string> read_lines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << "cannot open " << path;
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  EXPECT_FALSE(text.empty()) << path;
  // A CR anywhere fails the check, so CR LF files are caught too.
  EXPECT_EQ(text.find('\r'), std::string::npos) << path << " has a CR";
  EXPECT_TRUE(text.empty() || text.back() == '\n') << path << " lacks a final line end";
  std::vector<std::string> lines;
  std::string line;
  std::istringstream split(text);
  while (std::getline(split, line)) lines.push_back(line);
  return lines;
}

bool is_upper_name(const std::string& name) {
  // One to nine printable characters, with no blank and no lower-case letter.
  if (name.empty() || name.size() > 9) return false;
  for (unsigned char c : name)
    if (std::isspace(c) || std::islower(c) || !std::isprint(c)) return false;
  return true;
}

// " 1.35600000000000E+0003": sign position, digit, point, 14 digits, "E",
// exponent sign and 4 digits.
bool is_written_value(const std::string& field) {
  // 1 sign + 1 digit + point + 14 digits + "E" + sign + 4 digits = 23 characters.
  if (field.size() != 23) return false;
  auto digits = [&](std::size_t from, std::size_t count) {
    for (std::size_t i = from; i < from + count; ++i)
      if (!std::isdigit(static_cast<unsigned char>(field[i]))) return false;
    return true;
  };
  return (field[0] == ' ' || field[0] == '-') && digits(1, 1) && field[2] == '.' &&
         digits(3, 14) && field[17] == 'E' && (field[18] == '+' || field[18] == '-') &&
         digits(19, 4);
}

struct ParameterLine {
  std::string name;
  std::string key;
  double value;
};

void read_parameter_file(std::vector<ParameterLine>& result) {
  int number = 0;
  for (const std::string& line : read_lines(kDataDir + "/matlpars.dat")) {
    ++number;
    SCOPED_TRACE(testing::Message() << "matlpars.dat line " << number << ": " << line);
    // 9 name + blank + 6 key + blank + 23 value = 40 characters, with the value starting at offset
    // 17.
    ASSERT_EQ(line.size(), 40u);
    const std::string name_field = line.substr(0, 9);
    // Trailing blanks are cut. An all-blank field gives npos + 1 = 0, an empty name, which
    // is_upper_name rejects.
    const std::string name = name_field.substr(0, name_field.find_last_not_of(' ') + 1);
    const std::string key_field = line.substr(10, 6);
    const std::string key = key_field.substr(0, key_field.find_last_not_of(' ') + 1);
    const std::string value_field = line.substr(17);
    EXPECT_TRUE(is_upper_name(name));
    EXPECT_EQ(name_field, name + std::string(9 - name.size(), ' '));
    EXPECT_EQ(line[9], ' ');
    EXPECT_EQ(line[16], ' ');
    // The key must be known to either table; the parameter count is checked separately below.
    EXPECT_TRUE(find_parameter_key(key) >= 0 || find_variable_key(key) >= 0) << key;
    EXPECT_TRUE(is_written_value(value_field)) << value_field;
    char* end = nullptr;
    const double value = std::strtod(value_field.c_str(), &end);
    // strtod must consume the whole field, or trailing text would go unnoticed.
    EXPECT_EQ(end, value_field.c_str() + value_field.size());
    result.push_back({name, key, value});
  }
}

TEST(ShippedData, ParameterFileHoldsEveryParameterOfEveryMaterialOnce) {
  std::vector<ParameterLine> lines;
  read_parameter_file(lines);
  ASSERT_FALSE(HasFatalFailure());
  std::map<std::string, std::map<std::string, double>> materials;
  for (const ParameterLine& line : lines) {
    // emplace returns false when the material already holds the key.
    EXPECT_TRUE(materials[line.name].emplace(line.key, line.value).second)
        << line.name << " has " << line.key << " twice";
  }
  EXPECT_EQ(materials.size(), 13u);
  for (const auto& [name, values] : materials) {
    SCOPED_TRACE(name);
    for (int i = 0; i < kParameterCount; ++i)
      EXPECT_EQ(values.count(std::string(parameter_info(i).key)), 1u) << parameter_info(i).key;
    if (values.count("IMC") != 0) {
      // An IMC value must map to a real class, neither the error class nor unknown.
      const int class_number = class_from_imc(values.at("IMC"));
      EXPECT_NE(class_number, imc_error);
      EXPECT_NE(class_number, unknown);
    }
  }
  // The obstacle strength of the fcc metals is b / l, with the obstacle
  // spacing l = 4E-8 m of the book's fcc maps, to three figures.
  for (const char* fcc : {"COPPER", "ALUMINIUM", "NICKEL", "SILVER", "LEAD"}) {
    const auto& values = materials[fcc];
    // Checked to within 5e-6.
    EXPECT_NEAR(values.at("ObsSrs"), values.at("Burgr") / 4e-8, 5e-6) << fcc;
  }
}

TEST(ShippedData, ReferenceFileHasOneWellFormedBlockPerMaterial) {
  std::vector<ParameterLine> parameter_lines;
  read_parameter_file(parameter_lines);
  ASSERT_FALSE(HasFatalFailure());
  std::set<std::string> parameter_names;
  for (const ParameterLine& line : parameter_lines) parameter_names.insert(line.name);

  const std::vector<std::string> lines = read_lines(kDataDir + "/matlrefs.dat");
  std::set<std::string> block_names;
  std::size_t i = 0;
  while (i < lines.size()) {
    SCOPED_TRACE(testing::Message() << "matlrefs.dat line " << i + 1);
    const std::string& header = lines[i];
    // A header is byte 27 directly followed by the material's name.
    ASSERT_TRUE(header.size() > 1 && header[0] == kEscape) << "expected a header";
    const std::string name = header.substr(1);
    EXPECT_TRUE(is_upper_name(name)) << name;
    EXPECT_TRUE(block_names.insert(name).second) << name << " has two blocks";
    ++i;
    int rows = 0;
    // Rows run up to the next line that starts with byte 27; an empty line counts as a row and
    // then fails the width check.
    while (i < lines.size() && (lines[i].empty() || lines[i][0] != kEscape)) {
      const std::string& row = lines[i];
      EXPECT_EQ(row.size(), 61u) << name << " row " << rows;
      for (unsigned char c : row) EXPECT_TRUE(c >= 32 && c < 127) << name << " row " << rows;
      ++rows;
      ++i;
    }
    EXPECT_GE(rows, 1) << name;
    // At most kRows (19) rows fit into a ReferenceText.
    EXPECT_LE(rows, ReferenceText::kRows) << name;
    // The file must not end inside a block; its terminator line is byte 27 alone.
    ASSERT_LT(i, lines.size()) << name << " has no terminator";
    EXPECT_EQ(lines[i], std::string(1, kEscape)) << name << " terminator";
    ++i;
  }
  // Both files must name exactly the same materials.
  EXPECT_EQ(block_names, parameter_names);
}

}  // namespace
}  // namespace material
