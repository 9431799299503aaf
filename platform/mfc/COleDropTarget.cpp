#include "mfc/COleDropTarget.h"

#include "mfc/CWnd.h"

BOOL COleDropTarget::Register(CWnd* wnd) {
  if (!wnd || !wnd->GetSafeHwnd() || hwnd_ || win32::DropTargetOf(wnd->GetSafeHwnd())) return FALSE;
  hwnd_ = wnd->GetSafeHwnd();
  win32::RegisterDropTarget(hwnd_, [this](HWND hwnd, const win32::DroppedData& data, POINT screen) {
    Dropped(hwnd, data, screen);
  });
  return TRUE;
}

void COleDropTarget::Revoke() {
  if (!hwnd_) return;
  win32::RevokeDropTarget(hwnd_);
  hwnd_ = nullptr;
}

// A drop from another program arrives whole: the target is entered and
// moved over at the drop point, then dropped on.
void COleDropTarget::Dropped(HWND hwnd, const win32::DroppedData& data, POINT screen) {
  CWnd* wnd = CWnd::FromHandle(hwnd);
  POINT local = screen;
  ScreenToClient(hwnd, &local);
  COleDataObject object(data, local);
  const CPoint point(local);
  DROPEFFECT effect = OnDragEnter(wnd, &object, 0, point);
  if (effect != DROPEFFECT_NONE) effect = OnDragOver(wnd, &object, 0, point);
  if (effect == DROPEFFECT_NONE) return OnDragLeave(wnd);
  object.BeginEnumFormats();
  OnDrop(wnd, &object, effect, point);
}

DROPEFFECT COleDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }
void COleDropTarget::OnDragLeave(CWnd*) {}
