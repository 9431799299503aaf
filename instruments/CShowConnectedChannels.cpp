#include "instruments/CShowConnectedChannels.h"

#include <algorithm>

#include "acquisition/SharedHelpers.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "instruments/CInstrument.h"
#include "instruments/CScreen.h"
#include "dialogs/DialogItems.h"
#include "dialogs/WindowPlacement.h"
#include "win32/DialogTemplate.h"

namespace {

constexpr int kTextMargin = 12;
constexpr int kExtraTextWidth = 100;
constexpr int kButtonGap = 35;
constexpr int kExtraWindowHeight = 105;
constexpr int kOkText = 1002;

void RegisterShowConnectedChannelsTemplate() {
  using win32::DialogItemTemplate;
  using namespace item_style;
  win32::DialogTemplate dialog;
  dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
  dialog.cx = 220;
  dialog.cy = 110;
  dialog.items = {
      DialogItemTemplate{CShowConnectedChannels::kTextId, u"Static", u"", kLabel, 0, 7, 7, 206, 76},
      DialogItemTemplate{CShowConnectedChannels::kOkId, u"Button", u"", kButton | BS_DEFPUSHBUTTON, 0, 82, 89, 55, 14},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CShowConnectedChannels::IDD), std::move(dialog));
}

}  // namespace

CShowConnectedChannels::CShowConnectedChannels(CScreen* screen, CInstrument* instrument, const CString& text)
    : CDialog(IDD, screen), m_instrument(instrument), m_text(text) {
  static const bool registered = (RegisterShowConnectedChannelsTemplate(), true);
  (void)registered;
}

CShowConnectedChannels::CShowConnectedChannels(CWnd* parent, const CString& text, const CString& caption,
                                               std::function<void()> forget)
    : CDialog(IDD, parent), m_instrument(nullptr), m_text(text), m_caption(caption), m_forget(std::move(forget)) {
  static const bool registered = (RegisterShowConnectedChannelsTemplate(), true);
  (void)registered;
  Centre = true;
}

BOOL CShowConnectedChannels::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(m_instrument ? g_strAppTitle : m_caption);
  SetDlgItemText(kTextId, m_text);
  SetDlgItemText(kOkId, LoadLangString(kOkText));
  LayOut();
  return TRUE;
}

// The widest line and the lines' total height, in the text's own font.
// Most openers end every line with a line feed, but some texts of the
// language library end without one (the processor-load warning, the
// stimulus instrument's notice): their last line is counted too, or the
// window would cut it off, and a one-line text would show nothing.
SIZE CShowConnectedChannels::MeasureText() {
  CWnd* text = GetDlgItem(kTextId);
  HDC dc = ::GetDC(text->m_hWnd);
  const HGDIOBJ oldFont = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(text->SendMessage(WM_GETFONT)));
  TEXTMETRIC metrics{};
  ::GetTextMetrics(dc, &metrics);
  int widest = 0, lines = 0;
  for (int start = 0; start < m_text.GetLength(); ++lines) {
    int end = m_text.Find(u'\n', start);
    if (end < 0) end = m_text.GetLength();
    SIZE size{};
    ::GetTextExtentPoint32(dc, m_text.GetString() + start, end - start, &size);
    widest = std::max<int>(widest, size.cx);
    start = end + 1;
  }
  ::SelectObject(dc, oldFont);
  ::ReleaseDC(text->m_hWnd, dc);
  return SIZE{widest, lines * metrics.tmHeight};
}

// The text gets 100 pixels more than its widest line; OK keeps its size,
// centred under the text.
void CShowConnectedChannels::LayOut() {
  CWnd* text = GetDlgItem(kTextId);
  CWnd* ok = GetDlgItem(kOkId);
  if (!text || !ok) return;
  const SIZE measured = MeasureText();
  const int width = measured.cx + kExtraTextWidth;
  const int height = measured.cy;
  text->MoveWindow(kTextMargin, kTextMargin, width, height);
  CRect button;
  ok->GetWindowRect(&button);
  ok->MoveWindow((width - button.Width()) / 2, height + kButtonGap, button.Width(), button.Height());
  const int windowHeight = height + kExtraWindowHeight;
  const CPoint corner = Centre || !m_instrument ? CentredCorner(width, windowHeight) : CornerAtMenuPoint(width);
  MoveWindow(corner.x, corner.y, width, windowHeight);
}

// Centred on the primary monitor; without a monitor size, on an area of
// the parent's size at the screen's origin.
CPoint CShowConnectedChannels::CentredCorner(int width, int height) {
  int areaWidth = 0, areaHeight = 0;
  bool primaryIsLeft = true;
  if (!GetMonitorLayout(areaWidth, areaHeight, primaryIsLeft) || areaWidth <= 0 || areaHeight <= 0) {
    CRect parent;
    if (CWnd* owner = GetParent()) owner->GetWindowRect(&parent);
    areaWidth = parent.Width();
    areaHeight = parent.Height();
  }
  return CPoint((areaWidth - width) / 2, (areaHeight - height) / 2);
}

// The top-left corner at the point where the instrument's menu was opened,
// by the rule every window opened from an instrument follows.
CPoint CShowConnectedChannels::CornerAtMenuPoint(int width) {
  return CornerAtPoint(m_instrument->m_contextMenuPoint, width);
}

LRESULT CShowConnectedChannels::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // OK, Escape and the close box all destroy the modeless window.
  const bool closes =
      message == WM_CLOSE || (message == WM_COMMAND && (LOWORD(wParam) == kOkId || LOWORD(wParam) == IDCANCEL));
  if (closes) {
    DestroyWindow();
    return 0;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

void CShowConnectedChannels::PostNcDestroy() {
  CDialog::PostNcDestroy();
  if (m_instrument)
    CInstrument::ForgetConnectedChannelsWindow();
  else if (m_forget)
    m_forget();
  delete this;
}
