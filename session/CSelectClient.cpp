/*
 * Runs one list dialog whose mode decides which clients are listed, which controls show and what
 * OK does. The constructor registers the template, OnInitDialog shapes the controls and fills the
 * list, and OnOK either records the chosen client or asks for confirmation and hands over to the
 * restore or import methods. The import forms read "Clients.imp", a copy that OpenImportSource
 * must make before it is opened; OnOK and OnCancel delete it when the dialog ends.
 */
#include "session/CSelectClient.h"

#include "session/IClientImportOwner.h"

#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/TextNumbers.h"
#include "db/CADOException.h"
#include "db/ClientRecords.h"
#include "mfc/CDataExchange.h"
#include "win32/DialogTemplate.h"
#include "win32/FileApi.h"

namespace {

constexpr DWORD kSelectClientHelpContext = 8;
// No WS_VISIBLE: both check boxes stay hidden until OnInitDialog shows them for the import forms.
constexpr DWORD kCheckBox = WS_TABSTOP | BS_AUTOCHECKBOX;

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
      DialogItemTemplate{Dlg::kDeleteAfterImportId, u"Button", u"", kCheckBox, 0, 7, 223, 386, 10},
      DialogItemTemplate{Dlg::kDependencesId, u"Button", u"", kCheckBox | BS_MULTILINE, 0, 7, 238, 386, 16},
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
  ON_NOTIFY(LVN_ITEMCHANGED, CSelectClient::kListId, &CSelectClient::OnListItemChanged)
END_MESSAGE_MAP()

CSelectClient::CSelectClient(int mode, CWnd* parent)
    : CReviewListDialog(IDD, parent, kSelectClientHelpContext),
      m_nMode(mode),
      m_pOwner(mode > 0 ? parent : nullptr),
      m_pImportOwner(dynamic_cast<IClientImportOwner*>(m_pOwner)) {
  // The comma expression makes the registration the initialiser of a local static, so it runs
  // once, at the first construction, however many dialogs follow.
  static const bool registered = (RegisterSelectClientTemplate(), true);
  (void)registered;
}

void CSelectClient::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kListId, m_list);
  DDX_Control(pDX, kDeleteAfterImportId, m_btnDeleteAfterImport);
  DDX_Control(pDX, kDependencesId, m_btnInstallDependences);
}

BOOL CSelectClient::OnInitDialog() {
  CReviewListDialog::OnInitDialog();
  const bool restoring = m_nMode == kRestoreArchived;
  // The four numbers add up to 556 either way: a restore cuts the first from 400 to 200 and gives
  // that 200 to the last, which is 0 in the other modes.
  m_clients.Setup(m_list, restoring ? 200 : 400, 70, 86, restoring ? 200 : 0);
  // Restores and client imports take several clients at once.
  if (m_nMode == kRestoreArchived || m_nMode == kImportClients) m_list.ModifyStyle(LVS_SINGLESEL, 0);
  SubclassList(m_list);
  SetDlgItemText(kSearchId, LoadLangString(2688));
  GetDlgItem(kSearchId)->ShowWindow(m_nMode == kSelectForSession ? SW_SHOW : SW_HIDE);
  // Mode 4 also gets text 156 here, but its button is hidden just below.
  const int actionText = m_nMode == kSelectForSession ? 2005 : restoring ? 2210 : 156;
  SetDlgItemText(kActionId, LoadLangString(actionText));
  GetDlgItem(kActionId)->ShowWindow(m_nMode == kChooseFromList ? SW_HIDE : SW_SHOW);
  if (Importing()) {
    m_btnDeleteAfterImport.SetWindowText(LoadLangString(590));
    m_btnDeleteAfterImport.ShowWindow(SW_SHOW);
    m_btnInstallDependences.SetWindowText(LoadLangString(2510));
    m_btnInstallDependences.ShowWindow(SW_SHOW);
    // Disabled until CheckSessionDependences finds a "Dependences" folder in a session of a
    // selected client.
    m_btnInstallDependences.EnableWindow(FALSE);
  }
  // The caller must have set m_pCandidates and m_strPrompt before the dialog opens; no query is
  // run in this mode.
  if (m_nMode == kChooseFromList) {
    SetDlgItemText(kPromptId, m_strPrompt);
    m_clients.Fill(m_hWnd, nullptr, m_pCandidates);
  } else if (!FillClientList()) {
    EndDialog(IDOK);
    return TRUE;
  }
  SetWindowText(LoadLangString(183));
  SetDlgItemText(IDOK, LoadLangString(1002));
  SetDlgItemText(IDCANCEL, LoadLangString(1003));
  return TRUE;
}

// The import forms list the clients of the export folder's database, the
// restore form the archived clients, the others the active ones.
bool CSelectClient::FillClientList() {
  const TCHAR* query = m_nMode == kRestoreArchived ? _T("SELECT * FROM Clients WHERE Archived = True")
                                                   : _T("SELECT * FROM Clients WHERE Archived = False");
  if (!Importing()) return m_clients.Fill(m_hWnd, query);
  if (!OpenImportSource()) return false;
  // Local to this call: the import started by OK opens "Clients.imp" again for itself.
  CADODatabase source;
  if (!OpenSourceDatabase(source, g_strDataRoot + _T("\\Clients.imp"), _T("Clients.imp"))) return false;
  return m_clients.Fill(m_hWnd, query, nullptr, &source);
}

void CSelectClient::OnOK() {
  if (m_clients.RefuseWhileSearching(m_hWnd)) return;
  // The import and restore methods rely on this check; ImportClientSessions takes the first
  // selected row without testing for -1.
  if (m_list.GetSelectedCount() == 0) {
    const int text = m_nMode == kRestoreArchived ? 179 : Importing() ? 591 : kTextSelectClient;
    ShowAppMessage(m_hWnd, LoadLangString(text), MB_OK | MB_ICONWARNING);
    return;
  }
  if (m_nMode == kSelectForSession || m_nMode == kChooseFromList) {
    g_nCurrentClientID = m_clients.SelectedClient();
    EndDialog(IDOK);
    return;
  }
  // No leaves the dialog open with the selection as it was.
  if (!ConfirmAction()) return;
  if (m_nMode == kRestoreArchived) {
    // A restore that answers false keeps the dialog open. The imports return nothing, so the
    // dialog closes after them whatever they managed to bring in.
    if (!(m_bOtherArchiveFolder ? RestoreFromOtherFolder() : RestoreArchivedClients())) return;
  } else if (m_nMode == kImportClients) {
    ImportSelectedClients();
  } else {
    ImportClientSessions();
  }
  // Comes after the import methods have returned, because their local databases have "Clients.imp"
  // open until then.
  DeleteImportCopy();
  EndDialog(IDOK);
}

// The question before a restore or an import; true on Yes.
bool CSelectClient::ConfirmAction() {
  // With three clients selected and "delete after import" ticked, mode 2 asks text 593 with the
  // number 3. Mode 3 takes a single client, so its texts 946 and 947 get no count.
  const int count = int(m_list.GetSelectedCount());
  const bool thenDelete = m_btnDeleteAfterImport.GetCheck() == BST_CHECKED;
  CString question;
  if (m_nMode == kRestoreArchived)
    question.Format(LoadLangString(180), count);
  else if (m_nMode == kImportClients)
    question.Format(LoadLangString(thenDelete ? 593 : 592), count);
  else
    question = LoadLangString(thenDelete ? 947 : 946);
  if (Importing() && m_btnInstallDependences.GetCheck() == BST_CHECKED)
    question += _T(" ") + LoadLangString(2511);
  // The second button is the default, so pressing Enter answers No.
  return ShowAppMessage(m_hWnd, question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

void CSelectClient::DeleteImportCopy() {
  // Removes the working copy only; the export folder's own "Clients.dat" is not touched here.
  if (Importing()) ::DeleteFile(g_strDataRoot + _T("\\Clients.imp"));
}

void CSelectClient::OnCancel() {
  if (m_clients.RefuseWhileSearching(m_hWnd)) return;
  DeleteImportCopy();
  EndDialog(IDCANCEL);
}

void CSelectClient::OnClientSearch() { m_clients.OpenSearch(this, CClientSearch::kOwnerSelectClient); }

void CSelectClient::OnActionButton() {
  switch (m_nMode) {
    case kSelectForSession: m_clients.AddNewClient(); break;
    case kRestoreArchived:
      // Once this is set, OK goes through RestoreFromOtherFolder, which reads the folder back from
      // the settings row that the chooser updated.
      if (ChooseOtherArchiveFolder()) m_bOtherArchiveFolder = true;
      break;
    case kImportClients:
    case kImportSessions: DeleteSourceClients(); break;
    default: break;
  }
}

void CSelectClient::OnColumnClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  m_clients.Sort(reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem);
}

void CSelectClient::OnListDoubleClick(NMHDR*, LRESULT* result) {
  *result = 0;
  // A double-click on empty list space arrives here too; OnOK then finds no selection and warns.
  if (m_nMode == kSelectForSession) OnOK();
}

void CSelectClient::OnListItemChanged(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto& change = *reinterpret_cast<const NMLISTVIEW*>(header);
  // Only selection changes matter, since each recount walks the folders of the selected clients.
  // Moving from row A to row B sends a change to state 0 for A and one with LVIS_SELECTED for B,
  // and both recount. A row that only gains the focus, or a change with both states 0, is ignored.
  const bool selected = (change.uNewState & LVIS_SELECTED) != 0;
  const bool cleared = change.uNewState == 0 && change.uOldState != 0;
  if (Importing() && (selected || cleared)) CheckSessionDependences();
}

// Searches from the top and gives -1 when nothing is selected. Loops that delete rows call it
// again on each pass, because a deletion shifts the rows below.
int CSelectClient::FirstSelectedRow() const { return m_list.GetNextItem(-1, LVNI_SELECTED); }

// Callers rely on the column order: 0 is the name, 1 the client number that also names the
// client's folder, 2 the clinic.
CString CSelectClient::RowText(int row, int column) const { return m_list.GetItemText(row, column); }

bool CSelectClient::OpenSourceTable(CADORecordset& table, bool readOnly) {
  try {
    return table.OpenTable(CADORecordset::openTable, readOnly);
  } catch (CADOException* error) {
    // The exception is caught by pointer, so the handler has to release it.
    error->Delete();
    return false;
  }
}
