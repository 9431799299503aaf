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

namespace {

void RegisterSelectExportTypeTemplate() {
  using win32::DialogItemTemplate;
  using Dlg = CSelectExportType;
  win32::DialogTemplate dialog;
  dialog.cx = 250;
  dialog.cy = 214;
  constexpr DWORD kCheck = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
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
  switch (codePage) {
    case 65001: return 702;
    case 1201: return 704;
    case 1200: return 703;
    default: return 696;
  }
}

}  // namespace

BEGIN_MESSAGE_MAP(CSelectExportType, CDialog)
  ON_LBN_DBLCLK(CSelectExportType::kTypeList, &CSelectExportType::OnOK)
  ON_BN_CLICKED(CSelectExportType::kSelectSettings, &CSelectExportType::OnSelectSettings)
END_MESSAGE_MAP()

CSelectExportType::CSelectExportType(bool openDisplaySessions, CWnd* parent)
    : CDialog(IDD, parent), m_bOpenDisplaySessions(openDisplaySessions) {
  static const bool registered = (RegisterSelectExportTypeTemplate(), true);
  (void)registered;
  g_bWorkingSettingsChanged = false;
}

void CSelectExportType::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kTypeList, m_lstTypes);
  DDX_Radio(pDX, kStandardFormat, m_nStatisticsFormat);
}

BOOL CSelectExportType::OnInitDialog() {
  CDialog::OnInitDialog();
  InspectChannelSetFeatures(m_hWnd, nullptr, nullptr, nullptr, nullptr, nullptr);
  m_strChannelSet = Program().m_strCurrentChannelSetFile;
  CheckDlgButton(kExportHeader, g_bExportHeader ? BST_CHECKED : BST_UNCHECKED);
  SetWindowText(LoadLangString(802));
  const std::pair<int, int> texts[] = {{kExportHeader, 809}, {kFormatGroup, 813}, {kStandardFormat, 812},
                                       {kSecondFormat, 811}, {kEditSettings, 2302}, {kChosenLabel, 964},
                                       {IDOK, 1002},         {IDCANCEL, 1003}};
  for (const auto& [id, text] : texts) SetDlgItemText(id, LoadLangString(text));
  SetDlgItemText(kSelectSettings, LoadLangString(m_bOpenDisplaySessions ? 750 : 2027));
  for (const auto& [kind, text] :
       {std::pair{kChannelData, 803}, {kEventAverage, 804}, {kIntervals, 866}, {kReactionTime, 2167}})
    m_lstTypes.SetItemData(m_lstTypes.AddString(LoadLangString(text)), DWORD_PTR(kind));
  ShowEncodingText();
  // Recorded setting changes that drive the session keep its channel set.
  acq::Acquisition().m_values.applyRecordedChanges =
      g_bODMultiSetting && FileExists(CurrentSessionFolder() + _T("\\") + kMultiSettingsFileName);
  if (acq::Acquisition().m_values.applyRecordedChanges) {
    GetDlgItem(kSelectSettings)->EnableWindow(FALSE);
    GetDlgItem(kEditSettings)->ShowWindow(SW_HIDE);
  }
  if (!g_bHasEditableSettings || m_nSelectedSessionCount > 1) GetDlgItem(kEditSettings)->EnableWindow(FALSE);
  if (!m_bOpenDisplaySessions) m_strScript = Program().m_strCurrentScriptFile;
  return TRUE;
}

void CSelectExportType::ShowEncodingText() {
  const CString text = FormatMessageText(
      LoadLangString(550), {LoadLangString(CodePageNameText(GlobalOptions.FileTextFormat)), LoadLangString(697)});
  SetDlgItemText(kEncodingText, text);
}

void CSelectExportType::ShowChosenName(const CString& name) {
  SetDlgItemText(kChosenName, name);
  GetDlgItem(kChosenName)->ShowWindow(SW_SHOW);
  GetDlgItem(kChosenLabel)->ShowWindow(SW_SHOW);
  m_bSettingsChanged = true;
}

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
      case ComponentChoice::kCancelled:
        // The script choice worked on the working script copy.
        CopyFile(CurrentSessionFolder() + _T("\\Protocol.dat"), g_strDataRoot + _T("\\Protocol.dat"), FALSE);
        return;
      case ComponentChoice::kUnchanged:
        return;
      case ComponentChoice::kChosen:
        break;
    }
    if (settingsRebuilt) g_bWorkingSettingsChanged = true;
    m_strChannelSet = Program().m_strCurrentChannelSetFile;
    m_strScript = Program().m_strCurrentScriptFile;
    ShowChosenName(m_strScript);
  }
  UpdateData(FALSE);
}

void CSelectExportType::OnOK() {
  UpdateData(TRUE);
  m_nEditSettings = IsDlgButtonChecked(kEditSettings) == BST_CHECKED ? 1 : 0;
  const int row = m_lstTypes.GetCurSel();
  if (row < 0) {
    ShowWarningMessageId(m_hWnd, 805);
    return;
  }
  m_nExportType = int(m_lstTypes.GetItemData(row));
  g_nExportCodePage = GlobalOptions.FileTextFormat;
  CDialog::OnOK();
}

void CSelectExportType::OnCancel() {
  g_bWorkingSettingsChanged = false;
  CDialog::OnCancel();
}
