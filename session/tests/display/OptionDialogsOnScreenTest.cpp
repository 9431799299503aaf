// The instrument option dialogs and the script preparation on a real X
// display: each shown once through the display host and worked with X mouse
// and keyboard input, with screenshots kept in the renders folder; then the
// session window's jump-to-event step control stepping a review.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "BmpFile.h"
#include "ChannelSetFiles.h"
#include "DialogsOnScreen.h"
#include "ScopedEnvironment.h"
#include "SessionWindowSupport.h"
#include "TestSet.h"
#include "XvfbServer.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/SessionEventStore.h"
#include "db/ProgramObjects.h"
#include "db/ScreenRecords.h"
#include "dialogs/CMAPercentageSettings.h"
#include "dialogs/CPreScript.h"
#include "dialogs/CScaleSettings.h"
#include "dialogs/CSelectArrayItem.h"
#include "dialogs/CSelectColors.h"
#include "dialogs/CSelectPicture.h"
#include "dialogs/CThreshDependantAnimation.h"
#include "dialogs/CThreshIndependantAnimation.h"
#include "dialogs/CVCRControl.h"
#include "dialogs/CVisualStimSet.h"
#include "display/DisplayHost.h"
#include "instruments/ReviewState.h"
#include "review/SessionWindowIds.h"
#include "win32/Path.h"

namespace optiondialogsonscreen {

namespace fs = std::filesystem;
using namespace dialogsonscreen;
using namespace std::chrono_literals;

class Opener : public CWnd, public CDownloadOutlineHolder {
 public:
  TDownloadOutline& GetDownloadOutline() override { return outline; }
  TDownloadOutline outline;
};

// A list row's centre, asked of the list from the user's thread.
POINT RowCentre(HWND window, int listId, int row, bool listView) {
  RECT rect{LVIR_LABEL, 0, 0, 0};
  ::SendDlgItemMessage(window, listId, listView ? LVM_GETITEMRECT : LB_GETITEMRECT, WPARAM(row), LPARAM(&rect));
  return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

void ClickRow(HWND window, int listId, int row, bool listView, int clicks = 1) {
  HWND list = ::GetDlgItem(window, listId);
  RECT outer{}, client{};
  ::GetWindowRect(list, &outer);
  POINT origin{0, 0};
  ::ClientToScreen(list, &origin);
  const POINT at = RowCentre(window, listId, row, listView);
  const auto point = OnScreen(window, listId, origin.x - outer.left + at.x, origin.y - outer.top + at.y);
  ASSERT_TRUE(point);
  testx::Xdo("mousemove " + std::to_string(point->x) + " " + std::to_string(point->y) + " click --repeat " +
             std::to_string(clicks) + " --delay 80 1");
}

std::u16string ItemText(HWND window, int id) {
  char16_t text[256] = {};
  ::GetDlgItemText(window, id, text, 256);
  return text;
}

class OptionDialogsOnScreen : public acqtest::ChannelSetFilesTest {
 public:
  void SetUp() override {
    ChannelSetFilesTest::SetUp();
    Program().m_strCurrentChannelSetFile = u"set.chs";
    Program().m_strCurrentScriptFile = u"before.prt";
    CopyTemplate("Protocols.emp", "Protocols.emp");
    for (const char* folder : {"Scripts", "Prompts", "Screens/set", "Stims", "Pictures", "Resources"})
      fs::create_directories(dir.path() / folder);
    fs::copy_file(fs::path(AURELON_PROGRAM_DIR) / "Resources" / "NoImage.bmp", dir.path() / "Resources" / "NoImage.bmp");
    AddScreen("calm.scr");
    std::ofstream(dir.path() / "Prompts" / "breathe.wav") << "RIFF";
    AddVirtual({.number = 101});
    for (const auto& [name, colour] : {std::pair{"red.bmp", 0xFF0000u}, {"blue.bmp", 0x0000FFu}}) {
      testbmp::WriteBmp((dir.path() / "Stims" / name).string(), 40, 30, {}, [c = colour](int, int) { return c; });
      testbmp::WriteBmp((dir.path() / "Pictures" / name).string(), 40, 30, {}, [c = colour](int, int) { return c; });
    }
    StampFiles();
  }
  void TearDown() override {
    Program().m_strCurrentScriptFile.Empty();
    Program().m_strCurrentChannelSetFile.Empty();
    ChannelSetFilesTest::TearDown();
  }
  void AddScreen(const char* name) {
    const CString path = CopyTemplate("Screens.emp", (std::string("Screens/set/") + name).c_str());
    {
      CADODatabase screen;
      ASSERT_TRUE(screen.Open(path));
      CRecScreenInfo row(&screen, false);
      row.OpenTable(CADORecordset::openTable, false);
      row.AddNew();
      row.ScreenID = 1;
      row.ChannelSet = u"set.chs";
      row.Update();
    }
    TScreenFileInfo info;
    info.ChannelSet = u"set.chs";
    ASSERT_TRUE(WriteScreenTrailer(info, path, true));
  }
  // Lets the dialog show itself on the display.
  void LetShow(UINT id) {
    responder.OnDialog(id, [](HWND) -> win32::ModalAnswer { return std::nullopt; }, 1);
  }
  // Shows the dialog, clicks one of its controls with the mouse, keeps a
  // shot and ends it with OK: a click on it, or Enter.
  INT_PTR ClickAndConfirm(CDialog& dialog, UINT id, int control, const char* shot, bool enter = false) {
    LetShow(id);
    return RunWalked(dialog, [&](HWND hwnd) {
      ClickOn(hwnd, control, 5, 5);
      AwaitDrawn(hwnd);
      Shot(shot);
      if (enter)
        testx::Xdo("key Return");
      else
        ClickOn(hwnd, IDOK, 20, 8);
    });
  }
};

TEST_F(OptionDialogsOnScreen, EachDialogIsWorkedWithRealInputAndTheStepControlStepsAReview) {
  ScopedEnvironment env;
  env.Set("SDL_AUDIODRIVER", "dummy");
  testx::XvfbServer server;
  ASSERT_EQ(display::StartDisplayHost(), "");
  // The host stops before its X server goes, whichever way the test ends.
  struct HostStop {
    ~HostStop() { display::StopDisplayHost(); }
  } hostStop;
  responder.OnMessageBox(u"", IDOK);

  // Script preparation: a screen chosen for step 1 with the mouse, the step
  // spin pressed to store it and show step 2, then Cancel.
  {
    Opener opener;
    TDownloadOutline& outline = opener.outline;
    outline.ActivityCount = 1;
    outline.StepCount = 2;
    outline.TotalDuration = 20;
    outline.Activities = {{1, 3, 1, 2, 20, 20}};
    outline.Steps = {{1, 3, 1, 1, 10, {}}, {1, 3, 2, 2, 10, {}}};
    CPreScript dialog(&opener, 1);
    LetShow(CPreScript::IDD);
    std::u16string stepShown;
    const INT_PTR result = RunWalked(dialog, [&](HWND hwnd) {
      ClickRow(hwnd, CPreScript::kScreenListId, 0, false);
      display::AwaitInputTaken(hwnd);
      ClickOn(hwnd, CPreScript::kStepSpinId, 5, 3);
      for (int i = 0; i < 800 && ItemText(hwnd, CPreScript::kStepEditId) != u"2"; ++i)
        std::this_thread::sleep_for(25ms);
      stepShown = ItemText(hwnd, CPreScript::kStepEditId);
      AwaitDrawn(hwnd);
      Shot("dialogs_PreScriptOnScreen");
      ClickOn(hwnd, IDCANCEL, 20, 8);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(stepShown, u"2");
    EXPECT_EQ(Program().m_strCurrentScriptFile, CString(u"before.prt"));
  }

  // The array item chooser: a double click chooses.
  {
    CSelectArrayItem dialog(nullptr, 86, 0);
    LetShow(CSelectArrayItem::IDD);
    EXPECT_EQ(RunWalked(dialog, [&](HWND hwnd) {
                Shot("dialogs_SelectArrayItemOnScreen");
                ClickRow(hwnd, CSelectArrayItem::kListId, 2, true, 2);
              }),
              IDOK);
    EXPECT_EQ(dialog.Items[0], 2);
  }

  // The visual stimulus: the thumbnails shown with the mouse, then OK.
  {
    CVisualStimSet dialog(nullptr);
    dialog.m_pictures = {u"red.bmp"};
    dialog.m_duration = 1;
    dialog.m_maxDuration = 2;
    EXPECT_EQ(ClickAndConfirm(dialog, CVisualStimSet::IDD, CVisualStimSet::kSelectedViewId, "dialogs_VisualStimSetOnScreen"),
              IDOK);
  }

  // The picture chooser: a row clicked, then OK.
  {
    CSelectPicture dialog(0, nullptr);
    LetShow(CSelectPicture::IDD);
    EXPECT_EQ(RunWalked(dialog, [&](HWND hwnd) {
                ClickRow(hwnd, CSelectPicture::kListId, 1, true);
                AwaitDrawn(hwnd);
                Shot("dialogs_SelectPictureOnScreen");
                ClickOn(hwnd, IDOK, 20, 8);
              }),
              IDOK);
    EXPECT_EQ(dialog.m_fileName, CString(u"red.bmp"));
  }

  // The trend scale: automatic scaling checked with the mouse, Enter for OK.
  {
    CScaleSettings dialog(nullptr);
    dialog.m_minimum = 5;
    dialog.m_maximum = 5;
    EXPECT_EQ(ClickAndConfirm(dialog, CScaleSettings::IDD, CScaleSettings::kAutomaticId, "dialogs_ScaleSettingsOnScreen",
                              true),
              IDOK);
    EXPECT_EQ(dialog.m_automatic, 1);
  }

  // The threshold-dependent animation: the video's sound track ticked with
  // the mouse (the codec notice answered), then OK.
  {
    CThreshDependantAnimation dialog(nullptr);
    dialog.InstrumentType = 8;
    dialog.Threshold = 10;
    dialog.Rate = 15;
    EXPECT_EQ(ClickAndConfirm(dialog, CThreshDependantAnimation::IDD, CThreshDependantAnimation::kSoundId,
                              "dialogs_ThreshDependantAnimationOnScreen"),
              IDOK);
    EXPECT_EQ(dialog.Sound, 1);
  }

  // The threshold-independent animation: reverse proportional chosen.
  {
    CThreshIndependantAnimation dialog(nullptr);
    dialog.InstrumentType = 7;
    EXPECT_EQ(ClickAndConfirm(dialog, CThreshIndependantAnimation::IDD, CThreshIndependantAnimation::kReverseId,
                              "dialogs_ThreshIndependantAnimationOnScreen", true),
              IDOK);
    EXPECT_EQ(dialog.Signal, 1);
  }

  // The percentage target typed over the old one, Enter for OK.
  {
    CMAPercentageSettings dialog(nullptr, 5);
    dialog.TargetValue = 10;
    LetShow(CMAPercentageSettings::IDD);
    EXPECT_EQ(RunWalked(dialog, [&](HWND hwnd) {
                ClickOn(hwnd, CMAPercentageSettings::kTargetId, 5, 5);
                testx::Xdo("key ctrl+a BackSpace type 75");
                AwaitDrawn(hwnd);
                Shot("dialogs_MAPercentageSettingsOnScreen");
                testx::Xdo("key Return");
              }),
              IDOK);
    EXPECT_DOUBLE_EQ(dialog.TargetValue, 75.0);
  }

  // The event colours, left with Escape.
  {
    CSelectColors dialog(nullptr, nullptr, 1);
    LetShow(CSelectColors::IDD);
    EXPECT_EQ(RunWalked(dialog, [&](HWND hwnd) {
                ClickOn(hwnd, CSelectColors::kFirstSwatchId, 5, 5);
                Shot("dialogs_SelectColorsOnScreen");
                testx::Xdo("key Escape");
              }),
              IDCANCEL);
  }

  // The jump-to-event step control over a review: Next pressed with the
  // mouse moves the review to the next listed event.
  {
    acqtest::FakeDevices fakes;
    CDBChannelSet set;
    acqtest::AddEncoder(set, 1, {{1, 256}});
    acqtest::ConnectLive(set);
    BoundChannelSet bound{set};
    TheReviewState() = ReviewState{};
    TheReviewState().sessionMode = kSessionReview;
    TheReviewState().sessionLength = 60.0;
    acq::Acquisition().m_values.reviewDuration = 60.0f;
    ClearSessionEventList();
    AddSessionEvent(2.0, 1, u"a");
    AddSessionEvent(8.0, 1, u"b");
    AddSessionEvent(20.0, 1, u"c");
    TheReviewState().reviewTime = 2.0;
    CMainFrame* frame = NewSessionWindow(kSessionReview, true);
    ASSERT_TRUE(frame->Create(nullptr, u"Session", WS_OVERLAPPEDWINDOW, CRect(0, 0, 900, 600), nullptr,
                              MAKEINTRESOURCE(sessionwnd::kMenu)));
    ASSERT_TRUE(frame->CreateSessionBars());
    frame->ShowWindow(SW_SHOW);
    frame->OpenEventStepControl();
    CVCRControl* control = frame->EventStepControl();
    ASSERT_NE(control, nullptr);
    const HWND hwnd = control->m_hWnd;
    ASSERT_TRUE(Pump([&] { return display::XWindowOf(hwnd) != 0; }));
    std::atomic<bool> pressed{false};
    std::jthread user([&] {
      if (!focuslinex::AwaitSettled(std::to_string(display::XWindowOf(hwnd)))) return;
      ClickOn(hwnd, CVCRControl::kNextId, 10, 8);
      pressed = true;
    });
    EXPECT_TRUE(Pump([&] { return pressed && TheReviewState().reviewTime == 8.0; })) << TheReviewState().reviewTime;
    user.join();
    Shot("dialogs_EventStepControlOnScreen");
    std::jthread closer([&] { ClickOn(hwnd, IDOK, 10, 8); });
    EXPECT_TRUE(Pump([&] { return frame->EventStepControl() == nullptr; }));
    closer.join();
    frame->DestroyWindow();
    ClearSessionEventList();
    TheReviewState() = ReviewState{};
    acq::Acquisition().m_values.reviewDuration = 0.0f;
  }
}

}  // namespace optiondialogsonscreen
