// Preloaded into a program under test: the threads the program itself
// starts (through std::thread) cannot be created, as on a system that has
// none left; the threads of the libraries it uses (GLib's, Pango's) still
// can, so the program runs up to the point where it needs one.
#include <dlfcn.h>
#include <pthread.h>

#include <cerrno>
#include <cstring>

namespace {

using CreateThread = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

bool StartsInTheStandardLibrary(void* (*start)(void*)) {
  Dl_info info{};
  return dladdr(reinterpret_cast<void*>(start), &info) != 0 && info.dli_fname != nullptr &&
         std::strstr(info.dli_fname, "libstdc++") != nullptr;
}

}  // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*),
                              void* argument) {
  static const auto create = reinterpret_cast<CreateThread>(dlsym(RTLD_NEXT, "pthread_create"));
  if (StartsInTheStandardLibrary(start)) return EAGAIN;
  return create(thread, attributes, start, argument);
}
