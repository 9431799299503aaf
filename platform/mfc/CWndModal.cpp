// CWnd: modal loops, dialog data and the update of dialog controls.
#include "mfc/CCmdUI.h"
#include "mfc/CDataExchange.h"
#include "mfc/CWinApp.h"
#include "mfc/CWnd.h"
#include "win32/UserModalWindows.h"

int CWnd::RunModalLoop(DWORD) {
  const win32::ModalWindowScope modal(m_hWnd);
  m_nFlags |= WF_MODALLOOP | WF_CONTINUEMODAL;
  LONG idleCount = 0;
  MSG msg;
  while (ContinueModal()) {
    // Idle time: the dialog updates its controls (WM_KICKIDLE) before the
    // loop sleeps.
    if (::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      idleCount = 0;
    } else {
      SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, idleCount++);
      if (!ContinueModal()) break;
    }
    if (!AfxPumpMessage()) {
      // WM_QUIT ends the run; it is posted again for the loop outside.
      AfxPostQuitMessage(0);
      m_nModalResult = -1;
      break;
    }
  }
  m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
  return m_nModalResult;
}

BOOL CWnd::ContinueModal() { return (m_nFlags & WF_CONTINUEMODAL) != 0; }

void CWnd::EndModalLoop(int nResult) {
  m_nModalResult = nResult;
  if (!(m_nFlags & WF_CONTINUEMODAL)) return;
  m_nFlags &= ~WF_CONTINUEMODAL;
  // Wakes the loop when this ran inside a send it serves while waiting.
  PostMessage(WM_NULL);
}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
  CDataExchange dx(this, bSaveAndValidate);
  try {
    DoDataExchange(&dx);
  } catch (CUserException* e) {
    // The validation that failed has told the user and set the focus.
    e->Delete();
    return FALSE;
  }
  return TRUE;
}

void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHandler) {
  CCmdUI state;
  for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    state.m_nID = static_cast<UINT>(::GetDlgCtrlID(child));
    state.m_pOther = FromHandle(child);
    // Static texts and group boxes are not commands.
    const bool isStatic = (::SendMessage(child, WM_GETDLGCODE, 0, 0) & DLGC_STATIC) != 0;
    state.DoUpdate(pTarget, bDisableIfNoHandler && !isStatic);
  }
}
