// A second host of the command set library for the tests: loads QZCmd by
// name as a program would, opens device 0 and sends one status command.
// Exits with the status's magnitude (0 on success).
#include <cstdio>
#include <cstdint>

#include "win32/Module.h"
#include "win32/Utf.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: qzcmd-client <library> <product>\n");
    return 255;
  }
  const HMODULE library = LoadLibrary(win32::FromUtf8(argv[1]).c_str());
  if (!library) return 254;
  using Init = int32_t (*)(int32_t, const char*, const char*);
  using Status = int32_t (*)(int32_t, uint32_t*);
  const auto init = reinterpret_cast<Init>(GetProcAddress(library, "tkcmdset_init"));
  const auto status = reinterpret_cast<Status>(GetProcAddress(library, "tkcmdset_status"));
  if (!init || !status) return 253;
  if (const int32_t opened = init(0, argv[2], nullptr)) return 252;
  uint32_t value = 0;
  const int32_t result = static_cast<int16_t>(status(0, &value));
  std::printf("%d\n", result);
  return result == 0 ? 0 : 1;
}
