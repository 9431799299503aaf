// The general constants dialog over a channel-set file, a screen with a
// settings instrument and the running channel set.
#include <gtest/gtest.h>

#include "DialogTestSupport.h"
#include "ScrollRepaint.h"
#include "acquisition/CDBChannelSet.h"
#include "acquisition/tests/ChannelSetFiles.h"
#include "datafiles/RecordLoops.h"
#include "datafiles/SessionValues.h"
#include "datafiles/SessionEventStore.h"
#include "db/ProgramObjects.h"
#include "db/ScreenRecords.h"
#include "dialogs/CEditGC.h"
#include "dialogs/CInputString.h"

namespace {

using namespace dialogtest;

// Opens the constants dialog on two stores at once: the GeneralConstants rows of a file and the
// running channel set. They hold different values for constant 501, so a test can tell which one
// is shown. Each test goes through Run, which registers answers for the dialog and its input box,
// then hands the open window to the test's lambda. Recorded changes land in a program-wide list
// that outlives the dialog, so it is cleared before and after each test.
class EditGC : public acqtest::ChannelSetFilesTest {
 public:
  void SetUp() override {
    ChannelSetFilesTest::SetUp();
    Program().m_strCurrentChannelSetFile = _T("set.chs");
    // The file says 2.5 here while the running set below gets 3.0, so a displayed 3.00 can't have
    // come from the file.
    AddConstant(setPath, 501, 2.5f);
    AddConstant(setPath, 502, 1.0f);
    std::filesystem::create_directories(dir.path() / "Screens" / "set");
    const CString screen = CopyTemplate("Screens.emp", "Screens/set/Main.scr");
    // This row ties constant 502 to an instrument on Main.scr and leaves 501 free. In the list,
    // row 0 is therefore editable and row 1 is the one that may be owned.
    acqtest::AddRow<CRecSettingsInstr>(screen, [](CRecSettingsInstr& r) {
      r.SettingsType = 4;
      r.ChannelNumber = 502;
    });
    ASSERT_TRUE(WriteScreenTrailer(TScreenFileInfo{}, screen, true));
    StampFiles();
    for (auto [number, value] : {std::pair{501, 3.0f}, {502, 1.0f}}) {
      auto constant = std::make_unique<CGenConstantChannel>(uint32_t(number), _T("k"), value);
      ASSERT_TRUE(set.AddConstantChannel(constant));
    }
    ClearMultiSettingsList();
  }
  void TearDown() override {
    ClearMultiSettingsList();
    ChannelSetFilesTest::TearDown();
  }

  // Runs the dialog over the file's constants; drive works it while it is
  // open, answering the input box with `typed` when it comes.
  INT_PTR Run(const CString& screen, const char16_t* typed, const std::function<void(HWND)>& drive) {
    CADODatabase database;
    EXPECT_TRUE(database.Open(setPath));
    CRecGeneralConstant constants(&database);
    // The ascending order is what lets tests address rows by index: 501 is row 0 and 502 is row 1.
    EXPECT_TRUE(OpenRecordQuery(constants, _T("SELECT * FROM GeneralConstants ORDER BY ConstantNumber ASC"), true));
    CEditGC dialog(&constants, nullptr);
    dialog.m_strScreenName = screen;
    dialog.m_pChannelSet = &set;
    // Copied at this point, so a test has to set recordChanges before it calls Run.
    dialog.m_bRecordChanges = recordChanges;
    // The rules outlive this run and answer in the order they were added:
    // the input box reads the text of the run in progress, and the dialog's
    // own rule answers once.
    typedText = typed;
    // Captures nothing but the fixture, so it stays valid after Run returns. The dialog rule below
    // holds references to Run's locals and must be used up within this call, hence its count of 1.
    responder.OnDialog(CInputString::IDD, [this](HWND input) -> win32::ModalAnswer {
      ++inputs;
      ::SetDlgItemText(input, CInputString::kEditId, typedText);
      Click(input, IDOK);
      return std::nullopt;
    });
    responder.OnDialog(
        CEditGC::IDD,
        [&](HWND hwnd) -> win32::ModalAnswer {
          drive(hwnd);
          // The click is skipped when the dialog has already ended during drive, so OK is not
          // pressed on a closing window.
          if (dialog.ContinueModal()) Click(hwnd, IDOK);
          return std::nullopt;
        },
        1);
    return dialog.DoModal();
  }

  CDBChannelSet set;
  bool recordChanges = false;
  int inputs = 0;
  const char16_t* typedText = u"";
};

TEST_F(EditGC, AChangedValueGoesIntoTheSetAndIsRecorded) {
  recordChanges = true;
  set.currentTime = 12.5;
  const INT_PTR result = Run(_T("Main.scr"), u"4.5", [](HWND hwnd) {
    EXPECT_EQ(RowText(hwnd, CEditGC::kListId, 0, 0), u"K 1");
    EXPECT_EQ(RowText(hwnd, CEditGC::kListId, 0, 2), u"3.00") << "the running set's value";
    EXPECT_EQ(DialogItemText(hwnd, CEditGC::kHintId), Text(300));
    // The double-click brings up the input box, which the rule in Run fills with 4.5 and confirms
    // before ClickRow returns. The next line can thus read the new text straight away.
    ClickRow(hwnd, CEditGC::kListId, 0, true);
    EXPECT_EQ(RowText(hwnd, CEditGC::kListId, 0, 2), u"4.5");
    Picture picture(hwnd, "dialogs_EditGC");
    EXPECT_FALSE(Visible(hwnd, IDCANCEL));
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_FLOAT_EQ(set.FindConstant(501)->value, 4.5f);
  CPtrList& changes = GetMultiSettingsList();
  // Must stop the test on failure, because GetHead below needs a non-empty list.
  ASSERT_EQ(changes.GetCount(), 1);
  const auto& change = *static_cast<const TMultiSettings*>(changes.GetHead());
  EXPECT_EQ(change.number, 501);
  EXPECT_EQ(change.kind, kMultiSettingsValue);
  EXPECT_FLOAT_EQ(change.value, 4.5f);
  EXPECT_EQ(change.time, set.GetSessionTime());
  // A value change keeps no settings block: the store zeroes it.
  EXPECT_EQ(change.settings.Coefficient1, 0.0f);
}

TEST_F(EditGC, AConstantOfASettingsInstrumentIsNotEditedHere) {
  struct Case {
    const char* what;
    const TCHAR* screen;
    int32_t mode;
    bool owned;
  };
  const Case cases[] = {
      {"a screen's settings instrument", _T("Main.scr"), acq::kModeLive, true},
      {"no screen", _T(""), acq::kModeLive, false},
      {"a stored session reviewed", _T("Main.scr"), acq::kModeStored, false},
  };
  for (const Case& c : cases) {
    // The fixture serves all three cases, so the mode and the input counter are set anew for each.
    set.mode = c.mode;
    inputs = 0;
    // The typed 1.0 equals the value 502 already has. Even where the input box does come up,
    // nothing changes, and the dialog reports IDCANCEL although Run clicks OK.
    const INT_PTR result = Run(c.screen, u"1.0", [&](HWND hwnd) {
      ClickRow(hwnd, CEditGC::kListId, 1);
      EXPECT_EQ(DialogItemText(hwnd, CEditGC::kHintId), Text(c.owned ? 2330 : 300)) << c.what;
      ClickRow(hwnd, CEditGC::kListId, 1, true);
    });
    EXPECT_EQ(inputs, c.owned ? 0 : 1) << c.what;
    EXPECT_EQ(result, IDCANCEL) << c.what << ": the same value changes nothing";
  }
  EXPECT_TRUE(GetMultiSettingsList().IsEmpty());
}

// The whole dialog is drawn anew at once as its list scrolls.
TEST_F(EditGC, TheListIsRedrawnAtOnceAsItScrolls) {
  // Adds 18 rows to the file, 20 with the two from SetUp, to give the list something to scroll.
  for (int number = 503; number <= 520; ++number) AddConstant(setPath, number, 0.0f);
  Run(_T(""), u"", [](HWND hwnd) {
    EXPECT_TRUE(testsupport::ScrollRepaintsAtOnce(hwnd, ::GetDlgItem(hwnd, CEditGC::kListId), POINT{2, 2}));
  });
}

TEST_F(EditGC, ASetWithoutConstantsClosesAtOnce) {
  CADODatabase database;
  ASSERT_TRUE(database.Open(setPath));
  // Only the file's rows go; the running set still holds 501 and 502. The query over the file is
  // thus what decides that there is nothing to edit. The connection is closed before Run opens the
  // same file again.
  database.Execute(_T("DELETE FROM GeneralConstants"));
  database.Close();
  bool shown = false;
  EXPECT_EQ(Run(_T(""), u"", [&](HWND) { shown = true; }), IDCANCEL);
}

}  // namespace
