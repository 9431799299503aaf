// A child program for the process tests. It is started with a verb and its
// arguments, and reports through its output file and exit code.
//   args <file> <arg>...   writes each argument on its own line to <file>
//   exit <code>            exits with <code>
//   sleep <ms>             sleeps, then exits with 0
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

int main(int argc, char** argv) {
  if (argc < 2) return 100;
  if (std::strcmp(argv[1], "args") == 0 && argc >= 3) {
    FILE* out = std::fopen(argv[2], "w");
    if (!out) return 101;
    for (int i = 3; i < argc; ++i) std::fprintf(out, "%s\n", argv[i]);
    std::fclose(out);
    return 0;
  }
  if (std::strcmp(argv[1], "exit") == 0 && argc >= 3) return std::atoi(argv[2]);
  if (std::strcmp(argv[1], "sleep") == 0 && argc >= 3) {
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[2])));
    return 0;
  }
  return 102;
}
