/*
 * Turns performance counter ticks into milliseconds: 5,000,000 ticks at 10,000,000 a second give
 * 500.0.
 */
#include "RenderEngine/EngineClock.h"

#include "win32/Time.h"

namespace qz {

double NowMilliseconds() {
  LARGE_INTEGER count{};
  LARGE_INTEGER frequency{};
  QueryPerformanceCounter(&count);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(count.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

}  // namespace qz
