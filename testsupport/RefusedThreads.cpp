// Preloaded into a program under test: the threads the program itself
// starts (through std::thread) cannot be created, as on a system that has
// none left; the threads of the libraries it uses (GLib's, Pango's) still
// can, so the program runs up to the point where it needs one. The refusal
// stands in for the standard library's start of a thread, which throws as
// it does when the system refuses one: a sanitizer's runtime intercepts
// the system's thread creation ahead of any preloaded library.
#include <cerrno>
#include <memory>
#include <system_error>
#include <thread>

void std::thread::_M_start_thread(std::unique_ptr<std::thread::_State>, void (*)()) {
  throw std::system_error(EAGAIN, std::generic_category(), "thread refused");
}
