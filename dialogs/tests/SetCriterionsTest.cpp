// The signal criteria of a stored session: the sensors' defaults in the
// user's units, saving into one row or every row of the same sensor,
// restoring one row or all (criterion columns coming and going), and OK
// writing every row at once or none.
#include <gtest/gtest.h>

#include "DialogTestSupport.h"
#include "acquisition/tests/ChannelSetFiles.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionValues.h"
#include "db/ProgramObjects.h"
#include "db/SettingsRecords.h"
#include "dialogs/CSetCriterions.h"

namespace setcriterions {

using namespace dialogtest;
using acqtest::AddRow;
using Dlg = CSetCriterions;

// Checks how the criteria dialog turns sensor defaults into rows, edits and restores them, and
// writes them to a session's settings file. Each test adds sensors to the unit database and inputs
// to the channel set, stamps the files and then lets Run play a script against the modal dialog.
// The dialog is given no path or unit: it takes the session and the units from globals, which have
// to be set before Run. Afterwards StoredRows shows what reached the file and boxes which messages
// appeared.
class SetCriterions : public acqtest::ChannelSetFilesTest {
 public:
  void SetUp() override {
    ChannelSetFilesTest::SetUp();
    Program().m_strCurrentChannelSetFile = u"set.chs";
    // Client 1 and session 1 must match the folder Clients/1/Sess0001 made below, as these numbers
    // are all that leads the dialog to the settings file.
    g_nCurrentClientID = 1;
    g_nCurrentSessionID = 1;
    std::filesystem::create_directories(dir.path() / "Clients" / "1" / "Sess0001");
    settings = CopyTemplate("Settings.emp", "Clients/1/Sess0001/Settings.dat");
    StampSettings(settings);
    // The sensors are the test's own.
    CADODatabase unit;
    ASSERT_TRUE(unit.Open(unitPath));
    unit.Execute(_T("DELETE FROM Sensor"));
    // The answer is a function, so discard is read when the box appears and a test can change it
    // while the dialog is open.
    responder.OnMessageBox(Text(2352), [this] { return discard; });
    responder.OnMessageBox(u"", IDOK);
  }
  // The units are globals too; left as a test set them, they would convert the limits of later
  // tests.
  void TearDown() override {
    g_nTemperatureUnit = 0;
    g_nForceUnit = 0;
    g_nCurrentUnit = 0;
    ChannelSetFilesTest::TearDown();
  }
  // The encoder is always 1, so the letter alone makes the label: 'B' reads as 1B.
  void AddInput(int number, char letter, int sensor) {
    AddRow<CRecPhysChan>(setPath, [&](CRecPhysChan& r) {
      r.PChannelNumber = short(number);
      r.EncoderNumber = 1;
      r.EncoderChannel = CString(TCHAR(letter));
      r.SensorType = short(sensor);
      r.Description = _T("input");
    });
  }
  INT_PTR Run(const std::function<void(HWND)>& drive) {
    Dlg dialog(nullptr);
    return testsupport::RunDriven(responder, dialog, Dlg::IDD, drive, boxes);
  }
  // Column 0 is the label, 1 the description, 3 and 4 the low and high limits; 5 and 6 exist only
  // while a sensor has a criterion.
  static std::u16string Cell(HWND hwnd, int row, int column) { return RowText(hwnd, Dlg::kListId, row, column); }
  static int Columns(HWND hwnd) {
    HWND header = reinterpret_cast<HWND>(::SendDlgItemMessage(hwnd, Dlg::kListId, LVM_GETHEADER, 0, 0));
    return int(::SendMessage(header, HDM_GETITEMCOUNT, 0, 0));
  }
  // Sends the dialog the notice the list would send for a header click. A column click concerns no
  // row, so iItem is -1 and iSubItem carries the column.
  static void ClickHeader(HWND hwnd, int column) {
    NMLISTVIEW notice{};
    notice.hdr = {::GetDlgItem(hwnd, Dlg::kListId), UINT_PTR(Dlg::kListId), UINT(LVN_COLUMNCLICK)};
    notice.iItem = -1;
    notice.iSubItem = column;
    ::SendMessage(hwnd, WM_NOTIFY, Dlg::kListId, LPARAM(&notice));
  }
  struct Stored {
    int channel, sensor;
    float low, high;
  };
  // Rows come in the table's own order, which the units test matches against its inputs by index.
  std::vector<Stored> StoredRows() {
    std::vector<Stored> rows;
    CADODatabase database;
    EXPECT_TRUE(database.Open(settings));
    CRecPhysChCriterions r(&database);
    r.OpenTable(CADORecordset::openTable, true);
    for (; !r.IsEOF(); r.MoveNext()) rows.push_back({r.PChannelNumber, r.SensorID, r.LowLimit, r.HighLimit});
    return rows;
  }

  CString settings;
  INT_PTR discard = IDYES;
  std::vector<std::u16string> boxes;
};

// The sensors keep their limits in fixed units and the dialog converts them. A low of 30 becomes
// 30 * 1.8 + 32 = 86 under temperature unit 1. A high of 100 becomes 45.35924 under force unit 0
// and 0.1 under current unit 0, and stays 100 under unit 1 of each.
TEST_F(SetCriterions, DefaultsFollowTheUsersUnitsAndOkWritesEveryRow) {
  AddSensor(7, 30, 40, 0);
  AddSensor(16, 0, 100, 0);
  AddSensor(18, 0, 100, 0);
  AddInput(1, 'A', 7);
  AddInput(2, 'B', 16);
  AddInput(3, 'C', 18);
  StampFiles();
  struct Case {
    int32_t temperature;
    int16_t force, current;
    std::vector<std::u16string> lows, highs;
    // Kept apart from the cell texts because the file gets the unrounded value: 45.35924 where the
    // cell reads 45.36.
    std::vector<float> storedHighs;
  };
  const Case cases[] = {
      {1, 0, 0, {u"86.00", u"0.00", u"0.00"}, {u"98.60", u"45.36", u"0.10"}, {98.6f, 45.35924f, 0.1f}},
      {0, 1, 1, {u"30.00", u"0.00", u"0.00"}, {u"40.00", u"100.00", u"100.00"}, {40.0f, 100.0f, 100.0f}},
  };
  for (const Case& c : cases) {
    g_nTemperatureUnit = c.temperature;
    g_nForceUnit = c.force;
    g_nCurrentUnit = c.current;
    CADODatabase database;
    ASSERT_TRUE(database.Open(settings));
    // Without this the second case would start from the rows the first one stored and not from the
    // sensors' defaults.
    database.Execute(_T("DELETE FROM PhysChCriterions"));
    database.Close();
    const INT_PTR result = Run([&](HWND hwnd) {
      EXPECT_EQ(Columns(hwnd), 5) << "no sensor has a criterion";
      EXPECT_FALSE(Visible(hwnd, Dlg::kMinimumId));
      for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(Cell(hwnd, row, 3), c.lows[size_t(row)]) << row;
        EXPECT_EQ(Cell(hwnd, row, 4), c.highs[size_t(row)]) << row;
      }
      ::SendMessage(hwnd, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(result, IDOK);
    const std::vector<Stored> stored = StoredRows();
    // An ASSERT, because the loop below indexes three rows.
    ASSERT_EQ(stored.size(), 3u) << "every row, touched or not";
    for (size_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(stored[i].high, c.storedHighs[i]) << i;
  }
}

// Sensor 1 has two inputs and sensor 3 one, so rows 0 and 1 can be saved together while row 2 has
// no partner.
TEST_F(SetCriterions, SavingAppliesToEveryInputOfTheSameSensorWhenAsked) {
  AddSensor(1, 0, 50, 0);
  AddSensor(3, 0, 20, 0);
  AddInput(1, 'A', 1);
  AddInput(2, 'B', 1);
  AddInput(3, 'C', 3);
  StampFiles();
  Run([&](HWND hwnd) {
    ClickRow(hwnd, Dlg::kListId, 2);
    EXPECT_FALSE(Enabled(hwnd, Dlg::kIdenticalId)) << "only one input has this sensor";
    ClickRow(hwnd, Dlg::kListId, 0);
    EXPECT_TRUE(Enabled(hwnd, Dlg::kIdenticalId));
    EXPECT_EQ(DialogItemText(hwnd, Dlg::kHighId), u"50");
    ::SetDlgItemText(hwnd, Dlg::kLowId, u"5");
    ::SetDlgItemText(hwnd, Dlg::kHighId, u"");
    // With the high limit empty this save is refused with message 2351, the first of the two
    // expected boxes.
    Click(hwnd, Dlg::kSaveId);
    ::SetDlgItemText(hwnd, Dlg::kHighId, u"45");
    Click(hwnd, Dlg::kIdenticalId);
    Click(hwnd, Dlg::kSaveId);
    EXPECT_EQ(Cell(hwnd, 0, 3), u"5.00");
    // Row 1 was never selected; it got 45 through the box ticked while row 0 was being edited.
    EXPECT_EQ(Cell(hwnd, 1, 4), u"45.00");
    EXPECT_EQ(Cell(hwnd, 2, 4), u"20.00");
    Picture picture(hwnd, "dialogs_SetCriterions");
    // A disabled or read-only edit would have the dialog's background colour at this point.
    EXPECT_EQ(picture.InItem(Dlg::kLowId, 30, 5), GetSysColor(COLOR_WINDOW)) << "the limits are editable";
    ::SendMessage(hwnd, WM_COMMAND, IDCANCEL, 0);
  });
  // The second box is Cancel asking about the saved but unwritten rows; discard answers yes, so
  // the dialog closes.
  EXPECT_EQ(boxes, (std::vector<std::u16string>{Text(2351), Text(2352)}));
  EXPECT_TRUE(StoredRows().empty()) << "Cancel writes nothing";
}

// Two inputs with different highs, 50 for 1A and 20 for 1B, so a restore that took the wrong row's
// sensor would show.
TEST_F(SetCriterions, RestoringASortedRowGivesItsOwnDefaultsAndLabelOrder) {
  AddSensor(1, 0, 50, 0);
  AddSensor(3, 0, 20, 0);
  AddInput(1, 'A', 1);
  AddInput(2, 'B', 3);
  StampFiles();
  Run([&](HWND hwnd) {
    ClickHeader(hwnd, 0);
    EXPECT_EQ(Cell(hwnd, 0, 0), u"1B") << "the loading sort was ascending";
    // A column not sorted before starts ascending, whereas the click on column 0 above reversed
    // the order it already had.
    ClickHeader(hwnd, 4);
    EXPECT_EQ(Cell(hwnd, 0, 0), u"1B") << "20 before 50";
    ClickRow(hwnd, Dlg::kListId, 1);  // 1A
    ::SetDlgItemText(hwnd, Dlg::kHighId, u"7");
    Click(hwnd, Dlg::kSaveId);
    // Saving does not sort again: 7 is now the smallest high, yet 1A stays in row 1.
    EXPECT_EQ(Cell(hwnd, 1, 4), u"7.00");
    Click(hwnd, Dlg::kRestoreId);
    // Restoring brings back the label order, so 1A moves from row 1 to row 0 and has its own 50,
    // not the 20 of the row that stood there.
    EXPECT_EQ(Cell(hwnd, 0, 0), u"1A");
    EXPECT_EQ(Cell(hwnd, 0, 4), u"50.00");
    ::SendMessage(hwnd, WM_COMMAND, IDOK, 0);
  });
}

// Descriptions sort as the user's alphabet has them: an accented letter
// beside its base letter, not after the last one.
TEST_F(SetCriterions, TextColumnsSortInTheUsersAlphabet) {
  AddSensor(1, 0, 50, 0);
  const char16_t* descriptions[] = {u"Zona", u"\u00e1rbol", u"bola"};
  for (int i = 0; i < 3; ++i) {
    AddRow<CRecPhysChan>(setPath, [&](CRecPhysChan& r) {
      r.PChannelNumber = short(i + 1);
      r.EncoderNumber = 1;
      r.EncoderChannel = CString(TCHAR('A' + i));
      r.SensorType = 1;
      r.Description = descriptions[i];
    });
  }
  StampFiles();
  Run([&](HWND hwnd) {
    ClickHeader(hwnd, 1);
    EXPECT_EQ(Cell(hwnd, 0, 1), u"\u00e1rbol");
    EXPECT_EQ(Cell(hwnd, 1, 1), u"bola");
    EXPECT_EQ(Cell(hwnd, 2, 1), u"Zona");
    ::SendMessage(hwnd, WM_COMMAND, IDOK, 0);
  });
}

TEST_F(SetCriterions, RestoringAllAddsAndRemovesTheCriterionColumns) {
  AddSensor(1, 0, 50, 0);
  AddInput(1, 'A', 1);
  StampFiles();
  // Changes the sensor behind the open dialog. The connection closes as the lambda returns, before
  // the click that makes the dialog read the sensor again.
  const auto setAlgorithm = [this](int algorithm) {
    CADODatabase unit;
    ASSERT_TRUE(unit.Open(unitPath));
    CString sql;
    // The criterion limits are written for algorithm 0 as well, so when the columns go it is the
    // algorithm that decides and not missing limits.
    sql.Format(_T("UPDATE Sensor SET AlgorithmID = %d, CriterionMin = 2, CriterionMax = 9 WHERE SensorID = 1"),
               algorithm);
    unit.Execute(sql);
  };
  Run([&](HWND hwnd) {
    EXPECT_EQ(Columns(hwnd), 5);
    setAlgorithm(3);
    Click(hwnd, Dlg::kRestoreAllId);
    EXPECT_EQ(Columns(hwnd), 7);
    EXPECT_EQ(Cell(hwnd, 0, 5), u"2.00");
    EXPECT_EQ(Cell(hwnd, 0, 6), u"9.00");
    ClickRow(hwnd, Dlg::kListId, 0);
    EXPECT_TRUE(Visible(hwnd, Dlg::kMinimumId));
    setAlgorithm(0);
    Click(hwnd, Dlg::kRestoreAllId);
    EXPECT_EQ(Columns(hwnd), 5);
    ::SendMessage(hwnd, WM_COMMAND, IDOK, 0);
  });
}

// A row the file refuses undoes the rows before it: the session never keeps
// half its criteria, and the dialog stays open.
TEST_F(SetCriterions, AFailingWriteLeavesTheSettingsAsTheyWere) {
  // All three inputs share a valid sensor, so only the trigger below can make a write fail.
  AddSensor(1, 0, 50, 0);
  for (int n = 1; n <= 3; ++n) AddInput(n, char('A' + n - 1), 1);
  StampFiles();
  {
    CADODatabase database;
    ASSERT_TRUE(database.Open(settings));
    // The trigger refuses the last input, after two rows have gone in. ABORT takes back only the
    // failing statement and leaves the transaction open, so the two earlier rows vanish only if
    // the dialog rolls back.
    ASSERT_TRUE(database.Execute(_T("CREATE TRIGGER refuse BEFORE INSERT ON PhysChCriterions WHEN NEW.PChannelNumber = 3 ")
                                 _T("BEGIN SELECT RAISE(ABORT, 'refused'); END")));
  }
  bool stillOpen = false;
  Run([&](HWND hwnd) {
    ::SendMessage(hwnd, WM_COMMAND, IDOK, 0);
    // Ending a dialog hides its window, so a visible one shows that OK did not close it.
    stillOpen = ::IsWindowVisible(hwnd) != FALSE;
    discard = IDYES;
  });
  EXPECT_TRUE(stillOpen);
  EXPECT_FALSE(boxes.empty()) << "the failure is reported";
  EXPECT_TRUE(StoredRows().empty());
}

}  // namespace setcriterions
