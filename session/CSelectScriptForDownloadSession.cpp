#include "session/CSelectScriptForDownloadSession.h"

#include "datafiles/DataFileCheck.h"
#include "datafiles/FolderEntries.h"
#include "datafiles/GlobalOptions.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "db/CADOException.h"
#include "db/ProgramObjects.h"
#include "db/ScriptRecords.h"
#include "mfc/CDataExchange.h"
#include "win32/DialogTemplate.h"

namespace {

constexpr DWORD kSelectScriptHelpContext = 2;

void RegisterSelectScriptTemplate() {
  using win32::DialogItemTemplate;
  using Dlg = CSelectScriptForDownloadSession;
  constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  win32::DialogTemplate dialog;
  dialog.cx = 375;
  dialog.cy = 140;
  dialog.items = {
      DialogItemTemplate{Dlg::kListId, WC_LISTVIEW, u"",
                         WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS |
                             LVS_NOSORTHEADER,
                         0, 7, 7, 361, 104},
      DialogItemTemplate{IDOK, u"Button", u"", kButton | BS_DEFPUSHBUTTON, 0, 60, 118, 80, 14},
      DialogItemTemplate{Dlg::kAddScriptId, u"Button", u"", kButton, 0, 148, 118, 80, 14},
      DialogItemTemplate{IDCANCEL, u"Button", u"", kButton, 0, 236, 118, 80, 14},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(Dlg::IDD), std::move(dialog));
}

void WarnScriptChoice(HWND owner, const CString& text) { ShowAppMessage(owner, text, MB_OK | MB_ICONWARNING); }

CString ScriptsFolder() { return g_strDataRoot + _T("\\Scripts"); }

// The steps of one activity of a script, by step number; false after a
// database failure.
bool OpenActivitySteps(CRecStep& steps, int activity) {
  CString query;
  query.Format(_T("SELECT * FROM Step WHERE ActivityNumber = %d ORDER BY StepNumber"), activity);
  try {
    return steps.Open(CADORecordset::openQuery, query, true);
  } catch (CADOException* error) {
    error->Delete();
    return false;
  }
}

}  // namespace

BEGIN_MESSAGE_MAP(CSelectScriptForDownloadSession, CReviewListDialog)
  ON_BN_CLICKED(CSelectScriptForDownloadSession::kAddScriptId, &CSelectScriptForDownloadSession::OnAddScript)
  ON_NOTIFY(NM_DBLCLK, CSelectScriptForDownloadSession::kListId, &CSelectScriptForDownloadSession::OnListDoubleClick)
END_MESSAGE_MAP()

CSelectScriptForDownloadSession::CSelectScriptForDownloadSession(CWnd* parent, int opener, TDownloadOutline& outline)
    : CReviewListDialog(IDD, parent, kSelectScriptHelpContext), m_nOpener(opener), m_outline(outline) {
  static const bool registered = (RegisterSelectScriptTemplate(), true);
  (void)registered;
}

// The upgrade notice that OK arms is for the chosen script and what the
// opener reads of it while this dialog lives; a file opened later on an
// unrelated road is upgraded without asking.
CSelectScriptForDownloadSession::~CSelectScriptForDownloadSession() { g_bSessionStartPending = false; }

void CSelectScriptForDownloadSession::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kListId, m_list);
}

BOOL CSelectScriptForDownloadSession::OnInitDialog() {
  CReviewListDialog::OnInitDialog();
  SetWindowText(LoadLangString(2027));
  SetDlgItemText(kAddScriptId, LoadLangString(2011));
  SetDlgItemText(IDOK, LoadLangString(1002));
  SetDlgItemText(IDCANCEL, LoadLangString(1003));
  const bool names = GlobalOptions.ShowFileNames != 0;
  PrepareList(m_list);
  m_list.InsertColumn(0, LoadLangString(1025), LVCFMT_LEFT, names ? 260 : 520);
  m_list.InsertColumn(1, LoadLangString(186), LVCFMT_LEFT, names ? 260 : 0);
  if (!FillScriptList()) EndDialog(kNoMatchingScript);
  return TRUE;
}

// Lists the matching scripts in the order the folder gives them; outdated
// scripts are reported, not upgraded, while the list fills.
bool CSelectScriptForDownloadSession::FillScriptList() {
  const CFillingFileList filling;
  ForEachFolderEntry(ScriptsFolder(), [&](const CString& name, bool isFolder) {
    if (isFolder || name.GetLength() <= 4 || name.Right(4).CompareNoCase(_T(".prt")) != 0) return;
    CADODatabase script;
    if (!OpenDataFile(script, ScriptsFolder() + _T("\\") + name)) {
      WarnScriptChoice(m_hWnd, LoadLangString(189) + name);
      return;
    }
    CString description;
    {
      CRecProtocol protocol(&script, false);
      if (!CADORecordset::OpenTableChecked(&protocol, true)) return;
      const bool candidate = protocol.GetRecordCount() == 1 &&
                             protocol.ChannelSet == Program().m_strCurrentChannelSetFile &&
                             protocol.NumberOfActivities == static_cast<int>(m_outline.Activities.size());
      description = protocol.Description;
      protocol.Close();
      if (!candidate) return;
    }
    if (!ScriptMatches(script, name)) return;
    const int row = m_list.InsertItem(m_list.GetItemCount(), description);
    m_list.SetItemText(row, 1, name);
  });
  return m_list.GetItemCount() > 0;
}

// The script's activities numbered from 1 and their steps are the
// session's, one for one; its screens are all plain screens.
bool CSelectScriptForDownloadSession::ScriptMatches(CADODatabase& script, const CString& name) {
  CRecActivity activities(&script);
  try {
    activities.Open(CADORecordset::openQuery,
                    _T("SELECT * FROM Activity WHERE ActivityNumber > 0 ORDER BY ActivityNumber"), true);
  } catch (CADOException* error) {
    error->Delete();
    ReportOutdatedDataFile(m_hWnd, name);
    return false;
  }
  if (activities.GetRecordCount() != static_cast<long>(m_outline.Activities.size())) return false;
  size_t nextStep = 0;
  for (const TDownloadActivity& activity : m_outline.Activities) {
    if (activities.IsEOF() || activities.ActivityNumber != activity.ActivityNumber ||
        activities.NumberOfSteps != activity.NumberOfSteps)
      return false;
    CRecStep steps(&script);
    if (!OpenActivitySteps(steps, activity.ActivityNumber)) {
      ReportOutdatedDataFile(m_hWnd, name);
      return false;
    }
    if (steps.IsEOF()) return false;
    for (int i = 0; i < activity.NumberOfSteps; ++i, steps.MoveNext()) {
      if (steps.IsEOF() || nextStep >= m_outline.Steps.size() || steps.ScreenType != 0 ||
          steps.StepNumber != m_outline.Steps[nextStep++].StepNumber)
        return false;
    }
    activities.MoveNext();
  }
  return true;
}

void CSelectScriptForDownloadSession::OnOK() {
  const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
  if (row < 0) {
    WarnScriptChoice(m_hWnd, LoadLangString(195));
    return;
  }
  g_bSessionStartPending = true;
  Program().m_strCurrentScriptFile = m_list.GetItemText(row, 1);
  if (ReadChosenScreens(Program().m_strCurrentScriptFile)) EndDialog(IDOK);
}

// The chosen script's screens, in activity and step order, into the
// outline's steps.
bool CSelectScriptForDownloadSession::ReadChosenScreens(const CString& name) {
  CADODatabase script;
  if (!OpenDataFile(script, ScriptsFolder() + _T("\\") + name)) {
    WarnScriptChoice(m_hWnd, LoadLangString(189) + name);
    return false;
  }
  CRecStep steps(&script);
  try {
    steps.Open(CADORecordset::openQuery,
               _T("SELECT * FROM Step WHERE ActivityNumber > 0 ORDER BY ActivityNumber, StepNumber"), true);
  } catch (CADOException* error) {
    error->Delete();
    ReportOutdatedDataFile(m_hWnd, name);
    return false;
  }
  for (TDownloadStep& step : m_outline.Steps) {
    if (steps.IsEOF()) break;
    step.ScreenFileName = steps.InstrumentScreen;
    steps.MoveNext();
  }
  return true;
}

void CSelectScriptForDownloadSession::OnAddScript() {
  m_bAddScript = true;
  EndDialog(IDCANCEL);
}

void CSelectScriptForDownloadSession::OnListDoubleClick(NMHDR*, LRESULT* result) {
  *result = 0;
  if (m_list.GetNextItem(-1, LVNI_SELECTED) >= 0) OnOK();
}
