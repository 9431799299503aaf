// The error texts of the command set library.
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <cstring>

#include "devices/peripherals/QZCmd.h"

namespace {

struct ErrorEntry {
  int16_t code;
  const char* name;
  const char* text;
};

const ErrorEntry kErrors[] = {
#include "devices/peripherals/qzcmd/QZCmdErrorTable.inc"
};
static_assert(std::size(kErrors) == 187);

}  // namespace

// The text always ends inside the caller's buffer: a longer one is cut.
int32_t tkcmdset_get_error_text(int32_t code, char* text, int32_t length) {
  if (!text || length <= 0) return 0;
  const auto key = static_cast<int16_t>(code);
  char composed[256];
  const auto* entry = std::find_if(std::begin(kErrors), std::end(kErrors), [&](const ErrorEntry& e) { return e.code == key; });
  if (entry != std::end(kErrors)) {
    std::snprintf(composed, sizeof composed, "QZCMD.DLL Error %d: %s", key, entry->text);
  } else {
    std::snprintf(composed, sizeof composed, "QZCMD.DLL unknown error code %d.", key);
  }
  std::snprintf(text, static_cast<size_t>(length), "%s", composed);
  return 0;
}

int32_t tkcmdset_get_error_name(int32_t, char*, int32_t) { return 0; }
