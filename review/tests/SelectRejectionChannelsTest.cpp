// Automatic rejection settings: the channels offered, setting and removing
// rules, and what OK stores in the working copy.
#include "review/CSelectRejectionChannels.h"

#include "ReviewDialogTest.h"
#include "db/SettingsRecords.h"
#include "instruments/ReviewState.h"
#include "mfc/CListCtrl.h"

namespace {

using namespace reviewtest;

// One row of the rejection table, cut down to the fields the tests compare. The defaulted equality
// compares the threshold exactly, which works because 25, 40 and 0 have exact float values.
struct StoredRule {
  int type, channel;
  bool condition;
  float threshold;
  bool scope, bipolar;
  bool operator==(const StoredRule&) const = default;
};

// Gives every test three physical inputs, one virtual channel and a fresh working copy. The dialog
// stores its result in that copy, so the helpers below open the file again instead of asking the
// dialog.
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
        // The letter follows the channel number: channel 2 gives 'A' + 2 - 1 = 'B', which the list
        // shows after encoder number 1 as "1B".
        r.EncoderChannel = CString(TCHAR(u'A' + input.first - 1));
        r.SensorType = short(input.second);
        r.Description = input.first == 1 ? _T("EEG") : _T("Temp");
      });
    }
    AddVirtualChannel(set, 101, 1, 2, _T("Artifact"));
    workingCopy_ = CopyTemplate("Settings.emp", sessiontest::DataRoot() / "SettingsTemp.dat");
    TheReviewState().sessionMode = kSessionLive;
  }
  static CListCtrl& List(HWND dialog) { return ListOf(dialog, CSelectRejectionChannels::kListId); }
  static void SelectOnly(HWND dialog, int row) { SelectOnlyRow(dialog, CSelectRejectionChannels::kListId, row); }
  // A control that does not exist also counts as hidden, since GetDlgItem then returns null.
  // IsWindowVisible looks at the parents too, so a true result needs the dialog itself to be on
  // show.
  static bool Visible(HWND dialog, int id) { return ::IsWindowVisible(::GetDlgItem(dialog, id)) != FALSE; }
  // Returns the rules in table order, and the callers compare that order as well. The open is
  // checked with EXPECT_TRUE because ASSERT_TRUE can only be used in a function returning void.
  std::vector<StoredRule> StoredRules() {
    std::vector<StoredRule> rules;
    CADODatabase file;
    EXPECT_TRUE(file.Open(workingCopy_));
    CRecRejection table(&file);
    table.OpenTable(CADORecordset::openTable, true);
    // The record count is tested first, so an empty table gives an empty vector without asking for
    // the cursor's position.
    for (; table.GetRecordCount() > 0 && !table.IsEOF(); table.MoveNext())
      rules.push_back({table.Type, table.ChannelNumber, bool(table.Condition), table.ThresholdValue, bool(table.Scope),
                       bool(table.Bipolar)});
    return rules;
  }
  // A file without a settings row counts as switched off.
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
  CSelectRejectionChannels dialog(nullptr, 0, &session);
  // A failed ASSERT in the lambda leaves only the lambda; the checks after Run are still carried
  // out.
  const INT_PTR result = Run(dialog, CSelectRejectionChannels::IDD, [&](HWND hwnd) {
    ASSERT_EQ(List(hwnd).GetItemCount(), 2) << "sensor type 4 is not offered";
    EXPECT_EQ(ItemText(hwnd, CSelectRejectionChannels::kHintId), Text(467));
    EXPECT_EQ(List(hwnd).GetItemText(1, 0), CString(u"1B"));
    // A threshold typed negative is shown, listed and kept positive.
    SelectOnly(hwnd, 1);
    EXPECT_TRUE(Visible(hwnd, CSelectRejectionChannels::kFirstConditionId));
    ::SetDlgItemText(hwnd, CSelectRejectionChannels::kThresholdId, u"-25");
    Click(hwnd, CSelectRejectionChannels::kSecondConditionId);
    Click(hwnd, CSelectRejectionChannels::kSaveId);
    EXPECT_EQ(ItemText(hwnd, CSelectRejectionChannels::kThresholdId), u"25");
    EXPECT_EQ(List(hwnd).GetItemText(1, 2), CString(Text(1123).c_str()));
    EXPECT_EQ(List(hwnd).GetItemText(1, 3), CString(u"25.00"));
    // The bipolar channel hides the condition and refuses a threshold of 0.
    SelectOnly(hwnd, 0);
    EXPECT_FALSE(Visible(hwnd, CSelectRejectionChannels::kFirstConditionId));
    ::SetDlgItemText(hwnd, CSelectRejectionChannels::kThresholdId, u"0");
    Click(hwnd, CSelectRejectionChannels::kSaveId);
    EXPECT_EQ(List(hwnd).GetItemText(0, 4), CString());
    ::SetDlgItemText(hwnd, CSelectRejectionChannels::kThresholdId, u"40");
    Click(hwnd, CSelectRejectionChannels::kSaveId);
    EXPECT_EQ(List(hwnd).GetItemText(0, 2), CString(Text(2328).c_str()));
    // A Boolean rule on V1, global, while ON.
    Click(hwnd, CSelectRejectionChannels::kBooleanTypeId);
    // The physical channels are gone from the list, so row 0 is now the virtual channel 101.
    ASSERT_EQ(List(hwnd).GetItemCount(), 1);
    SelectOnly(hwnd, 0);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(hwnd, CSelectRejectionChannels::kEditSettingsId)));
    Click(hwnd, CSelectRejectionChannels::kEditSettingsId);
    Click(hwnd, CSelectRejectionChannels::kSecondConditionId);
    Click(hwnd, CSelectRejectionChannels::kGlobalScopeId);
    Click(hwnd, CSelectRejectionChannels::kSaveId);
    Click(hwnd, CSelectRejectionChannels::kAutoRejectionId);
    Render(hwnd, "SelectRejectionChannels.png");
    Click(hwnd, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  // The refused threshold of 0 accounts for the single message; the negative one was corrected
  // without any.
  EXPECT_EQ(boxes, std::vector<std::u16string>{Text(938)});
  EXPECT_EQ(session.edited, std::vector<int>{101});
  // Channel 2 was saved before channel 1, yet channel 1 is stored first, so the order is not that
  // of editing. Type 1 marks the physical rules, type 0 the Boolean one. Channel 1 gets condition
  // true although its condition controls were hidden, and the Boolean rule carries threshold 0.
  EXPECT_EQ(StoredRules(), (std::vector<StoredRule>{{1, 1, true, 40.0f, false, true},
                                                    {1, 2, true, 25.0f, false, false},
                                                    {0, 101, true, 0.0f, true, false}}));
  EXPECT_TRUE(StoredAutoRejection());

  // Opened again, a rule for a virtual channel shows the Boolean rules.
  CSelectRejectionChannels again(nullptr, 0, &session);
  Run(again, CSelectRejectionChannels::IDD, [&](HWND hwnd) {
    EXPECT_EQ(::IsDlgButtonChecked(hwnd, CSelectRejectionChannels::kBooleanTypeId), UINT(BST_CHECKED));
    EXPECT_EQ(List(hwnd).GetItemText(0, 3), CString(Text(2327).c_str()));
    EXPECT_EQ(::IsDlgButtonChecked(hwnd, CSelectRejectionChannels::kAutoRejectionId), UINT(BST_CHECKED));
  });
  // The physical rules are loaded as well while the Boolean list is on show; index 1 is channel 2.
  EXPECT_EQ(again.m_physItems[1].threshold, 25.0f);
}

// Two dialogs use the same working copy in turn: the first leaves one rule in it, the second
// deletes that rule and has to clear the table on OK.
TEST_F(SelectRejectionChannels, OkWithoutRulesAsksAndThenStoresNothing) {
  CSelectRejectionChannels first(nullptr, 0, nullptr);
  Run(first, CSelectRejectionChannels::IDD, [&](HWND hwnd) {
    SelectOnly(hwnd, 1);
    ::SetDlgItemText(hwnd, CSelectRejectionChannels::kThresholdId, u"3");
    Click(hwnd, CSelectRejectionChannels::kSaveId);
    Click(hwnd, IDOK);
  });
  // Without a stored rule here, the empty table at the end would prove nothing.
  ASSERT_EQ(StoredRules().size(), 1u);
  CSelectRejectionChannels dialog(nullptr, 0, nullptr);
  const INT_PTR result = Run(
      dialog, CSelectRejectionChannels::IDD,
      [&](HWND hwnd) {
        SelectOnly(hwnd, 1);
        Click(hwnd, CSelectRejectionChannels::kDeleteId);  // answered Yes
        EXPECT_EQ(List(hwnd).GetItemText(1, 3), CString());
        // Ticked just before OK, yet read back as off below: the tick is not stored when no rule
        // is left.
        Click(hwnd, CSelectRejectionChannels::kAutoRejectionId);
        Click(hwnd, IDOK);
      },
      IDYES);
  EXPECT_EQ(result, IDOK);
  ASSERT_EQ(boxes.size(), 2u);
  // The deletion question comes first, the question OK asks about the empty rule set second; IDYES
  // answers both.
  EXPECT_EQ(boxes[1], Text(471) + u"\n" + Text(711));
  EXPECT_TRUE(StoredRules().empty());
  EXPECT_FALSE(StoredAutoRejection());
}

TEST_F(SelectRejectionChannels, ColumnClicksSortAndSaveKeepsTheOrder) {
  CSelectRejectionChannels dialog(nullptr, 0, nullptr);
  Run(dialog, CSelectRejectionChannels::IDD, [&](HWND hwnd) {
    // Takes the place of a click on the list header: the dialog gets the notification the control
    // would send, with the column in iSubItem.
    NMLISTVIEW click{};
    click.hdr = {List(hwnd).m_hWnd, UINT_PTR(CSelectRejectionChannels::kListId), UINT(LVN_COLUMNCLICK)};
    click.iSubItem = 0;
    ::SendMessage(hwnd, WM_NOTIFY, CSelectRejectionChannels::kListId, reinterpret_cast<LPARAM>(&click));  // the same column: descending
    EXPECT_EQ(List(hwnd).GetItemText(0, 0), CString(u"1B"));
    SelectOnly(hwnd, 0);
    ::SetDlgItemText(hwnd, CSelectRejectionChannels::kThresholdId, u"1");
    Click(hwnd, CSelectRejectionChannels::kSaveId);
    // Saving must not bring back the ascending order, which would put channel 1 on top.
    EXPECT_EQ(List(hwnd).GetItemText(0, 0), CString(u"1B"));
    click.iSubItem = 1;  // another column: ascending
    ::SendMessage(hwnd, WM_NOTIFY, CSelectRejectionChannels::kListId, reinterpret_cast<LPARAM>(&click));
    // "EEG" comes before "Temp", so a new column starts ascending even after a descending one.
    EXPECT_EQ(List(hwnd).GetItemText(0, 1), CString(u"EEG"));
  });
}

}  // namespace
