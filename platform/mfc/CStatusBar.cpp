#include "mfc/CStatusBar.h"

#include <algorithm>

namespace {

constexpr int kBarHeight = 22;
constexpr int kDefaultPaneWidth = 80;
constexpr int kCharWidth = 7;

}  // namespace

BEGIN_MESSAGE_MAP(CStatusBar, CStatusBarCtrl)
  ON_MESSAGE(WM_SIZEPARENT, &CStatusBar::OnSizeParent)
END_MESSAGE_MAP()

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
  // The frame places the bar; the control must not align itself.
  const DWORD windowStyle = (dwStyle & (WS_CHILD | WS_VISIBLE)) | CCS_NOPARENTALIGN | CCS_NORESIZE;
  return CStatusBarCtrl::Create(windowStyle, CRect(0, 0, 0, kBarHeight), pParentWnd, nID);
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
  panes_.clear();
  for (int i = 0; i < nIDCount; ++i) {
    PaneInfo pane;
    pane.id = lpIDArray[i];
    // The first pane takes what the others leave, as in MFC.
    pane.style = i == 0 ? SBPS_STRETCH | SBPS_NOBORDERS : SBPS_NORMAL;
    CString text;
    if (pane.id != ID_SEPARATOR) text.LoadString(pane.id);
    pane.width = std::max(kDefaultPaneWidth / 2, text.GetLength() * kCharWidth);
    panes_.push_back(pane);
  }
  ApplyParts();
  for (int i = 0; i < nIDCount; ++i) {
    CString text;
    if (lpIDArray[i] != ID_SEPARATOR) text.LoadString(lpIDArray[i]);
    SetText(text, i, 0);
  }
  return TRUE;
}

// Panes are laid from the right; the stretching one fills the rest. Panes
// that do not fit side by side give up width in proportion to theirs, so a
// narrow frame still shows every pane, the last ones included.
void CStatusBar::ApplyParts() {
  if (panes_.empty()) return;
  CRect client;
  GetClientRect(&client);
  const int room = client.Width();
  int fixed = 0;
  for (const auto& pane : panes_)
    if (!(pane.style & SBPS_STRETCH)) fixed += pane.width;
  const int stretch = std::max(0, room - fixed);
  const bool cramped = room > 0 && fixed > room;
  const auto widthOf = [&](const PaneInfo& pane) {
    if (pane.style & SBPS_STRETCH) return stretch;
    return cramped ? static_cast<int>(static_cast<long long>(pane.width) * room / fixed) : pane.width;
  };
  std::vector<int> rights;
  int right = 0;
  for (const auto& pane : panes_) {
    right += widthOf(pane);
    rights.push_back(right);
  }
  rights.back() = -1;
  SetParts(static_cast<int>(rights.size()), rights.data());
}

int CStatusBar::CommandToIndex(UINT nIDFind) const {
  for (size_t i = 0; i < panes_.size(); ++i)
    if (panes_[i].id == nIDFind) return static_cast<int>(i);
  return -1;
}

UINT CStatusBar::GetItemID(int nIndex) const {
  return nIndex >= 0 && nIndex < static_cast<int>(panes_.size()) ? panes_[nIndex].id : 0;
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL) {
  if (nIndex < 0 || nIndex >= static_cast<int>(panes_.size())) return FALSE;
  const UINT style = panes_[nIndex].style;
  const int type = (style & SBPS_NOBORDERS ? SBT_NOBORDERS : 0) | (style & SBPS_POPOUT ? SBT_POPOUT : 0);
  return SetText(lpszNewText, nIndex, type);
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth) {
  if (nIndex < 0 || nIndex >= static_cast<int>(panes_.size())) return;
  panes_[nIndex] = PaneInfo{nID, nStyle, cxWidth};
  ApplyParts();
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const {
  if (nIndex < 0 || nIndex >= static_cast<int>(panes_.size())) return;
  nID = panes_[nIndex].id;
  nStyle = panes_[nIndex].style;
  cxWidth = panes_[nIndex].width;
}

LRESULT CStatusBar::OnSizeParent(WPARAM, LPARAM lParam) {
  auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
  if (!layout || !(GetStyle() & WS_VISIBLE)) return 0;
  RECT& rest = layout->rect;
  const int top = std::max(rest.top, rest.bottom - kBarHeight);
  MoveWindow(rest.left, top, rest.right - rest.left, rest.bottom - top);
  rest.bottom = top;
  ApplyParts();
  return 0;
}
