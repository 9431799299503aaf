// The Wirelux library loaded by a test as its caller loads it, its exports
// looked up by ordinal.
#pragma once

#include <cstdint>
#include <filesystem>

#include "win32/Module.h"
#include "win32/Utf.h"

namespace zentrtest {

class Library {
 public:
  explicit Library(const std::filesystem::path& file) : module_(LoadLibrary(win32::FromUtf8(file.string()).c_str())) {}
  ~Library() {
    if (module_) FreeLibrary(module_);
  }
  bool Loaded() const { return module_ != nullptr; }
  template <typename F>
  F Get(WORD ordinal) const {
    return reinterpret_cast<F>(GetProcAddress(module_, reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(ordinal))));
  }

 private:
  HMODULE module_;
};

}  // namespace zentrtest
