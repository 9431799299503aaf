// A system library opened the first time the suite needs one of its
// functions, instead of linked. Every program and test process of the suite
// resolves each library it links, and each library those pull in, at every
// start; the few processes that play MIDI, write a document or lay out a
// chart pay for theirs when they first do.
#pragma once

#include <atomic>
#include <mutex>
#include <string>

namespace win32 {

class SystemLibrary {
 public:
  // soname: the library's file name as the dynamic loader looks it up
  // ("libzip.so.4").
  explicit SystemLibrary(const char* soname) : soname_(soname) {}
  SystemLibrary(const SystemLibrary&) = delete;
  SystemLibrary& operator=(const SystemLibrary&) = delete;

  // The function or variable of that name; nullptr when the library cannot
  // be opened or has no such symbol.
  template <class Symbol>
  Symbol* Find(const char* name) const {
    return reinterpret_cast<Symbol*>(Address(name));
  }
  // Whether the library has been opened, without opening it.
  bool IsOpen() const { return open_.load(std::memory_order_acquire); }
  // Whether the library opened and every symbol asked for so far was found.
  bool AllFound() const;
  // What went wrong when something was not found; empty otherwise.
  std::string Error() const;

 private:
  void* Address(const char* name) const;

  const char* const soname_;
  mutable std::once_flag opened_;
  mutable std::mutex mutex_;
  mutable void* handle_ = nullptr;
  mutable std::atomic<bool> open_{false};
  mutable std::string error_;
};

}  // namespace win32

// A member of a table of the library's symbols, named and typed as the
// library's header declares it: `AURELON_SYSTEM_SYMBOL(Library(), zip_open);`
#define AURELON_SYSTEM_SYMBOL(library, name) decltype(&::name) name = (library).Find<decltype(::name)>(#name)
