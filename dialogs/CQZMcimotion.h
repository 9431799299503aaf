// The video animation control's wrapper: the Mcimotion control made by its
// class id as a child window (or taken from a dialog item that names it).
// The player operations that drive it are CQZAVIControl's.
#pragma once

#include "dialogs/CQZPlayerControl.h"

class CQZMcimotion : public CQZPlayerControl {
 public:
  static const CLSID& GetClsid();
  static constexpr const char16_t* kClassId = u"{C9AC2D29-3BC5-488B-B2DA-FA649B8DDD20}";

  BOOL Create(LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id);
};
