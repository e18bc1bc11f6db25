#include "linesort/output_name.h"

namespace linesort {
namespace {

bool is_separator(char c) { return c == '/' || c == '\\'; }

std::string upper_case(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

}  // namespace

std::string default_output_name(const std::string& input_name, const std::string& current_directory) {
  std::string rest = input_name;

  // The extension: from the last dot of the last path component on.
  for (std::size_t k = rest.size(); k > 0; --k) {
    const char c = rest[k - 1];
    if (is_separator(c)) break;
    if (c == '.') {
      rest.erase(k - 1);
      break;
    }
  }

  // The base name: after the last separator, dot or colon, the first
  // character excepted.
  std::string directory;
  std::string base;
  std::size_t k = rest.size();
  while (k >= 2 && !is_separator(rest[k - 1]) && rest[k - 1] != '.' && rest[k - 1] != ':') --k;
  if (k >= 2) {
    directory = rest.substr(0, k);
    base = rest.substr(k, 8);
  } else {
    base = rest.substr(0, 8);
    directory = current_directory;
    if (directory.empty() || directory.back() != '/') directory += '/';
  }

  std::string name = directory + upper_case(base) + ".SRT";
  if (name.size() > kFileNameCapacity) name.resize(kFileNameCapacity);
  return name;
}

}  // namespace linesort
