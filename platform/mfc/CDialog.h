// Dialogs from templates, modal (DoModal) or modeless (Create), with
// OnInitDialog, OnOK/OnCancel and dialog data exchange.
//
// DoModal without a display asks the modal responder (win32/Responder.h)
// with the dialog's window and template id; the responder drives the dialog
// through its controls, so OnOK with its validation runs as for a user.
#pragma once

#include <map>
#include <vector>

#include "mfc/CWnd.h"
#include "win32/DialogTemplate.h"

class CDialog : public CWnd {
 public:
  CDialog() = default;
  explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  explicit CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
  ~CDialog() override;

  // Modal: answers the value given to EndDialog, or -1 when the dialog could
  // not be made.
  virtual INT_PTR DoModal();
  BOOL InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr);
  // Modeless.
  virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  virtual BOOL Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
  BOOL CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr);

  virtual BOOL OnInitDialog();
  void EndDialog(int nResult);
  void NextDlgCtrl() const;
  void PrevDlgCtrl() const;
  void GotoDlgCtrl(CWnd* pWndCtrl);
  void SetDefID(UINT nID);
  DWORD GetDefID() const;
  void MapDialogRect(LPRECT lpRect) const;

  BOOL PreTranslateMessage(MSG* pMsg) override;
  // A command the dialog has no handler for goes on to its owner and then
  // to the application, as a frame's does; control ids and system commands
  // stay with the dialog.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

  // The template this dialog is made from.
  LPCTSTR m_lpszTemplateName = nullptr;
  UINT m_nIDHelp = 0;
  CWnd* m_pParentWnd = nullptr;

 protected:
  virtual void OnOK();
  virtual void OnCancel();
  // The window that owns the dialog while it runs modally: the parent's
  // top-level window, or the application's main window.
  HWND PreModal();
  BOOL CreateDlgIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd);

  DECLARE_MESSAGE_MAP()

 private:
  friend INT_PTR CALLBACK AfxDlgProc(HWND, UINT, WPARAM, LPARAM);
  // Makes the template's controls by class id; FALSE when one fails.
  BOOL CreateControlItems();

  LPCDLGTEMPLATE m_lpDialogTemplate = nullptr;
  // The template's items named by a class id ("{...}"), which the framework
  // makes as controls once the dialog exists.
  std::vector<win32::DialogItemTemplate> m_controlItems;
  std::map<int, std::vector<uint8_t>> m_controlData;  // their saved states
};

// The dialog procedure behind every CDialog: runs OnInitDialog.
INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
