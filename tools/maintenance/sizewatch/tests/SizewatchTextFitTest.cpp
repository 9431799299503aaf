// Sizewatch's progress dialog shows its texts whole.
#include "../../../upgrade/tests/UpgradeTestSupport.h"
#include "../../../upgrade/tests/UpgradeTextFit.h"
#include "../CSizewatchDlg.h"

namespace {

class SizewatchTextFit : public upgradetest::DataRootTest {};

TEST_F(SizewatchTextFit, EveryTextShowsWhole) {
  CSizewatchDlg dialog{};
  EXPECT_EQ(upgradetest::ClippedUpgradeTexts(dialog, CSizewatchDlg::kValues, "Sizewatch"), "")
      << "texts that do not fit their controls";
}

}  // namespace
