#include "designer/CScreenAttributes.h"

#include "datafiles/ProgramTexts.h"
#include "designer/PanelsmithTexts.h"
#include "mfc/CDataExchange.h"
#include "win32/DialogTemplate.h"

namespace {

constexpr int kTopIndex = 1;
constexpr int kNegativeTopText = 220;

void RegisterAttributesTemplate() {
  win32::DialogTemplate dialog;
  dialog.cx = 200;
  dialog.cy = 120;
  dialog.items = {
      {8248, u"Static", u"", WS_VISIBLE, 0, 7, 7, 186, 16},
      {1911, u"Static", u"", WS_VISIBLE, 0, 7, 28, 40, 10},
      {1912, u"Edit", u"", WS_VISIBLE | WS_TABSTOP | WS_BORDER, 0, 50, 26, 50, 12},
      {1913, u"Static", u"", WS_VISIBLE, 0, 7, 44, 40, 10},
      {1914, u"Edit", u"", WS_VISIBLE | WS_TABSTOP | WS_BORDER, 0, 50, 42, 50, 12},
      {1915, u"Static", u"", WS_VISIBLE, 0, 7, 60, 40, 10},
      {1341, u"Edit", u"", WS_VISIBLE | WS_TABSTOP | WS_BORDER, 0, 50, 58, 50, 12},
      {1917, u"Static", u"", WS_VISIBLE, 0, 7, 76, 40, 10},
      {1918, u"Edit", u"", WS_VISIBLE | WS_TABSTOP | WS_BORDER, 0, 50, 74, 50, 12},
      {IDOK, u"Button", u"OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 86, 100, 50, 14},
      {IDCANCEL, u"Button", u"Cancel", WS_VISIBLE | WS_TABSTOP, 0, 143, 100, 50, 14},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CScreenAttributes::IDD), std::move(dialog));
}

}  // namespace

CScreenAttributes::CScreenAttributes(CWnd* parent) : CDialog(IDD, parent) {
  static const bool registered = (RegisterAttributesTemplate(), true);
  (void)registered;
}

void CScreenAttributes::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  for (size_t i = 0; i < kEditIds.size(); ++i) DDX_Control(pDX, kEditIds[i], m_edits[i]);
}

void CScreenAttributes::SetTexts() {
  SetWindowText(PanelsmithText(222));
  SetDlgItemText(1911, PanelsmithText(217));
  SetDlgItemText(1913, PanelsmithText(216));
  SetDlgItemText(1915, PanelsmithText(219));
  SetDlgItemText(1917, PanelsmithText(218));
  SetDlgItemText(8248, PanelsmithText(203));
  SetDlgItemText(IDOK, PanelsmithText(1002));
  SetDlgItemText(IDCANCEL, PanelsmithText(1003));
}

BOOL CScreenAttributes::OnInitDialog() {
  CDialog::OnInitDialog();
  SetTexts();
  const auto values = Values();
  for (size_t i = 0; i < values.size(); ++i) m_edits[i].SetValue(*values[i]);
  return TRUE;
}

void CScreenAttributes::OnOK() {
  // A window above the top of the desktop cannot be reached again; the
  // other values are the user's.
  if (m_edits[kTopIndex].GetValue() < 0) {
    ::MessageBox(m_hWnd, PanelsmithText(kNegativeTopText), g_strAppTitle, MB_OK | MB_ICONWARNING);
    return;
  }
  const auto values = Values();
  for (size_t i = 0; i < values.size(); ++i) *values[i] = static_cast<int>(m_edits[i].GetValue());
  EndDialog(IDOK);
}
