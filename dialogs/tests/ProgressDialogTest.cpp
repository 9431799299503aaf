// The modeless progress box (its bar moved by its owner or by the archive
// code's update message) and the wait box that only its worker's end
// closes.
#include <gtest/gtest.h>

#include <thread>

#include "DialogTestSupport.h"
#include "acquisition/tests/ChannelSetFiles.h"
#include "datafiles/CProgressDialog.h"
#include "dialogs/CWarningDlg.h"
#include "win32/DialogState.h"

namespace {

using namespace dialogtest;

class ProgressAndWait : public acqtest::ChannelSetFilesTest {};

TEST_F(ProgressAndWait, TheOwnerMovesTheBar) {
  CProgressDialog dialog(200, _T("Copying 3 sessions"));
  ASSERT_TRUE(dialog.Create());
  HWND hwnd = dialog.m_hWnd;
  EXPECT_TRUE(::IsWindowVisible(hwnd));
  EXPECT_EQ(DialogItemText(hwnd, CProgressDialog::kDescriptionId), u"Copying 3 sessions");
  char16_t caption[64] = {};
  ::GetWindowText(hwnd, caption, 64);
  EXPECT_EQ(std::u16string(caption), Text(1147));
  ::SendDlgItemMessage(hwnd, CProgressDialog::kBarId, PBM_SETPOS, 50, 0);
  dialog.SetCounterText(_T("Session 2 of 3"));
  EXPECT_EQ(DialogItemText(hwnd, CProgressDialog::kCounterId), u"Session 2 of 3");
  EXPECT_EQ(DialogItemText(hwnd, CProgressDialog::kPercentId), u"") << "direct bar moves leave the percentage";
  {
    Picture picture(hwnd, "dialogs_ProgressDialog");
    RECT bar{};
    ::GetClientRect(::GetDlgItem(hwnd, CProgressDialog::kBarId), &bar);
    const COLORREF filled = picture.InItem(CProgressDialog::kBarId, 6, 8);
    EXPECT_EQ(filled, GetSysColor(COLOR_HIGHLIGHT)) << "a quarter is done";
    EXPECT_NE(picture.InItem(CProgressDialog::kBarId, bar.right / 2, 8), filled);
  }
  dialog.DestroyWindow();
  EXPECT_FALSE(::IsWindow(hwnd));
}

TEST_F(ProgressAndWait, TheUpdateMessageShowsStagesAndPositions) {
  CProgressDialog dialog(100, _T("Packing"));
  ASSERT_TRUE(dialog.Create());
  HWND hwnd = dialog.m_hWnd;
  const auto position = [&] { return int(::SendDlgItemMessage(hwnd, CProgressDialog::kBarId, PBM_GETPOS, 0, 0)); };
  struct Step {
    WPARAM wParam;
    LPARAM kind;
    std::u16string stage, percent;
    int bar;
  };
  const Step steps[] = {
      {0, 1, Text(886), u"", 0},          // the files stage
      {0, 2, Text(887), u"", 0},          // then the folder's: the percentage untouched
      {42, 3, Text(887), u"(42%)", 42},   // per file placed
      {70000, 4, Text(887), u"(4464%)", 100},  // low 16 bits; the bar keeps to its range
      {42, 3, Text(887), u"(42%)", 42},
      {42, 4, Text(887), u"(42%)", 42},   // per bytes written: the same
      {77, 9, Text(887), u"(42%)", 42},   // an unknown kind changes nothing
  };
  for (const Step& step : steps) {
    EXPECT_EQ(::SendMessage(hwnd, WM_PROGRESS_UPDATE, step.wParam, step.kind), 0);
    EXPECT_EQ(DialogItemText(hwnd, CProgressDialog::kStageId), step.stage) << step.kind;
    EXPECT_EQ(DialogItemText(hwnd, CProgressDialog::kPercentId), step.percent) << step.wParam;
    EXPECT_EQ(position(), step.bar) << step.wParam;
  }
  Picture picture(hwnd, "dialogs_ProgressDialogStages");
  EXPECT_EQ(picture.InItem(CProgressDialog::kBarId, 6, 8), GetSysColor(COLOR_HIGHLIGHT));
  dialog.DestroyWindow();
}

// Runs the wait box; `drive` acts once its window is up. Answers the result,
// and how the box looked and stood when the driver ran.
struct WaitRun {
  INT_PTR result = 0;
  UINT_PTR timerWhileShown = 0;
};

class WaitBox : public ProgressAndWait {
 protected:
  WaitRun Run(CWarningDlg& box, const std::function<void(HWND)>& drive) {
    WaitRun run;
    responder.OnDialog(
        CWarningDlg::IDD,
        [&](HWND hwnd) -> win32::ModalAnswer {
          run.timerWhileShown = box.TimerId();
          drive(hwnd);
          return std::nullopt;
        },
        1);
    run.result = box.DoModal();
    return run;
  }
  std::thread worker;
  void TearDown() override {
    if (worker.joinable()) worker.join();
    ProgressAndWait::TearDown();
  }
};

TEST_F(WaitBox, EnterEscapeAndCloseLeaveItOpenUntilTheWorkerEnds) {
  CWarningDlg box(2284, nullptr);
  int framesSeen = 0;
  const WaitRun run = Run(box, [&](HWND hwnd) {
    EXPECT_EQ(DialogItemText(hwnd, CWarningDlg::kMessageId), Text(2284));
    EXPECT_EQ(box.FrameIndex(), 0);
    for (int tick = 0; tick < 9; ++tick) ::SendMessage(hwnd, WM_TIMER, 1, 0);
    framesSeen = box.FrameIndex();
    {
      Picture picture(hwnd, "dialogs_WaitBox");
      // The hourglass's outline at its waist, drawn in the icon control.
      EXPECT_EQ(picture.InItem(CWarningDlg::kIconId, 16 + 1, 16), RGB(32, 32, 32));
    }
    ::PostMessage(hwnd, WM_KEYDOWN, VK_RETURN, 0);
    ::PostMessage(hwnd, WM_KEYDOWN, VK_ESCAPE, 0);
    ::PostMessage(hwnd, WM_CLOSE, 0, 0);
    ::PostMessage(hwnd, WM_COMMAND, IDCANCEL, 0);
    // All four handled: none of them has ended the box.
    MSG message;
    while (::PeekMessage(&message, hwnd, 0, 0, PM_REMOVE))
      if (!::IsDialogMessage(hwnd, &message)) ::DispatchMessage(&message);
    EXPECT_FALSE(win32::DialogStateOf(hwnd)->ended) << "ended before its worker";
    // Only the worker's end ends it.
    worker = std::thread([&box] { box.Finish(); });
  });
  EXPECT_EQ(run.result, IDOK);
  EXPECT_NE(run.timerWhileShown, 0u);
  EXPECT_EQ(framesSeen, 1) << "eight frames to a turn";
  EXPECT_EQ(box.TimerId(), 0u) << "no timer left";
}

TEST_F(WaitBox, AWorkerEndingBeforeTheWindowExistsStillEndsIt) {
  CWarningDlg box(_T("Saving video of encoder 1"), nullptr);
  box.Finish();
  const WaitRun run = Run(box, [](HWND) {});
  EXPECT_EQ(run.result, IDOK);
  EXPECT_EQ(box.TimerId(), 0u);
}

TEST_F(WaitBox, AWorkerEndingWhileTheBoxRunsEndsIt) {
  const TCHAR empty[] = _T("");
  CWarningDlg box(empty, nullptr);
  std::u16string shown = u"unset";
  const WaitRun run = Run(box, [&](HWND hwnd) {
    shown = DialogItemText(hwnd, CWarningDlg::kMessageId);
    worker = std::thread([&box] {
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      box.Finish();
    });
  });
  EXPECT_EQ(run.result, IDOK);
  EXPECT_EQ(shown, u"") << "a literal text is shown even when empty";
}

}  // namespace
