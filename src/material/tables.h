// The fixed tables that give the data set its meaning: the key, description
// and unit of every parameter and map-control variable, the isomechanical
// classes with their names, and the conversions between a class and the IMC
// number that stands for it in the data file.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "material/data_set.h"
#include "material/table_set.h"

namespace material {

constexpr std::size_t kKeyWidth = 6;           // keys are at most this long
constexpr std::size_t kDescriptionWidth = 28;  // descriptions are exactly this long
constexpr std::size_t kUnitWidth = 10;         // units are exactly this long
constexpr std::size_t kClassNameWidth = 16;    // class names are exactly this long

using ParameterTable = std::array<QuantityInfo, kParameterCount>;  // index 0..23
using VariableTable = std::array<QuantityInfo, kVariableCount>;    // index 1..14 at [0..13]

enum IsomechanicalClass : std::uint8_t {
  imc_error = 0, fcc = 1, hcp = 2, bcc_alkali = 3, bcc_trans = 4, bcc_rare_earth = 5,
  bcc_rotator = 6, tetrag = 7, trig = 8, fcc_orderd = 9, alkali_halides = 10,
  metal_carbides = 11, magnesia_oxides = 12, thoria_oxides = 13, alumina_oxides = 14,
  rutile_oxides = 15, calcites = 16, diamond_elements = 17, sphalerites = 18, wurtzites = 19,
  ice = 20, unknown = 21,
};
constexpr int kClassCount = 22;  // classes 0..21

// Key, description and unit of parameter 0..23. Any other index gives the
// same "ERROR " row as variable_info does.
QuantityInfo parameter_info(int index);

// Key, description and unit of variable 1..14; any other index gives key
// "ERROR ", description "This is unrecognised.       " and a blank unit.
QuantityInfo variable_info(int index);

// The index whose key equals the text exactly (case and trailing blanks
// included), or -1.
int find_parameter_key(std::string_view text);  // 0..23 or -1
int find_variable_key(std::string_view text);   // 1..14 or -1

// The 16-character name of class 0..21, or "unrecognized value".
std::string_view class_name(int class_number);

// The class an IMC number stands for. Numbers outside 0..100 (and a value
// that is not a number) give imc_error; inside, the number is rounded to the
// nearest integer, a half to the even neighbour.
int class_from_imc(double imc);

// The IMC number written for a class chosen on screen. Classes that no IMC
// number reaches give 0 (read back as `unknown`); class 0 and numbers outside
// 0..21 give -1 (read back as `imc_error`).
double imc_from_class(int class_number);

// The same lookups in a program's own tables; the functions above use
// korvel's.
QuantityInfo parameter_info(const TableSet& tables, int index);
QuantityInfo variable_info(const TableSet& tables, int index);
int find_parameter_key(const TableSet& tables, std::string_view text);
int find_variable_key(const TableSet& tables, std::string_view text);
std::string_view class_name(const TableSet& tables, int class_number);
int class_from_imc(const TableSet& tables, double imc);
double imc_from_class(const TableSet& tables, int class_number);

}  // namespace material
