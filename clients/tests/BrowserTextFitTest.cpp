// The client browser and the dialogs it opens show their texts whole: the
// browser with a client and its sessions listed (their types and durations
// too), then the inactivity setting, the card dialogs and the home trainer
// report opened over it.
#include <functional>
#include <memory>
#include <string>

#include "BrowserTest.h"
#include "DialogDriving.h"
#include "DialogTextFit.h"
#include "clients/CCompactFlash.h"
#include "clients/CCompactFlashRebuild.h"
#include "clients/CHomeTrainerReport.h"
#include "clients/CInactivitySetting.h"

namespace {

class BrowserTextFit : public BrowserTest {};

// Opens a dialog over the browser and measures it.
std::string ClippedOver(CDialog& dialog, UINT templateId, CWnd* owner, const char* name) {
  if (!dialog.Create(templateId, owner)) return std::string("\n  ") + name + ": did not open";
  const std::string clipped = textfit::ClippedTexts(dialog.m_hWnd, name);
  dialog.DestroyWindow();
  return clipped;
}

TEST_F(BrowserTextFit, EveryTextOfTheBrowserAndItsDialogsShowsWhole) {
  WriteSettings(0, 1);  // the client chosen last time, whose sessions show
  AddClients({{_T("Maximiliano"), _T("Fernández de Córdoba"), 3, false, _T("C-2024-00017")}});
  // A script session and an open-display one of 1 min 16.1875 s.
  AddSessions({{1, 1, _T("set.chs")}, {1, 2, _T("set.chs"), true, false, 45000.5, 76.1875f}});
  std::string clipped;
  RunBrowser([&](CMainDatabaseDlg& browser, HWND hwnd) {
    clipped += textfit::ClippedTexts(hwnd, "client browser");
    // The session's type and duration show whole.
    clipped += textfit::ClippedCells(::GetDlgItem(hwnd, CMainDatabaseDlg::kSessionList), "session list", {2, 3});
    CInactivitySetting inactivity(&browser);
    clipped += ClippedOver(inactivity, CInactivitySetting::IDD, &browser, "inactivity setting");
    CCompactFlash card(&browser);
    clipped += ClippedOver(card, CCompactFlash::IDD, &browser, "memory card");
    CCompactFlashRebuild rebuild(&browser);
    clipped += ClippedOver(rebuild, CCompactFlashRebuild::IDD, &browser, "memory card rebuild");
    CHomeTrainerReport report(&browser);
    clipped += ClippedOver(report, CHomeTrainerReport::IDD, &browser, "home trainer report");
  });
  EXPECT_EQ(clipped, "") << "texts that do not fit their controls";
}

// The menu bar takes its room above the template's client area, so the
// Close button and the rows of buttons below the lists show whole.
TEST_F(BrowserTextFit, TheMenuBarLeavesTheBottomButtonsWhole) {
  AddClients({{_T("Ana"), _T("Ruiz"), 1, false, _T("C-1")}});
  bool barShown = false;
  std::vector<int> cut{-1};
  RunBrowser([&](CMainDatabaseDlg&, HWND hwnd) {
    barShown = ::GetMenu(hwnd) != nullptr;
    cut = testsupport::ControlsCutOffAtTheBottom(hwnd);
  });
  EXPECT_TRUE(barShown);
  EXPECT_EQ(cut, std::vector<int>{});
}

}  // namespace
