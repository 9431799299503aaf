// The client browser and the dialogs it opens show their texts whole: the
// browser with a client and its session listed, then the inactivity
// setting, the card dialogs and the home trainer report opened over it.
#include <functional>
#include <memory>
#include <string>

#include "BrowserTest.h"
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
  AddClients({{_T("Maximiliano"), _T("Fernández de Córdoba"), 3, false, _T("C-2024-00017")}});
  AddSessions({{1, 1, _T("set.chs")}});
  std::string clipped;
  RunBrowser([&](CMainDatabaseDlg& browser, HWND hwnd) {
    clipped += textfit::ClippedTexts(hwnd, "client browser");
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

}  // namespace
