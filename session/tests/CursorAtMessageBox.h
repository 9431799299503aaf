// Notes the cursor shown when a message box is asked for, the boxes still
// answered by the responder in place before; the arrow is shown to start.
#pragma once

#include "win32/Responder.h"
#include "win32/UserCursor.h"

class CursorAtMessageBox {
 public:
  CursorAtMessageBox() : scripted_(win32::SetModalResponder({})) {
    win32::SetModalResponder([this](const win32::ModalRequest& request) {
      if (request.kind == win32::ModalKind::MessageBox) shape_ = win32::ShownCursorShape();
      return scripted_(request);
    });
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
  }
  ~CursorAtMessageBox() { win32::SetModalResponder(scripted_); }
  CursorAtMessageBox(const CursorAtMessageBox&) = delete;
  CursorAtMessageBox& operator=(const CursorAtMessageBox&) = delete;

  // The cursor at the last box; 0 before any.
  UINT_PTR Shape() const { return shape_; }

 private:
  win32::ModalResponder scripted_;
  UINT_PTR shape_ = 0;
};
