// The upgrade utilities' progress dialogs show their texts whole: each is
// opened on its own template, before its run starts, with the language
// library's texts.
#include <functional>
#include <memory>

#include "../chansetmender/CChansetMenderDlg.h"
#include "../screenmender/CScreenMenderDlg.h"
#include "../sessionmender/CSessionMenderDlg.h"
#include "UpgradeTestSupport.h"
#include "UpgradeTextFit.h"

namespace upgradetest {
namespace {

// Each row feeds one run of the test below: its factory makes the dialog, and its values and name
// go with that dialog to ClippedUpgradeTexts, whose answer must be empty.
struct UtilityRow {
  const char* name;
  const UpgradeValues* values;
  // A factory, as the dialog is to be made inside the test body, after the fixture's SetUp has set
  // the data root and unset DISPLAY.
  std::function<std::unique_ptr<CUpgradeDlg>()> make;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the row's raw
// bytes.
void PrintTo(const UtilityRow& row, std::ostream* out) { *out << row.name; }

class UpgradeTextFit : public DataRootTest, public ::testing::WithParamInterface<UtilityRow> {};

TEST_P(UpgradeTextFit, EveryTextShowsWhole) {
  const UtilityRow& row = GetParam();
  std::unique_ptr<CUpgradeDlg> dialog = row.make();
  // A language library or dialog that fails to open also fails here, since the helper then returns
  // a message.
  EXPECT_EQ(ClippedUpgradeTexts(*dialog, *row.values, row.name), "") << "texts that do not fit their controls";
}

// The names become test name suffixes, so they must be unique and without spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    EveryDialogUpgrade, UpgradeTextFit,
    ::testing::Values(
        UtilityRow{"ScreenMender", &CScreenMenderDlg::kValues,
                   [] { return std::make_unique<CScreenMenderDlg>(CString()); }},
        UtilityRow{"ChansetMender", &CChansetMenderDlg::kValues,
                   [] { return std::make_unique<CChansetMenderDlg>(CString()); }},
        UtilityRow{"SessionMender", &CSessionMenderDlg::kValues,
                   [] { return std::make_unique<CSessionMenderDlg>(CString()); }}),
    [](const ::testing::TestParamInfo<UtilityRow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace upgradetest
