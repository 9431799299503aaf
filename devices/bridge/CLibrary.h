// A shared library loaded by its Windows name for as long as this object
// lives, with its exports bound by name or by ordinal.
#pragma once

#include <cstdint>
#include <utility>

#include "win32/Module.h"

namespace bridge {

class CLibrary {
 public:
  CLibrary() = default;
  explicit CLibrary(const char16_t* name) : module_(LoadLibrary(name)) {}
  ~CLibrary() { Free(); }
  CLibrary(CLibrary&& other) noexcept : module_(std::exchange(other.module_, nullptr)) {}
  CLibrary& operator=(CLibrary&& other) noexcept {
    if (this != &other) {
      Free();
      module_ = std::exchange(other.module_, nullptr);
    }
    return *this;
  }
  CLibrary(const CLibrary&) = delete;
  CLibrary& operator=(const CLibrary&) = delete;

  bool IsLoaded() const { return module_ != nullptr; }
  void Free() {
    if (module_) FreeLibrary(std::exchange(module_, nullptr));
  }

  // Binds `function` to the export; answers whether it was found.
  template <class F>
  bool Bind(F& function, const char* name) const {
    function = module_ ? reinterpret_cast<F>(GetProcAddress(module_, name)) : nullptr;
    return function != nullptr;
  }
  template <class F>
  bool Bind(F& function, WORD ordinal) const {
    return Bind(function, reinterpret_cast<const char*>(static_cast<uintptr_t>(ordinal)));
  }

 private:
  HMODULE module_ = nullptr;
};

}  // namespace bridge
