// An all-files run whose worker cannot be started leaves one line in the
// utility's log, worded as that utility words it, and touches no file.
#include "UpgradeTestSupport.h"

namespace upgradetest {
namespace {

class UpgradeWorkerRefused : public DataRootTest {};

TEST_F(UpgradeWorkerRefused, LogHoldsTheUtilitysLineAlone) {
  struct Case {
    const char* program;
    const char* log;
    const char* line;
  };
  const Case cases[] = {
      {"ScreenMender", "screens.log", "Could not create modifier thread.Modify will exit now. \r\n"},
      {"ChansetMender", "channels.log", "Could not create modifier thread. Modify will exit now. \r\n"},
      {"PresetMender", "presets.log", "Could not create modifier thread. Modify will exit now. \r\n"},
      {"EngineMender", "versions.log", "Could not create modifier thread. Modify will exit now. \r\n"},
  };
  for (const Case& c : cases) {
    RunWithPreload(c.program, AURELON_REFUSED_THREADS_LIBRARY);
    EXPECT_EQ(ReadFile(Root() / c.log), c.line) << c.program;
  }
}

}  // namespace
}  // namespace upgradetest
