#include "dialogs/CReviewListDialog.h"

#include "datafiles/ProgramTexts.h"
#include "win32/HtmlHelp.h"
#include "win32/Window.h"

BEGIN_MESSAGE_MAP(CReviewListDialog, CDialog)
  ON_WM_VSCROLL()
  ON_MESSAGE(WM_HELP, &CReviewListDialog::OnHelpRequest)
END_MESSAGE_MAP()

CReviewListDialog::CReviewListDialog(UINT templateId, CWnd* parent, DWORD helpContext)
    : CDialog(templateId, parent), m_dwHelpContext(helpContext) {}

void CReviewListDialog::PrepareList(CListCtrl& list) {
  list.SetExtendedStyle(LVS_EX_LABELTIP | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  SubclassList(list);
}

void CReviewListDialog::SubclassList(CListCtrl& list) {
  ::SetWindowLongPtr(list.m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  m_oldListProcs.emplace_back(list.m_hWnd, reinterpret_cast<WNDPROC>(::SetWindowLongPtr(
                                               list.m_hWnd, GWLP_WNDPROC,
                                               reinterpret_cast<LONG_PTR>(&CReviewListDialog::ListWindowProc))));
}

std::vector<int> CReviewListDialog::SelectedRows(const CListCtrl& list) {
  std::vector<int> rows;
  for (POSITION pos = list.GetFirstSelectedItemPosition(); pos != nullptr;) rows.push_back(list.GetNextSelectedItem(pos));
  return rows;
}

void CReviewListDialog::RepaintList(CListCtrl& list) {
  list.Invalidate(TRUE);
  list.UpdateWindow();
}

LRESULT CReviewListDialog::ListWindowProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* dialog = reinterpret_cast<CReviewListDialog*>(::GetWindowLongPtr(list, GWLP_USERDATA));
  if (message == WM_VSCROLL) ::SendMessage(dialog->m_hWnd, WM_VSCROLL, SB_LINEUP, reinterpret_cast<LPARAM>(list));
  WNDPROC previous = nullptr;
  for (const auto& [window, procedure] : dialog->m_oldListProcs)
    if (window == list) previous = procedure;
  return ::CallWindowProc(previous, list, message, wParam, lParam);
}

void CReviewListDialog::OnVScroll(UINT, UINT, CScrollBar*) {
  Invalidate(TRUE);
  UpdateWindow();
}

LRESULT CReviewListDialog::OnHelpRequest(WPARAM, LPARAM lParam) {
  const auto* info = reinterpret_cast<const HELPINFO*>(lParam);
  if (info != nullptr && info->iContextType == HELPINFO_WINDOW)
    HtmlHelp(m_hWnd, g_strHelpFilePath, HH_HELP_CONTEXT, m_dwHelpContext);
  return TRUE;
}
