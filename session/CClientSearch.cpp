#include "session/CClientSearch.h"

#include "datafiles/DrawnBitmap.h"
#include "datafiles/LanguageTexts.h"
#include "gdi/Gdi.h"
#include "gdi/Icons.h"
#include "mfc/CDataExchange.h"
#include "mfc/CWinApp.h"
#include "win32/DialogTemplate.h"
#include "win32/Message.h"
#include "win32/Window.h"

namespace {

// The direction icons, program resources drawn here: an arrow to the left
// for Previous and to the right for Next, dark on the button face.
void RegisterClientSearchIcons() {
  gdi::SetModuleImageResourceLoader(
      AfxGetInstanceHandle(), [](HINSTANCE, LPCTSTR name) -> std::optional<std::vector<BYTE>> {
        if (!IS_INTRESOURCE(name)) return std::nullopt;
        const int icon = static_cast<int>(reinterpret_cast<uintptr_t>(name));
        if (icon != CClientSearch::kPreviousIcon && icon != CClientSearch::kNextIcon) return std::nullopt;
        const bool next = icon == CClientSearch::kNextIcon;
        return DrawnBmpFile(CClientSearch::kIconSize, CClientSearch::kIconSize, [next](int x, int y) {
          const bool dark = next ? InDrawnArrow(x, y, CClientSearch::kIconSize, 4, 11)
                                 : InDrawnArrow(x, y, CClientSearch::kIconSize, 11, 4);
          return dark ? RGB(0, 0, 0) : GetSysColor(COLOR_BTNFACE);
        });
      });
}

void RegisterClientSearchTemplate() {
  using win32::DialogItemTemplate;
  constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  constexpr DWORD kIconButton = kButton | BS_ICON;
  win32::DialogTemplate dialog;
  dialog.cx = 200;
  dialog.cy = 95;
  dialog.items = {
      DialogItemTemplate{CClientSearch::kPromptId, u"Static", u"", WS_VISIBLE | SS_LEFT, 0, 10, 8, 180, 10},
      DialogItemTemplate{CClientSearch::kNameId, u"Edit", u"", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL,
                         0, 10, 22, 180, 13},
      DialogItemTemplate{CClientSearch::kPreviousId, u"Button", u"<", kIconButton, 0, 70, 42, 28, 20},
      DialogItemTemplate{CClientSearch::kNextId, u"Button", u">", kIconButton, 0, 102, 42, 28, 20},
      DialogItemTemplate{IDCANCEL, u"Button", u"", kButton, 0, 75, 74, 50, 14},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CClientSearch::IDD), std::move(dialog));
}

int AskOwner(HWND owner, const CString& text, UINT type) {
  return ::MessageBox(owner, text, LoadLangString(2688), type);
}

}  // namespace

BEGIN_MESSAGE_MAP(CClientSearch, CDialog)
  ON_BN_CLICKED(CClientSearch::kNextId, &CClientSearch::OnNext)
  ON_BN_CLICKED(CClientSearch::kPreviousId, &CClientSearch::OnPrevious)
  ON_WM_CLOSE()
  ON_WM_SHOWWINDOW()
  ON_MESSAGE(WM_HELP, &CClientSearch::OnHelpRequest)
END_MESSAGE_MAP()

CClientSearch::CClientSearch(CWnd* owner, IClientSearchOwner* searchOwner, int ownerKind)
    : m_nOwnerKind(ownerKind), m_pOwner(owner), m_pSearchOwner(searchOwner) {
  static const bool registered = (RegisterClientSearchTemplate(), RegisterClientSearchIcons(), true);
  (void)registered;
}

void CClientSearch::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kPreviousId, m_btnPrevious);
  DDX_Control(pDX, kNextId, m_btnNext);
}

int CClientSearch::PlaceLeftEdge(int x, int w, int primaryWidth, int virtualWidth) {
  const int rightEdge = x > primaryWidth ? virtualWidth : (x > 0 ? primaryWidth : 0);
  return x + w > rightEdge ? x - w : x;
}

BOOL CClientSearch::CreateModeless() {
  if (!Create(IDD, m_pOwner)) return FALSE;
  SetWindowText(LoadLangString(2688));
  SetDlgItemText(kPromptId, LoadLangString(2689));
  SetDlgItemText(IDCANCEL, LoadLangString(1004));
  m_btnPrevious.SetIcon(LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(kPreviousIcon)));
  m_btnNext.SetIcon(LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(kNextIcon)));
  m_btnPrevious.SetTooltipText(LoadLangString(1163), TRUE);
  m_btnNext.SetTooltipText(LoadLangString(1164), TRUE);
  CRect box;
  GetWindowRect(&box);
  const DWORD cursor = GetMessagePos();
  const int x = static_cast<short>(LOWORD(cursor));
  const int y = static_cast<short>(HIWORD(cursor));
  const int left = PlaceLeftEdge(x, box.Width(), GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CXVIRTUALSCREEN));
  MoveWindow(left, y, box.Width(), box.Height(), TRUE);
  return TRUE;
}

void CClientSearch::OnShowWindow(BOOL show, UINT status) {
  CDialog::OnShowWindow(show, status);
  if (CWnd* name = GetDlgItem(kNameId)) name->SetFocus();
}

CString CClientSearch::PrepareItemName(CString name, bool typedHasComma) {
  name.MakeLower();
  const int comma = name.Find(_T(','));
  if (!typedHasComma && comma >= 0) name = name.Left(comma) + name.Mid(comma + 1);
  return name;
}

bool CClientSearch::Matches(int row, const CString& typed, bool comma) const {
  return PrepareItemName(m_pSearchOwner->ClientList().GetItemText(row, 0), comma).Find(typed) >= 0;
}

void CClientSearch::SelectRow(int row) {
  CListCtrl& list = m_pSearchOwner->ClientList();
  list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  list.EnsureVisible(row, FALSE);
}

void CClientSearch::ReportEnd(bool matched, const CString& typed, bool ending) {
  CString text;
  if (matched)
    text = LoadLangString(2702);
  else
    text.Format(LoadLangString(2701), static_cast<LPCTSTR>(typed));
  if (ending) text += _T(" ") + LoadLangString(2703);
  AskOwner(m_hWnd, text, MB_OK | MB_ICONWARNING);
}

void CClientSearch::FindClient(bool forward) {
  CListCtrl& list = m_pSearchOwner->ClientList();
  const int count = list.GetItemCount();
  int start = list.GetNextItem(-1, LVNI_SELECTED);
  CString typed;
  GetDlgItemText(kNameId, typed);
  typed.MakeLower();
  const bool comma = typed.Find(_T(',')) >= 0;
  const int firstStart = start;
  const bool sameMatched = start >= 0 && Matches(start, typed, comma);
  const int found = sameMatched ? start : -1;
  if (!forward && start < 0) return;
  const int step = forward ? 1 : -1;
  // The last row of the whole list as seen from where the search began.
  const int wholeList = forward ? 0 : count - 1;
  bool wrapped = false;
  for (int g = start + step;; g += step) {
    if (g >= 0 && g < count) {
      if (!Matches(g, typed, comma)) continue;
      if (start < 0 || start >= count)
        list.SetItemState(-1, 0, LVIS_SELECTED);
      else
        list.SetItemState(start, 0, LVIS_SELECTED);
      SelectRow(g);
      return;
    }
    if (!wrapped && firstStart == wholeList) {
      ReportEnd(sameMatched, typed, false);
      return;
    }
    if (!wrapped) {
      const int question = forward ? 2690 : 2691;
      if (AskOwner(m_hWnd, LoadLangString(question), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return;
      list.SetItemState(list.GetNextItem(-1, LVNI_SELECTED), 0, LVIS_SELECTED);
      wrapped = true;
      start = forward ? -1 : count;
      g = start;
      continue;
    }
    const int row = found >= 0 ? found : (forward ? count - 1 : 0);
    SelectRow(row);
    ReportEnd(found >= 0, typed, true);
    return;
  }
}

void CClientSearch::CloseSearch() {
  m_pSearchOwner->ClientSearchClosed();
  DestroyWindow();
}

// The window may also go with its owner's: the owner forgets the box
// before the object goes.
void CClientSearch::PostNcDestroy() {
  m_pSearchOwner->ClientSearchClosed();
  delete this;
}
