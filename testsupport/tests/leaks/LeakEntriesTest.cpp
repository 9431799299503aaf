// The leak entries of the sanitizer passes (scripts/sanitizer-leaks*.supp)
// hide what system libraries keep for themselves, never a loss of ours: on
// each road an entry names, a program of ours loses something it took
// from the library (LeakPlanter.cpp), run as the pass runs the processes
// of each kind (their sanitizer options, unwinding and leak entries, from
// scripts/sanitizer-options), and the leak check's report must name the
// loss.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "TempDir.h"
#include "XvfbServer.h"

namespace {

// The kinds of processes of a pass, by what scripts/sanitizer-options
// gives them: the tests that unwind fast with the common entries, those
// that unpack cabinets and those on a display, which unwind fully and take
// their part's entries beside the common ones. A fast unwind stops at the
// first library built without frame pointers: its report shows where in
// the planter the loss was made, not always the function.
struct Kind {
  const char* name;
  const char* options;
  bool fullUnwind;
};
constexpr Kind kFast{"fast", "export_sanitizer_options", false};
constexpr Kind kCabinet{"cabinet", "export_sanitizer_options; full_unwind_options; part_leak_options cabinet \"$1\"",
                        true};
constexpr Kind kShown{"on a display",
                      "export_sanitizer_options; full_unwind_options; part_leak_options display \"$1\"", true};

struct Road {
  const char* road;
  const char* planted;  // the function that loses it
  Kind kind;
};

// What the planter's leak check at exit reported, run as a process of the
// kind (standard error, with the program's own words).
std::string Report(const Road& road, const std::filesystem::path& scratch) {
  const std::filesystem::path errors = scratch / "report.txt";
  // Run by bash: $1 the folder for the part's entries, $2 the planter, $3
  // the road, $4 where its standard error goes.
  const std::string script = std::string("top=") + AURELON_SOURCE_DIR + "; source $top/scripts/sanitizer-options; " +
                             road.kind.options + "; exec \"$2\" \"$3\" 2>\"$4\"";
  std::string quoted;
  for (const char c : script) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  const std::string command = "bash -c '" + quoted + "' _ '" + scratch.string() + "' '" AURELON_LEAK_PLANTER "' " +
                              road.road + " '" + errors.string() + "' >/dev/null";
  std::system(command.c_str());
  std::ifstream in(errors);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every road an entry names that a process of each kind takes, but two
// the entries' file tells of: a string GLib builds for our code on a
// display (GTK's lost file texts are named by the same allocating call),
// and a zlib stream of ours in the processes that unpack cabinets, which
// inflate nothing of ours.
TEST(LeakEntries, ALossOfOursOnEachEntrysRoadIsReported) {
  // The display's processes draw on a server of their own.
  testx::XvfbServer server;
  const Road roads[] = {
      {"glib-string", "PlantedGlibString", kCabinet}, {"zlib-stream", "PlantedZlibStream", kFast},
      {"zlib-stream", "PlantedZlibStream", kShown},   {"xcb-error", "PlantedXcbError", kCabinet},
      {"xcb-error", "PlantedXcbError", kShown},       {"font-pattern", "PlantedFontPattern", kCabinet},
      {"font-pattern", "PlantedFontPattern", kShown},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(std::string(road.road) + ", " + road.kind.name);
    TempDir scratch;
    const std::string report = Report(road, scratch.path());
    const bool reported = report.find("LeakSanitizer: detected memory leaks") != std::string::npos;
    EXPECT_TRUE(reported) << "nothing reported";
    if (reported) EXPECT_NE(report.find(road.kind.fullUnwind ? road.planted : "LeakPlanter.cpp"), std::string::npos) << report;
  }
}

}  // namespace
