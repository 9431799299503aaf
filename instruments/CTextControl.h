// The text label of the instruments: an edit control that draws its text in
// a chosen font and colour, on its own background or transparently over
// what lies behind it, and that passes mouse clicks on to the instrument
// that holds it instead of behaving like an input field.
#pragma once

#include <initializer_list>
#include <memory>
#include <optional>

#include "mfc/AfxWin.h"
#include "mfc/CBrush.h"
#include "mfc/CEdit.h"
#include "mfc/CFont.h"

class CTextControl : public CEdit {
 public:
  // Transparent dark-blue text on nothing, selectable.
  CTextControl();
  // Opaque, in the system's window colours.
  CTextControl(bool selectable, bool designMode);
  ~CTextControl() override;

  void SetBkColor(COLORREF color);
  void SetTextColor(COLORREF color);
  void SetLogFont(const LOGFONT* font);
  void SetTransparent(bool transparent);
  void SetSelectable(bool selectable) { Selectable = selectable; }
  void SetText(const CString& text, bool repaintBackground);
  void ClearSelection();
  // A transparent label has the window behind it repainted under itself,
  // so that old glyphs never remain.
  void RepaintBackground();
  // The colours of the control's painting, as its parent answers the
  // control-colour message for it: the brush, or none when transparent.
  HBRUSH CtlColor(CDC* dc);
  // The parent's answer to a control-colour message (wParam the device
  // context, lParam the control) when it is for one of the labels: that
  // label's CtlColor; none when it is for another control.
  static std::optional<LRESULT> AnswerCtlColor(std::initializer_list<CTextControl*> labels, WPARAM wParam,
                                               LPARAM lParam);

  CBrush BackgroundBrush;
  std::unique_ptr<CFont> Font;
  COLORREF BackgroundColor = 0;
  COLORREF TextColor = 0x00A00000;
  bool Transparent = true;
  bool Selectable = true;
  bool DesignMode = false;
  bool Editing = false;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Text changed by editing (typing, a paste, a replaced selection) has a
  // transparent label repaint what lies behind it; the parent still hears
  // of the change.
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

 private:
  bool ShowsAlready(const CString& text) const;
  bool Shows(const CString& text) const;
  void PlaceCaretAt(CPoint point);
  // Where the mouse was at the message being handled, in screen pixels.
  static CPoint CursorPosition();
};
