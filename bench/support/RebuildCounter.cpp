// Preloaded into a program under benchmark: counts the table rebuilds of the
// database layer (each creates its work table "<name>$rebuild") and writes
// the count to the file named by AURELON_REBUILD_COUNT_FILE when the
// program ends.
#include <dlfcn.h>
#include <sqlite3.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace {

std::atomic<int> g_rebuilds{0};

struct Report {
  ~Report() {
    if (const char* file = std::getenv("AURELON_REBUILD_COUNT_FILE")) std::ofstream(file) << g_rebuilds.load();
  }
} g_report;

}  // namespace

extern "C" int sqlite3_step(sqlite3_stmt* statement) {
  using Step = int (*)(sqlite3_stmt*);
  static const Step real = reinterpret_cast<Step>(dlsym(RTLD_NEXT, "sqlite3_step"));
  const char* sql = sqlite3_sql(statement);
  if (sql != nullptr && std::strncmp(sql, "CREATE TABLE", 12) == 0 && std::strstr(sql, "$rebuild") != nullptr) ++g_rebuilds;
  return real(statement);
}
