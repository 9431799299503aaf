/*
 * Opens the library once, on the first lookup from any thread, and keeps the first failure as
 * text.
 */
#include "win32/SystemLibrary.h"

#include <dlfcn.h>

namespace win32 {

void* SystemLibrary::Address(const char* name) const {
  std::call_once(opened_, [this] {
    // Kept for the life of the process, as a linked library would be.
    handle_ = dlopen(soname_, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (handle_ == nullptr) {
      std::lock_guard lock(mutex_);
      error_ = dlerror();
    } else {
      open_.store(true, std::memory_order_release);
    }
  });
  // A failed open is not retried, since call_once has completed, so later lookups end here too.
  if (handle_ == nullptr) return nullptr;
  void* address = dlsym(handle_, name);
  if (address == nullptr) {
    std::lock_guard lock(mutex_);
    if (error_.empty()) error_ = std::string(soname_) + " has no " + name;
  }
  return address;
}

// Also false before the first lookup, when error_ is still empty but handle_ is null.
bool SystemLibrary::AllFound() const {
  std::lock_guard lock(mutex_);
  return error_.empty() && handle_ != nullptr;
}

std::string SystemLibrary::Error() const {
  std::lock_guard lock(mutex_);
  return error_;
}

}  // namespace win32
