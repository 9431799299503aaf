/*
 * Lets the user set the text file name, the header option and the workbook for spreadsheet
 * exports. Opening runs SetControlTexts and then LoadOptions, which fills the workbook list, reads
 * the session's row in session mode and puts the values into the controls. OnOK takes the way
 * back: it reads the controls, checks and normalises the name, and in session mode writes the row
 * through ChangeSessionSettings before it closes. The header flag and the export code page are
 * program-wide variables that this dialog changes directly, outside the session's file.
 */
#include "export/CExcelExportOptions.h"

#include "datafiles/DataFileCheck.h"
#include "datafiles/ExportTextWriter.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "db/CADOException.h"
#include "db/SettingsRecords.h"
#include "mfc/CDataExchange.h"
#include "win32/DialogTemplate.h"
#include "win32/FileFind.h"
#include "win32/HtmlHelp.h"

namespace {

constexpr DWORD kExcelExportOptionsHelpContext = 129;
constexpr int kMaxNameLength = 255;

// The texts stay empty here because SetControlTexts loads them in the program's language. The
// registration uses the same IDD that the constructor hands to CDialog, so it has to happen before
// the dialog is created.
void RegisterExcelExportOptionsTemplate() {
  using win32::DialogItemTemplate;
  using Dlg = CExcelExportOptions;
  win32::DialogTemplate dialog;
  dialog.cx = 290;
  dialog.cy = 180;
  constexpr DWORD kCheck = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
  dialog.items = {
      DialogItemTemplate{Dlg::kHeaderBox, u"Button", u"", kCheck, 0, 14, 10, 260, 12},
      DialogItemTemplate{Dlg::kExcelGroup, u"Button", u"", WS_VISIBLE | BS_GROUPBOX, 0, 7, 28, 276, 86},
      DialogItemTemplate{Dlg::kAutoLaunchBox, u"Button", u"", kCheck, 0, 14, 40, 260, 12},
      DialogItemTemplate{Dlg::kFileNameLabel, u"Static", u"", WS_VISIBLE | SS_LEFT, 0, 14, 56, 260, 8},
      DialogItemTemplate{Dlg::kFileNameEdit, u"Edit", u"", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0,
                         14, 66, 260, 13},
      DialogItemTemplate{Dlg::kWorkbookLabel, u"Static", u"", WS_VISIBLE | SS_LEFT, 0, 14, 84, 260, 8},
      DialogItemTemplate{Dlg::kWorkbookList, u"ComboBox", u"",
                         WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_SORT, 0, 14, 94, 260, 80},
      DialogItemTemplate{Dlg::kEncodingNotice, u"Static", u"", WS_VISIBLE | SS_LEFT, 0, 7, 120, 276, 32},
      DialogItemTemplate{IDOK, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 70, 159, 50, 14},
      DialogItemTemplate{IDCANCEL, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 170, 159, 50, 14},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(Dlg::IDD), std::move(dialog));
}

// The text naming the export encoding; an encoding the exports do not
// offer goes back to the system's page.
int EncodingText() {
  // 1200 is Windows' code page number for UTF-16 and 65001 the one for UTF-8. Another value, such
  // as 1252, is replaced by 0 in the program-wide setting itself, so merely opening the dialog
  // changes it for later exports too.
  switch (g_nExportCodePage) {
    case 1200:
      return 703;
    case 65001:
      return 702;
    default:
      g_nExportCodePage = 0;
      return 696;
  }
}

}  // namespace

BEGIN_MESSAGE_MAP(CExcelExportOptions, CDialog)
  ON_BN_CLICKED(CExcelExportOptions::kAutoLaunchBox, &CExcelExportOptions::OnAutoLaunchClicked)
  ON_MESSAGE(WM_HELP, &CExcelExportOptions::OnHelpRequest)
END_MESSAGE_MAP()

CExcelExportOptions::CExcelExportOptions(bool favouriteMode, CWnd* parent)
    : CDialog(IDD, parent), m_bFavouriteMode(favouriteMode) {
  // The static runs the registration at the first construction and skips it for later dialogs.
  static const bool registered = (RegisterExcelExportOptionsTemplate(), true);
  (void)registered;
}

// Each length check has to follow directly after the exchange of its own control. The header box
// is missing here because it belongs to a program-wide flag, which OnOK and LoadOptions handle
// themselves.
void CExcelExportOptions::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Check(pDX, kAutoLaunchBox, m_nAutoLaunch);
  DDX_CBString(pDX, kWorkbookList, m_strWorkbook);
  DDV_MaxChars(pDX, m_strWorkbook, kMaxNameLength);
  DDX_Text(pDX, kFileNameEdit, m_strExportFileName);
  DDV_MaxChars(pDX, m_strExportFileName, kMaxNameLength);
}

// Client 12 and session 7 give "Clients\12\Sess0007\Settings.dat" under the data root.
CString CExcelExportOptions::SessionSettingsPath() const {
  CString path;
  path.Format(_T("%s\\Clients\\%d\\Sess%04d\\Settings.dat"), g_strDataRoot.GetString(), g_nCurrentClientID,
              g_nCurrentSessionID);
  return path;
}

BOOL CExcelExportOptions::OnInitDialog() {
  CDialog::OnInitDialog();
  SetControlTexts();
  // LoadOptions has already told the user what failed. The 0 is neither IDOK nor IDCANCEL, so a
  // caller testing for IDOK takes nothing over.
  if (!LoadOptions()) {
    EndDialog(0);
    return TRUE;
  }
  return TRUE;
}

void CExcelExportOptions::SetControlTexts() {
  SetWindowText(LoadLangString(2231));
  SetDlgItemText(IDOK, LoadLangString(1002));
  SetDlgItemText(IDCANCEL, LoadLangString(1003));
  SetDlgItemText(kHeaderBox, LoadLangString(809));
  SetDlgItemText(kExcelGroup, LoadLangString(2231));
  SetDlgItemText(kAutoLaunchBox, LoadLangString(2233));
  SetDlgItemText(kFileNameLabel, LoadLangString(2234));
  SetDlgItemText(kWorkbookLabel, LoadLangString(2235));
  SetDlgItemText(kEncodingNotice,
                 FormatMessageText(LoadLangString(550), {LoadLangString(EncodingText()), LoadLangString(701)}));
}

void CExcelExportOptions::FillWorkbookList() {
  const HWND list = GetDlgItem(kWorkbookList)->m_hWnd;
  ::SendMessage(list, CB_RESETCONTENT, 0, 0);
  WIN32_FIND_DATA found{};
  // The pattern takes .xls as well as longer endings such as .xlsx and .xlsm.
  const HANDLE search = FindFirstFile(g_strDataRoot + _T("\\ExcelReports\\*.xls*"), &found);
  // No match and a missing folder both end here with an empty list, which LoadOptions reports.
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    // A folder whose name fits the pattern is no workbook.
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
      ::SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(found.cFileName));
  } while (FindNextFile(search, &found));
  FindClose(search);
}

// Disabling also drops the selection, so the next UpdateData reads an empty workbook name and OK
// stores none. Enabling does not bring the old selection back.
void CExcelExportOptions::EnableWorkbookList(bool enable) {
  CWnd* list = GetDlgItem(kWorkbookList);
  if (!enable) list->SendMessage(CB_SETCURSEL, WPARAM(-1), 0);
  list->EnableWindow(enable ? TRUE : FALSE);
}

// Runs after the base class has already exchanged data with the still unset members, so the loaded
// values are put into the controls one by one here. False means that a message was shown and the
// dialog has to close.
bool CExcelExportOptions::LoadOptions() {
  FillWorkbookList();
  if (GetDlgItem(kWorkbookList)->SendMessage(CB_GETCOUNT, 0, 0) <= 0) {
    GetDlgItem(kAutoLaunchBox)->EnableWindow(FALSE);
    ShowWarningMessageId(m_hWnd, 293);
  }
  if (!m_bFavouriteMode) {
    CADODatabase database;
    if (!OpenDataFile(database, SessionSettingsPath())) {
      ShowAppMessage(m_hWnd, LoadLangString(189) + _T("Settings.dat"), MB_OK | MB_ICONWARNING);
      return false;
    }
    CRecSessionSettings row(&database);
    try {
      // Opened for reading, unlike in ChangeSessionSettings, which passes false.
      row.Open(CADORecordset::openTable, nullptr, true);
    } catch (CADOException* e) {
      // The exception arrives by pointer and the catcher owns it, hence the Delete.
      e->Delete();
      ReportOutdatedDataFile(m_hWnd, _T("Settings.dat"));
      return false;
    }
    // A row without an export file name leaves the options as they are.
    if (!row.IsEOF() && !row.ExportFileName.IsEmpty()) {
      m_strExportFileName = row.ExportFileName;
      m_nAutoLaunch = row.AutoExcelLaunch ? 1 : 0;
      // A workbook name stored without the launch option is ignored.
      if (m_nAutoLaunch != 0) m_strWorkbook = row.ExcelFileName;
    }
    row.Close();
  }
  CheckDlgButton(kHeaderBox, g_bExportHeader ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kAutoLaunchBox, m_nAutoLaunch != 0 ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemText(kFileNameEdit, m_strExportFileName);
  const bool launch = m_nAutoLaunch != 0;
  // CB_SELECTSTRING compares the beginning of the entries and ignores case. If the stored workbook
  // has gone from the folder, nothing is selected and OK asks for one.
  if (launch)
    GetDlgItem(kWorkbookList)->SendMessage(CB_SELECTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(m_strWorkbook.GetString()));
  EnableWorkbookList(launch);
  // With an export name present the launch box works even when no workbook was found, so a stored
  // launch option can still be switched off.
  if (!m_strExportFileName.IsEmpty()) {
    GetDlgItem(kAutoLaunchBox)->EnableWindow(TRUE);
    GetDlgItem(kFileNameEdit)->EnableWindow(TRUE);
  }
  return true;
}

// Reads the typed texts into the members first. Unticking then clears only the list's selection;
// m_strWorkbook follows at the next UpdateData.
void CExcelExportOptions::OnAutoLaunchClicked() {
  UpdateData(TRUE);
  EnableWorkbookList(IsDlgButtonChecked(kAutoLaunchBox) == BST_CHECKED);
}

// Cuts at the first dot: "data" becomes "data.txt", "data.csv" also "data.txt", and "a.b.c"
// becomes "a.txt". The percent sign is refused along with the characters Windows forbids, and a
// refused name is left unchanged.
bool CExcelExportOptions::NormaliseExportFileName(CString& name) {
  if (name.FindOneOf(_T("\\/:*?\"<>%|")) >= 0) return false;
  const int dot = name.Find(_T('.'));
  name = dot < 0 ? name + _T(".txt") : name.Left(dot + 1) + _T("txt");
  return true;
}

// The edit runs between opening the table and Update inside one try block, so a database failure
// in any of these steps ends in the same message and false.
template <class Change>
bool CExcelExportOptions::ChangeSessionSettings(bool add, Change&& change) {
  CADODatabase database;
  if (!OpenDataFile(database, SessionSettingsPath())) {
    ShowAppMessage(m_hWnd, LoadLangString(189) + _T("Settings.dat"), MB_OK | MB_ICONWARNING);
    return false;
  }
  CRecSessionSettings row(&database);
  try {
    row.Open(CADORecordset::openTable, nullptr, false);
    // Nothing stored and nothing to add counts as success, so clearing a session that has no
    // options creates no row.
    if (row.IsEOF() && !add) return true;
    // AddNew has to come before the edit, which then fills the new row instead of a stored one.
    if (row.IsEOF()) row.AddNew();
    change(row);
    row.Update();
  } catch (CADOException* e) {
    e->Delete();
    ReportOutdatedDataFile(m_hWnd, _T("Settings.dat"));
    return false;
  }
  row.Close();
  return true;
}

void CExcelExportOptions::OnOK() {
  // UpdateData fails when a text is longer than allowed; the dialog then stays open.
  if (!UpdateData(TRUE)) return;
  // The header option is taken before any check: it stays even when the
  // dialog then stays open or is cancelled.
  g_bExportHeader = IsDlgButtonChecked(kHeaderBox) == BST_CHECKED;
  // Trimmed before the check for emptiness, so a name of blanks counts as no name.
  m_strExportFileName.Trim();
  const bool launch = IsDlgButtonChecked(kAutoLaunchBox) == BST_CHECKED;
  if (m_strExportFileName.IsEmpty()) {
    if (launch) {
      ShowWarningMessageId(m_hWnd, 2242);
      return;
    }
    // Session mode without a name clears the session's options.
    if (!m_bFavouriteMode) {
      // Passing false leaves a session without a row untouched. Success closes with IDCANCEL,
      // which tells the caller that there are no options to use; after a failure the dialog stays
      // open. Favourite mode goes on instead and returns the empty name with IDOK.
      const bool cleared = ChangeSessionSettings(false, [](CRecSessionSettings& row) {
        row.ExportFileName.Empty();
        row.ExcelFileName.Empty();
        row.AutoExcelLaunch = FALSE;
      });
      if (cleared) EndDialog(IDCANCEL);
      return;
    }
  } else {
    if (!NormaliseExportFileName(m_strExportFileName)) {
      ShowWarningMessageId(m_hWnd, 2241);
      return;
    }
    // Shows the normalised name, which matters when the workbook check below keeps the dialog
    // open.
    SetDlgItemText(kFileNameEdit, m_strExportFileName);
  }
  m_nAutoLaunch = launch ? 1 : 0;
  // The name comes from the UpdateData at the top and is empty when no row is selected.
  if (launch && m_strWorkbook.IsEmpty()) {
    ShowWarningMessageId(m_hWnd, 2243);
    return;
  }
  // Stored before closing: if writing fails, the message has been shown and the user's input is
  // still there for another try.
  if (!m_bFavouriteMode && !ChangeSessionSettings(true, [this](CRecSessionSettings& row) {
        row.AutoExcelLaunch = m_nAutoLaunch != 0 ? TRUE : FALSE;
        row.ExcelFileName = m_strWorkbook;
        row.ExportFileName = m_strExportFileName;
      }))
    return;
  EndDialog(IDOK);
}

LRESULT CExcelExportOptions::OnHelpRequest(WPARAM, LPARAM lParam) {
  const auto* info = reinterpret_cast<const HELPINFO*>(lParam);
  // Answers help requests for windows and controls, not those for menu items.
  if (info != nullptr && info->iContextType == HELPINFO_WINDOW)
    HtmlHelp(m_hWnd, g_strHelpFilePath, HH_HELP_CONTEXT, kExcelExportOptionsHelpContext);
  return TRUE;
}
