// A second host of the command set library for the tests: loads QZCmd by
// name as a program would, opens the device at the index given (0 when
// none), by its serial number when one is given, and sends one status
// command. Exits with 0 on success, 1 when the command failed (its status
// printed), above 250 when nothing was sent.
#include <cstdio>
#include <cstdint>
#include <cstdlib>

#include "win32/Module.h"
#include "win32/Utf.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: qzcmd-client <library> <product> [device [serial]]\n");
    return 255;
  }
  const HMODULE library = LoadLibrary(win32::FromUtf8(argv[1]).c_str());
  if (!library) return 254;
  using Init = int32_t (*)(int32_t, const char*, const char*);
  using Status = int32_t (*)(int32_t, uint32_t*);
  const auto init = reinterpret_cast<Init>(GetProcAddress(library, "tkcmdset_init"));
  const auto status = reinterpret_cast<Status>(GetProcAddress(library, "tkcmdset_status"));
  if (!init || !status) return 253;
  const int32_t device = argc > 3 ? std::atoi(argv[3]) : 0;
  if (init(device, argv[2], argc > 4 ? argv[4] : nullptr) != 0) return 252;
  uint32_t value = 0;
  const int32_t result = static_cast<int16_t>(status(device, &value));
  std::printf("%d\n", result);
  return result == 0 ? 0 : 1;
}
