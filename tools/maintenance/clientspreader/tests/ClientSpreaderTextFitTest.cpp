// ClientSpreader's progress dialog shows its texts whole.
#include "../../../upgrade/tests/UpgradeTestSupport.h"
#include "../../../upgrade/tests/UpgradeTextFit.h"
#include "../CClientSpreaderDlg.h"

namespace {

class ClientSpreaderTextFit : public upgradetest::DataRootTest {};

TEST_F(ClientSpreaderTextFit, EveryTextShowsWhole) {
  CClientSpreaderDlg dialog{CString()};
  EXPECT_EQ(upgradetest::ClippedUpgradeTexts(dialog, CClientSpreaderDlg::kValues, "ClientSpreader"), "")
      << "texts that do not fit their controls";
}

}  // namespace
