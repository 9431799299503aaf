// The sensor location dialogs: which inputs are listed, which box a row
// takes, what OK stores in "SettingsTemp.dat", and the read-only window of
// the stored locations.
#include <gtest/gtest.h>

#include "DialogTestSupport.h"
#include "acquisition/tests/ChannelSetFiles.h"
#include "datafiles/SessionValues.h"
#include "db/ProgramObjects.h"
#include "db/SettingsRecords.h"
#include "dialogs/CSensorLocations.h"
#include "dialogs/CSessionSensorLocations.h"
#include "win32/Input.h"

namespace sensorlocations {

using namespace dialogtest;
using acqtest::AddRow;
using Dlg = CSensorLocations;

// Builds a small channel set, opens the editing dialog or the read-only window on it and checks
// what the lists and the settings file hold. MakeSet writes six inputs, and StoreLocation plants
// rows in the working copy without going through a dialog. Run then plays a script against the
// modal dialog, and Stored reads the file back for comparison. The set's name and the replaced
// inputs are globals that the dialogs read for themselves, so they have to be in place before a
// dialog opens.
class SensorLocations : public acqtest::ChannelSetFilesTest {
 public:
  // The replaced inputs are global, so they are cleared both before and after each test; an entry
  // left behind would hide an input from the next test.
  void SetUp() override {
    ChannelSetFilesTest::SetUp();
    Program().m_strCurrentChannelSetFile = u"set.chs";
    ClearReplacedInputs();
    responder.OnMessageBox(u"", IDOK);
  }
  void TearDown() override {
    ClearReplacedInputs();
    ChannelSetFilesTest::TearDown();
  }
  // 1A EMG, 1B EEG, 1C temperature, 1D EEG (12), 1E EMG (1000), 1F EMG (19).
  void MakeSet() {
    // Types 1, 1000 and 19 belong to the EMG box, 3 and 12 to the EEG box, and 6 gets no row.
    // Since 1C is left out, list rows and channel numbers part after 1B: row 2 is 1D, channel 4.
    const std::pair<char, int> inputs[] = {{'A', 1}, {'B', 3}, {'C', 6}, {'D', 12}, {'E', 1000}, {'F', 19}};
    for (const auto& input : inputs) {
      // Plain names: clang 14 lets no lambda capture a structured binding.
      const char letter = input.first;
      const int type = input.second;
      AddRow<CRecPhysChan>(setPath, [&](CRecPhysChan& r) {
        r.PChannelNumber = short(letter - 'A' + 1);
        r.EncoderNumber = 1;
        r.EncoderChannel = CString(TCHAR(letter));
        r.SensorType = short(type);
        r.Description = _T("input");
      });
    }
    StampFiles();
  }
  void StoreLocation(int channel, const TCHAR* location) {
    AddRow<CRecSensorLocations>(workingCopy, [&](CRecSensorLocations& r) {
      r.PChannelNumber = short(channel);
      r.Location = location;
    });
  }
  // Keyed by channel, so the result does not depend on the order of the table's rows; of two rows
  // for one channel the later one read would win.
  std::map<int, std::u16string> Stored() {
    std::map<int, std::u16string> stored;
    CADODatabase database;
    EXPECT_TRUE(database.Open(workingCopy));
    CRecSensorLocations rows(&database);
    rows.OpenTable(CADORecordset::openTable, true);
    for (; !rows.IsEOF(); rows.MoveNext()) stored[rows.PChannelNumber] = rows.Location.GetString();
    return stored;
  }
  // The script runs while DoModal waits, and the empty answer leaves the result to the dialog's
  // own OK or Cancel handling.
  INT_PTR Run(const std::function<void(HWND)>& drive) {
    Dlg dialog(nullptr);
    responder.OnDialog(
        Dlg::IDD,
        [&](HWND hwnd) -> win32::ModalAnswer {
          drive(hwnd);
          // A script that only looks at the dialog would leave DoModal waiting for ever, so it is
          // cancelled here, which also stores nothing.
          if (dialog.ContinueModal()) ::SendMessage(hwnd, WM_COMMAND, IDCANCEL, 0);
          return std::nullopt;
        },
        1);
    return dialog.DoModal();
  }
  // One cell for each row from the top, so comparing the whole vector checks the number and the
  // order of the rows too.
  static std::vector<std::u16string> Column(HWND hwnd, int column) {
    std::vector<std::u16string> cells;
    const int rows = int(::SendDlgItemMessage(hwnd, Dlg::kListId, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < rows; ++row) cells.push_back(RowText(hwnd, Dlg::kListId, row, column));
    return cells;
  }
  // CB_SETCURSEL sends no CBN_SELCHANGE, so the notification is sent by hand; without it the
  // dialog would not learn of the choice.
  static void Choose(HWND hwnd, int box, int entry) {
    ::SendDlgItemMessage(hwnd, box, CB_SETCURSEL, WPARAM(entry), 0);
    ::SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(box, CBN_SELCHANGE), LPARAM(::GetDlgItem(hwnd, box)));
  }
  // Gives -1 (CB_ERR) when the box has no entry chosen.
  static int Chosen(HWND hwnd, int box) { return int(::SendDlgItemMessage(hwnd, box, CB_GETCURSEL, 0, 0)); }
};

TEST_F(SensorLocations, EegAndEmgInputsAreListedExceptThoseReplacedByConstants) {
  MakeSet();
  // The first member is the channel number, 4 for 1D; the slot in the array does not matter.
  g_ReplacedInputs[0] = {4, 1.0f, 256};  // 1D
  EXPECT_TRUE(Dlg::HasListedChannels());
  Run([&](HWND hwnd) {
    EXPECT_EQ(Column(hwnd, 0), (std::vector<std::u16string>{u"1 A", u"1 B", u"1 E", u"1 F"}));
    EXPECT_EQ(Column(hwnd, 2)[1], Text(4003));
    // No row has been clicked yet, so neither box has an input to serve.
    EXPECT_FALSE(Enabled(hwnd, Dlg::kEegBoxId));
    EXPECT_FALSE(Enabled(hwnd, Dlg::kEmgBoxId));
    EXPECT_EQ(::SendDlgItemMessage(hwnd, Dlg::kEmgBoxId, CB_GETCOUNT, 0, 0), 40);
    EXPECT_EQ(::SendDlgItemMessage(hwnd, Dlg::kEegBoxId, CB_GETCOUNT, 0, 0), 19);
  });
  // A set whose every such input is replaced offers no command.
  for (int i = 0; i < 6; ++i) g_ReplacedInputs[i] = {i + 1, 1.0f, 256};
  EXPECT_FALSE(Dlg::HasListedChannels());
}

// The enable rule runs as the menu opens: a missing set offers no command
// and says nothing.
TEST_F(SensorLocations, AMissingSetOffersNoCommandWithoutAMessage) {
  // SetUp names set.chs but MakeSet was not called; the second check covers an empty name.
  EXPECT_FALSE(Dlg::HasListedChannels());
  Program().m_strCurrentChannelSetFile.Empty();
  EXPECT_FALSE(Dlg::HasListedChannels());
  EXPECT_TRUE(responder.Requests().empty());
}

TEST_F(SensorLocations, EachRowTakesTheBoxOfItsSensorAndOkStoresOnlyFilledRows) {
  MakeSet();
  StoreLocation(2, _T("Mastoid"));  // from elsewhere: in neither box
  StoreLocation(40, _T("Soleus"));  // an input the set does not list stays
  const INT_PTR result = Run([&](HWND hwnd) {
    EXPECT_EQ(Column(hwnd, 3)[1], u"Mastoid");
    struct Case {
      int row, box, other;
    };
    // Row 1 is left out here, as its location from elsewhere gets checks of its own further down.
    const Case cases[] = {{0, Dlg::kEmgBoxId, Dlg::kEegBoxId}, {2, Dlg::kEegBoxId, Dlg::kEmgBoxId},
                          {3, Dlg::kEmgBoxId, Dlg::kEegBoxId}, {4, Dlg::kEmgBoxId, Dlg::kEegBoxId}};
    for (const Case& c : cases) {
      ClickRow(hwnd, Dlg::kListId, c.row);
      EXPECT_TRUE(Enabled(hwnd, c.box)) << c.row;
      EXPECT_FALSE(Enabled(hwnd, c.other)) << c.row;
    }
    ClickRow(hwnd, Dlg::kListId, 0);
    Choose(hwnd, Dlg::kEmgBoxId, 39);
    // Entry 39 is the last of the 40, and the cell follows the choice at once, before OK.
    EXPECT_EQ(Column(hwnd, 3)[0], Text(4239));
    ClickRow(hwnd, Dlg::kListId, 2);
    Choose(hwnd, Dlg::kEegBoxId, 17);
    ClickRow(hwnd, Dlg::kListId, 1);
    EXPECT_EQ(Chosen(hwnd, Dlg::kEegBoxId), -1) << "an unlisted location leaves the box as it was";
    ClickRow(hwnd, Dlg::kListId, 2);
    // The box stood at -1 for row 1 in between, so 17 must have been looked up from the row's own
    // text.
    EXPECT_EQ(Chosen(hwnd, Dlg::kEegBoxId), 17) << "CZ found again";
    Picture picture(hwnd, "dialogs_SensorLocations");
    RECT chosen{};
    ::GetClientRect(::GetDlgItem(hwnd, Dlg::kEegBoxId), &chosen);
    // The same point is probed in both boxes, so only their state can make the colours differ.
    const int x = chosen.right * 3 / 5, y = 10;  // in the closed box
    EXPECT_NE(picture.InItem(Dlg::kEegBoxId, x, y), picture.InItem(Dlg::kEmgBoxId, x, y))
        << "the enabled box is drawn apart from the disabled one";
    ::SendMessage(hwnd, WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(result, IDOK);
  // Channels 5 and 6 had rows but no location and are not stored, while channel 40, which had no
  // row, is kept.
  EXPECT_EQ(Stored(), (std::map<int, std::u16string>{{1, Text(4239)}, {2, u"Mastoid"}, {4, u"CZ"}, {40, u"Soleus"}}));
}

// One input at a time takes a location: a control- or shift-click moves the
// selection in both dialogs' lists instead of adding to it.
TEST_F(SensorLocations, TheListsSelectOneInputAtATime) {
  MakeSet();
  StoreLocation(1, _T("Frontalis"));
  StoreLocation(5, _T("Soleus"));
  // Row 1 must be the first selected row as well as the only one: a count of 1 alone would also
  // hold if the click had left row 0 selected.
  const auto pickedAlone = [](HWND list) {
    for (const UINT keys : {UINT(MK_CONTROL), UINT(MK_SHIFT)}) {
      EXPECT_TRUE(win32::test::SelectItem(list, 0));
      EXPECT_TRUE(win32::test::SelectItem(list, 1, keys));
      EXPECT_EQ(::SendMessage(list, LVM_GETSELECTEDCOUNT, 0, 0), 1) << "keys " << keys;
      EXPECT_EQ(::SendMessage(list, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED), 1) << "keys " << keys;
    }
  };
  Run([&](HWND hwnd) { pickedAlone(::GetDlgItem(hwnd, Dlg::kListId)); });
  // This list has rows only for inputs with a stored location, hence the two stored above. Nothing
  // here deletes the window, and after the close neither it nor its handle is used again.
  auto* window = new CSessionSensorLocations(nullptr, [] {});
  ASSERT_TRUE(window->CreateAndFill());
  const HWND hwnd = window->m_hWnd;
  pickedAlone(::GetDlgItem(hwnd, CSessionSensorLocations::kListId));
  Click(hwnd, IDCANCEL);
}

TEST_F(SensorLocations, CancelStoresNothing) {
  MakeSet();
  Run([&](HWND hwnd) {
    ClickRow(hwnd, Dlg::kListId, 0);
    Choose(hwnd, Dlg::kEmgBoxId, 3);
    ::SendMessage(hwnd, WM_COMMAND, IDCANCEL, 0);
  });
  // The choice had reached only the list, and the working copy had no locations before.
  EXPECT_TRUE(Stored().empty());
}

TEST_F(SensorLocations, TheSessionWindowListsStoredLocationsOfTheSetsInputsAndSaysWhenItCloses) {
  MakeSet();
  StoreLocation(5, _T("Soleus"));
  StoreLocation(33, _T("Masseter"));  // the set has no channel 33
  // A counter and not a flag, so that a second call would show. The callback holds a reference to
  // it, so the window has to close before the test returns.
  int forgotten = 0;
  auto* window = new CSessionSensorLocations(nullptr, [&] { ++forgotten; });
  ASSERT_TRUE(window->CreateAndFill());
  HWND hwnd = window->m_hWnd;
  window->ShowWindow(SW_SHOW);
  // Five inputs could take a location and two locations are stored, but only channel 5 is in both
  // groups.
  EXPECT_EQ(::SendDlgItemMessage(hwnd, CSessionSensorLocations::kListId, LVM_GETITEMCOUNT, 0, 0), 1);
  EXPECT_EQ(RowText(hwnd, CSessionSensorLocations::kListId, 0, 0), u"1 E");
  EXPECT_EQ(RowText(hwnd, CSessionSensorLocations::kListId, 0, 3), u"Soleus");
  EXPECT_EQ(DialogItemText(hwnd, IDCANCEL), Text(1004));
  { Picture picture(hwnd, "dialogs_SessionSensorLocations"); }
  Click(hwnd, IDCANCEL);
  // Both checks follow the click directly: the callback has run and the window is destroyed by the
  // time the click returns.
  EXPECT_EQ(forgotten, 1);
  EXPECT_FALSE(::IsWindow(hwnd)) << "closed and gone";
}

}  // namespace sensorlocations
