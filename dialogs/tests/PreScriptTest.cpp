// Script preparation for a downloaded session: the rows and the grid made
// from the recorder's outline, a step's choices kept across moves, OK's
// refusals, and the new script moved into "Scripts" and made current (or,
// when it cannot be moved there, the dialog left open with nothing changed).
#include <gtest/gtest.h>

#include "CurrentChannelSetTest.h"
#include "DialogTestSupport.h"
#include "datafiles/DataFileTrailers.h"
#include "db/ScreenRecords.h"
#include "db/ScriptRecords.h"
#include "dialogs/CPreScript.h"
#include "datafiles/CSaveFileDialog.h"
#include "win32/Path.h"

namespace prescript {

using namespace dialogtest;
using acqtest::AddRow;
using Dlg = CPreScript;
namespace fs = std::filesystem;

class Opener : public CWnd, public CDownloadOutlineHolder {
 public:
  TDownloadOutline& GetDownloadOutline() override { return outline; }
  TDownloadOutline outline;
};

// An outline with one activity of the given kind per entry, each with its
// step kinds, every step lasting 10 s.
TDownloadOutline MakeOutline(const std::vector<std::pair<int, std::vector<int>>>& activities) {
  TDownloadOutline outline;
  for (const auto& [kind, steps] : activities) {
    TDownloadActivity activity;
    activity.ActivityNumber = int(outline.Activities.size()) + 1;
    activity.ActivityKind = kind;
    activity.NumberOfCycles = 2;
    activity.NumberOfSteps = int(steps.size());
    activity.CycleDuration = 10.0f * float(steps.size());
    activity.Duration = 2 * activity.CycleDuration;
    for (size_t s = 0; s < steps.size(); ++s)
      outline.Steps.push_back(TDownloadStep{activity.ActivityNumber, kind, int(s) + 1, steps[s], 10.0f, {}});
    outline.TotalDuration += activity.Duration;
    outline.Activities.push_back(activity);
  }
  outline.ActivityCount = int(outline.Activities.size());
  outline.StepCount = int(outline.Steps.size());
  return outline;
}

class PreScript : public CurrentChannelSetTest {
 public:
  void SetUp() override {
    CurrentChannelSetTest::SetUp();
    CopyTemplate("Protocols.emp", "Protocols.emp");
    for (const char* folder : {"Scripts", "Prompts", "Screens/set"}) fs::create_directories(dir.path() / folder);
    AddScreen("Calm.scr", u"set.chs");
    AddScreen("alpha.scr", u"set.chs");
    AddScreen("foreign.scr", u"other.chs");
    for (const char* voice : {"breathe.wav", "relax.wav"}) std::ofstream(dir.path() / "Prompts" / voice) << "RIFF";
    for (int number : {101, 102, 103, 104}) AddVirtual({.number = number});
    AddVirtual({.number = 105, .algorithm = 82, .outputType = 5});
    AddRow<CRecAlgSettings>(setPath, [](CRecAlgSettings& r) {
      r.VChannelNumber = 105;
      r.AveragingFactor = 3;
    });
    StampFiles();
    Program().m_strCurrentScriptFile = u"before.prt";
    // Replacing an existing script is accepted.
    responder.OnMessageBox(u"Ya existe un archivo", IDYES);
  }
  void TearDown() override {
    Program().m_strCurrentScriptFile.Empty();
    CurrentChannelSetTest::TearDown();
  }
  void AddScreen(const char* name, const char16_t* channelSet) {
    const CString path = CopyTemplate("Screens.emp", (std::string("Screens/set/") + name).c_str());
    CADODatabase screen;
    ASSERT_TRUE(screen.Open(path));
    CRecScreenInfo r(&screen, false);
    r.OpenTable(CADORecordset::openTable, false);
    r.AddNew();
    r.ScreenID = 1;
    r.Description = u"screen";
    r.ChannelSet = channelSet;
    r.Update();
    r.Close();
    screen.Close();
    TScreenFileInfo info;
    info.ChannelSet = channelSet;
    ASSERT_TRUE(WriteScreenTrailer(info, path, true));
  }

  // Runs the dialog on the outline; `drive` acts as the user, and the
  // dialog is cancelled afterwards when still open.
  INT_PTR Run(const TDownloadOutline& outline, const std::function<void(HWND)>& drive) {
    opener.outline = outline;
    // Warnings are taken note of; rules a test adds before come first.
    responder.OnMessageBox(u"", IDOK);
    Dlg dialog(&opener, 1);
    return testsupport::RunDriven(responder, dialog, Dlg::IDD, drive, boxes);
  }

  // The rows of a table of a script file, "|"-joined column values.
  static std::vector<std::u16string> Rows(const fs::path& file, const char16_t* sql) {
    CADODatabase database;
    EXPECT_TRUE(database.Open(win32::WindowsPath(file.string()).c_str()));
    CADORecordset rows(&database);
    rows.Open(CADORecordset::openQuery, sql, true);
    std::vector<std::u16string> out;
    for (; rows.GetRecordCount() > 0 && !rows.IsEOF(); rows.MoveNext()) {
      CString value;
      rows.GetFieldTextAt(0, value);
      out.emplace_back(value.GetString());
    }
    return out;
  }
  // The user names the script in the file dialog.
  void SaveAs(const char16_t* name) {
    responder.OnCommonDialog(u"Save As", [name](HWND) -> win32::ModalAnswer {
      CSaveFileDialog::Active()->SetTypedFileName(name);
      return IDOK;
    }, 1);
  }
  fs::path WorkingFile() const { return dir.path() / "Protocols.dat"; }

  // The user presses an arrow of an up-down.
  static void Spin(HWND hwnd, int id, bool up) {
    HWND spin = ::GetDlgItem(hwnd, id);
    RECT client{};
    ::GetClientRect(spin, &client);
    const LPARAM at = MAKELPARAM(client.right / 2, up ? 1 : client.bottom - 2);
    ::SendMessage(spin, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessage(spin, WM_LBUTTONUP, 0, at);
  }
  // The user clicks an entry of a list box.
  static void Pick(HWND hwnd, int id, const char16_t* text) {
    HWND list = ::GetDlgItem(hwnd, id);
    const int index = int(::SendMessage(list, LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(text)));
    ASSERT_GE(index, 0);
    RECT item{};
    ::SendMessage(list, LB_GETITEMRECT, WPARAM(index), LPARAM(&item));
    const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    ::SendMessage(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessage(list, WM_LBUTTONUP, 0, at);
  }
  static int Selected(HWND hwnd, int id) { return int(::SendDlgItemMessage(hwnd, id, LB_GETCURSEL, 0, 0)); }
  static std::u16string SelectedText(HWND hwnd, int id) {
    char16_t text[256] = {};
    if (Selected(hwnd, id) >= 0) ::SendDlgItemMessage(hwnd, id, LB_GETTEXT, WPARAM(Selected(hwnd, id)), LPARAM(text));
    return text;
  }
  static void SelectStatistics(HWND hwnd, std::initializer_list<int> rows) {
    LVITEM state{};
    state.stateMask = LVIS_SELECTED;
    ::SendDlgItemMessage(hwnd, Dlg::kStatisticsListId, LVM_SETITEMSTATE, WPARAM(-1), LPARAM(&state));
    state.state = LVIS_SELECTED;
    for (int row : rows) ::SendDlgItemMessage(hwnd, Dlg::kStatisticsListId, LVM_SETITEMSTATE, WPARAM(row), LPARAM(&state));
  }
  static std::vector<int> SelectedStatistics(HWND hwnd) {
    std::vector<int> rows;
    for (int row = -1; (row = int(::SendDlgItemMessage(hwnd, Dlg::kStatisticsListId, LVM_GETNEXTITEM, WPARAM(row),
                                                       LVNI_SELECTED))) >= 0;)
      rows.push_back(row);
    return rows;
  }
  // Chooses a screen for every step of the outline, moving through them.
  static void ChooseEveryScreen(HWND hwnd, const TDownloadOutline& outline) {
    for (size_t a = 0; a < outline.Activities.size(); ++a) {
      for (int s = 0; s < outline.Activities[a].NumberOfSteps; ++s) {
        Pick(hwnd, Dlg::kScreenListId, u"alpha.scr");
        if (s + 1 < outline.Activities[a].NumberOfSteps) Spin(hwnd, Dlg::kStepSpinId, true);
      }
      if (a + 1 < outline.Activities.size()) Spin(hwnd, Dlg::kActivitySpinId, true);
    }
  }

  Opener opener;
  std::vector<std::u16string> boxes;
};

TEST_F(PreScript, AnOutlineBecomesRowsAndAGridWithMergedActivityCells) {
  const TDownloadOutline outline = MakeOutline({{1, {1, 2}}, {3, {3, 1, 4, 2}}, {5, {1, 2}}});
  std::u16string spinRange;
  Run(outline, [&](HWND hwnd) {
    int low = 0, high = 0;
    ::SendDlgItemMessage(hwnd, Dlg::kStepSpinId, UDM_GETRANGE32, WPARAM(&low), LPARAM(&high));
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 2);
    EXPECT_EQ(DialogItemText(hwnd, Dlg::kActivityEditId), u"1");
    charts::FlexGrid& grid = *charts::FlexGridOf(::GetDlgItem(hwnd, Dlg::kGridId));
    EXPECT_EQ(grid.Rows(), 9);
    EXPECT_EQ(grid.TextMatrix(0, 1), u" " + Text(2032));
    EXPECT_EQ(grid.TextMatrix(4, 1), u" " + Text(530));
    EXPECT_EQ(grid.TextMatrix(4, 2), u" 2");
    EXPECT_EQ(grid.TextMatrix(4, 3), u" " + Text(533));
    EXPECT_EQ(grid.MergedSpan(4, 0), (std::pair{3, 6}));
    EXPECT_EQ(grid.MergedSpan(4, 1), (std::pair{3, 6}));
    EXPECT_EQ(grid.ColWidth(1), 2395);
    // The body column of descriptions: no row line inside activity 2's
    // merged cell, one under it. Probed at the right end of the cell,
    // where no text reaches.
    Picture picture(hwnd, "dialogs_prescript");
    RECT gridWindow{};
    ::GetWindowRect(::GetDlgItem(hwnd, Dlg::kGridId), &gridWindow);
    POINT origin{0, 0};
    ::ClientToScreen(::GetDlgItem(hwnd, Dlg::kGridId), &origin);
    const int dx = origin.x - gridWindow.left + 2000 / 15 + 2395 / 15 - 3;
    const int dy = origin.y - gridWindow.top;
    const int h = grid.RowHeightPixels();
    for (int y = 3 * h; y < 7 * h - 1; ++y) EXPECT_EQ(picture.InItem(Dlg::kGridId, dx, dy + y) & 0xFFFFFF, RGB(255, 255, 255)) << y;
    EXPECT_NE(picture.InItem(Dlg::kGridId, dx, dy + 7 * h - 1) & 0xFFFFFF, RGB(255, 255, 255));
  });
  EXPECT_EQ(Rows(WorkingFile(), u"SELECT Description FROM Step ORDER BY ActivityNumber, StepNumber").size(), 8u);
  EXPECT_EQ(Rows(WorkingFile(), u"SELECT NumberOfActivities FROM Protocol"), (std::vector<std::u16string>{u"3"}));
  EXPECT_EQ(Rows(WorkingFile(), u"SELECT ChannelSet FROM Protocol"), (std::vector<std::u16string>{u"set.chs"}));
}

TEST_F(PreScript, KindsNameTheRowsAndUnknownKindsLeaveThemEmpty) {
  // The wearable recorder's routine: onset, work, deviation, rest.
  Run(MakeOutline({{3, {3, 1, 4, 2}}}), [](HWND) {});
  EXPECT_EQ(Rows(WorkingFile(), u"SELECT Description FROM Activity"), (std::vector<std::u16string>{Text(530)}));
  EXPECT_EQ(Text(530), u"Ejercicio - Descanso");
  EXPECT_EQ(Rows(WorkingFile(), u"SELECT Description FROM Step ORDER BY StepNumber"),
            (std::vector<std::u16string>{u"Inicio de la activación muscular", u"Ejercicio", u"Desviación", u"Descanso"}));
  Run(MakeOutline({{0, {1}}, {6, {0}}}), [](HWND hwnd) {
    charts::FlexGrid& grid = *charts::FlexGridOf(::GetDlgItem(hwnd, Dlg::kGridId));
    EXPECT_EQ(grid.TextMatrix(1, 1), u" ");
    EXPECT_EQ(grid.TextMatrix(2, 3), u" ");
    // Activities of one step leave the step spin disabled.
    EXPECT_FALSE(Enabled(hwnd, Dlg::kStepSpinId));
  });
  EXPECT_EQ(Rows(WorkingFile(), u"SELECT Description FROM Activity"), (std::vector<std::u16string>{u"", u""}));
}

TEST_F(PreScript, AStepKeepsItsChoicesWhenLeftAndShownAgain) {
  Run(MakeOutline({{1, {1, 2}}}), [&](HWND hwnd) {
    // Only this channel set's screens are offered, and plain channels only
    // until the array items are included.
    EXPECT_EQ(::SendDlgItemMessage(hwnd, Dlg::kScreenListId, LB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(::SendDlgItemMessage(hwnd, Dlg::kStatisticsListId, LVM_GETITEMCOUNT, 0, 0), 4);
    EXPECT_EQ(RowText(hwnd, Dlg::kStatisticsListId, 0, 0), u"V 1");
    Click(hwnd, Dlg::kArrayItemsId);  // hidden: a click does nothing
    ::SendDlgItemMessage(hwnd, Dlg::kArrayItemsId, BM_SETCHECK, BST_CHECKED, 0);
    ClickButton(hwnd, Dlg::kArrayItemsId);
    EXPECT_EQ(::SendDlgItemMessage(hwnd, Dlg::kStatisticsListId, LVM_GETITEMCOUNT, 0, 0), 7);
    EXPECT_EQ(RowText(hwnd, Dlg::kStatisticsListId, 6, 0), u"V 5");

    // Leaving step 1 without a screen is refused.
    Spin(hwnd, Dlg::kStepSpinId, true);
    EXPECT_EQ(DialogItemText(hwnd, Dlg::kStepEditId), u"1");
    Pick(hwnd, Dlg::kScreenListId, u"Calm.scr");
    Pick(hwnd, Dlg::kVoiceListId, u"relax.wav");
    Pick(hwnd, Dlg::kVoiceListId, u"breathe.wav");
    SetItem(hwnd, Dlg::kTextPromptId, u"Breathe slowly");
    ::SendDlgItemMessage(hwnd, Dlg::kContinueRepeatId, BM_SETCHECK, BST_CHECKED, 0);
    SelectStatistics(hwnd, {0, 2, 6});
    Spin(hwnd, Dlg::kStepSpinId, true);
    EXPECT_EQ(DialogItemText(hwnd, Dlg::kStepEditId), u"2");
    EXPECT_EQ(Selected(hwnd, Dlg::kScreenListId), -1);
    EXPECT_EQ(DialogItemText(hwnd, Dlg::kTextPromptId), u"");
    EXPECT_TRUE(SelectedStatistics(hwnd).empty());
    // Step 2: the same voice twice leaves none chosen.
    Pick(hwnd, Dlg::kScreenListId, u"alpha.scr");
    Pick(hwnd, Dlg::kVoiceListId, u"relax.wav");
    // A second click on the selected voice: Windows reports it as a
    // selection change; our list box reports only changes, so the notice
    // is sent as the list would send it.
    ::SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(Dlg::kVoiceListId, LBN_SELCHANGE),
                  LPARAM(::GetDlgItem(hwnd, Dlg::kVoiceListId)));
    EXPECT_EQ(Selected(hwnd, Dlg::kVoiceListId), -1);
    Spin(hwnd, Dlg::kStepSpinId, false);
    EXPECT_EQ(SelectedText(hwnd, Dlg::kScreenListId), u"Calm.scr");
    EXPECT_EQ(SelectedText(hwnd, Dlg::kVoiceListId), u"breathe.wav");
    EXPECT_EQ(DialogItemText(hwnd, Dlg::kTextPromptId), u"Breathe slowly");
    EXPECT_EQ(SelectedStatistics(hwnd), (std::vector<int>{0, 2, 6}));
    EXPECT_EQ(::SendDlgItemMessage(hwnd, Dlg::kContinueRepeatId, BM_GETCHECK, 0, 0), BST_CHECKED);

    // A screen stored in other letters is still found.
    CADODatabase other;
    ASSERT_TRUE(other.Open(win32::WindowsPath(WorkingFile().string()).c_str()));
    other.Execute(u"UPDATE Step SET InstrumentScreen = 'ALPHA.SCR' WHERE StepNumber = 2");
    other.Close();
    Spin(hwnd, Dlg::kStepSpinId, true);
    EXPECT_EQ(SelectedText(hwnd, Dlg::kScreenListId), u"alpha.scr");
  });
  EXPECT_EQ(Rows(WorkingFile(), u"SELECT VirtualChannelNumber || '/' || AlgorithmID || '/' || ItemIndex FROM Statistic "
                                u"ORDER BY StatisticID"),
            (std::vector<std::u16string>{u"101/0/0", u"103/0/0", u"105/82/2"}));
  EXPECT_EQ(Rows(WorkingFile(), u"SELECT Voice FROM Step ORDER BY StepNumber"),
            (std::vector<std::u16string>{u"breathe.wav", u""}));
  EXPECT_NE(Rows(WorkingFile(), u"SELECT ShowContinueRepeat FROM Activity"), (std::vector<std::u16string>{u"0"}));
}

// A Z-score item is named in the short form, which is what a stored
// statistic's description is later checked against.
TEST_F(PreScript, ArrayItemsAreNamedInTheShortForm) {
  AddVirtual({.number = 106, .algorithm = 57, .outputType = 5});
  StampFiles();
  Run(MakeOutline({{1, {1}}}), [&](HWND hwnd) {
    ::SendDlgItemMessage(hwnd, Dlg::kArrayItemsId, BM_SETCHECK, BST_CHECKED, 0);
    ClickButton(hwnd, Dlg::kArrayItemsId);
    ASSERT_GT(::SendDlgItemMessage(hwnd, Dlg::kStatisticsListId, LVM_GETITEMCOUNT, 0, 0), 7);
    EXPECT_EQ(RowText(hwnd, Dlg::kStatisticsListId, 7, 0), u"V 6");
    const std::u16string name = RowText(hwnd, Dlg::kStatisticsListId, 7, 1);
    EXPECT_EQ(name.rfind(u"virtual, " + Text(6162) + u", " + Text(1110) + u" 1, ", 0), 0u) << std::string(name.begin(), name.end());
  });
}

TEST_F(PreScript, OkRefusesWithoutDescriptionScreensOrFileName) {
  const TDownloadOutline outline = MakeOutline({{1, {1}}, {2, {1, 2, 3}}});
  responder.OnCommonDialog(u"Save As", IDCANCEL, 1);
  const INT_PTR result = Run(outline, [&](HWND hwnd) {
    ClickButton(hwnd, IDOK);
    SetItem(hwnd, Dlg::kDescriptionId, u"Walk");
    ClickButton(hwnd, IDOK);
    Pick(hwnd, Dlg::kScreenListId, u"alpha.scr");
    ClickButton(hwnd, IDOK);
    ChooseEveryScreen(hwnd, outline);
    ClickButton(hwnd, IDOK);
  });
  EXPECT_EQ(result, IDCANCEL);
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0], Text(513));
  EXPECT_EQ(boxes[1], Text(669));
  EXPECT_EQ(boxes[2], Text(294) + u" 2, " + Text(296) + u"1 - " + Text(669));
  EXPECT_EQ(Text(294) + u" 2, " + Text(296) + u"1 - ", u"Actividad 2, Paso1 - ");
  EXPECT_EQ(Program().m_strCurrentScriptFile, CString(u"before.prt"));
  EXPECT_TRUE(fs::exists(WorkingFile()));
}

TEST_F(PreScript, OkMovesTheScriptIntoScriptsAndMakesItCurrent) {
  const TDownloadOutline outline = MakeOutline({{1, {1, 2}}});
  SaveAs(u"walk.prt");
  const INT_PTR result = Run(outline, [&](HWND hwnd) {
    SetItem(hwnd, Dlg::kDescriptionId, u"Walk");
    SetItem(hwnd, Dlg::kCategoryId, u"Home");
    ChooseEveryScreen(hwnd, outline);
    ClickButton(hwnd, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(Program().m_strCurrentScriptFile, CString(u"walk.prt"));
  EXPECT_FALSE(fs::exists(WorkingFile()));
  EXPECT_EQ(Rows(dir.path() / "Scripts" / "walk.prt", u"SELECT Description || '/' || Category FROM Protocol"),
            (std::vector<std::u16string>{u"Walk/Home"}));
  EXPECT_EQ(opener.outline.Steps[1].ScreenFileName, CString(u"alpha.scr"));
}

// A folder of the chosen name stands in "Scripts": the move fails, is
// reported, and the dialog stays open with the working file and the
// current script as they were.
TEST_F(PreScript, AScriptThatCannotBeMovedIsReportedAndNothingChanges) {
  fs::create_directories(dir.path() / "Scripts" / "taken.prt");
  const TDownloadOutline outline = MakeOutline({{1, {1}}});
  SaveAs(u"taken.prt");
  responder.OnMessageBox(u"already exists", IDYES);
  bool stillOpen = false;
  Run(outline, [&](HWND hwnd) {
    SetItem(hwnd, Dlg::kDescriptionId, u"Walk");
    ChooseEveryScreen(hwnd, outline);
    ClickButton(hwnd, IDOK);
    stillOpen = ::IsWindow(hwnd) && ::IsWindowVisible(hwnd);
  });
  EXPECT_TRUE(stillOpen);
  EXPECT_NE(std::find(boxes.begin(), boxes.end(), Text(262)), boxes.end());
  EXPECT_EQ(Program().m_strCurrentScriptFile, CString(u"before.prt"));
  EXPECT_TRUE(fs::exists(WorkingFile()));
}

}  // namespace prescript
