// SDL frees what it keeps per thread (its error text, among others) only
// for the threads it started itself. A thread of our own or of another
// library that calls SDL holds one of these over those calls, so that what
// SDL kept for the thread goes before the thread does.
#pragma once

#include <SDL2/SDL.h>

namespace sound {

class SdlForeignThread {
 public:
  SdlForeignThread() = default;
  ~SdlForeignThread() { SDL_TLSCleanup(); }
  SdlForeignThread(const SdlForeignThread&) = delete;
  SdlForeignThread& operator=(const SdlForeignThread&) = delete;
};

}  // namespace sound
