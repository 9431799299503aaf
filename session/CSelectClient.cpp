#include "session/CSelectClient.h"

#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/TextNumbers.h"
#include "db/ClientRecords.h"
#include "mfc/CDataExchange.h"
#include "win32/DialogTemplate.h"

namespace {

constexpr DWORD kSelectClientHelpContext = 8;

void RegisterSelectClientTemplate() {
  using win32::DialogItemTemplate;
  using Dlg = CSelectClient;
  constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  win32::DialogTemplate dialog;
  dialog.cx = 400;
  dialog.cy = 290;
  dialog.items = {
      DialogItemTemplate{Dlg::kPromptId, u"Static", u"", WS_VISIBLE | SS_LEFT, 0, 7, 7, 386, 24},
      DialogItemTemplate{Dlg::kSearchId, u"Button", u"", kButton, 0, 273, 35, 120, 13},
      DialogItemTemplate{Dlg::kListId, WC_LISTVIEW, u"",
                         WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL, 0, 7,
                         50, 386, 170},
      DialogItemTemplate{IDOK, u"Button", u"", kButton | BS_DEFPUSHBUTTON, 0, 20, 264, 120, 20},
      DialogItemTemplate{Dlg::kActionId, u"Button", u"", kButton | BS_MULTILINE, 0, 140, 264, 120, 20},
      DialogItemTemplate{IDCANCEL, u"Button", u"", kButton, 0, 260, 264, 120, 20},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(Dlg::IDD), std::move(dialog));
}

}  // namespace

BEGIN_MESSAGE_MAP(CSelectClient, CReviewListDialog)
  ON_NOTIFY(LVN_COLUMNCLICK, CSelectClient::kListId, &CSelectClient::OnColumnClick)
  ON_NOTIFY(NM_DBLCLK, CSelectClient::kListId, &CSelectClient::OnListDoubleClick)
  ON_BN_CLICKED(CSelectClient::kSearchId, &CSelectClient::OnClientSearch)
  ON_BN_CLICKED(CSelectClient::kActionId, &CSelectClient::OnActionButton)
END_MESSAGE_MAP()

CSelectClient::CSelectClient(int mode, CWnd* parent)
    : CReviewListDialog(IDD, parent, kSelectClientHelpContext), m_nMode(mode), m_pOwner(mode > 0 ? parent : nullptr) {
  static const bool registered = (RegisterSelectClientTemplate(), true);
  (void)registered;
}

void CSelectClient::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kListId, m_list);
}

BOOL CSelectClient::OnInitDialog() {
  CReviewListDialog::OnInitDialog();
  m_clients.Setup(m_list, 431, 70, 55);
  SubclassList(m_list);
  SetDlgItemText(kSearchId, LoadLangString(2688));
  SetDlgItemText(kActionId, LoadLangString(2005));
  GetDlgItem(kSearchId)->ShowWindow(m_nMode == kSelectForSession ? SW_SHOW : SW_HIDE);
  GetDlgItem(kActionId)->ShowWindow(m_nMode == kChooseFromList ? SW_HIDE : SW_SHOW);
  if (m_nMode == kChooseFromList) {
    SetDlgItemText(kPromptId, m_strPrompt);
    m_clients.Fill(m_hWnd, nullptr, m_pCandidates);
  } else if (!m_clients.Fill(m_hWnd, _T("SELECT * FROM Clients WHERE Archived = False"))) {
    EndDialog(IDOK);
    return TRUE;
  }
  SetWindowText(LoadLangString(183));
  SetDlgItemText(IDOK, LoadLangString(1002));
  SetDlgItemText(IDCANCEL, LoadLangString(1003));
  return TRUE;
}

void CSelectClient::OnOK() {
  if (m_clients.RefuseWhileSearching(m_hWnd)) return;
  const int client = m_clients.SelectedClient();
  if (client == 0) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextSelectClient), MB_OK | MB_ICONWARNING);
    return;
  }
  g_nCurrentClientID = client;
  EndDialog(IDOK);
}

void CSelectClient::OnCancel() {
  if (!m_clients.RefuseWhileSearching(m_hWnd)) EndDialog(IDCANCEL);
}

void CSelectClient::OnClientSearch() { m_clients.OpenSearch(this, CClientSearch::kOwnerSelectClient); }

// Mode 0 adds a client; the button is hidden in mode 4.
void CSelectClient::OnActionButton() {
  if (m_nMode == kSelectForSession) m_clients.AddNewClient();
}

void CSelectClient::OnColumnClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  m_clients.Sort(reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem);
}

void CSelectClient::OnListDoubleClick(NMHDR*, LRESULT* result) {
  *result = 0;
  if (m_nMode == kSelectForSession) OnOK();
}
