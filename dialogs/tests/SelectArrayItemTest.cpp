// The array item chooser: the items of each algorithm, the multi-band
// channel's count from the running session's settings, the preselection,
// the four-item limit of an axis and the double click.
#include <gtest/gtest.h>

#include "CurrentChannelSetTest.h"
#include "DialogTestSupport.h"
#include "datafiles/ChannelLabels.h"
#include "db/SettingsRecords.h"
#include "dialogs/CSelectArrayItem.h"

namespace selectarrayitem {

using namespace dialogtest;
using Dlg = CSelectArrayItem;

// Opens the array item chooser for different algorithms and checks the rows listed, the rows
// selected and the Items left behind. Each test sets the dialog's members first, since they decide
// the list and the preselection, then passes Run a driver that clicks in the open window. Items
// holds zero-based row indexes, with -1 for an unused slot. Message boxes are answered with OK and
// gathered in boxes for comparison after the run.
class SelectArrayItem : public CurrentChannelSetTest {
 public:
  void SetUp() override {
    CurrentChannelSetTest::SetUp();
    // The row goes into the working copy, and its factor of 3 is what makes the band case for
    // channel 105 list three items.
    acqtest::AddRow<CRecVCSettings>(workingCopy, [](CRecVCSettings& r) {
      r.VChannelNumber = 105;
      r.AveragingFactor = 3;
    });
    StampFiles();
  }
  void TearDown() override {
    // This flag is global and outlives the test, so it is reset for whatever runs next.
    ZScoreTwoSiteMode = false;
    CurrentChannelSetTest::TearDown();
  }
  INT_PTR Run(Dlg& dialog, const std::function<void(HWND)>& drive) {
    responder.OnMessageBox(u"", IDOK);
    return testsupport::RunDriven(responder, dialog, Dlg::IDD, drive, boxes);
  }
  static int Count(HWND hwnd) { return int(::SendDlgItemMessage(hwnd, Dlg::kListId, LVM_GETITEMCOUNT, 0, 0)); }
  // Starts at -1, before the first row, and stops when the list answers -1, so rows come out in
  // ascending order whatever the click order.
  static std::vector<int> Selected(HWND hwnd) {
    std::vector<int> rows;
    for (int row = -1;
         (row = int(::SendDlgItemMessage(hwnd, Dlg::kListId, LVM_GETNEXTITEM, WPARAM(row), LVNI_SELECTED))) >= 0;)
      rows.push_back(row);
    return rows;
  }
  // A click with Ctrl held adds the row to the selection.
  static void CtrlClick(HWND hwnd, int row) {
    HWND list = ::GetDlgItem(hwnd, Dlg::kListId);
    // LVM_GETITEMRECT reads the wanted part of the row from the left field, then overwrites the
    // structure with the rectangle.
    RECT rect{LVIR_LABEL, 0, 0, 0};
    ::SendMessage(list, LVM_GETITEMRECT, WPARAM(row), LPARAM(&rect));
    const LPARAM at = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    ::SendMessage(list, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, at);
    ::SendMessage(list, WM_LBUTTONUP, MK_CONTROL, at);
  }

  std::vector<std::u16string> boxes;
};

// The same algorithm can give different counts: 57 lists 76 items in two-site mode and 248
// otherwise. Cases without names check just the count and the last row's number.
TEST_F(SelectArrayItem, EachAlgorithmListsItsItems) {
  struct Case {
    const char* what;
    int algorithm, inputAlgorithm;
    bool twoSites;
    int count;
    std::u16string first, last;
  } cases[] = {
      {"signal statistics", 86, 0, false, 5, u"Mínimo", u"Instante del máximo"},
      {"two sources", 85, 0, false, 3, u"A", Text(1415)},
      {"blood pressure through its input", 96, 95, false, 4, Text(1305), Text(1308)},
      {"z-scores of two sites", 57, 0, true, 76, {}, {}},
      {"z-scores", 57, 0, false, 248, {}, {}},
      {"bands of the working settings", 82, 0, false, 3, {}, {}},
      {"no array", 12, 0, false, 0, {}, {}},
  };
  for (const Case& c : cases) {
    ZScoreTwoSiteMode = c.twoSites;
    Dlg dialog(nullptr, c.algorithm, 0);
    dialog.Channel = 105;
    dialog.InputAlgorithm = c.inputAlgorithm;
    dialog.ChannelSetName = u"set.chs";
    Run(dialog, [&](HWND hwnd) {
      // A failed assertion leaves only this driver, so the remaining cases still run.
      ASSERT_EQ(Count(hwnd), c.count) << c.what;
      if (c.count == 0) return;
      const std::string number = std::to_string(c.count);
      // Column 0 numbers the items from 1, so with 5 items the row at index 4 reads 5.
      EXPECT_EQ(RowText(hwnd, Dlg::kListId, c.count - 1, 0), std::u16string(number.begin(), number.end())) << c.what;
      if (!c.first.empty()) EXPECT_EQ(RowText(hwnd, Dlg::kListId, 0, 1), c.first) << c.what;
      if (!c.last.empty()) EXPECT_EQ(RowText(hwnd, Dlg::kListId, c.count - 1, 1), c.last) << c.what;
    });
  }
}

// OK with nothing selected gives one warning and keeps the dialog open; the double click on row 3
// then ends it without OK being pressed.
TEST_F(SelectArrayItem, OneItemNothingPreselectedAndADoubleClickChooses) {
  Dlg dialog(nullptr, 86, 0);
  dialog.Items[0] = -1;
  const INT_PTR result = Run(dialog, [&](HWND hwnd) {
    EXPECT_EQ(DialogItemText(hwnd, Dlg::kInstructionId), Text(1117));
    EXPECT_TRUE(Selected(hwnd).empty());
    ClickButton(hwnd, IDOK);
    ClickRow(hwnd, Dlg::kListId, 3, true);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(boxes, std::vector<std::u16string>{Text(1426)});
  EXPECT_EQ(dialog.Items[0], 3);
}

// OK with nothing selected: refused unless the opener allows an empty
// choice, which then ends with every item empty.
TEST_F(SelectArrayItem, OkWithoutAnItemEndsOnlyWhereAnEmptyChoiceIsAllowed) {
  struct Case {
    int severalItems, mode;
    bool ends;
  } cases[] = {
      {0, Dlg::kItemRequired, false}, {1, Dlg::kItemRequired, false},
      {0, Dlg::kEmptyAllowed, true},  {1, Dlg::kEmptyAllowed, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "several " << c.severalItems << " mode " << c.mode);
    Dlg dialog(nullptr, 86, c.severalItems);
    // Starts with real choices, so an accepted empty choice must overwrite them with -1 rather
    // than leave them standing.
    dialog.Items = {2, c.severalItems ? 3 : -1, -1, -1};
    dialog.ChoiceMode = c.mode;
    bool ended = false;
    const INT_PTR result = Run(dialog, [&](HWND hwnd) {
      // The state stays zero while the mask names the selected bit, which makes the message
      // deselect the row.
      LVITEM none{};
      none.stateMask = LVIS_SELECTED;
      for (int row : Selected(hwnd))
        ::SendDlgItemMessage(hwnd, Dlg::kListId, LVM_SETITEMSTATE, WPARAM(row), LPARAM(&none));
      ClickButton(hwnd, IDOK);
      // Read inside the driver, because Run cancels a dialog that is still open and it would then
      // look ended in either case.
      ended = !dialog.ContinueModal();
    });
    EXPECT_EQ(ended, c.ends);
    if (c.ends) {
      EXPECT_EQ(result, IDOK);
      EXPECT_TRUE(boxes.empty());
      EXPECT_EQ(dialog.Items, (std::array<int, 4>{-1, -1, -1, -1}));
    } else {
      EXPECT_EQ(boxes, std::vector<std::u16string>{Text(1426)});
    }
  }
}

// Rows 1 and 4 come preselected, and adding 0 and 5 reaches the limit of four. Row 2 would be the
// fifth, so it is deselected again with the one warning expected at the end.
TEST_F(SelectArrayItem, AnAxisTakesAtMostFourItems) {
  Dlg dialog(nullptr, 73, 1);
  dialog.AxisNumber = 2;
  dialog.Items = {1, 4, -1, -1};
  const INT_PTR result = Run(dialog, [&](HWND hwnd) {
    EXPECT_NE(DialogItemText(hwnd, Dlg::kInstructionId).find(u"Y2"), std::u16string::npos);
    EXPECT_EQ(Selected(hwnd), (std::vector<int>{1, 4}));
    CtrlClick(hwnd, 0);
    CtrlClick(hwnd, 5);
    CtrlClick(hwnd, 2);  // a fifth: taken back
    EXPECT_EQ(Selected(hwnd), (std::vector<int>{0, 1, 4, 5}));
    ClickRow(hwnd, Dlg::kListId, 3, true);  // a double click does not close
    EXPECT_TRUE(dialog.ContinueModal());
    EXPECT_EQ(Selected(hwnd), (std::vector<int>{3}));  // its plain click chose row 3 alone
    // Ctrl toggles: from row 3 alone, 0, 4 and 5 bring the selection to four, and the last click
    // takes 3 out again. No fifth row is tried, so no second warning appears.
    for (int row : {0, 4, 5, 3}) CtrlClick(hwnd, row);
    EXPECT_EQ(Selected(hwnd), (std::vector<int>{0, 4, 5}));
    ClickButton(hwnd, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(boxes, std::vector<std::u16string>{Text(1427)});
  // The rows are stored in list order from the first slot on, and the slot left over holds -1.
  EXPECT_EQ(dialog.Items, (std::array<int, 4>{0, 4, 5, -1}));
}

}  // namespace selectarrayitem
