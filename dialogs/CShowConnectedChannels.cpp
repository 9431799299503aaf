#include "dialogs/CShowConnectedChannels.h"

#include "datafiles/LanguageTexts.h"
#include "instruments/CInstrument.h"
#include "instruments/CScreen.h"
#include "instruments/DialogItems.h"
#include "win32/DialogTemplate.h"

namespace {

void RegisterTemplate() {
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
  static const bool registered = (RegisterTemplate(), true);
  (void)registered;
}

BOOL CShowConnectedChannels::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(m_instrument->m_name.IsEmpty() ? m_instrument->GetTypeName() : m_instrument->m_name);
  // The edit control breaks lines at "\r\n".
  CString text = m_text;
  text.Replace(u"\n", u"\r\n");
  SetDlgItemText(kTextId, text);
  SetDlgItemText(IDOK, LoadLangString(1004));
  return TRUE;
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
  CInstrument::ForgetConnectedChannelsWindow();
  delete this;
}
