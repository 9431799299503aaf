// Automatic rejection settings: the channels offered, setting and removing
// rules, and what OK stores in the working copy.
#include "review/CSelectRejectionChannels.h"

#include "ReviewDialogTest.h"
#include "db/SettingsRecords.h"
#include "instruments/ReviewState.h"
#include "mfc/CListCtrl.h"

namespace {

using namespace reviewtest;
using Dlg = CSelectRejectionChannels;

struct StoredRule {
  int type, channel;
  bool condition;
  float threshold;
  bool scope, bipolar;
  bool operator==(const StoredRule&) const = default;
};

class SelectRejectionChannels : public ReviewDialogTest {
 protected:
  void SetUp() override {
    ReviewDialogTest::SetUp();
    const CString set = MakeChannelSet();
    // Channel 1 is a raw EEG input (bipolar), 2 a temperature, 3 of sensor
    // type 4, which is never offered.
    for (const std::pair<int, int>& input : {std::pair{1, 0}, {2, 9}, {3, 4}}) {
      AddRow<CRecPhysChan>(set, [&input](CRecPhysChan& r) {
        r.PChannelNumber = short(input.first);
        r.EncoderNumber = 1;
        r.EncoderChannel = CString(TCHAR(u'A' + input.first - 1));
        r.SensorType = short(input.second);
        r.Description = input.first == 1 ? _T("EEG") : _T("Temp");
      });
    }
    AddVirtualChannel(set, 101, 1, 2, _T("Artifact"));
    workingCopy_ = CopyTemplate("Settings.emp", sessiontest::DataRoot() / "SettingsTemp.dat");
    TheReviewState().sessionMode = kSessionLive;
  }
  static CListCtrl& List(HWND dialog) { return ListOf(dialog, Dlg::kListId); }
  static void SelectOnly(HWND dialog, int row) { SelectOnlyRow(dialog, Dlg::kListId, row); }
  static bool Visible(HWND dialog, int id) { return ::IsWindowVisible(::GetDlgItem(dialog, id)) != FALSE; }
  std::vector<StoredRule> StoredRules() {
    std::vector<StoredRule> rules;
    CADODatabase file;
    EXPECT_TRUE(file.Open(workingCopy_));
    CRecRejection table(&file);
    table.OpenTable(CADORecordset::openTable, true);
    for (; table.GetRecordCount() > 0 && !table.IsEOF(); table.MoveNext())
      rules.push_back({table.Type, table.ChannelNumber, bool(table.Condition), table.ThresholdValue, bool(table.Scope),
                       bool(table.Bipolar)});
    return rules;
  }
  bool StoredAutoRejection() {
    CADODatabase file;
    EXPECT_TRUE(file.Open(workingCopy_));
    CRecSessionSettings settings(&file);
    settings.OpenTable(CADORecordset::openTable, true);
    return !settings.IsEOF() && settings.AutoRejection;
  }

  CString workingCopy_;
};

TEST_F(SelectRejectionChannels, RulesAreSetPerChannelAndStoredOnOk) {
  FakeSessionWindow session;
  Dlg dialog(nullptr, 0, &session);
  const INT_PTR result = Run(dialog, Dlg::IDD, [&](HWND hwnd) {
    ASSERT_EQ(List(hwnd).GetItemCount(), 2) << "sensor type 4 is not offered";
    EXPECT_EQ(ItemText(hwnd, Dlg::kHintId), Text(467));
    EXPECT_EQ(List(hwnd).GetItemText(1, 0), CString(u"1B"));
    // A threshold typed negative is shown, listed and kept positive.
    SelectOnly(hwnd, 1);
    EXPECT_TRUE(Visible(hwnd, Dlg::kFirstConditionId));
    ::SetDlgItemText(hwnd, Dlg::kThresholdId, u"-25");
    Click(hwnd, Dlg::kSecondConditionId);
    Click(hwnd, Dlg::kSaveId);
    EXPECT_EQ(ItemText(hwnd, Dlg::kThresholdId), u"25");
    EXPECT_EQ(List(hwnd).GetItemText(1, 2), CString(Text(1123).c_str()));
    EXPECT_EQ(List(hwnd).GetItemText(1, 3), CString(u"25.00"));
    // The bipolar channel hides the condition and refuses a threshold of 0.
    SelectOnly(hwnd, 0);
    EXPECT_FALSE(Visible(hwnd, Dlg::kFirstConditionId));
    ::SetDlgItemText(hwnd, Dlg::kThresholdId, u"0");
    Click(hwnd, Dlg::kSaveId);
    EXPECT_EQ(List(hwnd).GetItemText(0, 4), CString());
    ::SetDlgItemText(hwnd, Dlg::kThresholdId, u"40");
    Click(hwnd, Dlg::kSaveId);
    EXPECT_EQ(List(hwnd).GetItemText(0, 2), CString(Text(2328).c_str()));
    // A Boolean rule on V1, global, while ON.
    Click(hwnd, Dlg::kBooleanTypeId);
    ASSERT_EQ(List(hwnd).GetItemCount(), 1);
    SelectOnly(hwnd, 0);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(hwnd, Dlg::kEditSettingsId)));
    Click(hwnd, Dlg::kEditSettingsId);
    Click(hwnd, Dlg::kSecondConditionId);
    Click(hwnd, Dlg::kGlobalScopeId);
    Click(hwnd, Dlg::kSaveId);
    Click(hwnd, Dlg::kAutoRejectionId);
    Render(hwnd, "SelectRejectionChannels.png");
    Click(hwnd, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(boxes, std::vector<std::u16string>{Text(938)});
  EXPECT_EQ(session.edited, std::vector<int>{101});
  EXPECT_EQ(StoredRules(), (std::vector<StoredRule>{{1, 1, true, 40.0f, false, true},
                                                    {1, 2, true, 25.0f, false, false},
                                                    {0, 101, true, 0.0f, true, false}}));
  EXPECT_TRUE(StoredAutoRejection());

  // Opened again, a rule for a virtual channel shows the Boolean rules.
  Dlg again(nullptr, 0, &session);
  Run(again, Dlg::IDD, [&](HWND hwnd) {
    EXPECT_EQ(::IsDlgButtonChecked(hwnd, Dlg::kBooleanTypeId), UINT(BST_CHECKED));
    EXPECT_EQ(List(hwnd).GetItemText(0, 3), CString(Text(2327).c_str()));
    EXPECT_EQ(::IsDlgButtonChecked(hwnd, Dlg::kAutoRejectionId), UINT(BST_CHECKED));
  });
  EXPECT_EQ(again.m_physItems[1].threshold, 25.0f);
}

TEST_F(SelectRejectionChannels, OkWithoutRulesAsksAndThenStoresNothing) {
  Dlg first(nullptr, 0, nullptr);
  Run(first, Dlg::IDD, [&](HWND hwnd) {
    SelectOnly(hwnd, 1);
    ::SetDlgItemText(hwnd, Dlg::kThresholdId, u"3");
    Click(hwnd, Dlg::kSaveId);
    Click(hwnd, IDOK);
  });
  ASSERT_EQ(StoredRules().size(), 1u);
  Dlg dialog(nullptr, 0, nullptr);
  const INT_PTR result = Run(
      dialog, Dlg::IDD,
      [&](HWND hwnd) {
        SelectOnly(hwnd, 1);
        Click(hwnd, Dlg::kDeleteId);  // answered Yes
        EXPECT_EQ(List(hwnd).GetItemText(1, 3), CString());
        Click(hwnd, Dlg::kAutoRejectionId);
        Click(hwnd, IDOK);
      },
      IDYES);
  EXPECT_EQ(result, IDOK);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1], Text(471) + u"\n" + Text(711));
  EXPECT_TRUE(StoredRules().empty());
  EXPECT_FALSE(StoredAutoRejection());
}

TEST_F(SelectRejectionChannels, ColumnClicksSortAndSaveKeepsTheOrder) {
  Dlg dialog(nullptr, 0, nullptr);
  Run(dialog, Dlg::IDD, [&](HWND hwnd) {
    NMLISTVIEW click{};
    click.hdr = {List(hwnd).m_hWnd, UINT_PTR(Dlg::kListId), UINT(LVN_COLUMNCLICK)};
    click.iSubItem = 0;
    ::SendMessage(hwnd, WM_NOTIFY, Dlg::kListId, reinterpret_cast<LPARAM>(&click));  // the same column: descending
    EXPECT_EQ(List(hwnd).GetItemText(0, 0), CString(u"1B"));
    SelectOnly(hwnd, 0);
    ::SetDlgItemText(hwnd, Dlg::kThresholdId, u"1");
    Click(hwnd, Dlg::kSaveId);
    EXPECT_EQ(List(hwnd).GetItemText(0, 0), CString(u"1B"));
    click.iSubItem = 1;  // another column: ascending
    ::SendMessage(hwnd, WM_NOTIFY, Dlg::kListId, reinterpret_cast<LPARAM>(&click));
    EXPECT_EQ(List(hwnd).GetItemText(0, 1), CString(u"EEG"));
  });
}

}  // namespace
