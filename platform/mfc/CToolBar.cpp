#include "mfc/CToolBar.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "gdi/Gdi.h"
#include "mfc/CCmdUI.h"
#include "mfc/CFrameWnd.h"
#include "mfc/CWinApp.h"

namespace {

// Button faces are the image plus this much each way, as the control sizes
// them.
constexpr int kFaceMargin = 7;
constexpr int kFaceExtraHeight = 6;
constexpr int kBarBorder = 2;
// The colour a tool bar bitmap leaves transparent.
constexpr COLORREF kImageBackground = RGB(192, 192, 192);

struct ToolBarResource {
  std::vector<UINT> ids;
  SIZE imageSize;
};

struct ToolBarResources {
  std::mutex mutex;
  std::map<UINT, ToolBarResource> byId;
};

ToolBarResources& Resources() {
  static ToolBarResources resources;
  return resources;
}

// The update of one tool bar button: enabled, checked (pressed in) or
// indeterminate; a button has no text to set.
class CToolCmdUI : public CCmdUI {
 public:
  explicit CToolCmdUI(CToolBar& bar) : bar_(bar) {}

  void Enable(BOOL bOn) override {
    m_bEnableChanged = TRUE;
    bar_.EnableButton(static_cast<int>(m_nID), bOn);
  }
  void SetCheck(int nCheck) override {
    bar_.CheckButton(static_cast<int>(m_nID), nCheck == 1);
    bar_.Indeterminate(static_cast<int>(m_nID), nCheck == 2);
  }
  void SetText(LPCTSTR) override {}

 private:
  CToolBar& bar_;
};

}  // namespace

void AFXAPI AfxRegisterToolBarResource(UINT nIDResource, std::vector<UINT> buttonIds, SIZE imageSize) {
  std::lock_guard lock(Resources().mutex);
  Resources().byId[nIDResource] = ToolBarResource{std::move(buttonIds), imageSize};
}

BEGIN_MESSAGE_MAP(CToolBar, CToolBarCtrl)
  ON_MESSAGE(WM_SIZEPARENT, &CToolBar::OnSizeParent)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, &CToolBar::OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
  return CreateEx(pParentWnd, 0, dwStyle, CRect(0, 0, 0, 0), nID);
}

BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect, UINT nID) {
  // The frame places the bar; the control must not align itself. Its
  // buttons wrap into rows, so a narrow frame cuts none of them off.
  const DWORD windowStyle =
      (dwStyle & (WS_CHILD | WS_VISIBLE)) | dwCtrlStyle | TBSTYLE_WRAPABLE | CCS_NOPARENTALIGN | CCS_NORESIZE;
  return CToolBarCtrl::Create(windowStyle, CRect(0, 0, 0, 0), pParentWnd, nID);
}

BOOL CToolBar::LoadToolBar(UINT nIDResource) {
  ToolBarResource resource;
  {
    std::lock_guard lock(Resources().mutex);
    const auto it = Resources().byId.find(nIDResource);
    if (it == Resources().byId.end()) return FALSE;
    resource = it->second;
  }
  SetBitmapSize(CSize(resource.imageSize.cx, resource.imageSize.cy));
  SetButtonSize(CSize(resource.imageSize.cx + kFaceMargin, resource.imageSize.cy + kFaceExtraHeight));
  if (!SetButtons(resource.ids.data(), static_cast<int>(resource.ids.size()))) return FALSE;
  LoadButtonImages(nIDResource, resource.imageSize);
  return TRUE;
}

CToolBar::~CToolBar() {
  // The control forgets the bar's own list before it goes.
  if (m_hWnd && m_images && GetImageList() == m_images) SendMessage(TB_SETIMAGELIST, 0, 0);
  FreeButtonImages();
}

void CToolBar::FreeButtonImages() {
  if (m_images) ImageList_Destroy(m_images);
  m_images = nullptr;
  for (HBITMAP bitmap : m_imageBitmaps) DeleteObject(bitmap);
  m_imageBitmaps.clear();
}

void CToolBar::LoadButtonImages(UINT nIDResource, SIZE imageSize) {
  const HBITMAP strip = LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(nIDResource));
  if (!strip) return;
  BITMAP info{};
  GetObject(strip, sizeof info, &info);
  const int count = imageSize.cx > 0 ? info.bmWidth / imageSize.cx : 0;
  HIMAGELIST list = ImageList_Create(imageSize.cx, imageSize.cy, ILC_COLOR24 | ILC_MASK, count, 0);
  std::vector<HBITMAP> bitmaps;
  if (list) {
    HDC source = CreateCompatibleDC(nullptr);
    HDC target = CreateCompatibleDC(nullptr);
    const HGDIOBJ oldSource = SelectObject(source, strip);
    for (int i = 0; i < count; ++i) {
      const HBITMAP image = CreateBitmap(imageSize.cx, imageSize.cy, 1, 32, nullptr);
      const HGDIOBJ oldTarget = SelectObject(target, image);
      BitBlt(target, 0, 0, imageSize.cx, imageSize.cy, source, i * imageSize.cx, 0, SRCCOPY);
      SelectObject(target, oldTarget);
      ImageList_AddMasked(list, image, kImageBackground);
      bitmaps.push_back(image);
    }
    SelectObject(source, oldSource);
    DeleteDC(target);
    DeleteDC(source);
  }
  DeleteObject(strip);
  if (!list) return;
  // A bar loaded again lets its earlier images go.
  SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list));
  FreeButtonImages();
  m_images = list;
  m_imageBitmaps = std::move(bitmaps);
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount) {
  while (GetButtonCount() > 0) DeleteButton(0);
  if (!lpIDArray) return nIDCount == 0;
  int image = 0;
  for (int i = 0; i < nIDCount; ++i) {
    TBBUTTON button{};
    button.idCommand = static_cast<int>(lpIDArray[i]);
    button.fsState = TBSTATE_ENABLED;
    if (lpIDArray[i] == ID_SEPARATOR) {
      button.fsStyle = TBSTYLE_SEP;
    } else {
      button.fsStyle = TBSTYLE_BUTTON;
      button.iBitmap = image++;
    }
    if (!AddButtons(1, &button)) return FALSE;
  }
  return TRUE;
}

int CToolBar::CommandToIndex(UINT nIDFind) const {
  const int count = GetButtonCount();
  for (int i = 0; i < count; ++i)
    if (GetItemID(i) == nIDFind) return i;
  return -1;
}

UINT CToolBar::GetItemID(int nIndex) const {
  TBBUTTON button{};
  if (!GetButton(nIndex, &button)) return 0;
  return (button.fsStyle & TBSTYLE_SEP) ? ID_SEPARATOR : static_cast<UINT>(button.idCommand);
}

void CToolBar::GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const {
  TBBUTTON button{};
  if (!GetButton(nIndex, &button)) return;
  nID = (button.fsStyle & TBSTYLE_SEP) ? ID_SEPARATOR : static_cast<UINT>(button.idCommand);
  nStyle = GetButtonStyle(nIndex);
  iImage = button.iBitmap;
}

UINT CToolBar::GetButtonStyle(int nIndex) const {
  TBBUTTON button{};
  if (!GetButton(nIndex, &button)) return 0;
  UINT style = button.fsStyle | (static_cast<UINT>(button.fsState & (TBSTATE_CHECKED | TBSTATE_INDETERMINATE)) << 8);
  if (!(button.fsState & TBSTATE_ENABLED)) style |= TBBS_DISABLED;
  return style;
}

void CToolBar::SetButtonStyle(int nIndex, UINT nStyle) {
  UINT id = 0, oldStyle = 0;
  int image = 0;
  GetButtonInfo(nIndex, id, oldStyle, image);
  SetButtonInfo(nIndex, id, nStyle, image);
}

void CToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage) {
  TBBUTTON old{};
  if (!GetButton(nIndex, &old)) return;
  TBBUTTON button{};
  button.idCommand = static_cast<int>(nID);
  button.iBitmap = iImage;
  button.fsStyle = static_cast<BYTE>(nStyle & 0xFF);
  button.fsState = static_cast<BYTE>(((nStyle >> 8) & (TBSTATE_CHECKED | TBSTATE_INDETERMINATE)) |
                                     ((nStyle & TBBS_DISABLED) ? 0 : TBSTATE_ENABLED));
  DeleteButton(nIndex);
  InsertButton(nIndex, &button);
}

void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const { CToolBarCtrl::GetItemRect(nIndex, lpRect); }

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
  if (!pTarget) return;
  CToolCmdUI state(*this);
  state.m_pOther = this;
  state.m_nIndexMax = static_cast<UINT>(GetButtonCount());
  for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
    const UINT id = GetItemID(static_cast<int>(state.m_nIndex));
    if (id == ID_SEPARATOR) continue;
    state.m_nID = id;
    state.DoUpdate(pTarget, bDisableIfNoHndler);
  }
}

LRESULT CToolBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
  if (!(GetStyle() & WS_VISIBLE)) return 0;
  CFrameWnd* frame = GetParentFrame();
  OnUpdateCmdUI(frame, static_cast<BOOL>(wParam));
  return 0;
}

LRESULT CToolBar::OnSizeParent(WPARAM, LPARAM lParam) {
  auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
  if (!layout || !(GetStyle() & WS_VISIBLE)) return 0;
  RECT& rest = layout->rect;
  const int width = rest.right - rest.left;
  const auto heightOfRows = [&] { return std::min<int>(GetRows() * GetButtonSize().cy + 2 * kBarBorder, rest.bottom - rest.top); };
  // The width decides how many rows the buttons take, and so the height.
  MoveWindow(rest.left, rest.top, width, heightOfRows());
  const int height = heightOfRows();
  MoveWindow(rest.left, rest.top, width, height);
  rest.top += height;
  return 0;
}
