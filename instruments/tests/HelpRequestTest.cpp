// F1 asks for help: the key, posted as device input the way the display
// host posts the user's keys, reaches the window with the keyboard focus as
// a help request that names that window; a control passes it to its
// dialog, whose handler opens the help file at the dialog's topic.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "HelpKeys.h"
#include "ProgramTextsSetup.h"
#include "ScopedEnvironment.h"
#include "instruments/CBinauralBeatSettings.h"
#include "instruments/CCDSettings.h"
#include "instruments/CConstantRangeSettings.h"
#include "instruments/CDampingSettings.h"
#include "ScreenSupport.h"
#include "instruments/CGenToneSettings.h"
#include "instruments/CTemplateTestOptions.h"
#include "instruments/CToneScaleSelect.h"
#include "datafiles/ProgramTexts.h"
#include "win32/CtlConstants.h"
#include "mfc/CDialog.h"
#include "win32/DialogTemplate.h"
#include "win32/HtmlHelp.h"
#include "win32/Window.h"

namespace helprequest {

using testsupport::HelpRequests;
using testsupport::PressF1;

constexpr int kEditId = 101, kListId = 102, kButtonId = 103;
constexpr UINT kTemplate = 64901;

// A dialog of the three kinds of control that keeps every help request.
class CHelpProbe : public CDialog {
 public:
  CHelpProbe() : CDialog(kTemplate, nullptr) {
    win32::DialogTemplate dialog;
    dialog.caption = u"Help probe";
    dialog.cx = 200;
    dialog.cy = 120;
    dialog.items = {
        win32::DialogItemTemplate{kEditId, u"Edit", u"", WS_VISIBLE | WS_TABSTOP | WS_BORDER, 0, 10, 10, 80, 14},
        win32::DialogItemTemplate{kListId, u"SysListView32", u"", WS_VISIBLE | WS_TABSTOP | LVS_REPORT, 0, 10, 30, 80,
                                  50},
        win32::DialogItemTemplate{kButtonId, u"Button", u"Go", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 100, 10, 50,
                                  14},
    };
    win32::RegisterDialogTemplate(MAKEINTRESOURCE(kTemplate), std::move(dialog));
  }
  std::vector<HELPINFO> requests;

 protected:
  LRESULT OnHelpRequest(WPARAM, LPARAM lParam) {
    requests.push_back(*reinterpret_cast<const HELPINFO*>(lParam));
    return TRUE;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CHelpProbe, CDialog)
  ON_MESSAGE(WM_HELP, &CHelpProbe::OnHelpRequest)
END_MESSAGE_MAP()

TEST(HelpRequestTest, F1OnAControlReachesItsDialogNamingTheControl) {
  CHelpProbe dialog;
  ASSERT_TRUE(dialog.Create(kTemplate, nullptr));
  dialog.ShowWindow(SW_SHOW);
  for (int id : {kEditId, kListId, kButtonId}) {
    SCOPED_TRACE(id);
    HWND control = ::GetDlgItem(dialog.m_hWnd, id);
    ::SetFocus(control);
    const size_t before = dialog.requests.size();
    PressF1(dialog.m_hWnd, dialog.m_hWnd, [&] { return dialog.requests.size() > before; });
    ASSERT_EQ(dialog.requests.size(), before + 1);
    const HELPINFO& info = dialog.requests.back();
    EXPECT_EQ(info.cbSize, sizeof(HELPINFO));
    EXPECT_EQ(info.iContextType, HELPINFO_WINDOW);
    EXPECT_EQ(info.iCtrlId, id);
    EXPECT_EQ(info.hItemHandle, control);
  }
  dialog.DestroyWindow();
}

TEST(HelpRequestTest, F1OnAWindowWithoutAHandlerDoesNothing) {
  HelpRequests help;
  HWND window = CreateWindowEx(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr, nullptr,
                               nullptr);
  ::SetFocus(window);
  bool never = false;
  PressF1(window, nullptr, [&] { return never; });
  EXPECT_TRUE(help.seen.empty());
  EXPECT_TRUE(IsWindow(window));
  DestroyWindow(window);
}

// The sound option dialogs, the MIDI tone dialog, and the instruments'
// damping, constant range, template width and point size dialogs open the
// help file at their own topics.
TEST(HelpRequestTest, TheSoundOptionDialogsAskTheirTopics) {
  LoadProgramTexts();
  ScopedEnvironment env;
  env.Set("SDL_AUDIODRIVER", "dummy");
  CTestHost host;
  CTestInstrument instrument(&host, 1, 5);
  struct Case {
    const char* name;
    std::function<CDialog*()> make;
    UINT templateId;
    DWORD context;
  } cases[] = {
      {"binaural beat", [] { return new CBinauralBeatSettings; }, CBinauralBeatSettings::IDD, 133},
      {"audio CD", [] { return new CCDSettings; }, CCDSettings::IDD, 134},
      {"generated tone", [] { return new CGenToneSettings; }, CGenToneSettings::IDD, 207},
      {"damping", [&] { return new CDampingSettings(&instrument); }, CDampingSettings::IDD, 203},
      {"constant range", [&] { return new CConstantRangeSettings(&instrument); }, CConstantRangeSettings::IDD, 210},
      {"MIDI tone", [] { return new CToneScaleSelect; }, CToneScaleSelect::IDD, 136},
      {"template width",
       [] { return new CTemplateTestOptions(nullptr, CTemplateTestOptions::kTemplateWidth); },
       CTemplateTestOptions::IDD, 121},
      {"point sizes",
       [&] { return new CTemplateTestOptions(nullptr, CTemplateTestOptions::kPointSizes, &instrument); },
       CTemplateTestOptions::IDD, 216},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HelpRequests help;
    std::unique_ptr<CDialog> dialog(c.make());
    ASSERT_TRUE(dialog->Create(c.templateId, nullptr));
    dialog->ShowWindow(SW_SHOW);
    // A request for an item of a menu the dialog owns opens nothing.
    HELPINFO menuItem{sizeof(HELPINFO), HELPINFO_MENUITEM, 1, nullptr, 0, {}};
    ::SendMessage(dialog->m_hWnd, WM_HELP, 0, reinterpret_cast<LPARAM>(&menuItem));
    EXPECT_TRUE(help.seen.empty());
    HWND first = ::GetNextDlgTabItem(dialog->m_hWnd, nullptr, FALSE);
    ASSERT_NE(first, nullptr);
    ::SetFocus(first);
    PressF1(dialog->m_hWnd, dialog->m_hWnd, [&] { return !help.seen.empty(); });
    ASSERT_EQ(help.seen.size(), 1u);
    EXPECT_EQ(help.seen[0].command, static_cast<UINT>(HH_HELP_CONTEXT));
    EXPECT_EQ(help.seen[0].data, c.context);
    EXPECT_EQ(help.seen[0].file, std::u16string(g_strHelpFilePath.GetString()));
    dialog->DestroyWindow();
  }
}

}  // namespace helprequest
