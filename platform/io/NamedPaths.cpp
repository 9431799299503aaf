/*
 * Splits the variable's text at semicolons, and each piece at its first equals sign, into strings
 * of their own.
 */
#include "io/NamedPaths.h"

#include <cstdlib>
#include <string_view>

namespace io {

std::vector<NamedPath> NamedPathsOf(const char* variable) {
  std::vector<NamedPath> entries;
  const char* text = std::getenv(variable);
  if (!text) return entries;
  std::string_view rest(text);
  while (!rest.empty()) {
    const size_t end = rest.find(';');
    const std::string_view entry = rest.substr(0, end);
    const size_t equals = entry.find('=');
    // "a=/x;b=;c" gives only a: in "b=", equals + 1 is 2, already the entry's size. An empty name
    // is accepted.
    if (equals != std::string_view::npos && equals + 1 < entry.size())
      entries.push_back({std::string(entry.substr(0, equals)), std::string(entry.substr(equals + 1))});
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return entries;
}

}  // namespace io
