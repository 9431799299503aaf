// A window's target for what other programs drop on it (files, text).
// Registered on a window, it is asked in turn as the drop arrives:
// OnDragEnter and OnDragOver for the effect it would take, then OnDrop with
// that effect, or OnDragLeave when it takes none. A derived target
// overrides them; the defaults take nothing.
#pragma once

#include "mfc/CCmdTarget.h"
#include "mfc/COleDataObject.h"
#include "mfc/CPoint.h"

class CWnd;

using DROPEFFECT = DWORD;
#define DROPEFFECT_NONE 0
#define DROPEFFECT_COPY 1
#define DROPEFFECT_MOVE 2
#define DROPEFFECT_LINK 4

class COleDropTarget : public CCmdTarget {
 public:
  COleDropTarget() = default;
  ~COleDropTarget() override { Revoke(); }
  COleDropTarget(const COleDropTarget&) = delete;
  COleDropTarget& operator=(const COleDropTarget&) = delete;

  // FALSE when the window is missing or already has a target.
  BOOL Register(CWnd* wnd);
  virtual void Revoke();

  // Points are in the window's client coordinates.
  virtual DROPEFFECT OnDragEnter(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point);
  virtual DROPEFFECT OnDragOver(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point);
  virtual BOOL OnDrop(CWnd* wnd, COleDataObject* data, DROPEFFECT effect, CPoint point);
  virtual void OnDragLeave(CWnd* wnd);

 private:
  void Dropped(HWND hwnd, const win32::DroppedData& data, POINT screen);

  HWND hwnd_ = nullptr;
};
