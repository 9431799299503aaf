/*
 * Runs a settings dialog through data exchange, idle updates and its modal and modeless lifetimes.
 * CSettingsDlg registers its template, DoDataExchange moves values between members and controls in
 * either direction, and the message map links the idle and worker messages to handlers. A
 * ScriptedResponder plays the user: DoModal calls the OnDialog callback with the live window, and
 * the callback's answer ends the dialog, or std::nullopt leaves that to a message already sent or
 * still to come.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "mfc/AfxWin.h"

using win32::DialogItemTemplate;
using win32::ModalAnswer;

namespace {

constexpr UINT kTemplate = 4101;
constexpr int kName = 1001;
constexpr int kCount = 1002;
constexpr int kGain = 1003;
constexpr int kSound = 1004;
constexpr int kModeA = 1005;
constexpr int kModeB = 1006;
constexpr int kModeC = 1007;
constexpr int kApply = 1008;

void RegisterTemplate() {
  win32::DialogTemplate t;
  t.caption = u"Settings";
  t.cx = 220;
  t.cy = 120;
  const DWORD edit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
  // Item order matters for the radio buttons: WS_GROUP on A opens the group and WS_GROUP on Apply
  // closes it, so DDX_Radio sees A, B and C as 0, 1 and 2.
  t.items = {
      DialogItemTemplate{kName, u"Edit", u"", edit, 0, 7, 7, 100, 14},
      DialogItemTemplate{kCount, u"Edit", u"", edit, 0, 7, 25, 40, 14},
      DialogItemTemplate{kGain, u"Edit", u"", edit, 0, 60, 25, 40, 14},
      DialogItemTemplate{kSound, u"Button", u"Sound", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 7, 45, 60, 10},
      DialogItemTemplate{kModeA, u"Button", u"A", WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON, 0, 7, 60, 30, 10},
      DialogItemTemplate{kModeB, u"Button", u"B", WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 40, 60, 30, 10},
      DialogItemTemplate{kModeC, u"Button", u"C", WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 73, 60, 30, 10},
      DialogItemTemplate{kApply, u"Button", u"Apply", WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_PUSHBUTTON, 0, 7, 100, 50, 14},
      DialogItemTemplate{IDOK, u"Button", u"OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 110, 100, 50, 14},
      DialogItemTemplate{IDCANCEL, u"Button", u"Cancel", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 165, 100, 50, 14},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(kTemplate), std::move(t));
}

class CSettingsDlg : public CDialog {
 public:
  // The template has to be registered before DoModal or Create looks it up by id, so building the
  // object is enough for a test.
  CSettingsDlg() : CDialog(kTemplate) { RegisterTemplate(); }

  CString m_name = u"Ana";
  int m_count = 3;
  float m_gain = 1.5f;
  int m_sound = 1;
  // Zero-based position in the radio group, so 2 selects C.
  int m_mode = 2;
  bool m_applyAllowed = false;
  int m_kicks = 0;
  CButton m_apply;
  LRESULT m_workerAnswer = 0;

 protected:
  // Runs for both loading and saving. Each DDV call follows the DDX call of its own field, because
  // a failed check returns the focus to the control last exchanged. A failure also ends the pass:
  // with 42 in the count field, the name has already been stored, but gain, sound and mode have
  // not.
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, kName, m_name);
    DDV_MaxChars(pDX, m_name, 8);
    DDX_Text(pDX, kCount, m_count);
    DDV_MinMaxInt(pDX, m_count, 1, 10);
    DDX_Text(pDX, kGain, m_gain);
    DDX_Check(pDX, kSound, m_sound);
    DDX_Radio(pDX, kModeA, m_mode);
    DDX_Control(pDX, kApply, m_apply);
  }
  afx_msg void OnUpdateApply(CCmdUI* pCmdUI) { pCmdUI->Enable(m_applyAllowed); }
  afx_msg void OnApply() {}
  afx_msg LRESULT OnKickIdle(WPARAM, LPARAM) {
    ++m_kicks;
    // Lets OnUpdateApply refresh its button; FALSE leaves controls without an update handler as
    // they are.
    UpdateDialogControls(this, FALSE);
    return 0;
  }
  // wParam becomes the result of DoModal, while the return value goes back to the thread that sent
  // the message.
  afx_msg LRESULT OnFromWorker(WPARAM wParam, LPARAM) {
    EndDialog(static_cast<int>(wParam));
    return 555;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSettingsDlg, CDialog)
  ON_BN_CLICKED(kApply, &CSettingsDlg::OnApply)
  ON_UPDATE_COMMAND_UI(kApply, &CSettingsDlg::OnUpdateApply)
  ON_MESSAGE(WM_KICKIDLE, &CSettingsDlg::OnKickIdle)
  ON_MESSAGE(WM_USER + 9, &CSettingsDlg::OnFromWorker)
END_MESSAGE_MAP()

CString ItemText(HWND dialog, int id) {
  CString text;
  CWnd::FromHandle(dialog)->GetDlgItemText(id, text);
  return text;
}

// SendDlgItemMessage returns after the click has been handled, so a test can check its effects on
// the next line.
void Click(HWND dialog, int id) { ::SendDlgItemMessage(dialog, id, BM_CLICK, 0, 0); }

TEST(DialogDataExchange, ValuesRoundTripAndAFailedValidationKeepsTheDialogOpen) {
  CSettingsDlg dlg;
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"between 1 and 10", IDOK);
  responder.OnDialog(kTemplate, [&](HWND dialog) -> ModalAnswer {
    // What OnInitDialog put in.
    EXPECT_EQ(ItemText(dialog, kName), u"Ana");
    EXPECT_EQ(ItemText(dialog, kCount), u"3");
    EXPECT_EQ(ItemText(dialog, kGain), u"1.5");
    EXPECT_EQ(::IsDlgButtonChecked(dialog, kSound), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(::IsDlgButtonChecked(dialog, kModeC), static_cast<UINT>(BST_CHECKED));

    ::SetDlgItemText(dialog, kName, u"Bruno");
    ::SetDlgItemText(dialog, kCount, u"42");
    ::SetDlgItemText(dialog, kGain, u"0.25");
    Click(dialog, kSound);
    Click(dialog, kModeA);
    Click(dialog, IDOK);
    // 42 is out of range: the user was told, the dialog stays with the
    // focus on the field.
    EXPECT_TRUE(::IsWindow(dialog));
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(dialog, kCount));
    ::SetDlgItemText(dialog, kCount, u"7");
    Click(dialog, IDOK);
    // The second OK click has already ended the dialog, so there is no answer left to give.
    return std::nullopt;
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_name, u"Bruno");
  EXPECT_EQ(dlg.m_count, 7);
  EXPECT_FLOAT_EQ(dlg.m_gain, 0.25f);
  EXPECT_EQ(dlg.m_sound, 0);
  EXPECT_EQ(dlg.m_mode, 0);
  // The dialog itself is request 0 and the message box request 1.
  ASSERT_EQ(responder.Requests().size(), 2u);
  EXPECT_EQ(responder.Requests()[1].text, u"Please enter an integer between 1 and 10.");
  EXPECT_EQ(dlg.m_hWnd, nullptr);
}

TEST(DialogDataExchange, TextThatIsNotANumberIsRefused) {
  struct Case {
    int field;
    const char16_t* text;
    const char16_t* message;
  };
  for (const Case& c : {Case{kCount, u"abc", u"Please enter an integer."}, Case{kCount, u"4.5", u"Please enter an integer."},
                        Case{kGain, u"1,2,3", u"Please enter a number."},
                        Case{kName, u"Much too long", u"Please enter no more than 8 characters."}}) {
    CSettingsDlg dlg;
    win32::ScriptedResponder responder;
    responder.OnMessageBox(u"Please", IDOK);
    responder.OnDialog(kTemplate, [&](HWND dialog) -> ModalAnswer {
      ::SetDlgItemText(dialog, c.field, c.text);
      Click(dialog, IDOK);
      EXPECT_TRUE(::IsWindow(dialog));
      return IDCANCEL;
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_EQ(responder.Requests().size(), 2u);
    EXPECT_EQ(responder.Requests()[1].text, c.message);
  }
}

TEST(DialogDataExchange, IdleTimeUpdatesControlsAndDdxControlSubclasses) {
  CSettingsDlg dlg;
  win32::ScriptedResponder responder;
  responder.OnDialog(kTemplate, [&](HWND) -> ModalAnswer {
    // The modal loop has been idle before the responder's turn.
    EXPECT_GT(dlg.m_kicks, 0);
    // The permanent map holds handles attached to a C++ object, so this shows that DDX_Control
    // bound m_apply to the button.
    EXPECT_EQ(CWnd::FromHandlePermanent(dlg.m_apply.m_hWnd), &dlg.m_apply);
    EXPECT_FALSE(dlg.m_apply.IsWindowEnabled());
    dlg.m_applyAllowed = true;
    dlg.SendMessage(WM_KICKIDLE);
    EXPECT_TRUE(dlg.m_apply.IsWindowEnabled());
    return IDCANCEL;
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.m_apply.m_hWnd, nullptr);  // gone with its dialog
}

TEST(DialogDataExchange, AWorkersSendToAModalDialogReturns) {
  CSettingsDlg dlg;
  std::thread worker;
  win32::ScriptedResponder responder;
  responder.OnDialog(kTemplate, [&](HWND dialog) -> ModalAnswer {
    // The send blocks until the dialog's thread handles it, so joining the worker inside this
    // callback would stop both threads.
    worker = std::thread([&dlg, dialog] { dlg.m_workerAnswer = ::SendMessage(dialog, WM_USER + 9, 31, 0); });
    return std::nullopt;  // the worker's message ends the dialog
  });
  EXPECT_EQ(dlg.DoModal(), 31);
  // DoModal can return before the worker has stored its answer, so the join must come before the
  // read.
  worker.join();
  EXPECT_EQ(dlg.m_workerAnswer, 555);
}

TEST(DialogDataExchange, AModalDialogWithoutResponderFailsAndLeavesNothingBehind) {
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, u"Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
  CSettingsDlg dlg;
  // A modal run disables its owner, so the checks that it is enabled show that neither failure
  // left it locked.
  dlg.m_pParentWnd = &owner;
  EXPECT_THROW(dlg.DoModal(), std::logic_error);
  EXPECT_EQ(dlg.m_hWnd, nullptr);
  EXPECT_TRUE(owner.IsWindowEnabled());

  // A responder that throws inside the run leaves the same clean state.
  win32::ScriptedResponder responder;
  responder.OnDialog(kTemplate, [](HWND) -> ModalAnswer { throw std::runtime_error("driver failed"); });
  EXPECT_THROW(dlg.DoModal(), std::runtime_error);
  EXPECT_EQ(dlg.m_hWnd, nullptr);
  EXPECT_TRUE(owner.IsWindowEnabled());
}

TEST(DialogDataExchange, AModelessDialogLivesUntilDestroyed) {
  CSettingsDlg dlg;
  ASSERT_TRUE(dlg.Create(kTemplate));
  EXPECT_EQ(dlg.GetDlgItem(kCount)->GetDlgCtrlID(), kCount);
  CString text;
  dlg.GetDlgItemText(kName, text);
  EXPECT_EQ(text, u"Ana");  // OnInitDialog loaded the members
  dlg.m_count = 9;
  // FALSE copies members to controls; without this call the edit box would still show 3.
  dlg.UpdateData(FALSE);
  EXPECT_EQ(dlg.GetDlgItemInt(kCount), 9u);
  dlg.DestroyWindow();
  EXPECT_EQ(dlg.m_hWnd, nullptr);
}

}  // namespace
