// A stand-in for the outside programs the browser starts (the report tool,
// the prescription packager): each run appends its name and arguments as
// one line to <data root>/programs.txt, the data root taken from
// AURELON_TEST_DATA_ROOT, so tests see what was started and with what.
// Each argument also goes on its own line of <data root>/arguments.txt, so
// an argument holding a blank is seen whole, followed by the permission
// bits of the report generator's client file while the program runs.
// When AURELON_STAND_IN_HOLD names a file, the program ends only once that
// file exists: a test acts while the program runs.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <thread>

int main(int argc, char** argv) {
  const char* root = std::getenv("AURELON_TEST_DATA_ROOT");
  if (root == nullptr) return 2;
  std::string name = argv[0];  // the suite's backslash path as the program was started
  if (const auto slash = name.find_last_of("/\\"); slash != std::string::npos) name.erase(0, slash + 1);
  std::ofstream out(std::filesystem::path(root) / "programs.txt", std::ios::app);
  out << name;
  for (int i = 1; i < argc; ++i) out << ' ' << argv[i];
  out << '\n';
  std::ofstream arguments(std::filesystem::path(root) / "arguments.txt", std::ios::app);
  for (int i = 1; i < argc; ++i) arguments << argv[i] << '\n';
  struct stat clientFile {};
  const auto clientPath = std::filesystem::path(root) / "VovuvererReport" / "ClientInfoTemp.txt";
  if (::stat(clientPath.c_str(), &clientFile) == 0) arguments << "client file " << std::oct << (clientFile.st_mode & 0777) << '\n';
  out.close();
  if (const char* hold = std::getenv("AURELON_STAND_IN_HOLD"))
    while (!std::filesystem::exists(hold)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return 0;
}
