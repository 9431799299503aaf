/*
 * Offers the kinds of session export in a list and prepares what the chosen kind needs. The
 * constructor resets shared flags, OnInitDialog fills the list and the captions, and the change
 * handlers show or hide controls to suit the selected row. Another channel set or script can be
 * chosen on the way, which moves the program's current file names along. OnOK takes the kind from
 * the selected row and, for statistics, reads the file names through TakeStatisticsNames before it
 * sets the code page. Results are left partly in public members and partly in globals such as
 * g_bExportHeader and g_nExportCodePage.
 */
#include "review/CSelectExportType.h"

#include "datafiles/ChannelSetInspections.h"
#include "datafiles/ExportTextWriter.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionFolders.h"
#include "datafiles/SessionValues.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionValues.h"
#include "mfc/CDataExchange.h"
#include "review/SessionComponentChoice.h"
#include "datafiles/SessionEventFiles.h"
#include "datafiles/GlobalOptions.h"
#include "win32/DialogTemplate.h"
#include "datafiles/Folders.h"
#include "win32/FileApi.h"
#include "datafiles/DataFileCheck.h"
#include "db/ScriptRecords.h"
#include "db/SettingsRecords.h"
#include "dialogs/DialogParts.h"

namespace {

// Captions stay empty here because OnInitDialog and FillTypes load them in the program's language.
void RegisterSelectExportTypeTemplate() {
  using win32::DialogItemTemplate;
  using Dlg = CSelectExportType;
  win32::DialogTemplate dialog;
  dialog.cx = 250;
  dialog.cy = 214;
  constexpr DWORD kCheck = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
  // The list box has no sort style, which matters because OnTypeChange takes a row's index as its
  // kind. Items without WS_VISIBLE start hidden and appear through ShowControl. WS_GROUP on the
  // first radio button starts the group in which DDX_Radio counts, so the standard format is 0 and
  // the second format 1.
  dialog.items = {
      DialogItemTemplate{Dlg::kTypeList, u"ListBox", u"",
                         WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 0, 7, 7, 236, 66},
      DialogItemTemplate{Dlg::kFormatGroup, u"Button", u"", BS_GROUPBOX, 0, 7, 78, 236, 24},
      DialogItemTemplate{Dlg::kStandardFormat, u"Button", u"", BS_AUTORADIOBUTTON | WS_GROUP, 0, 14, 88, 100, 10},
      DialogItemTemplate{Dlg::kSecondFormat, u"Button", u"", BS_AUTORADIOBUTTON, 0, 124, 88, 100, 10},
      DialogItemTemplate{Dlg::kExportHeader, u"Button", u"", WS_TABSTOP | BS_AUTOCHECKBOX, 0, 7, 106, 236, 10},
      DialogItemTemplate{Dlg::kEditSettings, u"Button", u"", kCheck, 0, 7, 120, 236, 10},
      DialogItemTemplate{Dlg::kSelectSettings, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 7, 134, 140, 14},
      DialogItemTemplate{Dlg::kChosenLabel, u"Static", u"", SS_LEFT, 0, 152, 137, 40, 8},
      DialogItemTemplate{Dlg::kChosenName, u"Static", u"", SS_LEFT, 0, 194, 137, 50, 8},
      DialogItemTemplate{Dlg::kEncodingText, u"Static", u"", WS_VISIBLE | SS_LEFT, 0, 7, 154, 236, 34},
      DialogItemTemplate{IDOK, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 60, 193, 60, 14},
      DialogItemTemplate{IDCANCEL, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 130, 193, 60, 14},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(Dlg::IDD), std::move(dialog));
}

// The name of a text-export code page as the preferences show it.
int CodePageNameText(int codePage) {
  // The three cases are the Windows identifiers of UTF-8, big-endian UTF-16 and little-endian
  // UTF-16; every other code page shares text 696.
  switch (codePage) {
    case 65001: return 702;
    case 1201: return 704;
    case 1200: return 703;
    default: return 696;
  }
}

// The export and workbook names of a session's settings or of a script, as
// their row keeps them. A name that would leave the "ExcelReports" folder
// (a separator, a drive or "..") is taken as no name.
struct ExportNames {
  CString exportFile;
  CString excelFile;
  bool autoLaunch = false;
};

// An empty name passes. "report.txt" passes too, while "sub\report.txt" and "C:report.txt" fail,
// and so does "a..b.txt", because two dots in a row are refused anywhere in the name.
bool IsPlainName(const CString& name) {
  return name.FindOneOf(_T("\\/:")) < 0 && name.Find(_T("..")) < 0;
}

// Serves both the session settings row and the script row, which carry these three fields under
// the same names. Callers cannot tell a refused name from a missing one: both arrive empty.
template <class Row>
ExportNames NamesOf(const Row& row) {
  ExportNames names;
  names.exportFile = IsPlainName(row.ExportFileName) ? CString(row.ExportFileName) : CString();
  names.excelFile = IsPlainName(row.ExcelFileName) ? CString(row.ExcelFileName) : CString();
  names.autoLaunch = row.AutoExcelLaunch == 1;
  return names;
}

// Reads the first row of the table of `Row` in the data file; false when
// the file or its row cannot be read. A session or script without the file
// simply names nothing.
template <class Row, class... Extra>
bool ReadFirstRow(const CString& path, ExportNames& names, Extra... extra) {
  // On false the caller's names are left as they were, since they are assigned only after a row
  // was found.
  CADODatabase file;
  if (!FileExists(path) || !OpenDataFile(file, path)) return false;
  bool read = false;
  try {
    // The extra arguments go on to the row's constructor: CRecProtocol is given one more flag,
    // CRecSessionSettings none.
    Row row(&file, extra...);
    if (row.OpenTable(CADORecordset::openTable, true) && !row.IsEOF()) {
      names = NamesOf(row);
      read = true;
    }
    row.Close();
  } catch (CADOException* e) {
    // A database error ends only the reading. Control still reaches the Close below, and the
    // result stays false unless the names had already been taken.
    e->Delete();
  }
  file.Close();
  return read;
}

CString SessionSettingsPath() { return CurrentSessionFolder() + _T("\\Settings.dat"); }
// Built from the current script name at each call, so a script chosen while the dialog is open is
// the one read and updated at OK.
CString ScriptPath() { return g_strDataRoot + _T("\\Scripts\\") + Program().m_strCurrentScriptFile; }

// A script whose format is chosen at export time ([ExportType] 2) keeps the
// choice made here, with the header setting, once an export file is named.
void StoreScriptFormat(int format) {
  CADODatabase file;
  if (!OpenDataFile(file, ScriptPath())) return;
  try {
    CRecProtocol row(&file, false);
    // The type is checked in the file itself, so a script with a fixed format is left alone. With
    // format 1 a stored 2 becomes 1; at the next export the row holds 1 and this condition fails.
    if (row.OpenTable(CADORecordset::openTable, false) && !row.IsEOF() && row.ExportType == 2) {
      row.Edit();
      // Relies on TakeStatisticsNames having copied the check box into g_bExportHeader before the
      // script is updated.
      row.ExportHeader = short(g_bExportHeader ? 1 : 0);
      row.ExportType = short(format == 1 ? 1 : 0);
      row.Update();
    }
    row.Close();
  } catch (CADOException* e) {
    e->Delete();
  }
  file.Close();
}

}  // namespace

bool CSelectExportType::IsPlainFileName(const CString& name) { return IsPlainName(name); }

// A double click on a row runs OnOK directly and so counts as confirming that row.
BEGIN_MESSAGE_MAP(CSelectExportType, CDialog)
  ON_LBN_DBLCLK(CSelectExportType::kTypeList, &CSelectExportType::OnOK)
  ON_LBN_SELCHANGE(CSelectExportType::kTypeList, &CSelectExportType::OnTypeChange)
  ON_BN_CLICKED(CSelectExportType::kSelectSettings, &CSelectExportType::OnSelectSettings)
  ON_BN_CLICKED(CSelectExportType::kStandardFormat, &CSelectExportType::OnStandardFormat)
  ON_BN_CLICKED(CSelectExportType::kSecondFormat, &CSelectExportType::OnSecondFormat)
  ON_MESSAGE(WM_HELP, &CSelectExportType::OnHelpRequest)
END_MESSAGE_MAP()

CSelectExportType::CSelectExportType(bool openDisplaySessions, CWnd* parent)
    : CDialog(IDD, parent), m_bOpenDisplaySessions(openDisplaySessions) {
  // The static initialiser runs once per program run, at the first construction, so the template
  // is registered before DoModal looks for it.
  static const bool registered = (RegisterSelectExportTypeTemplate(), true);
  (void)registered;
  // Starts false so that a later true means a choice made in this dialog; OnSelectSettings raises
  // it.
  g_bWorkingSettingsChanged = false;
  // An export applies each session's stored changes, whatever an earlier
  // review set froze.
  acq::Acquisition().m_values.settingsFrozen = false;
}

void CSelectExportType::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kTypeList, m_lstTypes);
  DDX_Radio(pDX, kStandardFormat, m_nStatisticsFormat);
}

BOOL CSelectExportType::OnInitDialog() {
  // The base call runs DoDataExchange, which attaches m_lstTypes; FillTypes needs that.
  CDialog::OnInitDialog();
  InspectChannelSetFeatures(m_hWnd, nullptr, nullptr, nullptr, nullptr, nullptr);
  m_strChannelSet = Program().m_strCurrentChannelSetFile;
  CheckDlgButton(kExportHeader, g_bExportHeader ? BST_CHECKED : BST_UNCHECKED);
  // Names are looked up for a single session only. With several, m_bExcelExport stays false and
  // the text export code page applies.
  if (m_nSelectedSessionCount == 1) {
    ExportNames names;
    const bool read = m_bOpenDisplaySessions ? ReadFirstRow<CRecSessionSettings>(SessionSettingsPath(), names)
                                             : ReadFirstRow<CRecProtocol>(ScriptPath(), names, false);
    m_bExcelExport = read && !names.exportFile.IsEmpty();
  }
  SetWindowText(LoadLangString(802));
  const std::pair<int, int> texts[] = {{kExportHeader, 809}, {kFormatGroup, 813}, {kStandardFormat, 812},
                                       {kSecondFormat, 811}, {kEditSettings, 2302}, {kChosenLabel, 964},
                                       {IDOK, 1002},         {IDCANCEL, 1003}};
  for (const auto& [id, text] : texts) SetDlgItemText(id, LoadLangString(text));
  SetDlgItemText(kSelectSettings, LoadLangString(m_bOpenDisplaySessions ? 750 : 2027));
  FillTypes();
  // SetCurSel sends no change notification, so OnTypeChange does not run and the kind is set by
  // hand for UpdateEncodingText below. The statistics format controls stay hidden as a result.
  if (m_nPreselectedType == kStatistics) {
    m_lstTypes.SetCurSel(kStatistics);
    m_nExportType = kStatistics;
  }
  UpdateEncodingText();
  // Recorded setting changes that drive the session keep its channel set.
  acq::Acquisition().m_values.applyRecordedChanges =
      g_bODMultiSetting && FileExists(CurrentSessionFolder() + _T("\\") + kMultiSettingsFileName);
  if (acq::Acquisition().m_values.applyRecordedChanges) {
    GetDlgItem(kSelectSettings)->EnableWindow(FALSE);
    ShowControl(kEditSettings, false);
  }
  // The settings can be edited for one session at a time, and only where there are some to edit.
  if (!g_bHasEditableSettings || m_nSelectedSessionCount > 1) GetDlgItem(kEditSettings)->EnableWindow(FALSE);
  if (!m_bOpenDisplaySessions) m_strScript = Program().m_strCurrentScriptFile;
  return TRUE;
}

// The order of adding is the numbering of the kinds: five rows get the indexes 0 to 4, and the
// visual stimuli, present only with an AVSync.dat, get 5. A new kind must go where its index
// equals its number.
void CSelectExportType::FillTypes() {
  const std::pair<int, int> kinds[] = {{kChannelData, 803}, {kEventAverage, 804}, {kStatistics, 367},
                                       {kIntervals, 866},   {kReactionTime, 2167}};
  for (const auto& [kind, text] : kinds) m_lstTypes.SetItemData(m_lstTypes.AddString(LoadLangString(text)), DWORD_PTR(kind));
  if (FileExists(CurrentSessionFolder() + _T("\\AVSync.dat")))
    m_lstTypes.SetItemData(m_lstTypes.AddString(LoadLangString(2744)), DWORD_PTR(kVisualStimuli));
}

void CSelectExportType::ShowControl(int id, bool show) { GetDlgItem(id)->ShowWindow(show ? SW_SHOW : SW_HIDE); }

// The workbook code page needs both the statistics kind and an export file named by the session or
// script.
bool CSelectExportType::ExcelReportEncoding() const { return m_nExportType == kStatistics && m_bExcelExport; }

// Fills text 550 with the code page's name and with the use it is for. For channel data with
// FileTextFormat 65001 these are texts 702 and 697.
void CSelectExportType::UpdateEncodingText() {
  const bool excel = ExcelReportEncoding();
  const int codePage = excel ? GlobalOptions.Excel_Export_Code_Page : GlobalOptions.FileTextFormat;
  const CString text = FormatMessageText(LoadLangString(550), {LoadLangString(CodePageNameText(codePage)),
                                                               LoadLangString(excel ? 701 : 697)});
  SetDlgItemText(kEncodingText, text);
}

// The header box goes with the standard format only: the evaluation table
// has a fixed head.
void CSelectExportType::ShowStatisticsFormat(bool show) {
  for (int id : {kFormatGroup, kStandardFormat, kSecondFormat}) ShowControl(id, show);
  // With the evaluation table chosen the box is already hidden and must stay so, hence no change
  // in either direction. The test reads m_nStatisticsFormat, so OnTypeChange calls UpdateData
  // first.
  if (m_nStatisticsFormat != 1) ShowControl(kExportHeader, show);
}

// Returns the controls to their common state first and then adds what the new row needs, so
// nothing is left over from the row selected before.
void CSelectExportType::OnTypeChange() {
  UpdateData(TRUE);
  m_nExportType = m_lstTypes.GetCurSel();
  ShowStatisticsFormat(false);
  // Undoes the caption that the visual stimuli row puts on this box.
  SetDlgItemText(kEditSettings, LoadLangString(2302));
  ShowControl(kSelectSettings, true);
  // When the caller preselected statistics, the format and header choice is not offered.
  if (m_nExportType == kStatistics && m_nPreselectedType != kStatistics) {
    // The box is loaded from the global again, so a tick that was not confirmed with OK is lost
    // when the row changes.
    CheckDlgButton(kExportHeader, g_bExportHeader ? BST_CHECKED : BST_UNCHECKED);
    if (acq::Acquisition().m_values.applyRecordedChanges)
      ShowControl(kExportHeader, true);
    else
      ShowStatisticsFormat(true);
  }
  if (m_nExportType == kVisualStimuli) {
    // The settings box stands in for the header choice of this export.
    SetDlgItemText(kEditSettings, LoadLangString(809));
    CheckDlgButton(kEditSettings, g_bExportHeader ? BST_CHECKED : BST_UNCHECKED);
    ShowControl(kEditSettings, true);
    ShowControl(kSelectSettings, false);
  }
  UpdateEncodingText();
}

// The two radio handlers change visibility only; m_nStatisticsFormat follows at the next
// UpdateData(TRUE).
void CSelectExportType::OnStandardFormat() { ShowControl(kExportHeader, true); }

void CSelectExportType::OnSecondFormat() { ShowControl(kExportHeader, false); }

LRESULT CSelectExportType::OnHelpRequest(WPARAM, LPARAM lParam) { return OpenHelpTopic(m_hWnd, lParam, kHelpContext); }

// Besides showing the name it sets m_bSettingsChanged, which tells the caller after IDOK that a
// channel set or script was replaced.
void CSelectExportType::ShowChosenName(const CString& name) {
  SetDlgItemText(kChosenName, name);
  ShowControl(kChosenName, true);
  ShowControl(kChosenLabel, true);
  m_bSettingsChanged = true;
}

// Sessions without a script choose a channel set, the others a script. Both choosers are followed
// by a fresh look at the program's current file names, which this dialog then shows.
void CSelectExportType::OnSelectSettings() {
  UpdateData(TRUE);
  if (m_bOpenDisplaySessions) {
    if (ChooseSessionChannelSet(this, m_strChannelSet) != ComponentChoice::kChosen) return;
    g_bWorkingSettingsChanged = true;
    m_strChannelSet = Program().m_strCurrentChannelSetFile;
    ShowChosenName(m_strChannelSet);
  } else {
    bool settingsRebuilt = false;
    switch (ChooseSessionScript(this, m_strChannelSet, m_strScript, settingsRebuilt)) {
      // Cancelling copies the session's own Protocol.dat over the one in the data root; the FALSE
      // lets CopyFile overwrite it.
      case ComponentChoice::kCancelled:
        // The script choice worked on the working script copy.
        CopyFile(CurrentSessionFolder() + _T("\\Protocol.dat"), g_strDataRoot + _T("\\Protocol.dat"), FALSE);
        return;
      case ComponentChoice::kUnchanged:
        return;
      case ComponentChoice::kChosen:
        break;
    }
    // A new script does not always rebuild the session's settings, so the flag is raised only when
    // that happened, unlike a new channel set, which always raises it.
    if (settingsRebuilt) g_bWorkingSettingsChanged = true;
    m_strChannelSet = Program().m_strCurrentChannelSetFile;
    m_strScript = Program().m_strCurrentScriptFile;
    ShowChosenName(m_strScript);
  }
  UpdateData(FALSE);
}

// Returns without touching the members when several sessions are selected or the file gives no
// row. TakeStatisticsNames has emptied them before, so SettleExportPath then finds no export file.
void CSelectExportType::ReadSessionNames() {
  ExportNames names;
  if (m_nSelectedSessionCount != 1 || !ReadFirstRow<CRecSessionSettings>(SessionSettingsPath(), names)) return;
  m_bAutoExcelLaunch = names.autoLaunch;
  m_strExportPath = names.exportFile;
  m_strExcelFileName = names.excelFile;
}

// False when the evaluation table was chosen and the sessions are not laid
// out for it.
bool CSelectExportType::ReadScriptNames() {
  // The callback is optional, and calling an empty std::function would throw, so it is tested
  // first.
  if (m_nStatisticsFormat == 1 && m_checkEvaluationLayout && !m_checkEvaluationLayout()) return false;
  ExportNames names;
  if (ReadFirstRow<CRecProtocol>(ScriptPath(), names, false) && m_nSelectedSessionCount == 1) {
    m_bAutoExcelLaunch = names.autoLaunch;
    m_strExportPath = names.exportFile;
    m_strExcelFileName = names.excelFile;
  }
  // The path is filled only for a single session whose script names a file, so with several
  // sessions the script is not changed.
  if (!m_strExportPath.IsEmpty()) StoreScriptFormat(m_nStatisticsFormat);
  return true;
}

// The export file lives in the "ExcelReports" folder; a workbook is opened
// only when both names are known.
void CSelectExportType::SettleExportPath() {
  const CString warning = LoadLangString(2090) + _T(" ") + LoadLangString(2093);
  // Without an export file there is nothing to feed a workbook. The user is warned only if a
  // launch was asked for.
  if (m_strExportPath.IsEmpty()) {
    if (m_bAutoExcelLaunch) ShowAppMessage(m_hWnd, warning, MB_OK | MB_ICONWARNING);
    m_bAutoExcelLaunch = false;
    m_strExcelFileName.Empty();
    return;
  }
  // Turns the bare name into a full path: "stat.txt" becomes "stat.txt" inside the ExcelReports
  // folder. It must run once per reading, because a second run would put the folder in front
  // again.
  m_strExportPath = g_strDataRoot + _T("\\ExcelReports\\") + m_strExportPath;
  if (m_bAutoExcelLaunch && m_strExcelFileName.IsEmpty()) {
    ShowAppMessage(m_hWnd, warning, MB_OK | MB_ICONWARNING);
    m_bAutoExcelLaunch = false;
  }
}

// The header choice is taken first because ReadScriptNames may write it to the script. The names
// are emptied because OK can be pressed again after a refused layout check.
bool CSelectExportType::TakeStatisticsNames() {
  g_bExportHeader = IsDlgButtonChecked(kExportHeader) == BST_CHECKED;
  m_strExportPath.Empty();
  m_strExcelFileName.Empty();
  m_bAutoExcelLaunch = false;
  if (m_bOpenDisplaySessions)
    ReadSessionNames();
  else if (!ReadScriptNames())
    return false;
  SettleExportPath();
  return true;
}

void CSelectExportType::OnOK() {
  UpdateData(TRUE);
  m_nEditSettings = IsDlgButtonChecked(kEditSettings) == BST_CHECKED ? 1 : 0;
  // GetCurSel gives -1 when no row is selected; the dialog then stays open with a message.
  const int row = m_lstTypes.GetCurSel();
  if (row < 0) {
    ShowWarningMessageId(m_hWnd, 805);
    return;
  }
  m_nExportType = int(m_lstTypes.GetItemData(row));
  // Returning before CDialog::OnOK keeps the dialog open, so the user can choose another format.
  if (m_nExportType == kStatistics && !TakeStatisticsNames()) return;
  if (m_nExportType == kVisualStimuli) g_bExportHeader = m_nEditSettings == 1;
  // Comes last because ExcelReportEncoding depends on the kind set above.
  g_nExportCodePage = ExcelReportEncoding() ? GlobalOptions.Excel_Export_Code_Page : GlobalOptions.FileTextFormat;
  CDialog::OnOK();
}

// Takes back the flag that OnSelectSettings may have raised, so a cancelled dialog leaves it
// false.
void CSelectExportType::OnCancel() {
  g_bWorkingSettingsChanged = false;
  CDialog::OnCancel();
}
