// Counts the files the benchmark program opens: the C library's open calls
// are wrapped, so every way the process opens a file passes here first.
// Include it in one source of a benchmark program only.
// It counts on both sides of a comparison alike.
#pragma once

#include <dlfcn.h>
#include <fcntl.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>

inline std::atomic<long> g_opens{0};

namespace openCounter {

template <class Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}  // namespace openCounter

extern "C" {
int open(const char* path, int flags, ...) {
  ++g_opens;
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = (flags & O_CREAT) ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
  va_end(arguments);
  static const auto real = openCounter::Next<int (*)(const char*, int, ...)>("open");
  return real(path, flags, mode);
}
int open64(const char* path, int flags, ...) {
  ++g_opens;
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = (flags & O_CREAT) ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
  va_end(arguments);
  static const auto real = openCounter::Next<int (*)(const char*, int, ...)>("open64");
  return real(path, flags, mode);
}
FILE* fopen(const char* path, const char* mode) {
  ++g_opens;
  static const auto real = openCounter::Next<FILE* (*)(const char*, const char*)>("fopen");
  return real(path, mode);
}
FILE* fopen64(const char* path, const char* mode) {
  ++g_opens;
  static const auto real = openCounter::Next<FILE* (*)(const char*, const char*)>("fopen64");
  return real(path, mode);
}
}
