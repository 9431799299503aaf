// SuiteMover's progress dialog shows its texts whole.
#include "../../../upgrade/tests/UpgradeTestSupport.h"
#include "../../../upgrade/tests/UpgradeTextFit.h"
#include "../CSuiteMoverDlg.h"

namespace {

class SuiteMoverTextFit : public upgradetest::DataRootTest {};

TEST_F(SuiteMoverTextFit, EveryTextShowsWhole) {
  CSuiteMoverDlg dialog{CString()};
  EXPECT_EQ(upgradetest::ClippedUpgradeTexts(dialog, CSuiteMoverDlg::kValues, "SuiteMover"), "")
      << "texts that do not fit their controls";
}

}  // namespace
