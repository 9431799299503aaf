/*
 * Writes trace text to standard error, reading its environment switch only once.
 */
#include "win32/DebugOutput.h"

#include <cstdio>
#include <cstdlib>

void OutputDebugStringA(const char* text) {
  static const bool wanted = std::getenv("AURELON_DEBUG_OUTPUT") != nullptr;
  if (!text || !wanted) return;
  std::fputs(text, stderr);
}
