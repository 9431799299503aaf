#include "dialogs/CShowConnectedChannels.h"

#include <algorithm>

#include "acquisition/SharedHelpers.h"
#include "datafiles/LanguageTexts.h"
#include "instruments/CInstrument.h"
#include "instruments/CScreen.h"
#include "instruments/DialogItems.h"
#include "win32/DialogTemplate.h"

namespace {

void RegisterShowConnectedChannelsTemplate() {
  using win32::DialogItemTemplate;
  using namespace item_style;
  win32::DialogTemplate dialog;
  dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
  dialog.cx = 220;
  dialog.cy = 110;
  dialog.items = {
      DialogItemTemplate{CShowConnectedChannels::kTextId, u"Edit", u"",
                         WS_VISIBLE | WS_BORDER | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, 0, 7, 7, 206, 76},
      DialogItemTemplate{IDOK, u"Button", u"", kButton | BS_DEFPUSHBUTTON, 0, 158, 89, 55, 14},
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
}

BOOL CShowConnectedChannels::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_instrument)
    SetWindowText(m_instrument->m_name.IsEmpty() ? m_instrument->GetTypeName() : m_instrument->m_name);
  else
    SetWindowText(m_caption);
  // The edit control breaks lines at "\r\n".
  CString text = m_text;
  text.Replace(u"\n", u"\r\n");
  SetDlgItemText(kTextId, text);
  SetDlgItemText(IDOK, LoadLangString(m_instrument ? 1004 : 1002));
  if (!m_instrument) LayOutMessage();
  return TRUE;
}

// The text gets the room of its lines that end with a line feed, 100
// pixels wider than the widest; OK sits centred under it.
void CShowConnectedChannels::LayOutMessage() {
  CWnd* text = GetDlgItem(kTextId);
  CWnd* ok = GetDlgItem(IDOK);
  if (!text || !ok) return;
  HDC dc = ::GetDC(text->m_hWnd);
  const HGDIOBJ oldFont = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(text->SendMessage(WM_GETFONT)));
  TEXTMETRIC metrics{};
  ::GetTextMetrics(dc, &metrics);
  int widest = 0, lines = 0;
  for (int start = 0, end = 0; (end = m_text.Find(u'\n', start)) >= 0; start = end + 1) {
    SIZE size{};
    ::GetTextExtentPoint32(dc, m_text.GetString() + start, end - start, &size);
    widest = std::max<int>(widest, size.cx);
    ++lines;
  }
  ::SelectObject(dc, oldFont);
  ::ReleaseDC(text->m_hWnd, dc);
  const int width = widest + 100;
  const int height = lines * metrics.tmHeight;
  text->MoveWindow(12, 12, width, height);
  CRect button;
  ok->GetWindowRect(&button);
  ok->MoveWindow((width - button.Width()) / 2, height + 35, button.Width(), button.Height());
  int screenWidth = 0, screenHeight = 0;
  bool primaryIsLeft = true;
  if (!GetMonitorLayout(screenWidth, screenHeight, primaryIsLeft) || screenWidth <= 0 || screenHeight <= 0) {
    CRect parent;
    if (CWnd* owner = GetParent()) owner->GetWindowRect(&parent);
    screenWidth = parent.Width();
    screenHeight = parent.Height();
  }
  const int windowHeight = height + 105;
  MoveWindow((screenWidth - width) / 2, (screenHeight - windowHeight) / 2, width, windowHeight);
}

LRESULT CShowConnectedChannels::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Closing a modeless window destroys it.
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    DestroyWindow();
    return 0;
  }
  if (message == WM_CLOSE) {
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
