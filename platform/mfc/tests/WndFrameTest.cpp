#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "mfc/AfxWin.h"
#include "mfc/CDialog.h"
#include "win32/DialogTemplate.h"

namespace {

constexpr UINT kMenu = 1005;
constexpr UINT kFrameStart = 32773;
constexpr UINT kFrameStop = 32774;
constexpr UINT kFrameNoHandler = 32775;
constexpr UINT kHelp = 57670;
constexpr UINT kAccelerators = 1005;

void RegisterResources() {
  win32::RegisterMenuResource(
      MAKEINTRESOURCE(kMenu),
      {win32::MenuResourceItem{u"Session", 0, MF_STRING,
                               {{u"Start", kFrameStart}, {u"Stop", kFrameStop}, {u"", 0, MF_SEPARATOR}, {u"Other", kFrameNoHandler}}},
       win32::MenuResourceItem{u"Help", 0, MF_STRING, {{u"Contents", kHelp}}}});
  win32::RegisterAcceleratorResource(MAKEINTRESOURCE(kAccelerators),
                                     {ACCEL{FVIRTKEY, VK_F5, static_cast<WORD>(kFrameStart)},
                                      ACCEL{FVIRTKEY, VK_F6, static_cast<WORD>(kFrameStop)}});
}

class CTestApp : public CWinApp {
 public:
  CTestApp() : CWinApp(u"Aurelon test") {}
  int helpCalls = 0;
  std::vector<UINT> threadMessages;
  LONG idleRounds = 0;
  bool closeWhenIdle = false;

  BOOL OnIdle(LONG lCount) override {
    ++idleRounds;
    if (closeWhenIdle && m_pMainWnd) m_pMainWnd->PostMessage(WM_CLOSE);
    return CWinApp::OnIdle(lCount);
  }

 protected:
  afx_msg void OnHelp() { ++helpCalls; }
  afx_msg void OnDeviceState(WPARAM wParam, LPARAM) { threadMessages.push_back(static_cast<UINT>(wParam)); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
  ON_COMMAND(kHelp, &CTestApp::OnHelp)
  ON_THREAD_MESSAGE(32872, &CTestApp::OnDeviceState)
END_MESSAGE_MAP()

// A session-like frame: Start has a handler; Stop has one too but its
// update handler disables it while nothing runs; Other has none.
class CSessionFrame : public CFrameWnd {
 public:
  std::vector<UINT>* commands = nullptr;
  bool running = false;

 protected:
  afx_msg void OnStart() {
    running = true;
    commands->push_back(kFrameStart);
  }
  afx_msg void OnStop() { commands->push_back(kFrameStop); }
  afx_msg void OnUpdateStop(CCmdUI* pCmdUI) { pCmdUI->Enable(running); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSessionFrame, CFrameWnd)
  ON_COMMAND(kFrameStart, &CSessionFrame::OnStart)
  ON_COMMAND(kFrameStop, &CSessionFrame::OnStop)
  ON_UPDATE_COMMAND_UI(kFrameStop, &CSessionFrame::OnUpdateStop)
END_MESSAGE_MAP()

// A main window that went away in an earlier test left WM_QUIT behind.
void DrainQueue() {
  MSG msg;
  while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
}

UINT StateOf(HMENU menu, UINT id) { return ::GetMenuState(menu, id, MF_BYCOMMAND); }

TEST(WndFrame, UpdateHandlersGreyMenuItemsAndCommandsRouteToTheApplication) {
  RegisterResources();
  CTestApp app;
  std::vector<UINT> commands;
  auto* frame = new CSessionFrame;
  frame->commands = &commands;
  ASSERT_TRUE(frame->LoadFrame(kMenu));
  app.m_pMainWnd = frame;
  HMENU bar = ::GetMenu(frame->m_hWnd);
  HMENU session = ::GetSubMenu(bar, 0);

  // Opening the popup updates its items.
  frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(session), 0);
  EXPECT_FALSE(StateOf(session, kFrameStart) & MF_GRAYED);
  EXPECT_TRUE(StateOf(session, kFrameStop) & MF_GRAYED);
  EXPECT_TRUE(StateOf(session, kFrameNoHandler) & MF_GRAYED);

  // A disabled command does not run even when it comes straight as
  // WM_COMMAND (an accelerator).
  frame->SendMessage(WM_COMMAND, MAKEWPARAM(kFrameStop, 1));
  EXPECT_TRUE(commands.empty());
  frame->SendMessage(WM_COMMAND, MAKEWPARAM(kFrameStart, 0));
  frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(session), 0);
  EXPECT_FALSE(StateOf(session, kFrameStop) & MF_GRAYED);

  // The frame's accelerators turn keys into commands in the thread's filter.
  MSG key{frame->m_hWnd, WM_KEYDOWN, VK_F6, 0, 0, {}};
  EXPECT_TRUE(app.PreTranslateMessage(&key));
  EXPECT_EQ(commands, (std::vector<UINT>{kFrameStart, kFrameStop}));

  // Help has no handler in the frame: the application takes it.
  HMENU help = ::GetSubMenu(bar, 1);
  frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(help), 0);
  EXPECT_FALSE(StateOf(help, kHelp) & MF_GRAYED);
  frame->SendMessage(WM_COMMAND, MAKEWPARAM(kHelp, 0));
  EXPECT_EQ(app.helpCalls, 1);
  frame->DestroyWindow();  // the frame deletes itself
  EXPECT_EQ(app.m_pMainWnd, nullptr);
}

// A dialog that answers F1 itself, as most of the programs' dialogs do.
class CHelpfulDialog : public CDialog {
 public:
  static constexpr UINT kTemplate = 4713;
  CHelpfulDialog() : CDialog(kTemplate) {}
  int ownHelp = 0;

 protected:
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM) {
    ++ownHelp;
    return TRUE;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CHelpfulDialog, CDialog)
  ON_MESSAGE(WM_HELP, &CHelpfulDialog::OnHelpRequest)
END_MESSAGE_MAP()

void RegisterDialogWithButton(UINT id) {
  win32::DialogTemplate t;
  t.cx = 120;
  t.cy = 60;
  win32::DialogItemTemplate button;
  button.id = 1;
  button.className = u"Button";
  button.cx = 40;
  button.cy = 14;
  t.items.push_back(button);
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(id), std::move(t));
}

LRESULT AskHelp(HWND hwnd) {
  HELPINFO info{};
  info.cbSize = sizeof info;
  info.iContextType = HELPINFO_WINDOW;
  info.hItemHandle = hwnd;
  return ::SendMessage(hwnd, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
}

TEST(WndFrame, F1WithoutHelpOfTheWindowsOwnBecomesTheApplicationsHelpCommand) {
  DrainQueue();
  constexpr UINT kMainTemplate = 4714;
  RegisterDialogWithButton(kMainTemplate);
  RegisterDialogWithButton(CHelpfulDialog::kTemplate);
  CTestApp app;
  // A dialog as the main window, which routes the help command on to the
  // application.
  CDialog main(kMainTemplate);
  ASSERT_TRUE(main.Create(kMainTemplate));
  app.m_pMainWnd = &main;

  EXPECT_EQ(AskHelp(main.m_hWnd), TRUE);
  EXPECT_EQ(app.helpCalls, 1);
  // A control's request goes up to its dialog first.
  AskHelp(main.GetDlgItem(1)->m_hWnd);
  EXPECT_EQ(app.helpCalls, 2);

  // A window with help of its own keeps it.
  CHelpfulDialog helpful;
  ASSERT_TRUE(helpful.Create(CHelpfulDialog::kTemplate, &main));
  AskHelp(helpful.GetDlgItem(1)->m_hWnd);
  EXPECT_EQ(helpful.ownHelp, 1);
  EXPECT_EQ(app.helpCalls, 2);

  // A command a dialog has no handler for reaches the application through
  // its owner.
  helpful.SendMessage(WM_COMMAND, MAKEWPARAM(kHelp, 0));
  EXPECT_EQ(app.helpCalls, 3);
  helpful.DestroyWindow();
  app.m_pMainWnd = nullptr;
  main.DestroyWindow();
}

TEST(WndFrame, TheApplicationLoopRunsIdleWorkThreadMessagesAndEndsWithTheMainWindow) {
  DrainQueue();
  RegisterResources();
  CTestApp app;
  auto* frame = new CSessionFrame;
  std::vector<UINT> commands;
  frame->commands = &commands;
  ASSERT_TRUE(frame->LoadFrame(kMenu));
  frame->ShowWindow(SW_SHOW);
  app.m_pMainWnd = frame;
  ::PostThreadMessage(GetCurrentThreadId(), 32872, 1, 0);
  // Closing the main window ends the loop: its end posts WM_QUIT.
  app.closeWhenIdle = true;
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(app.threadMessages, std::vector<UINT>{1});
  EXPECT_GT(app.idleRounds, 0);
  EXPECT_EQ(app.m_pMainWnd, nullptr);
}

TEST(WndFrame, ThreadMessagesReachTheApplicationFilterWhileAMessageBoxIsUp) {
  CTestApp app;
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"Device", IDOK);
  ::PostThreadMessage(GetCurrentThreadId(), 32872, 4, 0);
  EXPECT_EQ(AfxMessageBox(u"Device lost"), IDOK);
  EXPECT_EQ(app.threadMessages, std::vector<UINT>{4});
  ASSERT_EQ(responder.Requests().size(), 1u);
  EXPECT_EQ(responder.Requests()[0].caption, u"Aurelon test");
  EXPECT_EQ(responder.Requests()[0].type, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
}

TEST(WndFrame, PopupMenusTrackedFromAFrameUpdateTheirItemsFirst) {
  RegisterResources();
  CTestApp app;
  auto* frame = new CSessionFrame;
  std::vector<UINT> commands;
  frame->commands = &commands;
  ASSERT_TRUE(frame->LoadFrame(kMenu));
  CMenu menu;
  menu.LoadMenu(kMenu);
  CMenu* session = menu.GetSubMenu(0);
  {
    win32::ScriptedResponder responder;
    responder.OnPopupMenu(kFrameStop);  // greyed by its update handler
    EXPECT_THROW(session->TrackPopupMenu(TPM_RETURNCMD, 0, 0, frame), std::logic_error);
  }
  win32::ScriptedResponder responder;
  responder.OnPopupMenu(kFrameStart);
  EXPECT_TRUE(session->TrackPopupMenu(0, 0, 0, frame));
  MSG msg;
  while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
  EXPECT_EQ(commands, std::vector<UINT>{kFrameStart});
  frame->DestroyWindow();
}

}  // namespace
