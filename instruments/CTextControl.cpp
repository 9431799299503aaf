#include "instruments/CTextControl.h"

#include "mfc/CDC.h"

CTextControl::CTextControl() = default;

CTextControl::CTextControl(bool selectable, bool designMode)
    : BackgroundColor(::GetSysColor(COLOR_WINDOW)), TextColor(::GetSysColor(COLOR_WINDOWTEXT)), Transparent(false),
      Selectable(selectable), DesignMode(designMode) {
  BackgroundBrush.CreateSolidBrush(BackgroundColor);
}

CTextControl::~CTextControl() {
  Font.reset();
  BackgroundBrush.DeleteObject();
  if (m_hWnd) DestroyWindow();
}

void CTextControl::SetBkColor(COLORREF color) {
  if (color == BackgroundColor) return;
  BackgroundColor = color;
  BackgroundBrush.DeleteObject();
  BackgroundBrush.CreateSolidBrush(color);
  if (m_hWnd) Invalidate(TRUE);
}

void CTextControl::SetTextColor(COLORREF color) {
  if (color == TextColor) return;
  TextColor = color;
  if (m_hWnd) Invalidate(TRUE);
}

void CTextControl::SetLogFont(const LOGFONT* font) {
  if (!font) return;
  auto made = std::make_unique<CFont>();
  made->CreateFontIndirect(font);
  if (m_hWnd) SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(made->m_hObject)), TRUE);
  Font = std::move(made);
  if (!m_hWnd) return;
  Invalidate(TRUE);
  RepaintBackground();
}

void CTextControl::SetTransparent(bool transparent) {
  if (transparent == Transparent) return;
  Transparent = transparent;
  if (!m_hWnd) return;
  ModifyStyleEx(transparent ? 0 : WS_EX_TRANSPARENT, transparent ? WS_EX_TRANSPARENT : 0);
  Invalidate(TRUE);
}

void CTextControl::SetText(const CString& text, bool repaintBackground) {
  if (ShowsAlready(text)) return;
  SetWindowText(text);
  if (repaintBackground) RepaintBackground();
}

// A value shown again (a count or a percentage that held) changes no pixel,
// and a block repaints only what changed. Setting it would also drop a
// selection and the edit's changed mark, and a single-line edit would tell
// its parent: only a multi-line label with nothing selected and not being
// edited is left as it is. The text is compared first: most blocks change
// a label's value, which one message then tells, before its style and
// selection are asked for.
bool CTextControl::ShowsAlready(const CString& text) const {
  if (!m_hWnd || Editing || !Shows(text) || !(GetStyle() & ES_MULTILINE)) return false;
  int start = 0, end = 0;
  GetSel(start, end);
  return start == 0 && end == 0;
}

// Whether the window's text is this one. Labels show short texts: they are
// compared without making a copy, read into room for one character more,
// so that a longer text shown is told by its length.
bool CTextControl::Shows(const CString& text) const {
  constexpr int kShort = 64;
  if (text.GetLength() >= kShort) {
    if (GetWindowTextLength() != text.GetLength()) return false;
    CString shown;
    GetWindowText(shown);
    return shown == text;
  }
  TCHAR shown[kShort + 1];
  const int length = ::GetWindowText(m_hWnd, shown, kShort + 1);
  return std::u16string_view(shown, size_t(length)) == std::u16string_view(text.GetString(), size_t(text.GetLength()));
}

void CTextControl::ClearSelection() {
  SetSel(-1, 0);
  ::HideCaret(m_hWnd);
}

void CTextControl::RepaintBackground() {
  if (!Transparent || !m_hWnd) return;
  CWnd* parent = GetParent();
  CWnd* grandparent = parent ? parent->GetParent() : nullptr;
  if (!grandparent) return;
  CRect rect;
  GetWindowRect(&rect);
  grandparent->ScreenToClient(&rect);
  grandparent->InvalidateRect(&rect, FALSE);
}

std::optional<LRESULT> CTextControl::AnswerCtlColor(std::initializer_list<CTextControl*> labels, WPARAM wParam,
                                                   LPARAM lParam) {
  for (CTextControl* label : labels)
    if (reinterpret_cast<HWND>(lParam) == label->m_hWnd)
      return reinterpret_cast<LRESULT>(label->CtlColor(CDC::FromHandle(reinterpret_cast<HDC>(wParam))));
  return std::nullopt;
}

HBRUSH CTextControl::CtlColor(CDC* dc) {
  dc->SetTextColor(TextColor);
  dc->SetBkColor(BackgroundColor);
  dc->SetBkMode(Transparent ? TRANSPARENT : OPAQUE);
  if (Transparent) return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
  return static_cast<HBRUSH>(BackgroundBrush.m_hObject);
}

// The caret goes between the characters the user clicked between.
void CTextControl::PlaceCaretAt(CPoint point) {
  const int character = LOWORD(CharFromPos(point));
  SetSel(character, character);
  SendMessage(EM_SCROLLCARET);
}

CPoint CTextControl::CursorPosition() {
  const DWORD position = ::GetMessagePos();
  return CPoint(GET_X_LPARAM(position), GET_Y_LPARAM(position));
}

LRESULT CTextControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* parent = GetParent();
  switch (message) {
    case WM_LBUTTONDOWN: {
      // The edit control's own handling never runs: the label is not an
      // input field.
      if (!parent) return 0;
      if (DesignMode && Editing) {
        CPoint cursor = CursorPosition();
        ScreenToClient(&cursor);
        PlaceCaretAt(cursor);
        parent->SendMessage(WM_LBUTTONDBLCLK, wParam, MAKELPARAM(cursor.x, cursor.y));
      } else if (DesignMode) {
        // The instrument moves, or sizes when the press is on its sizing
        // border, which the text covers; the tracking takes the press in
        // screen coordinates.
        const CPoint cursor = CursorPosition();
        const LPARAM at = MAKELPARAM(cursor.x, cursor.y);
        const LRESULT hit = parent->SendMessage(WM_NCHITTEST, 0, at);
        parent->SendMessage(WM_NCLBUTTONDOWN, hit >= HTLEFT && hit <= HTBOTTOMRIGHT ? hit : HTCAPTION, at);
      } else {
        parent->SendMessage(WM_LBUTTONDOWN, wParam, lParam);
      }
      return 0;
    }
    case WM_LBUTTONDBLCLK: {
      if (!Selectable) return 0;
      SetFocus();
      const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      PlaceCaretAt(point);
      if (parent) parent->SendMessage(WM_LBUTTONDBLCLK, wParam, lParam);
      return 0;
    }
    case WM_RBUTTONDOWN: {
      if (!parent) return 0;
      parent->SendMessage(WM_RBUTTONDOWN, reinterpret_cast<WPARAM>(m_hWnd), lParam);
      CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      ClientToScreen(&point);
      parent->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), MAKELPARAM(point.x, point.y));
      return 0;
    }
    case WM_KEYDOWN:
      RepaintBackground();
      break;
    case WM_KILLFOCUS:
      if (!Selectable) break;
      {
        const CPoint cursor = CursorPosition();
        CRect window;
        GetWindowRect(&window);
        if (!window.PtInRect(cursor)) {
          ::HideCaret(m_hWnd);
          Editing = false;
        }
        SetSel(-1, 0);
        RepaintBackground();
      }
      break;
    case WM_SETCURSOR:
      if (Selectable) break;
      ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
      return 0;
    default:
      break;
  }
  const LRESULT result = CEdit::WindowProc(message, wParam, lParam);
  // The text changed: a transparent label repaints what lies behind it
  // (a multi-line label sends no change notice for a text set).
  if (message == WM_SETTEXT) RepaintBackground();
  return result;
}

BOOL CTextControl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) RepaintBackground();
  return CEdit::OnChildNotify(message, wParam, lParam, pResult);
}
