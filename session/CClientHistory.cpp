#include "session/CClientHistory.h"

#include "datafiles/ClientSessionTexts.h"
#include "datafiles/LanguageTexts.h"
#include "dialogs/DialogParts.h"
#include "mfc/CDataExchange.h"
#include "win32/DialogTemplate.h"

namespace {

constexpr DWORD kClientHistoryHelpContext = 20;

void RegisterClientHistoryTemplate() {
  using win32::DialogItemTemplate;
  constexpr DWORD kMultiLine = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_MULTILINE | ES_AUTOHSCROLL | ES_WANTRETURN;
  constexpr DWORD kSingleLine = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
  win32::DialogTemplate dialog;
  dialog.cx = 330;
  dialog.cy = 250;
  short y = 7;
  for (const auto& field : CClientHistory::kHistoryFields) {
    const bool date = field.edit == CClientHistory::kHistoryFields[CClientHistory::kDateOfOnset].edit;
    dialog.items.push_back(DialogItemTemplate{field.label, u"Static", u"", WS_VISIBLE | SS_LEFT, 0, 7, y, 316, 9});
    dialog.items.push_back(DialogItemTemplate{field.edit, u"Edit", u"",
                                              date ? kSingleLine : kMultiLine,
                                              0, 7, short(y + 10), short(date ? 60 : 316), short(date ? 13 : 20)});
    y = short(y + (date ? 26 : 33));
  }
  dialog.items.push_back(DialogItemTemplate{IDOK, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 110,
                                            229, 50, 14});
  dialog.items.push_back(DialogItemTemplate{IDCANCEL, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 170,
                                            229, 50, 14});
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CClientHistory::IDD), std::move(dialog));
}

}  // namespace

BEGIN_MESSAGE_MAP(CClientHistory, CDialog)
  ON_MESSAGE(WM_HELP, &CClientHistory::OnHelpRequest)
END_MESSAGE_MAP()

CClientHistory::CClientHistory(CWnd* parent) : CDialog(IDD, parent) {
  static const bool registered = (RegisterClientHistoryTemplate(), true);
  (void)registered;
}

void CClientHistory::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  for (int i = 0; i < kFieldCount; ++i) DDX_Text(pDX, kHistoryFields[size_t(i)].edit, m_strTexts[size_t(i)]);
  DDV_MaxChars(pDX, m_strTexts[kDateOfOnset], 10);
}

BOOL CClientHistory::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LoadLangString(162));
  for (const FieldControl& field : kHistoryFields) SetDlgItemText(field.label, LoadLangString(field.text) + _T(":"));
  const FieldControl& onset = kHistoryFields[kDateOfOnset];
  SetDlgItemText(onset.label, LoadLangString(onset.text) + _T(": (") + TodayAsExampleDate() + _T(")"));
  SendDlgItemMessage(onset.edit, EM_LIMITTEXT, 10, 0);
  SetDlgItemText(IDOK, LoadLangString(1002));
  SetDlgItemText(IDCANCEL, LoadLangString(1003));
  UpdateData(FALSE);
  return TRUE;
}

void CClientHistory::OnOK() {
  if (!UpdateData(TRUE)) return;
  COleDateTime onset;
  if (!ParseDateField(m_hWnd, m_strTexts[kDateOfOnset], onset)) return;
  EndDialog(IDOK);
}

LRESULT CClientHistory::OnHelpRequest(WPARAM, LPARAM lParam) {
  return OpenHelpTopic(m_hWnd, lParam, kClientHistoryHelpContext);
}
