#include "dialogs/CReviewListDialog.h"

#include "datafiles/ProgramTexts.h"
#include "dialogs/ListScrollRepaint.h"
#include "mfc/CScrollBar.h"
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

void CReviewListDialog::SubclassList(CListCtrl& list) { SubclassListForRepaint(list, *this); }

std::vector<int> CReviewListDialog::SelectedRows(const CListCtrl& list) {
  std::vector<int> rows;
  for (POSITION pos = list.GetFirstSelectedItemPosition(); pos != nullptr;) rows.push_back(list.GetNextSelectedItem(pos));
  return rows;
}

void CReviewListDialog::RepaintList(CListCtrl& list) { RepaintAtOnce(list); }

void CReviewListDialog::RepaintScrolledList(CScrollBar* bar, std::initializer_list<CListCtrl*> named,
                                            CListCtrl& otherwise) {
  for (CListCtrl* list : named)
    if (bar != nullptr && list->m_hWnd != nullptr && bar->m_hWnd == list->m_hWnd) return RepaintList(*list);
  RepaintList(otherwise);
}

void CReviewListDialog::OnVScroll(UINT, UINT, CScrollBar*) { RepaintAtOnce(*this); }

LRESULT CReviewListDialog::OnHelpRequest(WPARAM, LPARAM lParam) {
  const auto* info = reinterpret_cast<const HELPINFO*>(lParam);
  if (info != nullptr && info->iContextType == HELPINFO_WINDOW)
    HtmlHelp(m_hWnd, g_strHelpFilePath, HH_HELP_CONTEXT, m_dwHelpContext);
  return TRUE;
}
