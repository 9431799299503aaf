#include "win32/DebugOutput.h"

#include <cstdio>

void OutputDebugStringA(const char* text) {
  if (!text) return;
  std::fputs(text, stderr);
}
