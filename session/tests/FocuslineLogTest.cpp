// Focusline's file log as the user switches it on: an empty "log.txt" laid
// in the "Veltrane" folder of the common application-data folder receives
// the program's lines from its very start, here a start without a display
// that ends at once; without that file the program makes none.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "ChildProcess.h"
#include "ScopedEnvironment.h"
#include "TempDir.h"

namespace focuslinelog {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class FocuslineLog : public ::testing::Test {
 protected:
  void SetUp() override {
    environment.Set("AURELON_COMMON_APPDATA", appData.path().string());
    environment.Set("DISPLAY", std::nullopt);
    environment.Set("WAYLAND_DISPLAY", std::nullopt);
    fs::create_directories(appData.path() / "Veltrane");
  }
  // Runs the program until it ends by itself (it finds no display).
  void RunWithoutDisplay() {
    testx::ChildProcess program(AURELON_FOCUSLINE);
    const auto status = program.WaitFor(30s);
    ASSERT_TRUE(status) << "the program did not end without a display";
    EXPECT_EQ(*status, 1);
  }
  fs::path LogFile() const { return appData.path() / "Veltrane" / "log.txt"; }

  TempDir appData;
  ScopedEnvironment environment;
};

TEST_F(FocuslineLog, AnExistingLogFileReceivesTheStartLine) {
  std::ofstream(LogFile()).close();
  ASSERT_NO_FATAL_FAILURE(RunWithoutDisplay());
  std::ifstream in(LogFile());
  std::stringstream text;
  text << in.rdbuf();
  // "- HH:mm:ss.mmm INFO: ", then the two line feeds the start line begins
  // with, once.
  static const std::regex kStart(R"(- \d\d:\d\d:\d\d\.\d{3} INFO: \n\nStart logging\.\.\.\n)");
  EXPECT_TRUE(std::regex_match(text.str(), kStart)) << text.str();
}

TEST_F(FocuslineLog, WithoutALogFileNoneIsMade) {
  ASSERT_NO_FATAL_FAILURE(RunWithoutDisplay());
  EXPECT_FALSE(fs::exists(LogFile()));
  EXPECT_TRUE(fs::is_empty(appData.path() / "Veltrane"));
}

}  // namespace focuslinelog
