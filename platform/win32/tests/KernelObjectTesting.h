// What the tests of kernel objects share: handles closed when a test ends,
// names no other test process uses at the same time, and how long a test
// waits for an object that should become signalled.
#pragma once

#include <unistd.h>

#include <memory>
#include <string>

#include "win32/KernelObject.h"
#include "win32/Utf.h"

struct HandleCloser {
  void operator()(HANDLE handle) const {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
};
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

inline std::u16string UniqueName(const char* base) {
  return win32::FromUtf8(std::string(base) + "-" + std::to_string(getpid()));
}

constexpr DWORD kPatience = 30000;
