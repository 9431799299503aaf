// Preloaded into a program under test: holds the program where it closes
// its connection to the database file that AURELON_TEST_PAUSE_AT_CLOSE
// names (the first time only), until the test lets it go on. A name that
// ends in "*" stands for every file whose path begins with the rest (a
// temporary file whose name the program makes up). It writes a byte into
// the FIFO "<file>.paused" and waits for one from the FIFO "<file>.resume"
// ("*" left out of <file>), which the test makes before it starts the
// program.
#include <dlfcn.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

std::atomic<bool> g_paused{false};

void PauseAt(const std::string& file) {
  const int paused = ::open((file + ".paused").c_str(), O_WRONLY | O_CLOEXEC);
  if (paused >= 0) {
    (void)!::write(paused, "p", 1);
    ::close(paused);
  }
  const int resume = ::open((file + ".resume").c_str(), O_RDONLY | O_CLOEXEC);
  if (resume >= 0) {
    char signal = 0;
    (void)!::read(resume, &signal, 1);
    ::close(resume);
  }
}

bool Watched(std::string_view watched, std::string_view file) {
  if (watched.ends_with('*')) return file.starts_with(watched.substr(0, watched.size() - 1));
  return file == watched;
}

}  // namespace

extern "C" int sqlite3_close_v2(sqlite3* db) {
  using Close = int (*)(sqlite3*);
  static const Close real = reinterpret_cast<Close>(::dlsym(RTLD_NEXT, "sqlite3_close_v2"));
  const char* watched = std::getenv("AURELON_TEST_PAUSE_AT_CLOSE");
  const char* file = db ? sqlite3_db_filename(db, "main") : nullptr;
  if (watched && file && Watched(watched, file) && !g_paused.exchange(true)) {
    std::string_view stem = watched;
    if (stem.ends_with('*')) stem.remove_suffix(1);
    PauseAt(std::string(stem));
  }
  return real(db);
}
